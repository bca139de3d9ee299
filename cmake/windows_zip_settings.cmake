# SPDX-License-Identifier: GPL-3.0-or-later
# The zip for Windows users, made with CPack from the installation (packaging/windows): one
# folder that runs wherever it is unpacked, as the programs link their runtime statically.
#
#   cmake --build --preset windows --target package
#     -> build/windows/veldranox-<version>-windows-x86_64.zip
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME veldranox)
set(CPACK_PACKAGE_VENDOR "${VELDRANOX_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "veldranox-${PROJECT_VERSION}-windows-x86_64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
