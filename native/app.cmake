# The product `quorvex` and its end-to-end test target `quorvex-e2e`, built from the same start-up
# and shell. Only the test target can be driven by WebDriver and answers its save panel from a
# file; the product links none of that.

add_library(quorvex_app STATIC ${CMAKE_CURRENT_LIST_DIR}/app.cpp)
target_include_directories(quorvex_app PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quorvex_app PUBLIC quorvex_window quorvex_commands quorvex_scopes quorvex_migrations)
quorvex_embed_assets(quorvex_app ${PROJECT_SOURCE_DIR}/dist)

add_executable(quorvex ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(quorvex PRIVATE quorvex_app)

add_executable(quorvex-e2e
  ${CMAKE_CURRENT_LIST_DIR}/shell/testing/e2e_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/testing/automation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/testing/first_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/testing/held_wal_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/testing/recorded_system.cpp
)
target_link_libraries(quorvex-e2e PRIVATE quorvex_app PkgConfig::SQLITE3)
