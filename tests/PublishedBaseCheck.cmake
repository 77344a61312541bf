# cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DGOOD=... -DBAD=...,... -P PublishedBaseCheck.cmake
# SOURCE must compile with -DBASE=<GOOD> and be refused with each -DBASE=<BAD> with exactly one
# error, the one that says what a control class must publish as its base.
function(compile base result output)
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -DBASE=${base} "-I${INCLUDE}" "${SOURCE}"
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE out)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${out}${errors}" PARENT_SCOPE)
endfunction()

compile(${GOOD} status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "BASE=${GOOD} should compile:\n${output}")
endif()

string(REPLACE "," ";" bad "${BAD}")
foreach(base ${bad})
  compile(${base} status output)
  if(status EQUAL 0)
    message(FATAL_ERROR "BASE=${base} compiled")
  endif()
  string(REGEX MATCHALL "error:" errors "${output}")
  list(LENGTH errors count)
  if(NOT count EQUAL 1 OR NOT output MATCHES "publishes the class it derives from")
    message(FATAL_ERROR "BASE=${base} should give one error about the published base, gave ${count}:\n${output}")
  endif()
endforeach()
