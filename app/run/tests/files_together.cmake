cmake_minimum_required(VERSION 3.25)
# Plays scenario files one by one and together: the totals of a run are the sums over its files, its
# exit status is the worst of theirs (malformed over failed over passed), a malformed file does not stop
# the others, and the same run prints the same thing every time, trace included.

function(play out_var exit_var)
  execute_process(COMMAND ${SHAMBLE} run --trace --content ${CONTENT} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${exit_var} ${code} PARENT_SCOPE)
endfunction()

function(totals text passed_var failed_var)
  if(NOT text MATCHES "([0-9]+) passed, ([0-9]+) failed\n$")
    message(FATAL_ERROR "no summary line at the end:\n${text}")
  endif()
  set(${passed_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${failed_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

set(passing ${SCENARIOS}/runner_globals.json ${SCENARIOS}/runner_widgets_sound.json)
set(failing ${SCENARIOS}/expect-fail/wrong_expectation.1.json)
set(malformed ${SCENARIOS}/expect-fail/unknown_step.2.json)

# One by one: the sums to expect.
set(sum_passed 0)
set(sum_failed 0)
foreach(file ${malformed} ${failing} ${passing})
  play(out code ${file})
  totals("${out}" p f)
  math(EXPR sum_passed "${sum_passed} + ${p}")
  math(EXPR sum_failed "${sum_failed} + ${f}")
endforeach()

foreach(group "passing;0" "failing;1" "malformed;2")
  list(GET group 0 name)
  list(GET group 1 want_exit)
  if(name STREQUAL "passing")
    set(files ${passing})
  elseif(name STREQUAL "failing")
    set(files ${failing} ${passing})
  else()
    set(files ${malformed} ${failing} ${passing})
  endif()
  play(first code ${files})
  if(NOT code EQUAL want_exit)
    message(FATAL_ERROR "${name}: exit ${code}, wanted ${want_exit}\n${first}")
  endif()
  play(second code2 ${files})
  if(NOT first STREQUAL second OR NOT code EQUAL code2)
    message(FATAL_ERROR "${name}: two runs of the same files printed different things\n--- first ---\n${first}\n--- second ---\n${second}")
  endif()
endforeach()

# The last run had every file: its totals are the sums, and the files after the malformed one ran.
totals("${first}" p f)
if(NOT p EQUAL sum_passed OR NOT f EQUAL sum_failed)
  message(FATAL_ERROR "totals ${p} passed, ${f} failed; the files one by one make ${sum_passed} and ${sum_failed}")
endif()
string(FIND "${first}" ": step 1: unknown step \"wait\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the malformed file's reason is missing:\n${first}")
endif()
