/*
 * Decodes PNG screenshots to 8-bit RGB and checks them against stored reference images, allowing
 * small differences. MatchReference drives the rest: it reads the screenshot, then either copies
 * it over the reference in update mode or reads the reference, measures the difference and applies
 * the tolerance. An empty string means success, and other text is the failure message.
 */
#include "Scripting/Game/tests/PlayThrough/ReferenceImages.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& reason)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        reason = png.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format: three
    // bytes per pixel here.
    png.format = PNG_FORMAT_RGB;
    image.width = png.width;
    image.height = png.height;
    image.rgb.resize(size_t(PNG_IMAGE_SIZE(png)));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        reason = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

ImageDifference CompareImages(const RgbImage& a, const RgbImage& b)
{
    ImageDifference difference;
    difference.sameSize = a.width == b.width && a.height == b.height && a.rgb.size() == b.rgb.size();
    // Leaving on empty data also keeps the divisions below from dividing by zero.
    if (!difference.sameSize || a.rgb.empty())
        return difference;
    double total = 0.0;
    size_t farOff = 0;
    for (size_t pixel = 0; pixel < a.rgb.size(); pixel += 3) {
        int largest = 0;
        for (size_t channel = 0; channel < 3; ++channel) {
            int delta = std::abs(int(a.rgb[pixel + channel]) - int(b.rgb[pixel + channel]));
            total += delta;
            largest = delta > largest ? delta : largest;
        }
        // A pixel counts once, by its worst channel. For two pixels with deltas 30,0,0 and 0,0,0
        // the mean is 30 / 6 = 5, and the share is 1 / 2 if 30 exceeds kFarOff.
        farOff += largest > kFarOff ? 1 : 0;
    }
    difference.meanDifference = total / double(a.rgb.size());
    difference.farOffShare = double(farOff) / double(a.rgb.size() / 3);
    return difference;
}

bool IsWithinTolerance(const ImageDifference& difference)
{
    // The share limit catches a small, strong change that the mean over a large image would hide.
    return difference.sameSize && difference.meanDifference <= kMaxMeanDifference &&
           difference.farOffShare <= kMaxFarOffShare;
}

bool UpdatingReferenceImages()
{
    const char* update = std::getenv("ORVEL_UPDATE_REFERENCE_IMAGES");
    // Unset, empty and "0" mean off; other values, even "false", turn updating on.
    return update != nullptr && *update != '\0' && std::string(update) != "0";
}

std::string MatchReference(const std::string& screenshot, const std::string& referenceName)
{
    const std::string reference = std::string(ORVEL_REFERENCE_IMAGE_DIR) + "/" + referenceName + ".png";
    RgbImage shot, expected;
    std::string reason;
    if (!ReadRgbPng(screenshot, shot, reason))
        return "the screenshot " + screenshot + " was not written (" + reason + ")";
    // Comes after the screenshot has decoded, so an unreadable one never replaces a reference.
    if (UpdatingReferenceImages()) {
        std::error_code error;
        std::filesystem::create_directories(ORVEL_REFERENCE_IMAGE_DIR, error);
        std::filesystem::copy_file(screenshot, reference, std::filesystem::copy_options::overwrite_existing, error);
        return error ? "the reference " + reference + " could not be written: " + error.message() : "";
    }
    if (!ReadRgbPng(reference, expected, reason))
        return "no reference image " + reference + " (scripts/update-reference-images.sh makes it): " + reason;
    ImageDifference difference = CompareImages(shot, expected);
    if (IsWithinTolerance(difference))
        return "";
    std::ostringstream message;
    if (!difference.sameSize)
        message << "the screenshot is " << shot.width << "x" << shot.height << ", the reference " << expected.width
                << "x" << expected.height;
    else
        message << "the screenshot differs from " << reference << ": mean " << difference.meanDifference
                << ", far-off pixels " << difference.farOffShare * 100.0 << " %";
    return message.str();
}
