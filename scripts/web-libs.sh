#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten, once, into a cache:
#   scripts/web-libs.sh CACHE [LIBRARY...]
# Each library comes from a Debian source package (apt-get source) or from the headers a
# Debian package installed, and lands in CACHE/prefix (include/, lib/). A library is built
# again only when its recipe or its source package's version changes; with names given,
# only those are made. The benchmark library is made only when named (make bench-web).
#
# Adding a library: write a recipe lib_NAME that fetches its source (fetch PACKAGE) and
# installs headers and a static library under $prefix, add NAME to `libraries`, and give
# it an imported target in web/WebBuild.cmake.
set -euo pipefail

[[ $# -ge 1 ]] || { echo "usage: $0 CACHE [LIBRARY...]" >&2; exit 2; }
mkdir -p "$1"
cache=$(cd "$1" && pwd)
shift
prefix=$cache/prefix
sources=$cache/src
work=$cache/work
mkdir -p "$prefix/include" "$prefix/lib" "$sources" "$work" "$cache/stamps"

# The flags every library is compiled with; the game's own are in web/WebLibraries.cmake.
web_cflags="-O2"
# emcc runs its JavaScript optimiser under node, which needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${JOBS:-$(nproc)}

libraries=(headers sdl2 bullet recast imgui sqlite gtest)

# --- Helpers -----------------------------------------------------------------------------

# The unpacked source folder of a Debian source package, fetched on first use. Sets $src.
fetch() {
  local package=$1 dsc version
  # The version apt would fetch, from its .dsc file's name (package_version.dsc).
  dsc=$(apt-get source --print-uris -q "$package" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [[ -n $dsc ]] || { echo "web-libs: apt knows no source package $package (is there a deb-src entry?)" >&2; exit 1; }
  version=${dsc#"$package"_}
  version=${version%.dsc}
  # Unpacked, the folder is named after the upstream version: no epoch, no Debian revision.
  local upstream=${version#*:}
  src=$sources/$package-${upstream%-*}
  [[ -d $src ]] && return
  echo "web-libs: fetching the source of $package $version"
  (cd "$sources" && apt-get source -q "$package=$version" >/dev/null 2>&1) ||
    { echo "web-libs: apt-get source $package=$version failed" >&2; exit 1; }
  [[ -d $src ]] || { echo "web-libs: apt-get source $package did not unpack into $src" >&2; exit 1; }
}

# Compiles sources (C or C++) into lib/NAME.a: compile NAME COMPILER FLAGS... -- FILES...
compile() {
  local name=$1 compiler=$2
  shift 2
  local flags=()
  while [[ $1 != -- ]]; do flags+=("$1"); shift; done
  shift
  local out=$work/$name
  rm -rf "$out" && mkdir -p "$out"
  local objects=()
  local count=0
  for file in "$@"; do
    # Numbered: two folders of one library may hold files of the same name.
    local object
    object=$out/$((count++))-$(basename "${file%.*}").o
    objects+=("$object")
    "$compiler" $web_cflags "${flags[@]}" -c "$file" -o "$object" &
    # At most $jobs compilers at once.
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n; done
  done
  wait
  rm -f "$prefix/lib/$name.a"
  emar rcs "$prefix/lib/$name.a" "${objects[@]}"
}

# --- Recipes -----------------------------------------------------------------------------

# Header-only libraries, copied from Debian's packages so the build does not look into
# /usr/include (whose system headers are not emscripten's).
lib_headers() {
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/tiny_gltf.h "$prefix/include/"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  # Debian's libstb ships compiled code; here the two headers the renderer uses are compiled.
  cat >"$work/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
EOF
  compile libstb emcc -I"$prefix/include/stb" -- "$work/stb.c"
}

lib_sdl2() {
  fetch libsdl2
  # SDL's own configuration for emscripten (include/SDL_config_emscripten.h) picks the back
  # ends, so its CMake step, minutes of feature checks each linked by emcc, is not run:
  # compiled are the common sources and the back ends that configuration names.
  local dir files=("$src"/src/*.c)
  for dir in atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen \
    locale locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2 \
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video \
    video/emscripten video/yuv2rgb; do
    files+=("$src/src/$dir"/*.c)
  done
  compile libSDL2 emcc -I"$src/include" -I"$src/src/video/khronos" -fno-strict-aliasing -Wno-everything -- "${files[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
}

lib_bullet() {
  fetch bullet
  # Bullet's own unity sources: one translation unit per library.
  compile libbullet em++ -I"$src/src" -Wno-everything -- \
    "$src/src/btLinearMathAll.cpp" "$src/src/btBulletCollisionAll.cpp" "$src/src/btBulletDynamicsAll.cpp"
  rm -rf "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
}

# Navigation meshes: Recast, Detour, its crowd and tile cache in one archive, the headers in
# one folder as Debian's librecast-dev has them. Its source package is not always to be
# had from the archive; without it the browser build's navigation is the kit's own grid.
lib_recast() {
  if ! (fetch recastnavigation); then
    echo "web-libs: without Recast/Detour: the browser build finds its ways on the kit's walkable grid" >&2
    built=false
    return
  fi
  fetch recastnavigation
  local parts=(Recast Detour DetourCrowd DetourTileCache) includes=() files=() part
  for part in "${parts[@]}"; do
    includes+=(-I"$src/$part/Include")
    files+=("$src/$part"/Source/*.cpp)
  done
  compile librecast em++ "${includes[@]}" -- "${files[@]}"
  mkdir -p "$prefix/include/recastnavigation"
  for part in "${parts[@]}"; do cp "$src/$part"/Include/*.h "$prefix/include/recastnavigation/"; done
}

lib_imgui() {
  fetch imgui
  compile libimgui em++ -I"$src" -- "$src/imgui.cpp" "$src/imgui_draw.cpp" "$src/imgui_tables.cpp" "$src/imgui_widgets.cpp"
  mkdir -p "$prefix/include/imgui"
  cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h "$prefix/include/imgui/"
}

lib_sqlite() {
  fetch sqlite3
  local build=$work/sqlite
  rm -rf "$build" && mkdir -p "$build"
  # The amalgamation (one sqlite3.c) is made by the native build's Tcl tools.
  (cd "$build" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  # One connection in one thread: no locks, and the WAL index in the heap, not a -shm file.
  compile libsqlite3 emcc -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION -- "$build/sqlite3.c"
  cp "$build/sqlite3.h" "$prefix/include/"
}

# The test framework, for the engine tests run under node; Debian's libgtest-dev ships its source.
lib_gtest() {
  local build=$work/gtest
  rm -rf "$build"
  emcmake cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$web_cflags -fexceptions" -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

# The benchmark library, for the headless frame benchmark run under node. Compiled
# directly: its CMake feature checks would each link a test program with emcc.
lib_benchmark() {
  fetch benchmark
  local files=()
  for file in "$src"/src/*.cc; do [[ $file == */benchmark_main.cc ]] || files+=("$file"); done
  compile libbenchmark em++ -std=c++17 -fexceptions -I"$src/include" -DBENCHMARK_STATIC_DEFINE -DHAVE_STD_REGEX \
    -DHAVE_STEADY_CLOCK -- "${files[@]}"
  cp -r "$src/include/benchmark" "$prefix/include/"
}

# --- Main --------------------------------------------------------------------------------

# What a library's build depends on: its recipe's text, the flags and the source version.
fingerprint() {
  local name=$1 package
  {
    declare -f "lib_$name"
    echo "$web_cflags"
    emcc --version 2>/dev/null | sed -n 1p
    for package in $(declare -f "lib_$name" | awk '$1 == "fetch" {print $2}' | tr -d ';'); do
      apt-get source --print-uris -q "$package" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}'
    done
  } | sha256sum | cut -c1-16
}

wanted=("$@")
[[ ${#wanted[@]} -gt 0 ]] || wanted=("${libraries[@]}")
for name in "${wanted[@]}"; do
  declare -F "lib_$name" >/dev/null || { echo "web-libs: no recipe for $name" >&2; exit 2; }
  stamp=$cache/stamps/$name
  print=$(fingerprint "$name")
  [[ -f $stamp && $(cat "$stamp") == "$print" ]] && continue
  echo "web-libs: building $name"
  start=$SECONDS
  # A recipe whose source cannot be had says so (built=false) and is tried again next time.
  built=true
  "lib_$name"
  $built || continue
  echo "$print" >"$stamp"
  echo "web-libs: $name built in $((SECONDS - start)) s"
done
