// stb's image decoder, compiled into the fuzz target with its instrumentation (the game
// links Debian's compiled copy of the same code).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
