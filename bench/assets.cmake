# Serving the built script through the asset lookup against a bare Brotli decompression.
add_executable(bench_assets ${CMAKE_CURRENT_LIST_DIR}/assets_bench.cpp)
target_link_libraries(bench_assets PRIVATE quorvex_assets PkgConfig::BROTLI)
quorvex_embed_assets(bench_assets ${PROJECT_SOURCE_DIR}/dist)
