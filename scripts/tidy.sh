#!/usr/bin/env bash
# clang-tidy over the game's sources with the checks in .clang-tidy; any finding fails.
#   scripts/tidy.sh BUILD_DIR JOBS     (BUILD_DIR holds compile_commands.json)
set -euo pipefail
build=${1:-build/debug}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
commands=$(mktemp -d)
trap 'rm -rf "$log" "$commands"' EXIT
# clang cannot read g++'s precompiled headers, and each file must stand on its own
# includes anyway: the commands lose the precompiled header, and a batch of files compiled
# as one unit becomes a command for each of its files.
python3 - "$build/compile_commands.json" "$commands/compile_commands.json" <<'PY'
import json, re, sys
pch = re.compile(r" -Winvalid-pch| (?:-Xclang )?-include-pch (?:-Xclang )?\S+| (?:-Xclang )?-include (?:-Xclang )?\S*cmake_pch\.hxx")
unity = re.compile(r"/unity_\d+_cxx\.cxx$")
out = []
for entry in json.load(open(sys.argv[1])):
    entry["command"] = pch.sub("", entry["command"])
    if not unity.search(entry["file"]):
        out.append(entry)
        continue
    for source in re.findall(r'^#include "(.+)"$', open(entry["file"]).read(), re.M):
        out.append(dict(entry, file=source, command=entry["command"].replace(entry["file"], source)))
json.dump(out, open(sys.argv[2], "w"), indent=0)
PY
# The compile commands are g++'s: clang does not know some of its warning options.
status=0
run-clang-tidy -p "$commands" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "^$root/src/" >"$log" 2>&1 || status=$?
# Only the findings; clang-tidy's counts of the warnings it hid are noise.
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^clang-tidy-14 |^Running clang-tidy|^Enabled checks' "$log" || true
if [[ $status -ne 0 ]]; then
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "tidy: no findings"
