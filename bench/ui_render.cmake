# Drawing the play scene's HUD reuses the tests' offscreen screen driver.
if(TARGET qv_ui_frames)
  qv_bench(bench_ui_render ui_render_bench.cpp qv_ui_frames)
endif()
