# The invoice list page through the SQL command set against the bare SQLite C API.
add_executable(bench_sql_list ${CMAKE_CURRENT_LIST_DIR}/sql_list_bench.cpp)
target_link_libraries(bench_sql_list PRIVATE quorvex_migrations PkgConfig::SQLITE3 benchmark::benchmark)
# The fixture database is built once and kept beside the executable.
target_compile_definitions(bench_sql_list PRIVATE QUORVEX_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
