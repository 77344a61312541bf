# cmake -DNM=<nm> -DMODULE=<module> -DOUTPUT=<list> -P ModuleImports.cmake
# Writes, as a linker's dynamic list, every symbol the module takes from outside: the program
# that opens it exports those of them it defines, and nothing else.
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${undefined}")
set(list "{\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ *[A-Za-z] +([^ @]+).*$" "\\1" symbol "${line}")
  string(APPEND list "  ${symbol};\n")
endforeach()
string(APPEND list "};\n")
# Written only when it changes, so that the programs are linked again only then.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} before)
endif()
if(NOT before STREQUAL list)
  file(WRITE ${OUTPUT} "${list}")
endif()
