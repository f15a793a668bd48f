# The connect and login dialogs, and the wiring of the connection code to the windows.
set(_shell_connect_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_shell_connect STATIC
  ${_shell_connect_dir}/TolConn.cpp ${_shell_connect_dir}/TolConn.h
  ${_shell_connect_dir}/FrmLogin.cpp ${_shell_connect_dir}/FrmLogin.h
  ${_shell_connect_dir}/ConnectWindows.cpp)
target_include_directories(tolvar_shell_connect PUBLIC ${_shell_connect_dir})
target_link_libraries(tolvar_shell_connect
  PUBLIC tolvar_session_connect tolvar_shell_forms Qt6::Widgets
  PRIVATE tolvar_session_startup tolvar_shell_sql tolvar_controls tolvar_pds)
set_target_properties(tolvar_shell_connect PROPERTIES AUTOMOC ON)

# The program wires the connection windows at its start (zadmin is made by another
# fragment of this folder, so the link is added once every fragment has been read).
function(_tolvar_link_connect_windows)
  if(TARGET zadmin)
    target_link_libraries(zadmin PRIVATE tolvar_shell_connect)
  endif()
endfunction()
cmake_language(DEFER CALL _tolvar_link_connect_windows)

tolvar_add_gtest(connect_dialogs_test
  SOURCES ${_shell_connect_dir}/tests/connect/ConnectDialogsTest.cpp
          ${_shell_connect_dir}/../session/tests/ConnectTestSupport.cpp
  LIBS tolvar_shell_connect tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_win_registry
       tolvar_platform_common Qt6::Test)
target_include_directories(connect_dialogs_test PRIVATE ${_shell_connect_dir}/../session/tests)
foreach(_needed zwmdlr32 divoze tvadmin_db)
  if(TARGET ${_needed})
    add_dependencies(connect_dialogs_test ${_needed})
  endif()
endforeach()
