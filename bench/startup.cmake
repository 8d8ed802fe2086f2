# A bare WebKitGTK window for the start-up benchmark (bench/startup.bench.mjs): the same built
# page from a file:// folder, without the shell. Not a bench_* binary: the script runs it.
if(QUORVEX_BUILD_APP)
  pkg_check_modules(BARE_WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
  add_executable(bare-window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
  target_link_libraries(bare-window PRIVATE PkgConfig::BARE_WEBKIT)
endif()
