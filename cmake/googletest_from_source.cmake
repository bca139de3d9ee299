# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest built as part of a cross build: Debian's libgtest-dev holds libraries for the
# build machine only, but its source package (googletest, in /usr/src/googletest) builds for any
# target with the build's own compiler. Provides the same GTest::gtest and GTest::gtest_main
# targets as find_package(GTest) (GoogleTest's own build defines them).
set(VELDRANOX_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's source tree, built with the cross compiler")
if(NOT EXISTS ${VELDRANOX_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${VELDRANOX_GOOGLETEST_SOURCE} "
                      "(Debian: apt-get install googletest), or set VELDRANOX_GOOGLETEST_SOURCE")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELDRANOX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)
