# Crash-safe file replacement shared by the profile files and the registry.
add_library(tolvar_win_atomicwrite STATIC ${CMAKE_CURRENT_LIST_DIR}/AtomicWrite.cpp)
target_include_directories(tolvar_win_atomicwrite PUBLIC ${CMAKE_CURRENT_LIST_DIR})
