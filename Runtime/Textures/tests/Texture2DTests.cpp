// 2D textures: GL sizes and the scaled and padded copies on devices with restricted or no NPOT
// support, the size and format checks, readability after upload, read-back checks, encoding,
// the serialized layout and its checks, and the loading thread's upload queue.
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureIdRegistry.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
// Builds textures with known pixels, runs one operation on each and compares the result with
// numbers worked out by hand. MakeFilled writes a pixel's own column and row into it, so a wrong
// stretch, offset or level shows up as a wrong byte. Results are seen through the texture's
// getters, through m_Device, which counts calls and keeps the last uploaded pixels per texture id,
// and through LogCapture, which holds the messages. The tests set Caps() before they make a
// texture, because its GL size and wrap mode already depend on them before any upload. Textures
// from Make belong to the fixture, which destroys them after the test.
class Texture2DTest : public TextureFixture {
protected:
    /// A texture of the size whose pixel (x, y) of format RGBA32 is (x, y, 7, 255).
    Texture2D& MakeFilled(int width, int height, int flags = 0)
    {
        Texture2D& texture = Make<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, flags, 1, 0));
        // Only level zero is written, at the start of the data and with tightly packed rows. With
        // kTextureCreateMipMaps the smaller levels hold nothing meaningful until RebuildMipMap
        // runs. Coordinates are stored as bytes, so they stay distinct only up to 256 a side.
        uint8_t* p = texture.GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += 4) {
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = 7;
                p[3] = 255;
            }
        return texture;
    }
};

// Matches any part of a message, so a test can name just the words that matter and leave out
// values that vary.
bool HasMessage(const LogCapture& log, const std::string& text)
{
    for (const std::string& message : log.GetMessages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

TEST_F(Texture2DTest, RestrictedNPOTDeviceUploadsTheTextureAsItIsAndClamps)
{
    Caps().npot = 1;
    Texture2D& texture = MakeFilled(100, 60);
    EXPECT_EQ(100, texture.GetGLWidth());
    EXPECT_EQ(60, texture.GetGLHeight());
    EXPECT_EQ(kTexWrapClamp, texture.GetWrapMode());
    texture.UploadTexture(false);
    EXPECT_EQ(1, m_Device->CountCalls("UploadTexture2D"));
    // One upload serves both ids here. Two different ids would mean that a second copy had been
    // made.
    EXPECT_EQ(texture.GetTextureID(), texture.GetUnscaledTextureID());
    EXPECT_FLOAT_EQ(1.0f / 100.0f, texture.GetTexelSizeX());
    EXPECT_EQ(&texture, TextureIdRegistry::Find(texture.GetTextureID()));

    // The same size with mip maps takes the other path: 100 x 60 grows to the next powers of two,
    // and the wrap mode is no longer forced to clamp.
    Texture2D& mipmapped = MakeFilled(100, 60, kTextureCreateMipMaps);
    EXPECT_EQ(128, mipmapped.GetGLWidth()) << "mip-mapped NPOT textures need full support";
    EXPECT_EQ(kTexWrapRepeat, mipmapped.GetWrapMode());
}

TEST_F(Texture2DTest, DeviceWithoutNPOTGetsAScaledAndAPaddedCopy)
{
    Caps().npot = 0;
    Texture2D& texture = MakeFilled(100, 60);
    ASSERT_EQ(128, texture.GetGLWidth());
    ASSERT_EQ(64, texture.GetGLHeight());
    texture.UploadTexture(false);
    // One upload is the scaled copy and the other the padded one. Both are 128 x 64, so only their
    // pixels tell them apart.
    ASSERT_EQ(2, m_Device->CountCalls("UploadTexture2D"));
    ASSERT_TRUE(texture.IsUnscaledUploaded());
    const TextureID unscaled = texture.GetUnscaledTextureID();
    EXPECT_NE(texture.GetTextureID(), unscaled);
    // Both ids must lead back to the same texture, not just the main one.
    EXPECT_EQ(&texture, TextureIdRegistry::Find(unscaled));

    const PixelRecordingGfxDevice::Upload& scaled = m_Device->uploads.at(texture.GetTextureID());
    const PixelRecordingGfxDevice::Upload& padded = m_Device->uploads.at(unscaled);
    ASSERT_EQ(size_t(128 * 64 * 4), scaled.pixels.size());
    ASSERT_EQ(size_t(128 * 64 * 4), padded.pixels.size());
    // Both copies have rows of 128 texels of 4 bytes, so (50, 40) starts at byte (40 * 128 + 50) *
    // 4 = 20680. Byte 0 there is the source column and byte 1 the source row.
    auto at = [](const std::vector<uint8_t>& pixels, int x, int y) { return &pixels[size_t(y * 128 + x) * 4]; };
    EXPECT_NEAR(99, at(scaled.pixels, 127, 0)[0], 1.5) << "the scaled copy stretches the last column to the edge";
    EXPECT_NEAR(59, at(scaled.pixels, 0, 63)[1], 1.5);
    // Column 50 of 128 falls on source column 50 * 100 / 128 = 39. The tolerance of 1.5 leaves
    // room for filtering between neighbouring columns.
    EXPECT_NEAR(50 * 100 / 128, at(scaled.pixels, 50, 0)[0], 1.5);
    EXPECT_EQ(50, at(padded.pixels, 50, 40)[0]) << "the padded copy keeps pixels in place";
    EXPECT_EQ(99, at(padded.pixels, 120, 10)[0]) << "the last column repeats to the right";
    EXPECT_EQ(59, at(padded.pixels, 10, 63)[1]) << "the last row repeats to the top";

    // Unloading must release both ids, otherwise the padded copy would stay on the device.
    texture.UnloadFromGfxDevice(false);
    EXPECT_EQ(2, m_Device->CountCalls("DeleteTexture"));
    EXPECT_FALSE(texture.IsUnscaledUploaded());
}

TEST_F(Texture2DTest, InitTextureChecksSizeAndFormat)
{
    LogCapture log;
    Texture2D& texture = Make<Texture2D>();
    // The limit is inclusive: 10001 is refused and 10000 passes. Alpha8 takes one byte a texel, so
    // the accepted texture holds 10000 bytes.
    EXPECT_FALSE(texture.InitTexture(10001, 1, kTexFormatAlpha8, 0, 1, 0));
    EXPECT_TRUE(HasMessage(log, "Texture has out of range width / height"));
    EXPECT_TRUE(texture.InitTexture(10000, 1, kTexFormatAlpha8, 0, 1, 0));
    EXPECT_EQ(10000, texture.GetCompleteImageSize());
    log.Clear();
    EXPECT_FALSE(texture.InitTexture(4, 4, 15, 0, 1, 0));
    EXPECT_TRUE(HasMessage(log, "TextureFormat is invalid!"));
    // The width still comes from the last successful call, so the format has to be checked before
    // any member is changed.
    EXPECT_EQ(10000, texture.GetDataWidth()) << "a failed initialisation keeps the texture";
}

TEST_F(Texture2DTest, UnreadableTexturesDropTheirPixelsAfterUpload)
{
    Texture2D& readable = MakeFilled(4, 4);
    readable.Apply(false, false);
    EXPECT_NE(nullptr, readable.GetRawImageData());
    // 4 x 4 texels of 4 bytes. Apply with both flags off leaves them in memory.
    EXPECT_EQ(64, readable.GetCompleteImageSize());

    Texture2D& texture = MakeFilled(4, 4, kTextureCreateMipMaps);
    texture.Apply(true, true);
    EXPECT_EQ(nullptr, texture.GetRawImageData());
    EXPECT_EQ(0, texture.GetCompleteImageSize());
    EXPECT_TRUE(texture.IsUnreloadable());
    // Apply has already uploaded, so the count is taken as a baseline. With the pixels gone, a
    // further upload would have nothing to send, and an unforced unload would lose the image for
    // good; neither call may do anything.
    const int uploads = m_Device->CountCalls("UploadTexture2D");
    texture.UploadToGfxDevice();
    texture.UnloadFromGfxDevice(false);
    EXPECT_EQ(uploads, m_Device->CountCalls("UploadTexture2D"));
    EXPECT_TRUE(texture.IsUploaded()) << "an unreloadable texture is unloaded only when forced";
}

TEST_F(Texture2DTest, ReadPixelsChecksStopBeforeReading)
{
    // Each case breaks one rule: a negative width, a destination that starts at the texture's
    // width of 8, one that starts before column 0, and a format that cannot be read into.
    struct Case {
        int width, destX, format;
        const char* message;
    } cases[] = {
        {-1, 0, kTexFormatARGB32, "Negative read pixels rectangle width|height"},
        {4, 8, kTexFormatARGB32, "Trying to read pixels out of bounds"},
        {4, -1, kTexFormatARGB32, "Trying to read pixels out of bounds"},
        {4, 0, kTexFormatRGBA32, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
    };
    m_Device->BeginFrame();
    for (const Case& c : cases) {
        Texture2D& texture = Make<Texture2D>();
        ASSERT_TRUE(texture.InitTexture(8, 8, c.format, 0, 1, 0));
        // The capture lives for one pass of the loop, so a message from an earlier case cannot
        // satisfy a later one.
        LogCapture log;
        texture.ReadPixels(0, 0, 0, c.width, 4, c.destX, 0, false, false);
        EXPECT_TRUE(HasMessage(log, c.message)) << c.message;
        // The device is shared by the cases and its count is never reset, so zero here also covers
        // the cases before.
        EXPECT_EQ(0, m_Device->CountCalls("ReadbackImage")) << c.message;
    }
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatARGB32, 0, 1, 0));
    // The source starts at -2, so two columns go: left becomes 0 and width 6 becomes 4. Ten rows
    // from row 2 of an 8-high texture leave 6. The destination stays at 3, 2.
    texture.ReadPixels(0, -2, 1, 6, 10, 3, 2, false, false);
    EXPECT_EQ("ReadbackImage(0, 1, 4, 6, 3, 2)", m_Device->GetCalls().back())
        << "the rectangle loses what lies left of the source and above the texture";
    LogCapture log;
    texture.ReadPixels(1, 0, 0, 4, 4, 0, 0, false, false);
    EXPECT_TRUE(HasMessage(log, "ReadPixels called on undefined image 1 (valid values are 0 - 0"));

    // A read of the screen starts at the window's origin.
    SetWindowOriginQuery([](int& x, int& y) {
        // With this origin the source starts at -2 + 3 = 1 and 1 + 1 = 2. Nothing lies left of it
        // any more, so the full width of 6 is read.
        x = 3;
        y = 1;
    });
    texture.ReadPixels(0, -2, 1, 6, 4, 0, 0, false, false);
    // The query is set for the whole program, not for this texture, so it is removed before it can
    // shift the reads of later tests.
    SetWindowOriginQuery(nullptr);
    EXPECT_EQ("ReadbackImage(1, 2, 6, 4, 0, 0)", m_Device->GetCalls().back())
        << "the source moves by the origin before the rectangle is cut (without it: 0, 1, 4 wide)";
}

TEST_F(Texture2DTest, EncodeToPNGWritesLevelZero)
{
    Texture2D& texture = MakeFilled(3, 2);
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(texture.EncodeToPNG(bytes));
    EXPECT_TRUE(HasPNGSignature(bytes.data(), bytes.size()));

    Texture2D& compressed = Make<Texture2D>();
    // Block-compressed data is refused with a message; the encoder does not decompress it first.
    ASSERT_TRUE(compressed.InitTexture(4, 4, kTexFormatDXT1, 0, 1, 0));
    LogCapture log;
    EXPECT_FALSE(compressed.EncodeTo(kTextureEncodeJPG, 75, bytes));
    EXPECT_TRUE(HasMessage(log, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST_F(Texture2DTest, ExtractImagePicksTheClosestLevelAndScales)
{
    Texture2D& texture = MakeFilled(8, 8, kTextureCreateMipMaps);
    // MakeFilled wrote only level zero, and the small image below is taken from a level that this
    // call fills.
    texture.RebuildMipMap();
    ImageBuffer small(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(small, 0));
    // The levels are 8, 4, 2 and 1 wide, so a 2 x 2 request matches level 2. Its first texel
    // averages columns 0 to 3, which is 1.5.
    EXPECT_NEAR(1.5, small.GetPixels()[0], 1.0) << "level 2 holds averages of 4 x 4 blocks";
    ImageBuffer large(16, 16, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(large, 0, 0));
    // Byte 0 is the red channel, which holds the column. Pixel (15, 15) lies outside the 8 x 8
    // source and repeats its last column, 7.
    EXPECT_EQ(7, large.GetRowPtr(15)[15 * 4]) << "a copy pads beyond the source";

    std::vector<uint8_t> rgba(4 * 4 * 4);
    ASSERT_TRUE(texture.ReadMipLevelRGBA32(1, rgba.data()));
    // Level 3 is the last one at 1 x 1, so level 4 does not exist and the read reports failure.
    EXPECT_FALSE(texture.ReadMipLevelRGBA32(4, rgba.data()));
}

TEST_F(Texture2DTest, APVRTCTwoBitLevelIsReadFromItsOwnBytesAndItsRowsRepeated)
{
    // 32 x 16 at 2 bits a texel with every level: the small levels hold 16 x 8 texels (32 bytes),
    // fewer rows than the 16 x 16 pixels a reader is given. Every block is opaque red.
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(32, 16, kTexFormatPVRTC_RGB2, kTextureCreateMipMaps, 1, 0));
    const int bytes = texture.GetCompleteImageSize();
    // Level zero takes 32 * 16 * 2 / 8 = 128 bytes. The five levels below it, 16 x 8 down to 1 x
    // 1, take the minimum of 32 bytes each.
    ASSERT_EQ(128 + 5 * 32, bytes);
    const uint8_t block[8] = {0, 0, 0, 0, 0x00, 0xFC, 0x00, 0xFC};
    // Each level's size is a multiple of 8, so the repeating pattern starts every level on a whole
    // block.
    for (int i = 0; i < bytes; ++i)
        texture.GetRawImageData()[i] = block[i % 8];
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    // Level 1 is the first of the minimum size and level 5 the last, so a wrong byte offset for
    // either shows.
    for (int level : {1, 5}) {
        SCOPED_TRACE(level);
        // The filler 0xEE is not a byte of the expected colour, so a row that the reader leaves
        // unwritten fails the comparison.
        std::vector<uint8_t> rgba(16 * 16 * 4, 0xEE);
        ASSERT_TRUE(texture.ReadMipLevelRGBA32(level, rgba.data()));
        for (int texel = 0; texel < 16 * 16; ++texel)
            ASSERT_EQ(red, std::vector<uint8_t>(&rgba[size_t(texel) * 4], &rgba[size_t(texel) * 4 + 4])) << texel;
    }
}

// A one-channel EAC texture reads back through the software decoder, as a device without EAC
// uploads it: base 100, multiplier 0 and index 0 give 100 x 8 + 4 - 3 = 801 of 2047, byte 100.
TEST_F(Texture2DTest, AOneChannelEACTextureReadsBackDecoded)
{
    Texture2D& texture = Make<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatEAC_R, 0, 1, 0));
    ASSERT_EQ(16, texture.GetCompleteImageSize());
    // A block covers 4 x 4 texels in 8 bytes, so the 8 x 4 texture has two side by side. Different
    // base values show that each is decoded from its own bytes.
    const uint8_t blocks[16] = {100, 0x00, 0, 0, 0, 0, 0, 0, 255, 0x00, 0, 0, 0, 0, 0, 0};
    std::memcpy(texture.GetRawImageData(), blocks, sizeof(blocks));
    std::vector<uint8_t> rgba(8 * 4 * 4, 0xEE);
    ASSERT_TRUE(texture.ReadMipLevelRGBA32(0, rgba.data()));
    // The second block: 255 x 8 + 4 - 3 = 2041 -> 254.3 -> 254.
    EXPECT_EQ((std::vector<uint8_t>{100, 0, 0, 255}), std::vector<uint8_t>(&rgba[0], &rgba[4]));
    // Texel 7 is the last of the first row and lies in the second block.
    EXPECT_EQ((std::vector<uint8_t>{254, 0, 0, 255}), std::vector<uint8_t>(&rgba[7 * 4], &rgba[8 * 4]));
}

// Runs the object's own write transfer into memory. The writer goes through a cache on top of the
// sink, so FinishWriting has to come before the bytes are returned.
dynamic_array<uint8_t> WriteObject(Object& object)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(kTransferNoFlags);
    writer.SetCacheWriter(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().FinishWriting();
    return bytes;
}

// The counterpart of WriteObject. The array is taken by value and so outlives the reader that
// works on it; Init limits reading to its size.
void ReadObject(Object& object, dynamic_array<uint8_t> bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(reader);
    reader.GetCachedReader().End();
}

TEST_F(Texture2DTest, SerializedLayoutRoundTripsAndRefusesMismatchedData)
{
    Texture2D& source = MakeFilled(6, 4, kTextureCreateMipMaps);
    source.GetWritableSettings().m_FilterMode = kTexFilterTrilinear;
    const dynamic_array<uint8_t> bytes = WriteObject(source);

    Texture2D& copy = Make<Texture2D>();
    ReadObject(copy, bytes);
    EXPECT_EQ(6, copy.GetDataWidth());
    EXPECT_EQ(source.GetCompleteImageSize(), copy.GetCompleteImageSize());
    EXPECT_EQ(kTexFilterTrilinear, copy.GetFilterMode());
    EXPECT_FALSE(copy.IsPowerOfTwo());
    ASSERT_NE(nullptr, copy.GetRawImageData());
    EXPECT_EQ(0, std::memcmp(source.GetRawImageData(), copy.GetRawImageData(), size_t(copy.GetCompleteImageSize())));

    // m_Width follows the name (a 4-byte length, no characters, aligned): a wider texture than the
    // bytes hold must not be read.
    dynamic_array<uint8_t> damaged = bytes;
    // Offset 4 skips the empty name's length. Width 60 in place of 6 asks for far more pixels than
    // the stored bytes hold.
    const int32_t wider = 60;
    std::memcpy(damaged.data() + 4, &wider, sizeof(wider));
    Texture2D& refused = Make<Texture2D>();
    LogCapture log;
    ReadObject(refused, damaged);
    EXPECT_TRUE(HasMessage(log, "which does not match its size and format; the pixels are dropped"));
    EXPECT_EQ(nullptr, refused.GetRawImageData());
    // The size is dropped together with the pixels, so the texture never claims data it does not
    // have.
    EXPECT_EQ(0, refused.GetDataWidth());
    refused.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_TRUE(HasMessage(log, "No Texture memory available to upload"));
}

// A texture stored without size or pixels (a dynamic font's, filled at run time) loads quietly.
TEST_F(Texture2DTest, ATextureStoredEmptyLoadsWithoutAMessage)
{
    Texture2D& empty = Make<Texture2D>();
    const dynamic_array<uint8_t> bytes = WriteObject(empty);
    Texture2D& loaded = Make<Texture2D>();
    // The capture starts before the read, so it covers loading and awaking. The refused texture of
    // the test above also ends with no pixels, yet it must log; this one must stay silent.
    LogCapture log;
    ReadObject(loaded, bytes);
    loaded.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, loaded.GetRawImageData());
}

TEST_F(Texture2DTest, QueuedTexturesUploadOnTheMainThreadAndDestroyedOnesAreSkipped)
{
    Texture2D& kept = MakeFilled(4, 4);
    Texture2D& dropped = MakeFilled(4, 4);
    std::thread loader([&] {
        kept.QueueUploadFromLoadingThread();
        dropped.QueueUploadFromLoadingThread();
    });
    // Joining first makes both queue entries certain to be there before they are counted.
    loader.join();
    EXPECT_EQ(2, Texture2D::GetQueuedUploadCount());
    EXPECT_EQ(0, m_Device->CountCalls("UploadTexture2D")) << "nothing uploads on the loading thread";

    // TearDown destroys whatever is still in m_Objects, so the texture is taken off that list
    // first; otherwise it would be destroyed twice.
    Forget(&dropped);
    DestroySingleObject(&dropped);
    // Destroying a texture takes it out of the queue at once, so the upload below never meets a
    // dead pointer.
    EXPECT_EQ(1, Texture2D::GetQueuedUploadCount());
    Texture2D::UploadQueuedTextures();
    EXPECT_EQ(0, Texture2D::GetQueuedUploadCount());
    ASSERT_EQ(1, m_Device->CountCalls("UploadTexture2D"));
    EXPECT_TRUE(kept.IsUploaded());

    kept.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(1, m_Device->CountCalls("UploadTexture2D")) << "the integration step sees the upload done";
}

TEST_F(Texture2DTest, CreatedTexturesAreHiddenFilledAndUploaded)
{
    Texture2D* texture = CreateFilledTexture2D(
        3, 2, kTexFormatAlpha8, [](Texture2D*, uint8_t* texel, int x, int y, int, int) { *texel = uint8_t(10 * y + x); },
        false);
    ASSERT_NE(nullptr, texture);
    // This texture did not come from Make, so it is handed to the fixture, which destroys it in
    // TearDown.
    m_Objects.push_back(texture);
    EXPECT_EQ(int(kHideAndDontSaveHideFlags), texture->GetHideFlags());
    EXPECT_EQ(0, texture->GetAnisoLevel());
    // The callback gives 0, 1, 2 for row 0 and 10, 11, 12 for row 1. The first byte is zero, so
    // the bytes are compared by count and not as a string.
    EXPECT_EQ(0, std::memcmp(texture->GetRawImageData(), "\x00\x01\x02\x0A\x0B\x0C", 6));
    EXPECT_TRUE(texture->IsUploaded());
}
}  // namespace
