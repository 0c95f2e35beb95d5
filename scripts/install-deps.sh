#!/usr/bin/env bash
# Installs the Debian packages Strikepoint needs to build, test and run, only those
# that are missing, so a second run returns at once.
#   --web  also what the browser build and its tests need: emscripten, the tools that
#          unpack and prepare Debian's source packages (with a deb-src entry for apt,
#          added when apt has none), Chromium and npm.
#   --art  also what rebuilds the models and pictures (Blender), which neither play nor
#          the tests need.
set -euo pipefail

web=false
[[ "${1:-}" == "--web" ]] && web=true

packages=(
  build-essential cmake ninja-build pkg-config python3
  clang libclang-rt-14-dev clang-tidy
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev libbullet-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev librecast-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  python3-pil python3-numpy
)
[[ "${1:-}" == "--art" ]] && packages+=(blender)
if $web; then
  # tcl: SQLite's amalgamation is made by a Tcl script; dpkg-dev: apt-get source unpacks with it.
  packages+=(emscripten tcl dpkg-dev chromium)
  # A machine with another vendor's Node.js already has npm; Debian's would clash with it.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  run=(false)
fi

need_update=false
if $web && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  # apt-get source needs a deb-src entry: Debian's binary entry, its URIs and suites.
  binary=/etc/apt/sources.list.d/debian.sources
  uris="http://deb.debian.org/debian"
  suites="bookworm bookworm-updates"
  if [[ -f $binary ]]; then
    uris=$(awk '/^URIs:/ {sub(/^URIs: */, ""); print; exit}' "$binary")
    suites=$(awk '/^Suites:/ {sub(/^Suites: */, ""); print; exit}' "$binary")
  fi
  entry="Types: deb-src
URIs: $uris
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  echo "install-deps: adding a deb-src entry for Debian's source packages"
  if ! printf '%s\n' "$entry" | "${run[@]}" tee /etc/apt/sources.list.d/strikepoint-src.sources >/dev/null; then
    echo "install-deps: cannot add /etc/apt/sources.list.d/strikepoint-src.sources (not root, no sudo); add it with:" >&2
    printf '%s\n' "$entry" >&2
    exit 1
  fi
  need_update=true
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && ! $need_update && exit 0

if [[ "${run[*]}" == false ]]; then
  echo "install-deps: these packages are missing and I am neither root nor have sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "install-deps: installing ${missing[*]}"
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
