qv_bench(bench_core core_bench.cpp qv_core)
