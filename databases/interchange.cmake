# The interchange export and import and the conversion of application databases: their
# logic (Qt Core: the grids' cells, the command texts, the runs) and their windows.
set(_jxf_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_interchange STATIC
  ${_jxf_dir}/frmExportJXFRules.cpp ${_jxf_dir}/frmImportJXFRules.cpp ${_jxf_dir}/frmConvertRules.cpp)
target_include_directories(tolvar_interchange PUBLIC ${_jxf_dir})
target_link_libraries(tolvar_interchange PUBLIC tolvar_databases tolvar_grid_cells Qt6::Core
                      PRIVATE tolvar_dictionary tolvar_resources)

tolvar_add_gtest(databases_interchange_test
  SOURCES ${_jxf_dir}/tests/BrowserFixture.h ${_jxf_dir}/tests/InterchangeRulesTest.cpp
  LIBS tolvar_interchange tolvar_child_windows tolvar_session_testing tolvar_resources)

add_library(tolvar_interchange_forms STATIC
  ${_jxf_dir}/frmExportJXF.cpp ${_jxf_dir}/frmExportJXF.h
  ${_jxf_dir}/frmImportJXF.cpp ${_jxf_dir}/frmImportJXF.h
  ${_jxf_dir}/frmConvert.cpp ${_jxf_dir}/frmConvert.h
  ${_jxf_dir}/InterchangeForms.cpp ${_jxf_dir}/InterchangeForms.h)
target_include_directories(tolvar_interchange_forms PUBLIC ${_jxf_dir})
target_link_libraries(tolvar_interchange_forms
  PUBLIC tolvar_interchange Qt6::Widgets
  PRIVATE tolvar_grid tolvar_outline tolvar_shell_forms tolvar_menus_forms tolvar_menus_core tolvar_shell_core
          tolvar_resources)
set_target_properties(tolvar_interchange_forms PROPERTIES AUTOMOC ON)

# The program wires the interchange windows at its start (zadmin is made in shell/).
function(_tolvar_link_interchange_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_interchange_forms)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tolvar_link_interchange_windows)

tolvar_add_gtest(databases_interchange_forms_test
  SOURCES ${_jxf_dir}/tests/BrowserFixture.h ${_jxf_dir}/tests/InterchangeFormsTest.cpp
  LIBS tolvar_interchange_forms tolvar_grid tolvar_outline tolvar_session_testing tolvar_child_windows
       tolvar_shell_forms tolvar_qt_test_app Qt6::Test)

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(databases_interchange_end_to_end_test
  SOURCES ${_jxf_dir}/tests/RealServerFixture.h ${_jxf_dir}/tests/InterchangeEndToEndTest.cpp
          ${CMAKE_SOURCE_DIR}/session/tests/ConnectTestSupport.cpp
  LIBS tolvar_interchange tolvar_databases tolvar_session_appinit tolvar_session_connect tolvar_session_startup
       tolvar_demo_database tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_platform_common
       tolvar_mdlink_api tolvar_shell_core tolvar_server_core)
target_include_directories(databases_interchange_end_to_end_test PRIVATE ${CMAKE_SOURCE_DIR}/session/tests)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(databases_interchange_end_to_end_test ${_needed})
  endif()
endforeach()
