# The data table of the definition window's Data tab and its column-width dialog: their
# work (Qt Core only) and the widgets that show them.
set(_table_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_data_table STATIC
  ${_table_dir}/DataTableTexts.cpp ${_table_dir}/DataTable.cpp ${_table_dir}/DataTableEvents.cpp
  ${_table_dir}/frmColWidthRules.cpp)
target_include_directories(tolvar_data_table PUBLIC ${_table_dir})
target_link_libraries(tolvar_data_table
  PUBLIC tolvar_definition tolvar_grid_cells
  PRIVATE tolvar_databases tolvar_child_windows tolvar_resources)

add_library(tolvar_data_table_forms STATIC
  ${_table_dir}/frmColWidth.cpp ${_table_dir}/frmColWidth.h ${_table_dir}/DataTableView.cpp
  ${_table_dir}/DataTableView.h)
target_include_directories(tolvar_data_table_forms PUBLIC ${_table_dir})
target_link_libraries(tolvar_data_table_forms
  PUBLIC tolvar_data_table tolvar_definition_forms Qt6::Widgets
  PRIVATE tolvar_grid tolvar_shell_forms tolvar_databases tolvar_resources)
set_target_properties(tolvar_data_table_forms PROPERTIES AUTOMOC ON)

# The program wires the data table at its start (zadmin is made in shell/).
function(_tolvar_link_data_table)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_data_table_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_data_table)

set(_table_tests ${_table_dir}/tests/table)
tolvar_add_gtest(data_table_test
  SOURCES ${_table_dir}/tests/DfnFixture.h ${_table_tests}/DataTableTest.cpp
  LIBS tolvar_data_table tolvar_databases tolvar_session_testing tolvar_session_appinit tolvar_outline_items
       tolvar_shell_core tolvar_resources)
target_include_directories(data_table_test PRIVATE ${_table_dir}/tests)

# The window against a real personal server (skipped while the server programs are missing).
tolvar_add_gtest(data_table_end_to_end_test
  SOURCES ${CMAKE_SOURCE_DIR}/databases/tests/RealServerFixture.h ${_table_dir}/tests/DefinitionEndToEnd.h
          ${_table_tests}/DataTableEndToEndTest.cpp ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_data_table_forms tolvar_databases tolvar_session_appinit tolvar_session_connect tolvar_session_startup
       tolvar_demo_database tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_platform_common tolvar_mdlink_api
       tolvar_shell_forms tolvar_qt_test_app Qt6::Test)
target_include_directories(data_table_end_to_end_test
  PRIVATE ${_table_dir}/tests ${CMAKE_SOURCE_DIR}/session/tests ${CMAKE_SOURCE_DIR}/databases/tests)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(data_table_end_to_end_test ${_needed})
  endif()
endforeach()
