# The spreadsheet grid: its cells without a window (logic code links only these) and the
# window that shows them.
set(_grid_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_grid_cells STATIC ${_grid_dir}/GridCells.cpp ${_grid_dir}/GridTexts.cpp
                                     ${_grid_dir}/GridStyles.cpp ${_grid_dir}/GridAxis.cpp
                                     ${_grid_dir}/GridLayout.cpp ${_grid_dir}/KeyCodes.cpp)
target_include_directories(tolvar_grid_cells PUBLIC ${_grid_dir})
target_link_libraries(tolvar_grid_cells PUBLIC Qt6::Core)

tolvar_add_gtest(controls_grid_cells_tests SOURCES ${_grid_dir}/tests/GridCellsTest.cpp LIBS tolvar_grid_cells)

add_library(tolvar_grid STATIC ${_grid_dir}/Grid.cpp ${_grid_dir}/GridEditor.cpp ${_grid_dir}/GridDelegate.cpp)
target_include_directories(tolvar_grid PUBLIC ${_grid_dir})
target_link_libraries(tolvar_grid PUBLIC tolvar_grid_cells Qt6::Widgets)
set_target_properties(tolvar_grid PROPERTIES AUTOMOC ON)

tolvar_add_gtest(controls_grid_tests SOURCES ${_grid_dir}/tests/GridTest.cpp
  LIBS tolvar_grid tolvar_outline tolvar_qt_test_app Qt6::Test)
