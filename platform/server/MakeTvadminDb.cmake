# Makes TVADMIN.DB with divoze when there is none, and gives one that is there what it
# lacks; what it holds (the system-wide state the server keeps in it) is kept. Run by the
# build as a script:
#   cmake -DDIVOZE=<program> -DDB=<file> -P MakeTvadminDb.cmake
execute_process(COMMAND "${DIVOZE}" --admin-db "${DB}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "divoze could not make or bring up to date ${DB}")
endif()
