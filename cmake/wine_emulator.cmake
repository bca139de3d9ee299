# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cross-built Windows programs under wine: ctest's test runs, the listing of the test
# cases at build time and every custom command that runs a program of this build.
#
# The programs run headless with wine's own messages off, in a wine prefix of their own under
# the build folder, so that a build never touches the user's ~/.wine and a fresh build folder
# starts from a fresh prefix.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  return()  # given on the command line: the caller knows better
endif()

find_program(VELDRANOX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VELDRANOX_WINE NAMES wine64 wine)
if(NOT VELDRANOX_WINE)
  message(WARNING "No wine found (Debian: apt-get install wine64): the Windows build's tests "
                  "cannot run on this machine")
  return()
endif()
get_filename_component(veldranox_wine_folder ${VELDRANOX_WINE} DIRECTORY)
find_program(VELDRANOX_WINESERVER NAMES wineserver64 wineserver HINTS ${veldranox_wine_folder})

set(VELDRANOX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
# One wine server for a whole test run (the tests' fixtures, see tests/CMakeLists.txt).
if(VELDRANOX_WINESERVER)
  configure_file(${PROJECT_SOURCE_DIR}/tools/windows/wine-server.sh.in
                 ${CMAKE_BINARY_DIR}/wine-server.sh
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE
                 @ONLY)
  set(VELDRANOX_WINE_SERVER_SCRIPT ${CMAKE_BINARY_DIR}/wine-server.sh)
endif()
