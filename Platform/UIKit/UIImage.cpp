// A PNG file is recognised by its signature and its leading header chunk, which holds the size.
#include "Platform/UIKit/UIImage.h"

#include <cstdio>
#include <cstring>

namespace {
// Builds an image from a path by reading the start of the file, with no pixel decoding. The
// factory takes the pixel size from those bytes and the scale from the file name. An unreadable
// header yields null, so an existing image has a non-zero pixel size.
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

unsigned ReadBigEndian32(const unsigned char* bytes)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow
    // int.
    return (static_cast<unsigned>(bytes[0]) << 24) | (static_cast<unsigned>(bytes[1]) << 16) |
           (static_cast<unsigned>(bytes[2]) << 8) | static_cast<unsigned>(bytes[3]);
}

// Signature, then the header chunk: length 13, type "IHDR", width and height (non-zero).
bool ReadPngSize(const std::string& path, unsigned& width, unsigned& height)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // 24 bytes: signature 8, chunk length 4, type 4, width 4, height 4. A shorter file fails the
    // count check below.
    unsigned char header[24];
    size_t read = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    if (read != sizeof(header) || std::memcmp(header, kPngSignature, 8) != 0 || ReadBigEndian32(header + 8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    width = ReadBigEndian32(header + 16);
    height = ReadBigEndian32(header + 20);
    return width != 0 && height != 0;
}

float ScaleFromFileName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = name.find_last_of('.');
    std::string stem = name.substr(0, dot);
    // A device suffix is cut before the scale test: "icon@2x~ipad.png" becomes "icon@2x" and gives
    // 2. Without a dot or tilde, npos keeps the whole string.
    size_t tilde = stem.find('~');
    stem = stem.substr(0, tilde);
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0 ? 2.0f : 1.0f;
}
}

UIImage::UIImage(const std::string& path, unsigned width, unsigned height, float scale)
    : m_Path(path), m_PixelWidth(width), m_PixelHeight(height), m_Scale(scale)
{
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path)
{
    unsigned width = 0, height = 0;
    if (path.empty() || !ReadPngSize(path, width, height))
        return nullptr;
    return std::shared_ptr<UIImage>(new UIImage(path, width, height, ScaleFromFileName(path)));
}

CGSize UIImage::size() const
{
    return CGSizeMake(static_cast<float>(m_PixelWidth) / m_Scale, static_cast<float>(m_PixelHeight) / m_Scale);
}
