# cmake -DREADELF=<readelf> -DNM=<nm> -DFILES=<file;...> -P NotLinked.cmake
# Fails where a file needs the Wayland client library (or the libffi it brings) as it is loaded,
# or leaves any of its functions for the loader to find: the front end opens it only on Wayland.
foreach(file IN LISTS FILES)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} could not read ${file}")
  endif()
  string(REGEX MATCHALL "NEEDED[^\n]*(libwayland-client|libffi)[^\n]*" needed "${dynamic}")
  execute_process(COMMAND ${NM} -D --undefined-only ${file} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${file}")
  endif()
  string(REGEX MATCHALL "[A-Za-z] +wl_[^\n]*" taken "${undefined}")
  if(needed OR taken)
    message(SEND_ERROR "${file} is linked to the Wayland client library: ${needed} ${taken}")
  endif()
endforeach()
