// The one translation unit that holds tinygltf's code (it ships as a header).
#include <fstream>  // its writer needs it even without a file system of its own

#define TINYGLTF_IMPLEMENTATION
#include "engine/media/TinyGltf.h"
