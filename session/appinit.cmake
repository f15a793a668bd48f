# The application mode prepared at connect, and the end of a session with the main
# window's close rules.
set(_appinit_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(tolvar_session_appinit STATIC ${_appinit_dir}/AppInit.cpp ${_appinit_dir}/EndSession.cpp)
target_include_directories(tolvar_session_appinit PUBLIC ${_appinit_dir})
target_link_libraries(tolvar_session_appinit
  PUBLIC tolvar_session tolvar_session_tables tolvar_outline_items Qt6::Core
  PRIVATE tolvar_session_connect tolvar_session_startup tolvar_pds tolvar_win_profile tolvar_resources)
