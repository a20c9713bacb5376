// Screenshots against reviewed reference images: two pictures match when they have one size and
// differ little (a small mean difference, few pixels far off), so that a change of a widget's
// place or colour fails while rounding noise of the renderer passes. With
// ORVEL_UPDATE_REFERENCE_IMAGES set, a comparison writes the screenshot as the new reference.
#pragma once

#include <string>
#include <vector>

struct RgbImage {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

/// False (with the reason) when the file is not a readable PNG.
bool ReadRgbPng(const std::string& path, RgbImage& image, std::string& reason);

struct ImageDifference {
    bool sameSize = false;
    /// Mean absolute difference over every channel, 0-255.
    double meanDifference = 0.0;
    /// Share of the pixels with a channel that differs by more than kFarOff.
    double farOffShare = 0.0;
};

const int kFarOff = 48;
const double kMaxMeanDifference = 0.5;
const double kMaxFarOffShare = 0.0002;

ImageDifference CompareImages(const RgbImage& a, const RgbImage& b);
bool IsWithinTolerance(const ImageDifference& difference);

/// Whether the run asks for the references to be written instead of compared.
bool UpdatingReferenceImages();

/// Compares the screenshot with the reference of that name in the references folder (or makes
/// it the reference when updating); empty when they match, else what is wrong.
std::string MatchReference(const std::string& screenshot, const std::string& referenceName);
