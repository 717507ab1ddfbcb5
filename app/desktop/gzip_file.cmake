# Compresses a file as Debian ships documentation and manual pages: gzip at its best, without the file's
# name and time in the header, so that the same input always gives the same bytes.
#   cmake -DIN=... -DOUT=... -P gzip_file.cmake
execute_process(COMMAND gzip -9nc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${IN} failed (${rc})")
endif()
