# The menu commands and menu state, the name prompts, the server file and directory
# choosers and the command window: their logic (Qt Core, the command channel) and their
# windows.
set(_menus_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_menus_core STATIC
  ${_menus_dir}/MenuState.cpp
  ${_menus_dir}/NamePrompts.cpp
  ${_menus_dir}/ChooseFileRules.cpp
  ${_menus_dir}/ChooseFileServer.cpp
  ${_menus_dir}/frmremdirRules.cpp
  ${_menus_dir}/frmLTVCmdRules.cpp)
target_include_directories(tolvar_menus_core PUBLIC ${_menus_dir})
target_link_libraries(tolvar_menus_core PUBLIC Qt6::Core tolvar_session tolvar_outline_items tolvar_resources
                                        PRIVATE tolvar_shell_core)

add_library(tolvar_menus_forms STATIC
  ${_menus_dir}/frmNewObj.cpp ${_menus_dir}/frmNewObj.h
  ${_menus_dir}/frmDimVal.cpp ${_menus_dir}/frmDimVal.h
  ${_menus_dir}/frmRemFile.cpp ${_menus_dir}/frmRemFile.h
  ${_menus_dir}/frmremdir.cpp ${_menus_dir}/frmremdir.h
  ${_menus_dir}/frmBrowse.cpp ${_menus_dir}/frmBrowse.h
  ${_menus_dir}/ChooseFile.cpp
  ${_menus_dir}/frmLTVCmd.cpp ${_menus_dir}/frmLTVCmd.h
  ${_menus_dir}/MenuCommands.cpp)
target_include_directories(tolvar_menus_forms PUBLIC ${_menus_dir})
target_link_libraries(tolvar_menus_forms
  PUBLIC tolvar_menus_core tolvar_shell_forms tolvar_outline Qt6::Widgets
  PRIVATE tolvar_shell_core tolvar_controls tolvar_session_connect tolvar_session_startup tolvar_shell_sql_forms)
set_target_properties(tolvar_menus_forms PROPERTIES AUTOMOC ON)

# The program wires the menus at its start (zadmin is made by another fragment of this
# folder, so the link is added once every fragment has been read).
function(_tolvar_link_menu_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_menus_forms)
  endif()
endfunction()
cmake_language(DEFER CALL _tolvar_link_menu_windows)

set(_menus_tests ${_menus_dir}/tests/menus)
tolvar_add_gtest(menus_core_tests
  SOURCES ${_menus_tests}/MenuStateTest.cpp
          ${_menus_tests}/ChooserRulesTest.cpp
          ${_menus_tests}/PromptsAndCommandsTest.cpp
  LIBS tolvar_menus_core tolvar_session_testing)

tolvar_add_gtest(menus_forms_tests
  SOURCES ${_menus_dir}/tests/QtAppMain.cpp
          ${_menus_tests}/PromptWindowsTest.cpp
          ${_menus_tests}/MenuCommandsTest.cpp
          ${_menus_tests}/CommandWindowTest.cpp
          ${_menus_tests}/LocalChoosersTest.cpp
  LIBS tolvar_menus_forms tolvar_session_testing tolvar_session_connect tolvar_session_startup Qt6::Test)

# Through the real client-interface library and a real server (skipped while either is
# missing from the build's bin directory).
tolvar_add_gtest(menus_server_tests
  SOURCES ${_menus_dir}/tests/QtAppMain.cpp
          ${_menus_tests}/ChooserServerTest.cpp
  LIBS tolvar_menus_forms tolvar_platform_common Qt6::Test)
foreach(_needed zwmdlr32 divoze)
  if(TARGET ${_needed})
    add_dependencies(menus_server_tests ${_needed})
  endif()
endforeach()
