# The program and model editor: its work (Qt Core only) and its window.
set(_editor_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_editor STATIC ${_editor_dir}/frmEditorRules.cpp)
target_include_directories(tolvar_editor PUBLIC ${_editor_dir})
target_link_libraries(tolvar_editor PUBLIC Qt6::Core tolvar_session tolvar_session_tables tolvar_menus_core
                                    PRIVATE tolvar_resources)

add_library(tolvar_editor_forms STATIC
  ${_editor_dir}/frmEditor.cpp ${_editor_dir}/frmEditor.h
  ${_editor_dir}/CodeEditor.cpp)
target_include_directories(tolvar_editor_forms PUBLIC ${_editor_dir})
target_link_libraries(tolvar_editor_forms
  PUBLIC tolvar_editor Qt6::Widgets
  PRIVATE tolvar_shell_forms tolvar_menus_forms tolvar_databases tolvar_child_windows tolvar_resources)
set_target_properties(tolvar_editor_forms PROPERTIES AUTOMOC ON)

# The program wires the editor at its start (zadmin is made in shell/).
function(_tolvar_link_editor_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_editor_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_editor_windows)

set(_editor_tests ${_editor_dir}/tests/editor)
tolvar_add_gtest(editor_rules_test
  SOURCES ${_editor_tests}/EditorRulesTest.cpp
  LIBS tolvar_editor tolvar_session_testing)

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(editor_window_test
  SOURCES ${_editor_tests}/EditorWindowTest.cpp ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_editor_forms tolvar_shell_forms tolvar_menus_forms tolvar_dictionary tolvar_databases
       tolvar_demo_database tolvar_child_windows_qt tolvar_session_appinit tolvar_session_connect
       tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_platform_common
       tolvar_mdlink_api tolvar_qt_test_app Qt6::Test)
target_include_directories(editor_window_test
  PRIVATE ${CMAKE_SOURCE_DIR}/session/tests ${CMAKE_SOURCE_DIR}/databases/tests ${CMAKE_SOURCE_DIR}/shell/tests/menus)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(editor_window_test ${_needed})
  endif()
endforeach()
