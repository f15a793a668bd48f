# Connection descriptions, connecting to a server and the login, and the session tables
# that every connection starts afresh.
set(_connect_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_session_tables STATIC ${_connect_dir}/SessionTables.cpp)
target_include_directories(tolvar_session_tables PUBLIC ${_connect_dir})
target_link_libraries(tolvar_session_tables PUBLIC Qt6::Core)

add_library(tolvar_session_connect STATIC
  ${_connect_dir}/modConnection.cpp
  ${_connect_dir}/ConnectServices.cpp
  ${_connect_dir}/Connect.cpp
  ${_connect_dir}/ConnectLogin.cpp)
target_include_directories(tolvar_session_connect PUBLIC ${_connect_dir})
target_link_libraries(tolvar_session_connect
  PUBLIC tolvar_session tolvar_session_tables Qt6::Core
  PRIVATE tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_win_registry tolvar_resources
          tolvar_mdlink_api)

# Connection files and the registry identity.
tolvar_add_gtest(connect_descriptions_test
  SOURCES ${_connect_dir}/tests/ConnectionFilesTest.cpp ${_connect_dir}/tests/ConnectTestSupport.cpp
  LIBS tolvar_session_connect tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_win_registry
       tolvar_platform_common)

# Connecting through the real client interface to a real server (skipped while either is
# missing from the build's bin directory).
tolvar_add_gtest(connect_server_test
  SOURCES ${_connect_dir}/tests/ConnectTest.cpp ${_connect_dir}/tests/ConnectTestSupport.cpp
  LIBS tolvar_session_connect tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_win_registry
       tolvar_platform_common tolvar_mdlink_api)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(connect_server_test ${_needed})
  endif()
endforeach()
