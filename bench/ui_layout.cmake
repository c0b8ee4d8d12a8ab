# The UI's own share of a headless frame on the play scene's HUD: no GL, so it runs anywhere.
if(TARGET quorvane_app AND TARGET qv_test_support)
  qv_bench(bench_ui_layout ui_layout_bench.cpp quorvane_app qv_test_support)
endif()
