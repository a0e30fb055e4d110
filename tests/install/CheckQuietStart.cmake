# cmake -DBINARY=FILE -DCONF=FILE -DWORK=DIR -P CheckQuietStart.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=ALSOFT_DRIVERS --unset=ALSOFT_LOGFILE
          --unset=ALSOFT_LOGLEVEL SDL_VIDEODRIVER=offscreen "ALSOFT_CONF=${CONF}"
          "${BINARY}" --frames 5 --data-dir "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BINARY} exited with '${rc}':\n${out}${err}")
endif()
foreach(noise "ALSA lib" "AL lib:")
  string(FIND "${err}" "${noise}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the sound library's own lines reached the terminal:\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "Sound is off" said "${err}")
list(LENGTH said lines)
if(NOT lines EQUAL 1)
  message(FATAL_ERROR "expected one line saying that sound is off, got ${lines}:\n${err}")
endif()
message(STATUS "${err}")
