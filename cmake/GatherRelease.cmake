# cmake -DBIN_DIR=... -DRELEASE_DIR=... -DZIP=... -DPROGRAMS="A;B;..."
#       [-DSTRIP=<strip tool>] [-DINSTALLER=<setup.exe>] -P GatherRelease.cmake
#
# Copies PROGRAMS (names without ".exe") from BIN_DIR into a fresh
# RELEASE_DIR, strips their debugging information (the build keeps it), and
# zips that folder as ZIP. A program missing from BIN_DIR fails the whole
# release, naming every missing one: a release is all of them or nothing.

cmake_minimum_required(VERSION 3.20)

foreach(var BIN_DIR RELEASE_DIR ZIP PROGRAMS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "GatherRelease.cmake needs -D${var}=...")
  endif()
endforeach()

# Whatever an earlier run left goes first, its installer too: a failed
# release leaves none.
file(REMOVE_RECURSE ${RELEASE_DIR})
file(REMOVE ${ZIP} ${INSTALLER})

set(missing)
foreach(program ${PROGRAMS})
  if(NOT EXISTS ${BIN_DIR}/${program}.exe)
    list(APPEND missing ${program}.exe)
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing_text)
  message(FATAL_ERROR "release: missing programs in ${BIN_DIR}: ${missing_text}. "
                      "A release holds every program of the suite: nothing was packed.")
endif()

file(MAKE_DIRECTORY ${RELEASE_DIR})
foreach(program ${PROGRAMS})
  file(COPY ${BIN_DIR}/${program}.exe DESTINATION ${RELEASE_DIR})
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-debug ${RELEASE_DIR}/${program}.exe
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "release: could not strip ${program}.exe")
    endif()
  endif()
endforeach()

get_filename_component(parent ${RELEASE_DIR} DIRECTORY)
get_filename_component(name ${RELEASE_DIR} NAME)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${name}
  WORKING_DIRECTORY ${parent}
  RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "release: could not write ${ZIP}")
endif()
message(STATUS "release: ${RELEASE_DIR}")
message(STATUS "release: ${ZIP}")
