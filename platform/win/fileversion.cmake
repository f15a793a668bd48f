# Version resources of Windows executable files.
add_library(tolvar_win_fileversion STATIC ${CMAKE_CURRENT_LIST_DIR}/FileVersion.cpp)
target_include_directories(tolvar_win_fileversion PUBLIC ${CMAKE_CURRENT_LIST_DIR})
tolvar_add_gtest(win_fileversion_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/FileVersionTest.cpp
                 LIBS tolvar_win_fileversion)
if(TOLVAR_FUZZ)
  add_executable(fuzz_win_fileversion ${CMAKE_CURRENT_LIST_DIR}/fuzz/FuzzFileVersion.cpp)
  target_compile_options(fuzz_win_fileversion PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_win_fileversion PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_win_fileversion PRIVATE tolvar_win_fileversion)
endif()
