# SPDX-License-Identifier: GPL-3.0-or-later
# nlohmann/json (Debian's nlohmann-json3-dev) in a cross build. The library is headers only, so
# the build machine's copy serves any target; but its package configuration would put the build
# machine's /usr/include on the include path, whose C library headers the cross compiler must
# never see. Its own folder is copied aside instead and given the package's target name.
find_path(VELDRANOX_NLOHMANN_JSON_HOST_INCLUDE nlohmann/json.hpp PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT VELDRANOX_NLOHMANN_JSON_HOST_INCLUDE)
  message(FATAL_ERROR "No nlohmann/json.hpp on the build machine (Debian: nlohmann-json3-dev)")
endif()
set(veldranox_json_include ${CMAKE_BINARY_DIR}/host-headers)
file(COPY ${VELDRANOX_NLOHMANN_JSON_HOST_INCLUDE}/nlohmann DESTINATION ${veldranox_json_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${veldranox_json_include}
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${veldranox_json_include})
