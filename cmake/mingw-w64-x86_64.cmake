# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 in its POSIX-threads flavour
# (g++-mingw-w64-x86-64-posix), whose std::thread the conversions' work in parts needs.
#
#   cmake --preset windows          (CMakePresets.json names this file)
#
# The runtime libraries (libstdc++, libgcc, winpthread) are linked statically, so each .exe
# runs alone, without DLLs beside it. The tests run under wine (see cmake/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELDRANOX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELDRANOX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELDRANOX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELDRANOX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELDRANOX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
