# The build step that compiles dist/ into the embedded asset table, and the table's test.

add_executable(quorvex_embed_assets_tool ${CMAKE_CURRENT_LIST_DIR}/tools/embed_assets.cpp)
target_link_libraries(quorvex_embed_assets_tool PRIVATE PkgConfig::BROTLI OpenSSL::Crypto)

set(QUORVEX_NATIVE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

# quorvex_embed_assets(<target> <dist_dir>): links <target> with the table generated from
# <dist_dir>. The table is generated and compiled once, however many targets ask for it.
function(quorvex_embed_assets target dist_dir)
  get_filename_component(dist_dir "${dist_dir}" ABSOLUTE)
  if(NOT EXISTS "${dist_dir}/index.html")
    message(FATAL_ERROR "No interface build at ${dist_dir}/index.html: run `npm run build` first.")
  endif()
  if(NOT TARGET quorvex_embedded_assets)
    file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS "${dist_dir}/*")
    set(generated "${CMAKE_BINARY_DIR}/native/generated/embedded_assets.cpp")
    add_custom_command(
      OUTPUT "${generated}"
      COMMAND quorvex_embed_assets_tool "${dist_dir}" "${generated}"
      DEPENDS quorvex_embed_assets_tool ${dist_files}
      COMMENT "Compressing the interface build into the embedded asset table"
      VERBATIM)
    add_library(quorvex_embedded_assets STATIC "${generated}")
    target_include_directories(quorvex_embedded_assets PUBLIC ${QUORVEX_NATIVE_DIR})
    target_link_libraries(quorvex_embedded_assets PUBLIC quorvex_context)
    set_property(GLOBAL PROPERTY QUORVEX_EMBEDDED_DIST "${dist_dir}")
  else()
    get_property(embedded_dist GLOBAL PROPERTY QUORVEX_EMBEDDED_DIST)
    if(NOT embedded_dist STREQUAL dist_dir)
      message(FATAL_ERROR "The asset table is already built from ${embedded_dist}, not ${dist_dir}.")
    endif()
  endif()
  target_link_libraries(${target} PRIVATE quorvex_embedded_assets)
endfunction()

# The generated table itself, checked against the files it came from (needs a built interface).
if(QUORVEX_BUILD_APP AND EXISTS ${PROJECT_SOURCE_DIR}/dist/index.html)
  add_executable(quorvex_embedded_assets_test ${CMAKE_CURRENT_LIST_DIR}/embedded_assets_test.cpp)
  quorvex_test_target(quorvex_embedded_assets_test)
  target_link_libraries(quorvex_embedded_assets_test PRIVATE quorvex_assets GTest::gtest_main OpenSSL::Crypto)
  target_compile_definitions(quorvex_embedded_assets_test PRIVATE
    QUORVEX_DIST_DIR="${PROJECT_SOURCE_DIR}/dist")
  quorvex_embed_assets(quorvex_embedded_assets_test ${PROJECT_SOURCE_DIR}/dist)
  gtest_discover_tests(quorvex_embedded_assets_test)
endif()
