#!/usr/bin/env bash
# Runs every benchmark program in the given folder and prints its figures.
set -euo pipefail
dir=${1:-build/release/bench}
for program in "$dir"/*; do
  [[ -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_counters_tabular=true
done
