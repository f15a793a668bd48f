# Strict warnings for the project's own targets; sanitizers when asked.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                    -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                    -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false -Wrestrict and -Wmaybe-uninitialized positives inside libstdc++
  # string code at -O2 and above.
  add_compile_options(-Wshadow=local -Wno-restrict -Wno-maybe-uninitialized)
else()
  add_compile_options(-Wshadow-uncaptured-local)
endif()
if(TOLVAR_WERROR)
  add_compile_options(-Werror)
endif()
add_compile_definitions(_GLIBCXX_ASSERTIONS)
if(TOLVAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tolvar_add_gtest(NAME SOURCES... LIBS ... [RESOURCE_LOCK NAME]): one test program, each
# case a ctest test; RESOURCE_LOCK keeps its cases from running beside others that take it.
function(tolvar_add_gtest name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
  # Test programs land in bin/ beside the programs they start, so platform::BinDir() finds them.
endfunction()
if(TOLVAR_FUZZ)
  # Coverage instrumentation for every library the fuzz targets link; the targets add -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
