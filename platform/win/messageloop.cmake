# Registered messages with their machine-wide broadcast, and the window/timer/message loop
# of console programs that follow the 16-bit message model.
add_library(tolvar_win_messageloop STATIC ${CMAKE_CURRENT_LIST_DIR}/Broadcast.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageLoop.cpp)
target_include_directories(tolvar_win_messageloop PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_messageloop PUBLIC tolvar_platform_common)
tolvar_add_gtest(win_messageloop_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/MessageLoopTest.cpp
                 LIBS tolvar_win_messageloop)
