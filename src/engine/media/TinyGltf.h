// tinygltf as the engine builds it: no image decoding (the renderer reads the PNGs), no
// file access of its own (a model is read from memory, and its textures are found by the
// engine), and nlohmann-json for the JSON. Every file that includes tinygltf includes it
// through here, so all of them see the same declarations.
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
