# Checks a GoogleTest filter against its test binary (cmake -DBINARY=file -DFILTER=patterns
# -P check_test_filter.cmake, the patterns separated by ":"): fails when one pattern selects
# no test, as a renamed suite or a test source left out of the binary would have it, since
# the binary run with such a filter passes without running anything.
string(REPLACE ":" ";" _patterns "${FILTER}")
set(_empty)
foreach(_pattern ${_patterns})
  execute_process(COMMAND ${BINARY} --gtest_list_tests --gtest_filter=${_pattern}
                  OUTPUT_VARIABLE _listing RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${BINARY} could not list its tests (status ${_status})")
  endif()
  # Test names are the listing's indented lines; suite names are not indented.
  if(NOT _listing MATCHES "\n  [^ ]")
    list(APPEND _empty ${_pattern})
  endif()
endforeach()
if(_empty)
  list(JOIN _empty " " _names)
  message(FATAL_ERROR "${BINARY}: these filter patterns select no test: ${_names}")
endif()
