// Images from files: a PNG's size from its header, the scale from an "@2x" name, and no image
// for a missing or damaged file.
#include "Platform/UIKit/UIImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// The signature and header chunk of a PNG image of the size (the rest of the file is not read).
std::string PngHeader(unsigned width, unsigned height)
{
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

class UIImageTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = testing::TempDir() + std::to_string(getpid()) + "-" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        written.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const std::string& path : written)
            std::remove(path.c_str());
    }
    std::vector<std::string> written;
};

TEST_F(UIImageTest, APngGivesItsSizeInPointsByTheNamesScale)
{
    std::shared_ptr<UIImage> plain = UIImage::imageWithContentsOfFile(Write("LaunchImage.png", PngHeader(320, 480)));
    ASSERT_NE(nullptr, plain);
    EXPECT_FLOAT_EQ(320.0f, plain->size().width);
    EXPECT_FLOAT_EQ(1.0f, plain->scale());

    std::shared_ptr<UIImage> retina =
        UIImage::imageWithContentsOfFile(Write("LaunchImage-Landscape@2x~ipad.png", PngHeader(2048, 1536)));
    ASSERT_NE(nullptr, retina);
    EXPECT_FLOAT_EQ(2.0f, retina->scale());
    EXPECT_FLOAT_EQ(768.0f, retina->size().height);
    EXPECT_EQ(2048u, retina->pixelWidth());
}

TEST_F(UIImageTest, MissingOrDamagedFilesGiveNoImage)
{
    std::string png = PngHeader(4, 4);
    std::string noSize = PngHeader(0, 4);
    std::string wrongChunk = png;
    wrongChunk[12] = 'X';
    for (const std::string& bytes : {std::string("not an image at all, just text"), png.substr(0, 20), noSize, wrongChunk})
        EXPECT_EQ(nullptr, UIImage::imageWithContentsOfFile(Write("bad.png", bytes)));
    EXPECT_EQ(nullptr, UIImage::imageWithContentsOfFile(testing::TempDir() + "no-such-image.png"));
    EXPECT_EQ(nullptr, UIImage::imageWithContentsOfFile(""));
}
}
