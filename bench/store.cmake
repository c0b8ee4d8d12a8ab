qv_bench(bench_store store_bench.cpp qv_store)
