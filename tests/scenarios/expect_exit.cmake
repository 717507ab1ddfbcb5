# Runs one scenario file that must fail, and checks the exit status and (when a NAME.expected file
# stands beside it) that every line of that file appears in the output.
execute_process(COMMAND ${SHAMBLE} run --content ${CONTENT} ${FILE}
                RESULT_VARIABLE got_exit OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT got_exit EQUAL WANT_EXIT)
  message(FATAL_ERROR "exit ${got_exit}, wanted ${WANT_EXIT}\n${out}${err}")
endif()
string(REGEX REPLACE "\\.json$" ".expected" expected_file ${FILE})
if(EXISTS ${expected_file})
  file(STRINGS ${expected_file} lines)
  foreach(line ${lines})
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "missing from the output: ${line}\n--- output ---\n${out}")
    endif()
  endforeach()
endif()
