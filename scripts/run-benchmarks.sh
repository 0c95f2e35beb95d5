#!/usr/bin/env bash
# Runs every benchmark program in the given folder and prints its figures. Only regular
# executable files are programs: the build's own folders (CMakeFiles) are executable too.
# The run fails if a program fails, after the others have run.
set -uo pipefail
dir=${1:-build/release/bench}
status=0
ran=0
for program in "$dir"/*; do
  [[ -f "$program" && -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true || { echo "== $(basename "$program") failed"; status=1; }
  ran=$((ran + 1))
done
if [[ $ran -eq 0 ]]; then
  echo "no benchmark programs in $dir" >&2
  exit 1
fi
exit $status
