# One running administrator per stand-in root: a lock file and a local socket in <root>/run.
find_package(Qt6 REQUIRED COMPONENTS Network)
add_library(tolvar_win_singleinstance STATIC ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
                                             ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.h)
target_include_directories(tolvar_win_singleinstance PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_win_singleinstance PUBLIC Qt6::Core Qt6::Network tolvar_platform_common)
set_target_properties(tolvar_win_singleinstance PROPERTIES AUTOMOC ON)

tolvar_add_gtest(shell_win_singleinstance_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SingleInstanceTest.cpp
                 LIBS tolvar_win_singleinstance)
