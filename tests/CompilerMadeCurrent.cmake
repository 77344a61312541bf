# cmake "-DANALYSE=<command;...>" -DBUILT=<compiler-made.json> -DFRESH=<scratch file>
#       -P CompilerMadeCurrent.cmake
# Reads what the compiler makes of today's sources anew and fails unless it is what the build
# put into the program.
execute_process(COMMAND ${ANALYSE} --output ${FRESH} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The analysis failed:\n${errors}")
endif()
file(READ ${FRESH} fresh)
file(READ ${BUILT} built)
if(NOT fresh STREQUAL built)
  message(FATAL_ERROR "The program's lessons are older than the sources: build it again "
                      "(${FRESH} differs from ${BUILT})")
endif()
