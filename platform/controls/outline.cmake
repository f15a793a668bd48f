# The outline list: its items without a window (logic code links only these) and the
# window that shows them.
set(_outline_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_outline_items STATIC ${_outline_dir}/OutlineItems.cpp)
target_include_directories(tolvar_outline_items PUBLIC ${_outline_dir})
target_link_libraries(tolvar_outline_items PUBLIC Qt6::Core)

add_library(tolvar_outline STATIC ${_outline_dir}/Outline.cpp)
target_include_directories(tolvar_outline PUBLIC ${_outline_dir})
target_link_libraries(tolvar_outline PUBLIC tolvar_outline_items Qt6::Widgets)
set_target_properties(tolvar_outline PROPERTIES AUTOMOC ON)

tolvar_add_gtest(controls_outline_tests
  SOURCES ${_outline_dir}/tests/OutlineItemsTest.cpp ${_outline_dir}/tests/OutlineTest.cpp
  LIBS tolvar_outline tolvar_qt_test_app Qt6::Test)
