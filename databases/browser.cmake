# The browser and the database life cycle: the logic (Qt Core only: the browser model, the
# view commands, attach, detach, save and disconnect) and the windows over it.
set(_browser_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_databases STATIC
  ${_browser_dir}/BrowserServices.cpp
  ${_browser_dir}/modBrowser.cpp
  ${_browser_dir}/BrowserEvents.cpp
  ${_browser_dir}/DatabaseCommands.cpp
  ${_browser_dir}/Disconnect.cpp
  ${_browser_dir}/DictionaryWindows.cpp)
target_include_directories(tolvar_databases PUBLIC ${_browser_dir})
target_link_libraries(tolvar_databases
  PUBLIC Qt6::Core tolvar_session tolvar_session_tables tolvar_outline_items
  PRIVATE tolvar_child_windows tolvar_shell_core tolvar_shell_sql tolvar_session_appinit tolvar_resources)

add_library(tolvar_databases_forms STATIC
  ${_browser_dir}/frmDBBrowser.cpp ${_browser_dir}/frmDBBrowser.h
  ${_browser_dir}/frmDBPassword.cpp ${_browser_dir}/frmDBPassword.h
  ${_browser_dir}/frmClose.cpp ${_browser_dir}/frmClose.h
  ${_browser_dir}/BrowserWindows.cpp ${_browser_dir}/BrowserWindows.h)
target_include_directories(tolvar_databases_forms PUBLIC ${_browser_dir})
target_link_libraries(tolvar_databases_forms
  PUBLIC tolvar_databases tolvar_outline Qt6::Widgets
  PRIVATE tolvar_shell_forms tolvar_menus_forms tolvar_session_connect tolvar_session_appinit tolvar_child_windows_qt
          tolvar_child_windows tolvar_controls tolvar_shell_core tolvar_resources)
set_target_properties(tolvar_databases_forms PROPERTIES AUTOMOC ON)

# The program wires the browser windows at its start (zadmin is made in shell/).
function(_tolvar_link_browser_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_databases_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_browser_windows)

set(_browser_tests ${_browser_dir}/tests)
tolvar_add_gtest(databases_model_test
  SOURCES ${_browser_tests}/BrowserFixture.h ${_browser_tests}/BrowserModelTest.cpp
          ${_browser_tests}/DatabaseCommandsTest.cpp ${_browser_tests}/SessionEndTest.cpp
  LIBS tolvar_databases tolvar_session_appinit tolvar_child_windows tolvar_shell_sql tolvar_session_testing
       tolvar_session_connect)

# The demo database and a plain server session (also used by the tests).
add_library(tolvar_demo_database STATIC ${_browser_dir}/demo/ServerScript.cpp ${_browser_dir}/demo/DemoDatabase.cpp)
target_include_directories(tolvar_demo_database PUBLIC ${_browser_dir}/demo)
target_link_libraries(tolvar_demo_database PUBLIC tolvar_wire tolvar_platform_common)
add_executable(tolvar_make_demo ${_browser_dir}/demo/make_demo.cpp)
target_link_libraries(tolvar_make_demo PRIVATE tolvar_demo_database tolvar_pds)
if(TARGET divoze)
  add_dependencies(tolvar_make_demo divoze)
endif()

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(databases_end_to_end_test
  SOURCES ${_browser_tests}/RealServerFixture.h ${_browser_tests}/BrowserEndToEndTest.cpp
          ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_databases tolvar_session_appinit tolvar_session_connect tolvar_session_startup tolvar_demo_database
       tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_platform_common tolvar_mdlink_api)
target_include_directories(databases_end_to_end_test PRIVATE ${CMAKE_SOURCE_DIR}/session/tests)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(databases_end_to_end_test ${_needed})
  endif()
endforeach()

tolvar_add_gtest(databases_forms_test
  SOURCES ${_browser_tests}/BrowserFixture.h ${_browser_tests}/BrowserFormsTest.cpp
  LIBS tolvar_databases_forms tolvar_shell_forms tolvar_menus_forms tolvar_session_testing tolvar_child_windows
       tolvar_session_appinit tolvar_session_connect tolvar_qt_test_app Qt6::Test)
