# Helpers shared by the subsystem folders.

# Every executable of the suite lands in one output folder.
set(TAV_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)

# The suite's version is the panel's: the FILEVERSION of its resource script,
# the one place it is written. TAV_SUITE_VERSION is "1.4.2.0", and its four
# numbers are TAV_SUITE_VERSION_MAJOR, _MINOR, _PATCH and _BUILD.
file(STRINGS ${CMAKE_SOURCE_DIR}/panel/res/TavWin.rc TAV_PANEL_FILEVERSION
     REGEX "^[ \t]*FILEVERSION[ \t]+[0-9]+,[0-9]+,[0-9]+,[0-9]+")
if(NOT TAV_PANEL_FILEVERSION MATCHES "([0-9]+),([0-9]+),([0-9]+),([0-9]+)")
  message(FATAL_ERROR "no FILEVERSION in panel/res/TavWin.rc")
endif()
set(TAV_SUITE_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TAV_SUITE_VERSION_MINOR ${CMAKE_MATCH_2})
set(TAV_SUITE_VERSION_PATCH ${CMAKE_MATCH_3})
set(TAV_SUITE_VERSION_BUILD ${CMAKE_MATCH_4})
set(TAV_SUITE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4}")

# tav_allow_later_systems(): the folder's targets (test doubles and tools,
# never shipped) may use what systems after Windows XP have.
function(tav_allow_later_systems)
  get_directory_property(defs COMPILE_DEFINITIONS)
  list(REMOVE_ITEM defs ${TAV_XP_DEFINITIONS})
  set_directory_properties(PROPERTIES COMPILE_DEFINITIONS "${defs}")
endfunction()

if(WIN32)
  # The mingw runtime is linked statically, so the programs import only DLLs
  # that ship with Windows.
  set(TAV_STATIC_LINK -static -static-libgcc -static-libstdc++)

  # The resource generator is a host tool; build it with the host compiler.
  set(TAV_RESGEN ${CMAKE_BINARY_DIR}/host-tools/resgen)
  file(GLOB TAV_RESGEN_SOURCES ${CMAKE_SOURCE_DIR}/tools/resgen/*.cpp
       ${CMAKE_SOURCE_DIR}/tools/resgen/*.h)
  list(FILTER TAV_RESGEN_SOURCES EXCLUDE REGEX "\\.h$")
  add_custom_command(
    OUTPUT ${TAV_RESGEN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host-tools
    COMMAND c++ -std=c++17 -O2 -Wall -Wextra -o ${TAV_RESGEN} ${TAV_RESGEN_SOURCES}
    DEPENDS ${TAV_RESGEN_SOURCES}
    COMMENT "Building the host resource generator")
  add_custom_target(resgen_host DEPENDS ${TAV_RESGEN})

  # tav_art(TARGET SET FILES...): generated artwork for a resource script.
  # The files land in ${CMAKE_CURRENT_BINARY_DIR}/art.
  function(tav_art target set)
    set(outdir ${CMAKE_CURRENT_BINARY_DIR}/art)
    set(outputs)
    foreach(f ${ARGN})
      list(APPEND outputs ${outdir}/${f})
    endforeach()
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${TAV_RESGEN} ${set} ${outdir}
      DEPENDS ${TAV_RESGEN}
      COMMENT "Drawing artwork set ${set}")
    add_custom_target(${target} DEPENDS ${outputs})
    set(${target}_FILES ${outputs} PARENT_SCOPE)
  endfunction()

  # tav_program(NAME SOURCES... RC file ART target [LIBS ...] [CONSOLE])
  function(tav_program name)
    cmake_parse_arguments(P "CONSOLE" "RC;ART" "SOURCES;LIBS" ${ARGN})
    # Every program carries its own GetTickCount64 (the runtime imports it;
    # Windows XP lacks it): see framework/TickCount64Import.cpp.
    set(sources ${P_SOURCES} ${CMAKE_SOURCE_DIR}/framework/TickCount64Import.cpp)
    if(P_CONSOLE)
      add_executable(${name} ${sources} ${P_RC})
    else()
      add_executable(${name} WIN32 ${sources} ${P_RC})
    endif()
    target_link_libraries(${name} PRIVATE ${P_LIBS} tav_framework ${TAV_STATIC_LINK})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(P_ART)
      add_dependencies(${name} ${P_ART})
      set_source_files_properties(${P_RC} PROPERTIES OBJECT_DEPENDS "${${P_ART}_FILES}")
      target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/art)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAV_OUTPUT_DIR})
    add_dependencies(programs ${name})
  endfunction()

  # `programs`: the suite's executables alone, without test doubles and tests.
  add_custom_target(programs)
  # `static_checks`: what the checks that need no Wine read (label "static"):
  # the programs and the probes that show a check failing.
  add_custom_target(static_checks)
  add_dependencies(static_checks programs)
endif()
