qv_bench(bench_physics physics_bench.cpp qv_physics)
