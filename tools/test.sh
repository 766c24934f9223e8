#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

cmake --preset native -DRV3_TESTS=ON
cmake --build --preset native
ctest --preset native -j"$(nproc)"
