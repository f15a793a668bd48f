# Start-up decisions: program files, language, application mode, client task, first connection.
add_library(tolvar_session_startup STATIC ${CMAKE_CURRENT_LIST_DIR}/StartUp.cpp)
target_include_directories(tolvar_session_startup PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_session_startup PUBLIC tolvar_session tolvar_win_profile tolvar_win_messageloop
                                                    tolvar_win_modulelookup tolvar_resources
                                                    tolvar_platform_common Qt6::Core)

tolvar_add_gtest(shell_startup_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/StartUpTest.cpp
                 LIBS tolvar_session_startup tolvar_session_testing)
