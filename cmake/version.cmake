# SPDX-License-Identifier: GPL-3.0-or-later
# The version has one home, project() in CMakeLists.txt; everything else takes it from there.
# NEWS.md begins with the release's notes under "## <version> (<YYYY-MM-DD>)": the man pages
# and the metainfo take the release date from that line, and the build refuses to go on when
# the notes name another version, so that no release leaves without them.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md news_heading REGEX "^## " LIMIT_COUNT 1)
if(NOT news_heading MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS.md must begin with a heading \"## <version> (<YYYY-MM-DD>)\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
          "NEWS.md begins with the notes of ${CMAKE_MATCH_1}, not of ${PROJECT_VERSION}")
endif()
set(VELDRANOX_RELEASE_DATE "${CMAKE_MATCH_2}")

# Between releases a build from a git checkout says which commit it is (git describe); a
# packager's build from the release's tarball, or with this option off, says the release's
# version alone.
option(VELDRANOX_VERSION_FROM_GIT "Add the git commit to the version between releases" ON)
set(VELDRANOX_VERSION_HEADER ${PROJECT_BINARY_DIR}/generated/version/notice/program_version.h)
add_custom_target(veldranox_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DFROM_GIT=${VELDRANOX_VERSION_FROM_GIT} -DOUTPUT=${VELDRANOX_VERSION_HEADER}
          -P ${PROJECT_SOURCE_DIR}/cmake/write_version.cmake
  BYPRODUCTS ${VELDRANOX_VERSION_HEADER}
  COMMENT "Version of the build"
  VERBATIM)
