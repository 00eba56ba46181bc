// stb_image for the Windows build: Debian's library archive is built for Linux, so the same
// header is compiled here, as that archive compiles it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
