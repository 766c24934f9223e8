#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, from its seed corpus.
#   run_fuzzer.sh TARGET SEED_DIR SECONDS [WORK_CORPUS]
# New inputs go to WORK_CORPUS (a temporary folder, removed afterwards,
# when none is given); the seeds are only read.  An input that fails is
# kept beside TARGET as crash-*, leak-* or timeout-*, and the status is
# then nonzero.
set -euo pipefail
target=$1 seeds=$2 seconds=$3 work=${4:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$(dirname "$target")/" "$work" "$seeds"
