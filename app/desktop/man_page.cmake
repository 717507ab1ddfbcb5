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
# Roff text as it stands (a bracket argument: CMake changes none of it). A backslash starts a roff
# escape, so names are written as they are, without one before a dollar sign.
file(APPEND ${include} [=[
[FILES]
.TP
.I DATA/savedData.gd
The save file: each chapter's best values and completed missions, and the weapons unlocked.
.TP
.I DATA/settings.json
The settings: whether the shooting tutorial is done, the sound volume and whether it is muted.
.PP
DATA is the persistent data folder: the folder of \fB\-\-data\-dir\fR, else $SHAMBLE_DATA_DIR, else
$XDG_DATA_HOME/shamble, else \fI~/.local/share/shamble\fR.
Scenario runs (\fBshamble run\fR, and \fBshamble play \-\-script\fR) use a fresh temporary folder unless
\fB\-\-data\-dir\fR is given.
[ENVIRONMENT]
.TP
.B SHAMBLE_DATA_DIR
The persistent data folder, unless \fB\-\-data\-dir\fR gives one.
.TP
.B XDG_DATA_HOME
Where the data folder \fIshamble\fR is kept when neither \fB\-\-data\-dir\fR nor SHAMBLE_DATA_DIR gives one (default \fI~/.local/share\fR).
]=])
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=6 --name "a zombie shooter on a side-scrolling street"
          --include ${include} --output ${OUT} ${SHAMBLE}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed (${rc})")
endif()
