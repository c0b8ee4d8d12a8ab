qv_bench(bench_models models_bench.cpp qv_render)
target_compile_definitions(bench_models PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
