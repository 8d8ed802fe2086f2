# Statements on the bare SQLite API, the yardstick of the scripted benchmarks that drive the
# program (bench/dashboard.bench.mjs, bench/scale.bench.mjs). Not a bench_* binary: the scripts run it.
add_executable(bare-sql ${CMAKE_CURRENT_LIST_DIR}/bare_sql.cpp)
target_link_libraries(bare-sql PRIVATE PkgConfig::SQLITE3 nlohmann_json::nlohmann_json)
