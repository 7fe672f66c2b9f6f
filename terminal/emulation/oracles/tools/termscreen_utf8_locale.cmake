# Runs termscreen on UTF-8 text with UTF-8 as the ANSI code page (a UTF-8 locale): the
# cells hold the single-byte page that the program's sessions use there, so each Greek
# letter and arrow takes one cell, as the host counts it, and shows as itself.
#
#   cmake -DTERMSCREEN=path/to/termscreen -DWORK=some/folder -P termscreen_utf8_locale.cmake
set(_file "${WORK}/termscreen_utf8_locale.txt")
file(WRITE "${_file}" "ωμέγα → x")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ONDREL_ACP=65001 "${TERMSCREEN}" --emulation Xterm --rows 2
          --cols 20 --encoding utf-8 "${_file}"
  RESULT_VARIABLE _status
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _error)
if(NOT _status STREQUAL "0")
  message(FATAL_ERROR "termscreen: exit status '${_status}'\n${_error}")
endif()
string(FIND "${_output}" "ωμέγα → x\n" _text)
string(FIND "${_output}" "cursor: 0 9\n" _cursor)
if(NOT _text EQUAL 0 OR _cursor EQUAL -1)
  message(FATAL_ERROR "termscreen with UTF-8 as the ANSI code page showed:\n${_output}")
endif()
