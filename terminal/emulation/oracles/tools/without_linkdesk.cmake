# Checks with ldd that none of the given programs loads the shared library Linkdesk: the
# emulation, its screen and its display link only what they use, so their tests and tools
# start without the configuration model and the user-interface libraries it holds.
#
#   cmake "-DPROGRAMS=a;b;c" -P without_linkdesk.cmake
foreach(_program ${PROGRAMS})
  execute_process(
    COMMAND ldd "${_program}"
    RESULT_VARIABLE _status
    OUTPUT_VARIABLE _libraries
    ERROR_VARIABLE _error)
  if(NOT _status STREQUAL "0")
    message(FATAL_ERROR "ldd ${_program} failed (${_status}): ${_error}")
  endif()
  if(_libraries MATCHES "libLinkdesk\\.so")
    message(FATAL_ERROR "${_program} loads libLinkdesk.so:\n${_libraries}")
  endif()
endforeach()
