# The session record, the command channel and the reply cursor over the client interface.
set(_session_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_session STATIC
  ${_session_dir}/AppState.cpp
  ${_session_dir}/CommandChannel.cpp
  ${_session_dir}/CommandText.cpp
  ${_session_dir}/DlMdlink.cpp
  ${_session_dir}/IMdlink.cpp
  ${_session_dir}/ReplyCursor.cpp
  ${_session_dir}/SessionServices.cpp
  ${_session_dir}/SessionState.cpp
  ${_session_dir}/UserInteraction.cpp)
target_include_directories(tolvar_session PUBLIC ${_session_dir})
target_link_libraries(tolvar_session
  PUBLIC Qt6::Core tolvar_resources
  PRIVATE tolvar_win_codepage tolvar_platform_common tolvar_mdlink_api ${CMAKE_DL_LIBS})

# Test support: a scripted client interface and a scripted session over it.
add_library(tolvar_session_testing STATIC ${_session_dir}/testing/ScriptedMdlink.cpp
            ${_session_dir}/testing/ScriptedSession.cpp)
target_include_directories(tolvar_session_testing PUBLIC ${_session_dir}/testing)
target_link_libraries(tolvar_session_testing PUBLIC tolvar_session)

# A library that loads but lacks the client interface's routines.
add_library(session_test_not_mdlink SHARED ${_session_dir}/tests/NotMdlink.cpp)
set_target_properties(session_test_not_mdlink PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/session_test_not_mdlink)

tolvar_add_gtest(session_channel_test
  SOURCES ${_session_dir}/tests/SessionFixture.h
          ${_session_dir}/tests/SessionRecordTest.cpp
          ${_session_dir}/tests/CommandTextTest.cpp
          ${_session_dir}/tests/CommandChannelTest.cpp
          ${_session_dir}/tests/ReplyCursorTest.cpp
  LIBS tolvar_session_testing tolvar_win_codepage)
add_dependencies(session_channel_test session_test_not_mdlink)
target_compile_definitions(session_channel_test PRIVATE
  TOLVAR_NOT_MDLINK="$<TARGET_FILE:session_test_not_mdlink>")

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(session_end_to_end_test
  SOURCES ${_session_dir}/tests/EndToEndTest.cpp
  LIBS tolvar_session tolvar_platform_common)
foreach(_needed zwmdlr32 divoze)
  if(TARGET ${_needed})
    add_dependencies(session_end_to_end_test ${_needed})
  endif()
endforeach()
