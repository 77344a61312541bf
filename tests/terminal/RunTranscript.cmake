# Runs the program on the text terminal with its input from a file and compares everything it
# writes with an expected transcript, byte for byte.
#
#   cmake -DPROGRAM=<executable> -DINPUT=<file> -DEXPECTED=<file> -DACTUAL=<file>
#         [-DNO_COLOR=1] [-DTIMEOUT_SECONDS=60] -P RunTranscript.cmake
#
# Fails, showing a diff, when the output differs; fails when the program writes to standard
# error, ends with a code other than 0, or has not ended after TIMEOUT_SECONDS.

if(NOT DEFINED TIMEOUT_SECONDS)
  set(TIMEOUT_SECONDS 60)
endif()

foreach(variable PROGRAM INPUT EXPECTED ACTUAL)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunTranscript.cmake needs -D${variable}=...")
  endif()
endforeach()

# No display: the program must pick the terminal. A fixed locale: "." as decimal separator.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
set(ENV{LC_ALL} C)
if(DEFINED NO_COLOR)
  set(ENV{NO_COLOR} "${NO_COLOR}")
else()
  unset(ENV{NO_COLOR})
endif()

execute_process(
  COMMAND "${PROGRAM}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${ACTUAL}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT ${TIMEOUT_SECONDS})

set(failed FALSE)
if(NOT result STREQUAL "0")
  message(SEND_ERROR "The program ended with \"${result}\", not 0.")
  set(failed TRUE)
endif()
if(NOT errors STREQUAL "")
  message(SEND_ERROR "The program wrote to standard error:\n${errors}")
  set(failed TRUE)
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXPECTED}" "${ACTUAL}"
                RESULT_VARIABLE different)
if(different)
  find_program(DIFF diff)
  if(DIFF)
    message(SEND_ERROR "The output differs from ${EXPECTED} (diff follows).")
    execute_process(COMMAND "${DIFF}" -u "${EXPECTED}" "${ACTUAL}")
  else()
    file(READ "${ACTUAL}" actual)
    message(SEND_ERROR "The output differs from ${EXPECTED}; it was:\n${actual}")
  endif()
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "Transcript test failed (input ${INPUT}).")
endif()
