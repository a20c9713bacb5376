// Images from files. Nothing is drawn on this machine, so an image keeps what a view needs to
// know of it: the file it came from and its size. PNG files only; anything else is no image.
#pragma once

#include "Platform/UIKit/CGGeometry.h"

#include <memory>
#include <string>

class UIImage {
public:
    /// The image of a PNG file, or null when the file is missing or is not a PNG image. A
    /// name ending in "@2x" before its extension gives scale 2.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);

    /// In points: the pixel size divided by the scale.
    CGSize size() const;
    float scale() const { return m_Scale; }
    unsigned pixelWidth() const { return m_PixelWidth; }
    unsigned pixelHeight() const { return m_PixelHeight; }
    const std::string& path() const { return m_Path; }

private:
    UIImage(const std::string& path, unsigned width, unsigned height, float scale);

    std::string m_Path;
    unsigned m_PixelWidth;
    unsigned m_PixelHeight;
    float m_Scale;
};
