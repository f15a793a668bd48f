cmake_minimum_required(VERSION 3.25)
# cmake -DLIB=<library> -DNM=<nm> -P CheckExports.cmake: every routine of Mdlink.h is
# exported, and no other symbol is.
set(routines
  MdTaskInit MdTaskDestroy MdSetHostIdentity MdSetDomainIdentity MdStartServer MdOpen MdGetLastError
  MdClose MdServerExecute MdResponseLog MdResponseOutcome MdResponseNumData MdResponseData MdFree
  MdDataNumEdges MdDataEdgeName MdDataEdgeNumValues MdDataEdgeValue MdDataNumFields MdDataFieldTypeAny
  MdDataFieldTypeCurrent MdDataFieldLengthCurrent MdDataFieldHasValue MdDataFieldBoolean MdDataFieldDate
  MdDataFieldID MdDataFieldLong MdDataFieldSingle MdDataFieldDouble MdDataFieldString MdDataReset
  MdDataNext)
execute_process(COMMAND ${NM} -D --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(exported)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] ([^ ]+)$")
    set(sym "${CMAKE_MATCH_1}")
    if(NOT sym MATCHES "^Md")
      message(FATAL_ERROR "exported symbol that is not a routine: ${sym}")
    endif()
    list(APPEND exported "${sym}")
  endif()
endforeach()
foreach(r IN LISTS routines)
  if(NOT r IN_LIST exported)
    message(FATAL_ERROR "routine not exported: ${r}")
  endif()
endforeach()
list(LENGTH exported n)
message(STATUS "${n} routines exported, nothing else")
