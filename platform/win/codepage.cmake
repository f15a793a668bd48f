# Code pages: the workstation's ANSI and OEM conversions, over iconv.
add_library(tolvar_win_codepage STATIC ${CMAKE_CURRENT_LIST_DIR}/CodePage.cpp)
target_include_directories(tolvar_win_codepage PUBLIC ${CMAKE_CURRENT_LIST_DIR})

tolvar_add_gtest(win_codepage_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/CodePageTest.cpp
                 LIBS tolvar_win_codepage)
