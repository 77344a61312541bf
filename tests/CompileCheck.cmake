# cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DGOOD=... -DBAD=... -P CompileCheck.cmake
# SOURCE must compile with -DEXPONENT=<GOOD> and be refused with -DEXPONENT=<BAD> with exactly
# one error, which names the constraint Pow3 puts on its exponent.
function(compile exponent result output)
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -DEXPONENT=${exponent} "-I${INCLUDE}" "${SOURCE}"
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE out)
  set(${result} "${status}" PARENT_SCOPE)
  set(${output} "${out}${errors}" PARENT_SCOPE)
endfunction()

compile(${GOOD} status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "EXPONENT=${GOOD} should compile:\n${output}")
endif()

compile(${BAD} status output)
if(status EQUAL 0)
  message(FATAL_ERROR "EXPONENT=${BAD} compiled")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors count)
if(NOT count EQUAL 1 OR NOT output MATCHES "constraint[^\n]*Pow3")
  message(FATAL_ERROR "EXPONENT=${BAD} should give one error about Pow3's constraint, gave ${count}:\n${output}")
endif()
