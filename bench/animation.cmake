qv_bench(bench_animation animation_bench.cpp qv_animation)
target_compile_definitions(bench_animation PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
