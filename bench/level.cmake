if(TARGET quorvane_app AND TARGET qv_test_support)
  qv_bench(bench_level level_bench.cpp quorvane_app qv_test_support)
endif()
