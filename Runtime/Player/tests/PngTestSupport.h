// PNG pictures the player writes, decoded to RGBA rows from the top for pixel checks.
#pragma once

#include <png.h>

#include <string>
#include <vector>

struct DecodedImage {
    bool ok = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<unsigned char> rgba;
};

inline DecodedImage DecodePNG(const std::string& path)
{
    DecodedImage image;
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return image;
    png.format = PNG_FORMAT_RGBA;
    image.width = png.width;
    image.height = png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    image.ok = png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
    return image;
}
