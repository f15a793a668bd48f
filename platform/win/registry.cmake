# The registry as a per-user file tree.
add_library(tolvar_win_registry STATIC ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp)
target_include_directories(tolvar_win_registry PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_registry PUBLIC tolvar_win_atomicwrite tolvar_platform_common)
tolvar_add_gtest(win_registry_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/RegistryTest.cpp LIBS tolvar_win_registry)
