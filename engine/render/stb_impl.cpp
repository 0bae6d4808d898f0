// The one translation unit that compiles the stb image codecs. Images are outside input and the
// game's are all PNG, so the decoders of the other formats are left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
