# SPDX-License-Identifier: GPL-3.0-or-later
# Packages made with CPack from the installation:
#   cpack -G DEB                           veldranox_<version>_<arch>.deb (configure with
#                                          -DCMAKE_INSTALL_PREFIX=/usr; tools/build-deb.sh does)
#   cpack --config CPackSourceConfig.cmake veldranox-<version>.tar.xz, the source tree without
#                                          build folders, demo output or version control

# The values below reach cpack as they stand here, regular expressions included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME veldranox)
set(CPACK_PACKAGE_VENDOR "${VELDRANOX_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${VELDRANOX_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converter of time-of-flight neutron spectra into GSAS data files")
# The extended description of the package, in lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "VELDRANOX turns the raw time-of-flight spectra of the VORK and HELMI neutron
diffractometers into GSAS data files with constant time steps for the MAUD
analysis program. For VORK samples it also writes a MAUD script file that
lists every data file with its sample orientation and monitor value.

Spectra can be normalised by built-in smoothed vanadium spectra (VORK) or by
measured vanadium spectrum files (HELMI), monitor counts are read from the
instrument's protocol file, and a sum tool adds the spectra of up to three
VORK samples. Every run keeps a protocol of each file read, written and
rejected.

The package holds the desktop program (veldranox), the command-line tool for
scripts and batch jobs (veldranox-cli), which writes the same files byte for
byte, and a generator of synthetic demo data (veldranox-demo).")

# Installed files: directories rwxr-xr-x whatever the umask of the machine that packs them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The libraries the programs link come from dpkg-shlibdeps. Qt's window-system plugins are a
# recommendation of Qt's own library, as is the desktop's "open" helper for the help document.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer | abiword, parallel")

# The Python module is a package of its own, python3-veldranox, as Debian names the modules of
# its interpreter: each install rule's component becomes one .deb. The programs' package
# (the rules without a component) keeps its name and fields; it suggests the module's.
if(VELDRANOX_PYTHON)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME veldranox)
  set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
  set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SUGGESTS "${CPACK_DEBIAN_PACKAGE_SUGGESTS}, python3-veldranox")

  # Built for one version of the interpreter, as its extension modules' names say.
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(python_version "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-veldranox)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_version}~), python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-matplotlib, veldranox")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "This package holds the Python 3 module veldranox, built from the same C++
code as the programs: it reads VORK and HELMI spectrum files, GSAS data files,
VORK protocol files, HELMI scripts and detector coefficients files into numpy
arrays, and converts and sums samples with keyword settings. A conversion from
Python writes the same files, byte for byte, as veldranox-cli with the same
settings; a value the command-line tool refuses raises ValueError with its
message.")
endif()

# The source tarball. The patterns are anchored at the top of the tree, so that a checkout
# inside a folder called "build" is still packed.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" veldranox_source_root "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "veldranox-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${veldranox_source_root}/\\.git(/|$)"
    "^${veldranox_source_root}/build/"
    "^${veldranox_source_root}/demo/"
    "\\.swp$"
    "~$")

include(CPack)
