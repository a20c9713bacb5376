// PNG pictures the player writes, decoded to RGBA rows from the top for pixel checks.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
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

/// Writes RGBA rows from the top as a PNG file.
inline bool WritePNG(const std::string& path, int width, int height, const std::vector<png_byte>& rgba)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

/// The red, green and blue of the pixel at a world point in the plane of an orthographic camera
/// that looks along +z at the origin, `orthographicSize` being half the view's height in units.
inline std::vector<int> PixelAtOrthographicPoint(const DecodedImage& picture, float x, float y, float orthographicSize)
{
    const float pixelsPerUnit = float(picture.height) / (2.0f * orthographicSize);
    const int px = int(float(picture.width) * 0.5f + x * pixelsPerUnit);
    const int py = int(float(picture.height) * 0.5f - y * pixelsPerUnit);
    const uint8_t* p = &picture.rgba[(size_t(py) * picture.width + px) * 4];
    return {p[0], p[1], p[2]};
}

/// Each of the three channels within 3 of the expected one.
inline void ExpectColour(const std::vector<int>& expected, const std::vector<int>& actual, const char* what)
{
    ASSERT_EQ(3u, actual.size());
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(expected[c], actual[c], 3) << what << ", channel " << c;
}
