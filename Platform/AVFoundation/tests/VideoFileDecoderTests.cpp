// The clip decoder: frames in order with their times and exact colours, a frame side past the
// maximum texture size refused, names that are not local files never opened, and the decoding
// libraries loaded by name with a clear error when one is missing.
#include "Platform/AVFoundation/VideoCodecLibraries.h"
#include "Platform/AVFoundation/VideoFileDecoder.h"
#include "VideoClipWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {
std::string TempPath(const char* name)
{
    return testing::TempDir() + "orvel-video-" + std::to_string(getpid()) + "-" + name;
}

TEST(VideoFileDecoderTest, FramesComeInOrderWithTheirTimesAndColours)
{
    const std::string path = TempPath("three.mkv");
    ASSERT_TRUE(WriteSolidColourClip(path, {DistinctColour(0), DistinctColour(1), DistinctColour(2)}, 8, 4, 10));
    VideoFileDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_TRUE(decoder.hasVideo());
    EXPECT_EQ(0, decoder.audioTrackCount());
    EXPECT_EQ(8, decoder.width());
    EXPECT_EQ(4, decoder.height());
    EXPECT_NEAR(0.3, CMTimeGetSeconds(decoder.duration()), 1e-9);
    ASSERT_TRUE(decoder.StartDecoding(error)) << error;
    for (int i = 0; i < 3; ++i) {
        CMSampleBufferRef sample;
        ASSERT_TRUE(decoder.NextFrame(sample));
        EXPECT_NEAR(0.1 * i, CMTimeGetSeconds(sample->presentationTimeStamp), 1e-9);
        CVPixelBuffer& pixels = *sample->imageBuffer;
        EXPECT_EQ(nullptr, pixels.baseAddress()) << "readable only while locked";
        pixels.lockBaseAddress();
        const uint8_t* last = pixels.baseAddress() + pixels.bytesPerRow() * 3 + 7 * 4;
        const ClipColour colour = DistinctColour(i);
        EXPECT_EQ(colour.b, last[0]);
        EXPECT_EQ(colour.g, last[1]);
        EXPECT_EQ(colour.r, last[2]);
        EXPECT_EQ(255, last[3]);
        pixels.unlockBaseAddress();
    }
    CMSampleBufferRef end;
    EXPECT_FALSE(decoder.NextFrame(end));
    EXPECT_EQ(nullptr, end);
    std::remove(path.c_str());
}

TEST(VideoFileDecoderTest, AFrameWiderThanTheMaximumTextureSizeIsRefused)
{
    const std::string path = TempPath("wide.mkv");
    ASSERT_TRUE(WriteSolidColourClip(path, {DistinctColour(0)}, kMaxVideoFrameSize + 2, 2, 10));
    VideoFileDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_FALSE(decoder.StartDecoding(error));
    EXPECT_NE(std::string::npos, error.find("maximum texture size")) << error;
    CMSampleBufferRef sample;
    EXPECT_FALSE(decoder.NextFrame(sample));
    std::remove(path.c_str());
}

TEST(VideoFileDecoderTest, NamesOfOtherProtocolsAreLocalFileNamesOnly)
{
    const int opened = VideoFileDecoder::GetOpenCount();
    for (const char* name : {"http://127.0.0.1:9/clip.mkv", "tcp://127.0.0.1:9", "concat:a|b", "pipe:0"}) {
        VideoFileDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.Open(name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_EQ(opened, VideoFileDecoder::GetOpenCount());
}

TEST(VideoFileDecoderTest, AMissingDecodingLibraryIsNamedInTheError)
{
    std::vector<std::string> names = GetVideoCodecLibraryNames();
    ASSERT_EQ(4u, names.size());
    names.insert(names.begin() + 1, "liborvel-missing-video-library.so.1");
    VideoCodecFunctions functions = {};
    std::string error;
    EXPECT_FALSE(LoadVideoCodecFunctions(names, functions, error));
    EXPECT_NE(error.find("the video decoding libraries could not be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("liborvel-missing-video-library.so.1"), std::string::npos) << error;

    error.clear();
    EXPECT_TRUE(LoadVideoCodecFunctions(GetVideoCodecLibraryNames(), functions, error)) << error;
    EXPECT_NE(functions.avformat_open_input, nullptr);
    EXPECT_NE(functions.sws_scale, nullptr);
}
}
