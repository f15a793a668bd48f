# The child-window registry: its logic (Qt Core) and its hooks over the main window's MDI
# area.
set(_childwindows_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_child_windows STATIC ${_childwindows_dir}/ChildWindows.cpp)
target_include_directories(tolvar_child_windows PUBLIC ${_childwindows_dir})
target_link_libraries(tolvar_child_windows PUBLIC Qt6::Core tolvar_session tolvar_session_tables)

add_library(tolvar_child_windows_qt STATIC ${_childwindows_dir}/ChildWindowsQt.cpp)
target_include_directories(tolvar_child_windows_qt PUBLIC ${_childwindows_dir})
target_link_libraries(tolvar_child_windows_qt PUBLIC tolvar_child_windows Qt6::Widgets)

tolvar_add_gtest(shell_childwindows_test
  SOURCES ${_childwindows_dir}/tests/childwindows/ChildWindowsTest.cpp
  LIBS tolvar_child_windows_qt tolvar_qt_test_app Qt6::Test)
