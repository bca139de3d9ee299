# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the folder, relative to an installation prefix, where the running interpreter
finds packages installed under that prefix: python3 package_folder.py PREFIX."""

import os
import sys
import sysconfig

prefix = sys.argv[1]
version = "%d.%d" % sys.version_info[:2]
if "deb_system" in sysconfig.get_scheme_names():
    # Debian's interpreter: packages of the system under /usr go to lib/python3/dist-packages;
    # under any other prefix (/usr/local) it looks in the versioned dist-packages folder.
    if os.path.normpath(prefix) == "/usr":
        print("lib/python3/dist-packages")
    else:
        print("lib/python%s/dist-packages" % version)
else:
    folder = sysconfig.get_path("platlib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    print(os.path.relpath(folder, prefix))
