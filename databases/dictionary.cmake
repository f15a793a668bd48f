# The dictionary tools: Define, Edit and Execute, copy, rename and delete, the property
# inspector, the dictionary search and the new database. The logic (Qt Core, the cells of
# the grids and tabs) and the windows over it.
set(_dictionary_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_dictionary STATIC
  ${_dictionary_dir}/DictionaryDialogs.cpp
  ${_dictionary_dir}/DictionaryCommands.cpp
  ${_dictionary_dir}/DictChange.cpp
  ${_dictionary_dir}/Inspector.cpp
  ${_dictionary_dir}/Search.cpp
  ${_dictionary_dir}/NewDatabase.cpp
  ${_dictionary_dir}/ServerDirectory.cpp)
target_include_directories(tolvar_dictionary PUBLIC ${_dictionary_dir})
target_link_libraries(tolvar_dictionary
  PUBLIC Qt6::Core tolvar_databases tolvar_grid_cells tolvar_index_tab_items tolvar_shell_core
  PRIVATE tolvar_session tolvar_shell_sql tolvar_menus_core tolvar_resources)

set(_dictionary_tests ${_dictionary_dir}/tests)
tolvar_add_gtest(dictionary_logic_tests
  SOURCES ${_dictionary_tests}/BrowserFixture.h ${_dictionary_tests}/DictionaryTextsTest.cpp
          ${_dictionary_tests}/DictionaryCommandsTest.cpp ${_dictionary_tests}/DictChangeTest.cpp
          ${_dictionary_tests}/InspectorTest.cpp ${_dictionary_tests}/SearchTest.cpp
          ${_dictionary_tests}/NewDatabaseTest.cpp
  LIBS tolvar_dictionary tolvar_session_testing tolvar_child_windows tolvar_session_appinit)

add_library(tolvar_dictionary_forms STATIC
  ${_dictionary_dir}/frmDictChange.cpp ${_dictionary_dir}/frmDictChange.h
  ${_dictionary_dir}/frmInspector.cpp ${_dictionary_dir}/frmInspector.h
  ${_dictionary_dir}/frmSearch.cpp ${_dictionary_dir}/frmSearch.h
  ${_dictionary_dir}/frmNewDB.cpp ${_dictionary_dir}/frmNewDB.h
  ${_dictionary_dir}/frmWait.cpp ${_dictionary_dir}/frmWait.h
  ${_dictionary_dir}/DictionaryForms.cpp ${_dictionary_dir}/DictionaryForms.h)
target_include_directories(tolvar_dictionary_forms PUBLIC ${_dictionary_dir})
target_link_libraries(tolvar_dictionary_forms
  PUBLIC tolvar_dictionary Qt6::Widgets
  PRIVATE tolvar_grid tolvar_index_tab tolvar_shell_forms tolvar_menus_forms tolvar_menus_core tolvar_shell_core
          tolvar_resources)
set_target_properties(tolvar_dictionary_forms PROPERTIES AUTOMOC ON)

# The program wires the dictionary's windows at its start (zadmin is made in shell/).
function(_tolvar_link_dictionary_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_dictionary_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_dictionary_windows)

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(dictionary_end_to_end_test
  SOURCES ${_dictionary_tests}/RealServerFixture.h ${_dictionary_tests}/DictionaryEndToEndTest.cpp
          ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_dictionary tolvar_databases tolvar_session_appinit tolvar_session_connect tolvar_session_startup
       tolvar_demo_database tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_platform_common
       tolvar_mdlink_api tolvar_shell_core tolvar_dao_testing tolvar_server_core)

tolvar_add_gtest(dictionary_forms_test
  SOURCES ${_dictionary_tests}/BrowserFixture.h ${_dictionary_tests}/DictionaryFormsTest.cpp
          ${_dictionary_tests}/RealServerFixture.h ${_dictionary_tests}/InspectorWindowTest.cpp
          ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_dictionary_forms tolvar_grid tolvar_index_tab tolvar_session_testing tolvar_child_windows
       tolvar_session_appinit tolvar_session_connect tolvar_session_startup tolvar_demo_database tolvar_pds
       tolvar_win_profile tolvar_win_registry tolvar_platform_common tolvar_mdlink_api tolvar_qt_test_app Qt6::Test)

# Both real-server test programs: the connection tests' support and the programs they start.
foreach(_test dictionary_end_to_end_test dictionary_forms_test)
  target_include_directories(${_test} PRIVATE ${CMAKE_SOURCE_DIR}/session/tests)
  foreach(_needed zwmdlr32 divoze tvadmin_db)
    if(TARGET ${_needed})
      add_dependencies(${_test} ${_needed})
    endif()
  endforeach()
endforeach()
