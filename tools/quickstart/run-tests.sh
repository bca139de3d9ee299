#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing
vdx_build
ctest --preset default
