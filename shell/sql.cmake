# The relational data-source connections: the logic (Qt Core, the desktop database
# engine, the command channel) and its two dialogs.
set(_sql_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_shell_sql STATIC ${_sql_dir}/SqlConnections.cpp)
target_include_directories(tolvar_shell_sql PUBLIC ${_sql_dir})
target_link_libraries(tolvar_shell_sql PUBLIC Qt6::Core tolvar_dao tolvar_session tolvar_resources)

add_library(tolvar_shell_sql_forms STATIC ${_sql_dir}/SQLSrc.cpp ${_sql_dir}/frmSQLCnct.cpp ${_sql_dir}/frmSQLLogin.cpp)
set_target_properties(tolvar_shell_sql_forms PROPERTIES AUTOMOC ON)
target_link_libraries(tolvar_shell_sql_forms PUBLIC tolvar_shell_sql tolvar_shell_forms Qt6::Widgets)

set(_sql_tests ${_sql_dir}/tests/sql)
tolvar_add_gtest(shell_sql_text_test
                 SOURCES ${_sql_tests}/SqlTextTest.cpp
                 LIBS tolvar_shell_sql)

tolvar_add_gtest(shell_sql_connect_test
                 SOURCES ${_sql_tests}/SqlTestSupport.h ${_sql_tests}/SqlConnectTest.cpp
                 LIBS tolvar_shell_sql tolvar_session_testing tolvar_dao_testing)

tolvar_add_gtest(shell_sql_forms_test
                 SOURCES ${_sql_tests}/SqlTestSupport.h ${_sql_tests}/SqlFormsTest.cpp
                 LIBS tolvar_shell_sql_forms tolvar_session_testing tolvar_dao_testing Qt6::Test)

# Through the real client-interface library and a real personal server (skipped while
# either is missing from the build's bin directory).
tolvar_add_gtest(shell_sql_server_test
                 SOURCES ${_sql_tests}/SqlServerTest.cpp
                 LIBS tolvar_shell_sql tolvar_dao_testing tolvar_platform_common)
# A data source that needs a login: a private PostgreSQL cluster made by the test, the login
# dialog, and a real personal server (skipped while PostgreSQL or its ODBC driver is absent).
tolvar_add_gtest(shell_sql_login_test
                 SOURCES ${_sql_dir}/tests/QtAppMain.cpp ${_sql_tests}/PgCluster.cpp ${_sql_tests}/SqlLoginTest.cpp
                 LIBS tolvar_shell_sql_forms tolvar_platform_common Qt6::Test)
foreach(_needed zwmdlr32 divoze)
  if(TARGET ${_needed})
    add_dependencies(shell_sql_server_test ${_needed})
    add_dependencies(shell_sql_login_test ${_needed})
  endif()
endforeach()
