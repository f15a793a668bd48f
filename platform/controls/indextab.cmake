# The index tab: its tabs without a window (logic code links only these) and the window
# that shows them.
set(_indextab_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_index_tab_items STATIC ${_indextab_dir}/IndexTabItems.cpp)
target_include_directories(tolvar_index_tab_items PUBLIC ${_indextab_dir})
target_link_libraries(tolvar_index_tab_items PUBLIC Qt6::Core)

add_library(tolvar_index_tab STATIC ${_indextab_dir}/IndexTab.cpp)
target_include_directories(tolvar_index_tab PUBLIC ${_indextab_dir})
target_link_libraries(tolvar_index_tab PUBLIC tolvar_index_tab_items Qt6::Widgets)
set_target_properties(tolvar_index_tab PROPERTIES AUTOMOC ON)

tolvar_add_gtest(controls_index_tab_tests
  SOURCES ${_indextab_dir}/tests/IndexTabItemsTest.cpp ${_indextab_dir}/tests/IndexTabTest.cpp
  LIBS tolvar_index_tab tolvar_qt_test_app Qt6::Test)
