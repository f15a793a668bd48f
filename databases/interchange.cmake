# The interchange export and import and the conversion of application databases: their
# logic (Qt Core: the grids' cells, the command texts, the runs) and their windows.
set(_jxf_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_interchange STATIC
  ${_jxf_dir}/frmExportJXFRules.cpp ${_jxf_dir}/frmImportJXFRules.cpp ${_jxf_dir}/frmConvertRules.cpp)
target_include_directories(tolvar_interchange PUBLIC ${_jxf_dir})
target_link_libraries(tolvar_interchange PUBLIC tolvar_databases tolvar_grid_cells Qt6::Core PRIVATE tolvar_resources)

tolvar_add_gtest(databases_interchange_test
  SOURCES ${_jxf_dir}/tests/BrowserFixture.h ${_jxf_dir}/tests/InterchangeRulesTest.cpp
  LIBS tolvar_interchange tolvar_child_windows tolvar_session_testing tolvar_resources)
