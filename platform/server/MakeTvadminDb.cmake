# Makes an empty TVADMIN.DB with divoze when there is none; one that is there is kept
# (later work keeps system-wide state in it). Run by the build as a script:
#   cmake -DDIVOZE=<program> -DDB=<file> -P MakeTvadminDb.cmake
if(EXISTS "${DB}")
  return()
endif()
execute_process(COMMAND "${DIVOZE}" --make-db "${DB}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "divoze could not make ${DB}")
endif()
