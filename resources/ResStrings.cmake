# The string table: strings.tsv, checked and compiled into a sorted static array by the
# host tool tolvar_strgen, read through GetResString (ResStrings.h).
set(_res_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_strtable_file STATIC ${_res_dir}/StringTableFile.cpp)
target_include_directories(tolvar_strtable_file PUBLIC ${_res_dir})

add_executable(tolvar_strgen ${_res_dir}/tools/GenerateStringTable.cpp)
target_link_libraries(tolvar_strgen PRIVATE tolvar_strtable_file)
# A build tool, not a program of the product: keep it out of bin/.
set_target_properties(tolvar_strgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(_res_table_cpp ${CMAKE_CURRENT_BINARY_DIR}/ResStringTable.cpp)
add_custom_command(
  OUTPUT ${_res_table_cpp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:tolvar_strgen> ${_res_dir}/strings.tsv ${_res_table_cpp}
  DEPENDS tolvar_strgen ${_res_dir}/strings.tsv
  COMMENT "Compiling the string table"
  VERBATIM)

add_library(tolvar_resources STATIC ${_res_dir}/ResStrings.cpp ${_res_table_cpp})
target_include_directories(tolvar_resources PUBLIC ${_res_dir})
target_link_libraries(tolvar_resources PUBLIC Qt6::Core)

tolvar_add_gtest(resources_strings_test
                 SOURCES ${_res_dir}/tests/ResStringsTest.cpp
                 LIBS tolvar_resources)
target_compile_definitions(resources_strings_test PRIVATE
                           TOLVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
tolvar_add_gtest(resources_table_file_test
                 SOURCES ${_res_dir}/tests/StringTableFileTest.cpp
                 LIBS tolvar_strtable_file)
