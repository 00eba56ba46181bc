// Writes a scene (scenes.h) as a colour PNG, as a screenshot is saved.
//   pixmond_write_scene screen|gradient|noise WIDTH HEIGHT with|without FILE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes.h"

int main(int argc, char** argv) {
    // Overwritten only when SceneNamed recognises the name.
    pixmond::bench::Scene scene{};
    if (argc != 6 || !pixmond::bench::SceneNamed(argv[1], scene) ||
        (std::string(argv[4]) != "with" && std::string(argv[4]) != "without")) {
        std::fprintf(stderr, "usage: pixmond_write_scene screen|gradient|noise WIDTH HEIGHT with|without FILE\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, and the range check below then rejects it.
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (width < 64 || height < 64 || width > 20000 || height > 20000) {
        std::fprintf(stderr, "pixmond_write_scene: 64 to 20000 pixels a side\n");
        return 2;
    }
    const pixmond::bench::ColourPicture picture =
        pixmond::bench::MakeScene(scene, width, height, std::string(argv[4]) == "with");
    // The simplified libpng interface wants the structure zeroed and the version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng work out tightly packed rows of width × 3 bytes, which is how
    // ColourPicture lays them out.
    if (!png_image_write_to_file(&image, argv[5], 0, picture.rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "pixmond_write_scene: %s: %s\n", argv[5], image.message);
        return 1;
    }
    return 0;
}
