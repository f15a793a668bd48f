# The database setup, properties, languages, saved selections, default relations and the
# system shutdown program: their logic (Qt Core only) and their windows.
set(_setup_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_databases_setup STATIC
  ${_setup_dir}/SetupCommands.cpp
  ${_setup_dir}/frmDBSetupRules.cpp
  ${_setup_dir}/frmDBPropRules.cpp
  ${_setup_dir}/frmLangRules.cpp
  ${_setup_dir}/frmSelRules.cpp
  ${_setup_dir}/frmRelRules.cpp)
target_include_directories(tolvar_databases_setup PUBLIC ${_setup_dir})
target_link_libraries(tolvar_databases_setup
  PUBLIC Qt6::Core tolvar_session
  PRIVATE tolvar_databases tolvar_menus_core tolvar_shell_core tolvar_resources)

set(_setup_tests ${_setup_dir}/tests)
tolvar_add_gtest(databases_setup_test
  SOURCES ${_setup_tests}/SetupTextsTest.cpp
  LIBS tolvar_databases_setup tolvar_session_testing tolvar_resources)

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(databases_setup_end_to_end_test
  SOURCES ${_setup_tests}/SetupEndToEndTest.cpp ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_databases_setup tolvar_databases tolvar_menus_core tolvar_session_appinit tolvar_session_connect
       tolvar_session_startup tolvar_demo_database tolvar_pds tolvar_win_profile tolvar_win_registry
       tolvar_platform_common tolvar_mdlink_api tolvar_resources)
target_include_directories(databases_setup_end_to_end_test PRIVATE ${CMAKE_SOURCE_DIR}/session/tests)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(databases_setup_end_to_end_test ${_needed})
  endif()
endforeach()

add_library(tolvar_databases_setup_forms STATIC
  ${_setup_dir}/frmDBSetup.cpp ${_setup_dir}/frmDBSetup.h
  ${_setup_dir}/frmDBProp.cpp ${_setup_dir}/frmDBProp.h
  ${_setup_dir}/frmLang.cpp ${_setup_dir}/frmLang.h
  ${_setup_dir}/frmSel.cpp ${_setup_dir}/frmSel.h
  ${_setup_dir}/frmRel.cpp ${_setup_dir}/frmRel.h
  ${_setup_dir}/SetupWidgets.cpp ${_setup_dir}/SetupWidgets.h
  ${_setup_dir}/SetupWindows.cpp ${_setup_dir}/SetupWindows.h)
target_include_directories(tolvar_databases_setup_forms PUBLIC ${_setup_dir})
target_link_libraries(tolvar_databases_setup_forms
  PUBLIC tolvar_databases_setup Qt6::Widgets
  PRIVATE tolvar_grid tolvar_controls tolvar_shell_forms tolvar_shell_core tolvar_menus_forms tolvar_resources)
set_target_properties(tolvar_databases_setup_forms PROPERTIES AUTOMOC ON)

# The program wires the setup windows at its start (zadmin is made in shell/).
function(_tolvar_link_setup_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_databases_setup_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_setup_windows)

tolvar_add_gtest(databases_setup_forms_test
  SOURCES ${_setup_tests}/SetupFormsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/BrowserFixture.h
  LIBS tolvar_databases_setup_forms tolvar_databases tolvar_grid tolvar_session_testing tolvar_child_windows
       tolvar_session_appinit tolvar_session_connect tolvar_qt_test_app Qt6::Test)
