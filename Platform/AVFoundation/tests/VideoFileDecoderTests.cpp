// The clip decoder: frames in order with their times and exact colours, a frame side past the
// current GL context's maximum texture size refused (and every frame without a context), names
// that are not local files never opened, and the decoding libraries loaded by name with a clear
// error when one is missing.
#include "Platform/AVFoundation/VideoCodecLibraries.h"
#include "Platform/AVFoundation/VideoFileDecoder.h"
#include "Platform/GL/EAGLContext.h"
#include "VideoClipWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
std::string TempPath(const char* name)
{
    // The process id keeps test processes running at the same time from writing over each other's
    // clips.
    return testing::TempDir() + "orvel-video-" + std::to_string(getpid()) + "-" + name;
}

/// Frames are decoded to become textures of the GL context current while decoding starts.
class VideoFileDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
        ASSERT_NE(nullptr, context);
        // A fatal failure here skips the test body, so the tests can rely on a current context.
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
    }
    void TearDown() override
    {
        // The context stops being current before it is destroyed, so no later test finds a dead
        // one.
        EAGLContext::SetCurrentContext(nullptr);
        context.reset();
    }
    std::unique_ptr<EAGLContext> context;
};

TEST_F(VideoFileDecoderTest, FramesComeInOrderWithTheirTimesAndColours)
{
    const std::string path = TempPath("three.mkv");
    // Three frames at 10 a second last 0.1 s each, which gives the duration of 0.3 s and the times
    // 0, 0.1 and 0.2 checked below.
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
        // The last pixel of the 8 x 4 frame: row 3, then 7 pixels of 4 bytes. Going by bytesPerRow
        // allows for padded rows, and a wrong stride or a frame cut short would show here.
        const uint8_t* last = pixels.baseAddress() + pixels.bytesPerRow() * 3 + 7 * 4;
        const ClipColour colour = DistinctColour(i);
        // Bytes lie in the order blue, green, red, alpha; the exact comparison works because the
        // clip is lossless.
        EXPECT_EQ(colour.b, last[0]);
        EXPECT_EQ(colour.g, last[1]);
        EXPECT_EQ(colour.r, last[2]);
        EXPECT_EQ(255, last[3]);
        pixels.unlockBaseAddress();
    }
    CMSampleBufferRef end;
    // After the third frame the stream has ended, and the sample stays null.
    EXPECT_FALSE(decoder.NextFrame(end));
    EXPECT_EQ(nullptr, end);
    std::remove(path.c_str());
}

TEST_F(VideoFileDecoderTest, TheLargestFrameSideIsTheCurrentContextsMaximumTextureSize)
{
    const int maxSide = EAGLContext::GetCurrentMaxTextureSize();
    // The 4098 case has to lie within the limit, so that it proves the limit comes from the
    // context and is not a fixed 4096.
    ASSERT_GT(maxSide, 4096) << "the simulated GPU takes textures wider than 4096";
    const struct Case {
        const char* name;
        int width;
        bool decoded;
    } cases[] = {{"4098 wide", 4098, true}, {"the maximum", maxSide, true}, {"2 more", maxSide + 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("wide.mkv");
        // Only the width is large; a height of 2 keeps the clip small.
        ASSERT_TRUE(WriteSolidColourClip(path, {DistinctColour(3)}, c.width, 2, 10));
        VideoFileDecoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.Open(path, error)) << error;
        // Open accepts each size, since the limit applies only when decoding starts.
        EXPECT_EQ(c.decoded, decoder.StartDecoding(error)) << error;
        CMSampleBufferRef sample;
        // After a refused start NextFrame must fail as well, without delivering a frame.
        EXPECT_EQ(c.decoded, decoder.NextFrame(sample));
        if (c.decoded)
        {
            ASSERT_NE(nullptr, sample);
            EXPECT_EQ(c.width, sample->imageBuffer->width());
        }
        else
        {
            EXPECT_NE(std::string::npos, error.find("maximum texture size")) << error;
        }
        std::remove(path.c_str());
    }

    // Without a current context there is nothing to take the frames.
    EAGLContext::SetCurrentContext(nullptr);
    // A maximum of 0 stands for no context, which is reported with its own error and not as a
    // frame too large.
    EXPECT_EQ(0, EAGLContext::GetCurrentMaxTextureSize());
    const std::string path = TempPath("small.mkv");
    ASSERT_TRUE(WriteSolidColourClip(path, {DistinctColour(0)}, 8, 4, 10));
    VideoFileDecoder decoder;
    std::string error;
    // Reading the stream layout needs no context, so Open still succeeds and only StartDecoding
    // refuses.
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_FALSE(decoder.StartDecoding(error));
    EXPECT_NE(std::string::npos, error.find("no GL context")) << error;
    std::remove(path.c_str());
}

TEST_F(VideoFileDecoderTest, NamesOfOtherProtocolsAreLocalFileNamesOnly)
{
    // The count covers the whole process and other tests add to it, so only its change is
    // compared.
    const int opened = VideoFileDecoder::GetOpenCount();
    // Each name would select a network, concatenation or pipe protocol if libavformat were free to
    // choose; taken as a plain file name it matches no file, so Open fails.
    for (const char* name : {"http://127.0.0.1:9/clip.mkv", "tcp://127.0.0.1:9", "concat:a|b", "pipe:0"}) {
        VideoFileDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.Open(name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // Failed opens leave the count as it was.
    EXPECT_EQ(opened, VideoFileDecoder::GetOpenCount());
}

TEST_F(VideoFileDecoderTest, AMissingDecodingLibraryIsNamedInTheError)
{
    std::vector<std::string> names = GetVideoCodecLibraryNames();
    ASSERT_EQ(4u, names.size());
    // The missing name goes in second place, between real ones, so the error has to pick out the
    // one that failed rather than the first or last of the list.
    names.insert(names.begin() + 1, "liborvel-missing-video-library.so.1");
    VideoCodecFunctions functions = {};
    std::string error;
    EXPECT_FALSE(LoadVideoCodecFunctions(names, functions, error));
    EXPECT_NE(error.find("the video decoding libraries could not be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("liborvel-missing-video-library.so.1"), std::string::npos) << error;

    error.clear();
    // The same table is filled again after the failed load, so one failure must not spoil a later
    // attempt.
    EXPECT_TRUE(LoadVideoCodecFunctions(GetVideoCodecLibraryNames(), functions, error)) << error;
    // One function from libavformat and one from libswscale stand as samples for the filled table.
    EXPECT_NE(functions.avformat_open_input, nullptr);
    EXPECT_NE(functions.sws_scale, nullptr);
}
}
