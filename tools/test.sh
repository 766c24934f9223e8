#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

# The style: the shell scripts through shellcheck, the C++ through
# clang-format (.clang-format), which must find nothing to change.
git ls-files -z --cached --others --exclude-standard '*.sh' .ci/run | xargs -0 shellcheck
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
  xargs -0 clang-format --dry-run --Werror

cmake --preset native -DRV3_TESTS=ON
cmake --build --preset native
ctest --preset native -j"$(nproc)"

# --- Bad input: the unit and stress tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a bounded time
# (RV3_FUZZ_SECONDS, 20 s) from its seed corpus in tests/fuzz/corpus.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j"$(nproc)"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
# --- end of bad input.

# RV3.EXE itself: its PE header and resources, then its boxes under Wine.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

# The release package: build it, check its files and the sample reminders
# against the guide, then rebuild it from two clean clones of HEAD and
# compare the bytes.
package=$(tools/release.sh)
text_folders=$(cmake -N -LA build/release | sed -n 's/^RV_TEXT_FOLDERS:PATH=//p')
/usr/bin/python3 tests/release/check_package.py "$package" build/native/rv3 "$text_folders"
tests/release/reproducible.sh
