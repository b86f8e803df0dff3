# The release of the Windows build: the suite's eight programs in one folder,
# that folder as a zip, and the installer that puts them on the notebook
# (scripts/TavSuite.nsi). Targets:
#   release    <build>/release/<name>/ with the programs, and <name>.zip
#   installer  <build>/release/<name>-setup.exe (makensis), after `release`
# Neither is part of the default build: a release needs every program,
# and says which are missing instead of packing fewer.
#
# Included from the top CMakeLists after every program's folder, so that the
# program targets that exist are known here.

# The suite's version, TAV_SUITE_VERSION, is the panel's (cmake/TavSuite.cmake).

# The shipped release is the i686 one; the x86_64 build makes its own, for
# the Wine tests on machines that run only 64-bit code, under another name.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TAV_RELEASE_NAME TavSuite-${TAV_SUITE_VERSION}-x64)
  set(TAV_INSTALLER_TARGET amd64)
else()
  set(TAV_RELEASE_NAME TavSuite-${TAV_SUITE_VERSION})
  set(TAV_INSTALLER_TARGET x86)
endif()
set(TAV_RELEASE_ROOT ${CMAKE_BINARY_DIR}/release)
set(TAV_RELEASE_DIR ${TAV_RELEASE_ROOT}/${TAV_RELEASE_NAME})
set(TAV_RELEASE_ZIP ${TAV_RELEASE_ROOT}/${TAV_RELEASE_NAME}.zip)
set(TAV_INSTALLER ${TAV_RELEASE_ROOT}/${TAV_RELEASE_NAME}-setup.exe)

# Everything a release holds: the seven dialog programs and the panel's
# command line TavCtl, nothing else.
set(TAV_RELEASE_PROGRAMS TavWin TavCam TavTimer TavFn TavBat RudTscCb TavMsg TavCtl)

set(present)
foreach(program ${TAV_RELEASE_PROGRAMS})
  if(TARGET ${program})
    list(APPEND present ${program})
  endif()
endforeach()

add_custom_target(release
  COMMAND ${CMAKE_COMMAND}
          -DBIN_DIR=${TAV_OUTPUT_DIR}
          -DRELEASE_DIR=${TAV_RELEASE_DIR}
          -DZIP=${TAV_RELEASE_ZIP}
          -DSTRIP=${CMAKE_STRIP}
          -DINSTALLER=${TAV_INSTALLER}
          "-DPROGRAMS=${TAV_RELEASE_PROGRAMS}"
          -P ${CMAKE_SOURCE_DIR}/cmake/GatherRelease.cmake
  COMMENT "Gathering ${TAV_RELEASE_NAME}"
  VERBATIM)
if(present)
  add_dependencies(release ${present})
endif()

find_program(TAV_MAKENSIS makensis)
if(TAV_MAKENSIS)
  set(nsis_command ${TAV_MAKENSIS} -V2 -NOCD
      -DVERSION=${TAV_SUITE_VERSION}
      -DTARGET=${TAV_INSTALLER_TARGET}
      -DSOURCE_DIR=${TAV_RELEASE_DIR}
      -DOUTFILE=${TAV_INSTALLER}
      ${CMAKE_SOURCE_DIR}/scripts/TavSuite.nsi)
else()
  set(nsis_command ${CMAKE_COMMAND} -E echo "installer: makensis not found (Debian package nsis; scripts/setup.sh installs it)"
      COMMAND ${CMAKE_COMMAND} -E false)
endif()
add_custom_target(installer
  COMMAND ${nsis_command}
  COMMAND ${CMAKE_COMMAND} -E echo "installer: ${TAV_INSTALLER}"
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/TavSuite.nsi
  COMMENT "Building the installer of ${TAV_RELEASE_NAME}"
  VERBATIM)
add_dependencies(installer release)
