# Looking up a program by name among the processes under the same stand-in root.
add_library(tolvar_win_modulelookup STATIC ${CMAKE_CURRENT_LIST_DIR}/ModuleLookup.cpp)
target_include_directories(tolvar_win_modulelookup PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_modulelookup PUBLIC tolvar_platform_common)

tolvar_add_gtest(shell_win_modulelookup_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ModuleLookupTest.cpp
                 LIBS tolvar_win_modulelookup Qt6::Core)
