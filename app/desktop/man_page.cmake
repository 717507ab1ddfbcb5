# Writes the manual page of `shamble` from its help: the command's own help, then each subcommand's
# under COMMANDS. Run by the build: cmake -DHELP2MAN=... -DSHAMBLE=... -DOUT=... -DWORK=... -P man_page.cmake
set(ENV{ASAN_OPTIONS} "detect_leaks=0")  # a sanitizer build's own exit report is not help text
set(include "${WORK}/shamble.h2m")
file(WRITE ${include} "[COMMANDS]\n")
foreach(sub play run check bake "save show")
  separate_arguments(args UNIX_COMMAND "${sub} --help")
  execute_process(COMMAND ${SHAMBLE} ${args} OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "shamble ${sub} --help failed (${rc})")
  endif()
  # Lines starting with a dot or a quote would read as roff requests.
  string(REPLACE "\n." "\n\\&." help "${help}")
  string(REPLACE "\n'" "\n\\&'" help "${help}")
  file(APPEND ${include} ".SS \"shamble ${sub}\"\n.nf\n${help}\n.fi\n")
endforeach()
file(APPEND ${include} "[FILES]\n.TP\n.I ~/.local/share/shamble/savedData.gd\nThe save file (in \\$XDG_DATA_HOME/shamble when that is set, or the folder of \\-\\-data\\-dir).\n")
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=6 --name "a zombie shooter on a side-scrolling street"
          --include ${include} --output ${OUT} ${SHAMBLE}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed (${rc})")
endif()
