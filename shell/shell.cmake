# The shell: text, key and window helpers, the main window with its menus, the small shared
# windows, and the administrator program itself.

# Logic without widgets.
add_library(tolvar_shell_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TextHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modIntl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BusyState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsQLA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellServices.cpp)
target_include_directories(tolvar_shell_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_shell_core PUBLIC Qt6::Core tolvar_session tolvar_session_startup tolvar_resources
                                               tolvar_win_profile tolvar_win_programstart ${CMAKE_DL_LIBS})

# The windows.
add_library(tolvar_shell_forms STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WindowHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtUserInteraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmCmpError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmSplash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenuTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdiTolvar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmControls.h
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.h
  ${CMAKE_CURRENT_LIST_DIR}/frmCmpError.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSplash.h
  ${CMAKE_CURRENT_LIST_DIR}/mdiTolvar.h)
target_include_directories(tolvar_shell_forms PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tolvar_shell_forms PUBLIC tolvar_shell_core Qt6::Widgets tolvar_controls tolvar_win_help
                                                tolvar_win_singleinstance tolvar_pds
                                         PRIVATE tolvar_menus_core)  # the menu states MainMenus applies
set_target_properties(tolvar_shell_forms PROPERTIES AUTOMOC ON)

add_executable(zadmin ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(zadmin PRIVATE tolvar_shell_forms)

# Tests.
tolvar_add_gtest(shell_core_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/TextHelpersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/RulesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/QlaAndChecksTest.cpp
  LIBS tolvar_shell_core tolvar_session_testing)
tolvar_add_gtest(shell_forms_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/QtAppMain.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/MainWindowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/WindowHelpersTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/SmallWindowsTest.cpp
  LIBS tolvar_shell_forms tolvar_session_testing Qt6::Test)
tolvar_add_gtest(shell_program_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramTest.cpp
  LIBS tolvar_shell_forms tolvar_win_singleinstance Qt6::Test)
add_dependencies(shell_program_tests zadmin)
