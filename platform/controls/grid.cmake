# The spreadsheet grid: its cells without a window (logic code links only these) and the
# window that shows them.
set(_grid_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_grid_cells STATIC ${_grid_dir}/GridCells.cpp ${_grid_dir}/GridTexts.cpp
                                     ${_grid_dir}/GridStyles.cpp ${_grid_dir}/GridAxis.cpp)
target_include_directories(tolvar_grid_cells PUBLIC ${_grid_dir})
target_link_libraries(tolvar_grid_cells PUBLIC Qt6::Core)

tolvar_add_gtest(controls_grid_cells_tests SOURCES ${_grid_dir}/tests/GridCellsTest.cpp LIBS tolvar_grid_cells)
