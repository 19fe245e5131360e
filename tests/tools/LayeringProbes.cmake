# Builds each layering probe ("target:header" in PROBES) and passes only when every one fails
# because its library header is not found.
foreach(probe IN LISTS PROBES)
  string(REPLACE ":" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${target} compiled: <${header}> is reachable from a program that only links the engine")
  endif()
  if(NOT "${out}${err}" MATCHES "${header}: No such file or directory")
    message(FATAL_ERROR "${target} failed for another reason than the missing <${header}>:\n${out}${err}")
  endif()
  message(STATUS "${target}: <${header}> not found, as it should be")
endforeach()
