# cmake -DZIP=... -DNAME=<folder in the zip> -DPROGRAMS="A;B;..." -P CheckZipListing.cmake
#
# Fails unless the zip lists exactly the folder NAME and the programs in it.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP}
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "cannot list ${ZIP}")
endif()
string(REPLACE "\n" ";" actual "${listing}")
list(REMOVE_ITEM actual "")
list(SORT actual)

set(expected "${NAME}/")
foreach(program ${PROGRAMS})
  list(APPEND expected "${NAME}/${program}.exe")
endforeach()
list(SORT expected)

if(NOT actual STREQUAL expected)
  set(extra ${actual})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${actual})
  message(FATAL_ERROR "${ZIP}:\n  not expected: ${extra}\n  missing: ${missing}")
endif()
list(LENGTH actual count)
message(STATUS "${ZIP}: ${count} entries as expected")
