# The dashboard's statements on the bare SQLite API for bench/dashboard.bench.mjs. Not a bench_*
# binary: the script runs it beside the program.
add_executable(dashboard-bare-sql ${CMAKE_CURRENT_LIST_DIR}/dashboard_bare.cpp)
target_link_libraries(dashboard-bare-sql PRIVATE PkgConfig::SQLITE3 nlohmann_json::nlohmann_json)
