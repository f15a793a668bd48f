# Starting programs with an argument list, without a shell.
add_library(tolvar_win_programstart STATIC ${CMAKE_CURRENT_LIST_DIR}/ProgramStart.cpp)
target_include_directories(tolvar_win_programstart PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_programstart PUBLIC Qt6::Core)

tolvar_add_gtest(shell_win_programstart_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramStartTest.cpp
                 LIBS tolvar_win_programstart)
