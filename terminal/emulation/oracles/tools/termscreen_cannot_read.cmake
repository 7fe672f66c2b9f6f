# Runs termscreen on files that it cannot read (a folder, a missing file): each run must
# exit with status 1 and say "cannot read" with the file's name, and print no screen.
#
#   cmake -DTERMSCREEN=path/to/termscreen -DFOLDER=some/folder -P termscreen_cannot_read.cmake
foreach(_file "${FOLDER}" "${FOLDER}/no such file")
  execute_process(
    COMMAND "${TERMSCREEN}" --emulation VT100 --rows 24 --cols 80 "${_file}"
    RESULT_VARIABLE _status
    OUTPUT_VARIABLE _output
    ERROR_VARIABLE _error)
  if(NOT _status STREQUAL "1")
    message(FATAL_ERROR "termscreen on '${_file}': exit status '${_status}', not 1\n${_error}")
  endif()
  string(FIND "${_error}" "termscreen: cannot read ${_file}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "termscreen on '${_file}' did not say that it cannot read it: ${_error}")
  endif()
  if(NOT _output STREQUAL "")
    message(FATAL_ERROR "termscreen on '${_file}' printed a screen:\n${_output}")
  endif()
endforeach()
