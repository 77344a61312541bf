# cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DMACRO=... -DGOOD=... -DBAD=...[,...]
#       -DERROR=<regex> -P CompileCheck.cmake
# SOURCE must compile with -D<MACRO>=<GOOD> and be refused with each -D<MACRO>=<BAD> with exactly
# one error, one that matches ERROR.
function(compile value result output)
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -D${MACRO}=${value} "-I${INCLUDE}" "${SOURCE}"
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE out)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${out}${errors}" PARENT_SCOPE)
endfunction()

compile(${GOOD} status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MACRO}=${GOOD} should compile:\n${output}")
endif()

string(REPLACE "," ";" bad "${BAD}")
foreach(value ${bad})
  compile(${value} status output)
  if(status EQUAL 0)
    message(FATAL_ERROR "${MACRO}=${value} compiled")
  endif()
  string(REGEX MATCHALL "error:" errors "${output}")
  list(LENGTH errors count)
  if(NOT count EQUAL 1 OR NOT output MATCHES "${ERROR}")
    message(FATAL_ERROR "${MACRO}=${value} should give one error matching \"${ERROR}\", gave ${count}:\n${output}")
  endif()
endforeach()
