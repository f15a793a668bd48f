# The help window in place of the system's help viewer, and the help-file reader.
add_library(tolvar_win_help STATIC ${CMAKE_CURRENT_LIST_DIR}/HelpFile.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.h)
target_include_directories(tolvar_win_help PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_help PUBLIC Qt6::Widgets)
set_target_properties(tolvar_win_help PROPERTIES AUTOMOC ON)

tolvar_add_gtest(shell_win_help_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/HelpViewerTest.cpp
                 LIBS tolvar_win_help)
