# DOS drive letters, DOS paths, remote and CD-ROM drives, current directories.
add_library(tolvar_win_dosdrives STATIC ${CMAKE_CURRENT_LIST_DIR}/DosDrives.cpp)
target_include_directories(tolvar_win_dosdrives PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_dosdrives PUBLIC tolvar_win_profile tolvar_platform_common)
tolvar_add_gtest(win_dosdrives_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/DosDrivesTest.cpp LIBS tolvar_win_dosdrives)
