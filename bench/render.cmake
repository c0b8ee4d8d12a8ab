qv_bench(bench_render render_bench.cpp qv_render qv_engine quorvane_app)
target_compile_definitions(bench_render PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
