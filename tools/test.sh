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

# The desktop editions under Xvfb, their dialogs answered through the
# accessibility bus, the helper of the menu entry and the entries.
cmake --preset desktop
cmake --build --preset desktop
ctest --preset desktop -j"$(nproc)"

# Bad input: the unit and stress tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a bounded time
# (RV3_FUZZ_SECONDS, 20 s) from its seed corpus in tests/fuzz/corpus.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize -j"$(nproc)"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

# RV3.EXE itself: its PE header and resources, then its boxes under Wine.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

# Packages for users (no --test-build) with the placeholder home page or
# maintainer address: tools/deb.sh refuses them, as tools/release.sh does.
tests/release/refused_for_users.sh

# The release packages, with the placeholder home page: build them, check
# the ZIP's files and the sample reminders against the guide, install,
# start and uninstall the installer under Wine, install the two .deb
# packages into a scratch root and lint them, then rebuild them all from
# two clean clones of HEAD and compare the bytes.
packages=$(tools/release.sh --test-build)
# The release build's interpreter and texts' folder (build-facts.sh).
# shellcheck source=/dev/null
. build/release/build-facts.sh
"$RV_PYTHON" tests/release/check_package.py "$(grep '\.zip$' <<<"$packages")" build/native/rv3 \
  "$RV_TEXT_FOLDERS"
"$RV_PYTHON" tests/windows/install_cases.py build/release build/windows
"$RV_PYTHON" tests/release/check_deb.py "$(grep '/ranovka_.*\.deb$' <<<"$packages")" \
  "$(grep '/ranovka-gtk_.*\.deb$' <<<"$packages")"
# The home page from the same release files, read in headless Chromium.
tools/site.sh --test-build >/dev/null
"$RV_PYTHON" tests/site/test_site.py build/site "$RV_TEXT_FOLDERS"
tests/release/reproducible.sh
