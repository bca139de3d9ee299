#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite: once as released, once more under
# the address and undefined-behaviour sanitizers (the sanitize preset).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

vdx_install_missing
vdx_build default
ctest --preset default
vdx_build sanitize
ctest --preset sanitize
