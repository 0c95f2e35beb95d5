#!/usr/bin/env bash
# Runs the scene loader's fuzz target for a number of seconds (default 60), growing a
# working corpus from the seeds in fuzz/corpus/scene. Every crash, hang or leak found
# is written to fuzz/regressions/scene/, which the test suite replays: fix the fault,
# keep the file. FUZZ_JOBS=N runs N processes side by side.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/fuzz}" && pwd)"
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}
work="$root/fuzz/corpus-work"
mkdir -p "$work/scene" "$root/fuzz/regressions/scene"
cd "$work"  # parallel jobs write their fuzz-N.log here
"$build/fuzz/scene_loader_fuzz" "$work/scene" "$root/fuzz/corpus/scene" \
  -dict="$root/fuzz/scene/scene.dict" \
  -max_total_time="$seconds" \
  -max_len=16384 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  $([[ $jobs -gt 1 ]] && echo "-jobs=$jobs -workers=$jobs") \
  -artifact_prefix="$root/fuzz/regressions/scene/"
