#!/usr/bin/env bash
# Runs every fuzz target (or those named after the seconds) for a number of seconds each
# (default 60), growing a working corpus for each from its seeds in fuzz/corpus/<name>.
# Every crash, hang, leak or broken promise found is written to fuzz/regressions/<name>/,
# which the test suite replays: fix the fault, keep the file. FUZZ_JOBS=N runs N processes
# of each target side by side. FUZZ_TIMEOUT (30 s) is how long one input may run before
# it counts as a hang: the largest pictures the sprite reader accepts take half a second
# alone under the sanitizers, and several times that on a busy shared machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/fuzz}" && pwd)"
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
jobs=${FUZZ_JOBS:-1}
timeout=${FUZZ_TIMEOUT:-30}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for program in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$program" _fuzz)"); done
fi
status=0
for name in "${targets[@]}"; do
  work="$root/fuzz/corpus-work/$name"
  mkdir -p "$work" "$root/fuzz/regressions/$name"
  dict=()
  [[ -f "$root/fuzz/$name/$name.dict" ]] && dict=(-dict="$root/fuzz/$name/$name.dict")
  echo "== $name: $seconds s"
  (cd "$work" && "$build/fuzz/${name}_fuzz" "$work" "$root/fuzz/corpus/$name" "${dict[@]}" \
    -max_total_time="$seconds" -max_len=65536 -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    $([[ $jobs -gt 1 ]] && echo "-jobs=$jobs -workers=$jobs") \
    -artifact_prefix="$root/fuzz/regressions/$name/") || status=1
done
exit $status
