# A bare WebKitGTK window, the yardstick of the start-up and memory benchmarks
# (bench/startup.bench.mjs, bench/memory.bench.mjs): the same built page without the shell. Not a
# bench_* binary: the scripts run it.
if(QUORVEX_BUILD_APP)
  pkg_check_modules(BARE_WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
  add_executable(bare-window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
  target_link_libraries(bare-window PRIVATE PkgConfig::BARE_WEBKIT)
  target_include_directories(bare-window PRIVATE ${PROJECT_SOURCE_DIR}/native)
endif()
