# Private profile files (INI) and WIN.INI.
add_library(tolvar_win_profile STATIC ${CMAKE_CURRENT_LIST_DIR}/Profile.cpp)
target_include_directories(tolvar_win_profile PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_profile PUBLIC tolvar_win_atomicwrite tolvar_platform_common)
tolvar_add_gtest(win_profile_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileTest.cpp LIBS tolvar_win_profile)
