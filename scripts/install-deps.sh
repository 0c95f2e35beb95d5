#!/usr/bin/env bash
# Installs the Debian packages Strikepoint needs to build, test and run, only those
# that are missing, so a second run returns at once. With --art it also installs what
# rebuilds the models and pictures (Blender), which neither play nor the tests need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3 lld
  clang libclang-rt-14-dev clang-tidy
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libbullet-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev librecast-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  python3-pil python3-numpy
)
[[ "${1:-}" == "--art" ]] && packages+=(blender)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: these packages are missing and I am neither root nor have sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
