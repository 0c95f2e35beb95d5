# The browser build (emscripten): its compiler flags, and its libraries from the cache that
# scripts/web-libs.sh fills, under the names the desktop build finds them by, so the
# layers link them the same way. The executables are in web/CMakeLists.txt.

# -O2: the size and speed measured; -O3 grows the .wasm for little.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# The engine catches what a component step throws; emscripten leaves exceptions out unless asked.
string(APPEND CMAKE_CXX_FLAGS " -fexceptions")
add_link_options(-fexceptions)
# libc++ 13 has the coroutine library only as the Coroutines TS, which clang calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The layers link whole (sp_link_whole); CMake knows the feature for GNU ld, not for wasm-ld.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(SP_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "The web libraries' install prefix (scripts/web-libs.sh)")
if(NOT EXISTS "${SP_WEB_LIBS}/include/glm")
  message(FATAL_ERROR "no web libraries in ${SP_WEB_LIBS}: run scripts/web-libs.sh build/web-libs (make web does)")
endif()

# sp_web_library(TARGET [LIBRARY FILE] [INCLUDE FOLDER]): an imported target; no FILE for header-only.
function(sp_web_library target)
  cmake_parse_arguments(ARG "" "LIBRARY;INCLUDE" "" ${ARGN})
  if(ARG_LIBRARY)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${SP_WEB_LIBS}/lib/${ARG_LIBRARY}")
  else()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
  endif()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SP_WEB_LIBS}/include${ARG_INCLUDE}")
endfunction()

# Recast/Detour only when scripts/web-libs.sh could fetch its source; without it the
# navigation mesh is src/kit/NavMeshWithoutDetour.cpp (src/CMakeLists.txt).
if(EXISTS "${SP_WEB_LIBS}/lib/librecast.a")
  sp_web_library(recast LIBRARY librecast.a)
endif()

# tinygltf is a header the engine compiles itself (src/CMakeLists.txt looks for it).
set(TINYGLTF_INCLUDE_DIR "${SP_WEB_LIBS}/include")
sp_web_library(glm::glm)
sp_web_library(nlohmann_json::nlohmann_json)
sp_web_library(SQLite::SQLite3 LIBRARY libsqlite3.a)
sp_web_library(PkgConfig::BULLET LIBRARY libbullet.a INCLUDE /bullet)
sp_web_library(SDL2::SDL2 LIBRARY libSDL2.a INCLUDE /SDL2)
sp_web_library(PkgConfig::IMGUI LIBRARY libimgui.a INCLUDE /imgui)
sp_web_library(PkgConfig::STB LIBRARY libstb.a INCLUDE /stb)
# WebGL 2 is OpenGL ES 3.0: emscripten's own headers and GL library serve it.
sp_web_library(PkgConfig::EPOXY)
# One thread: the browser build starts none.
sp_web_library(Threads::Threads)
sp_web_library(GTest::gtest LIBRARY libgtest.a)
sp_web_library(GTest::gmock LIBRARY libgmock.a)
sp_web_library(GTest::gtest_main LIBRARY libgtest_main.a)
sp_web_library(benchmark::benchmark LIBRARY libbenchmark.a)
