// Cube maps and volume textures: their size and format checks, the six-face rule on upload and
// mip rebuild, uploads on devices with and without volume textures, and the volume texture's
// serialized layout and its check against the bytes held.
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/TextureIdRegistry.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
class CubemapAndTexture3DTest : public TextureFixture {};

/// A cube map whose stored image count disagrees with its faces, as a damaged file gives one.
class FiveFaceCubemap : public Cubemap {
public:
    using Cubemap::Cubemap;
    // Changes just the stored count, to 5, and leaves the pixels that InitTexture laid out, so
    // nothing but the six-face checks can refuse this cube map.
    void DropLastFace() { m_ImageCount = kCubemapFaceCount - 1; }
};

std::vector<std::string> Messages(const LogCapture& log)
{
    return log.GetMessages();
}

TEST_F(CubemapAndTexture3DTest, CubemapFacesMustBeSquarePowersOfTwo)
{
    Cubemap& cube = Make<Cubemap>();
    LogCapture log;
    // 64 x 32 stops at the square check. 48 x 48 passes that one and stops at the power-of-two
    // check, so the two calls give two different messages in this order.
    EXPECT_FALSE(cube.InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0));
    EXPECT_FALSE(cube.InitTexture(48, 48, kTexFormatRGBA32, 0, 1, 0));
    EXPECT_EQ((std::vector<std::string>{"Cubemap faces must be square", "Texture has non-power of two size"}),
              Messages(log));
    // The fifth argument is 1 here, yet the image count comes out as six: a cube map takes its
    // face count from its own type, not from the caller.
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0));
    EXPECT_EQ(6, cube.GetImageCount());
    EXPECT_EQ(6u, cube.GetSourceTextures().size());
    EXPECT_EQ(4, cube.GetDimension());

    cube.UpdateImageData();
    EXPECT_EQ(1, m_Device->CountCalls("UploadTextureCube"));
    // The test sets no wrap mode, so clamping has to come from the cube map's own setup.
    EXPECT_EQ(kTexWrapClamp, cube.GetWrapMode());
    EXPECT_EQ(&cube, TextureIdRegistry::Find(cube.GetTextureID()));
}

TEST_F(CubemapAndTexture3DTest, CubemapWithoutSixFacesIsRefused)
{
    // Built by hand because the derived type has to be constructed in place. It then needs its own
    // instance ID and an entry in the fixture's object list, and the same memory label goes to the
    // allocation and to the constructor.
    FiveFaceCubemap* cube = new (AllocateMemory(sizeof(FiveFaceCubemap), 16, kMemTexture, 0, __FILE__, __LINE__))
        FiveFaceCubemap(kMemTexture);
    Object::AssignNewInstanceID(cube);
    m_Objects.push_back(cube);
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, kTextureCreateMipMaps, 6, 0));
    // Has to follow InitTexture, which sets the count to six itself and would undo an earlier
    // change.
    cube->DropLastFace();
    LogCapture log;
    // The faces are 4 x 4 and so square, which leaves the count of 5 as the part of the first
    // message's condition that holds. UploadTexture and RebuildMipMap check separately, hence one
    // message from each.
    cube->UploadTexture(false);
    cube->RebuildMipMap();
    EXPECT_EQ((std::vector<std::string>{"GetGLWidth() != GetGLHeight() || m_ImageCount != 6",
                                        "Cubemap must have 6 faces"}),
              Messages(log));
    EXPECT_EQ(0, m_Device->CountCalls("UploadTextureCube"));
    EXPECT_FALSE(cube->IsUploaded());
}

TEST_F(CubemapAndTexture3DTest, Texture3DChecksSizeAndFormat)
{
    // A null message marks a size that must be accepted. Each refused row breaks one rule: 2048 is
    // a power of two but out of range, 12 is in range but no power of two, and 16 x 16 x 16 leaves
    // just the format to object to.
    struct Case {
        int width, height, depth, format;
        const char* message;
    } cases[] = {
        {16, 16, 1024, kTexFormatARGB32, nullptr},
        {16, 16, 2048, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {16, 12, 16, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {16, 16, 16, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {16, 16, 16, 0, "Invalid texture format for Texture3D"},
    };
    for (const Case& c : cases) {
        // A new texture for each row, so that a width of 0 after a refusal shows that InitTexture
        // checked before it stored anything.
        Texture3D& texture = Make<Texture3D>();
        LogCapture log;
        EXPECT_EQ(c.message == nullptr, texture.InitTexture(c.width, c.height, c.depth, c.format, true));
        if (c.message != nullptr) {
            EXPECT_EQ(std::vector<std::string>{c.message}, Messages(log));
            EXPECT_EQ(0, texture.GetDataWidth()) << "a refused size changes nothing";
        }
    }
    Texture3D& texture = Make<Texture3D>();
    ASSERT_TRUE(texture.InitTexture(4, 2, 8, kTexFormatAlpha8, true));
    // Each level halves all three sizes but stops at 1: 4x2x8, 2x1x4, 1x1x2 and 1x1x1. At one byte
    // per texel that is 64 + 8 + 2 + 1 = 75 bytes in four levels.
    EXPECT_EQ(4u * 2 * 8 + 2 * 1 * 4 + 1 * 1 * 2 + 1, texture.GetDataSize());
    EXPECT_EQ(4, texture.CountDataMipmaps());
}

TEST_F(CubemapAndTexture3DTest, VolumeTexturesUploadOnlyWhereTheDeviceHasThem)
{
    Caps().has3DTextures = false;
    Texture3D& texture = Make<Texture3D>();
    ASSERT_TRUE(texture.InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    // Without device support Apply skips the upload but keeps the pixels, which is what lets the
    // second Apply below upload the same texture without filling it again.
    texture.Apply(false);
    EXPECT_FALSE(texture.IsUploaded());
    EXPECT_NE(nullptr, texture.GetPixels());
    EXPECT_EQ(0, m_Device->CountCalls("UploadTexture3D"));

    Caps().has3DTextures = true;
    texture.Apply(false);
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_NE(nullptr, texture.GetPixels()) << "volume textures keep their pixels";
    EXPECT_EQ(1, m_Device->CountCalls("UploadTexture3D"));
}

TEST_F(CubemapAndTexture3DTest, Texture3DSerializedLayoutIsCheckedAgainstItsBytes)
{
    Texture3D& source = Make<Texture3D>();
    ASSERT_TRUE(source.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    // Gives the bytes 0, 3, 6 up to 21, all different, so a shifted or reordered read fails the
    // comparison.
    for (int i = 0; i < 8; ++i)
        source.GetPixels()[i] = uint8_t(i * 3);
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(kTransferNoFlags);
        writer.SetCacheWriter(sink);
        source.TransferWrite(writer);
        // Must come before bytes is used, and while the sink is still alive.
        writer.GetCachedWriter().FinishWriting();
    }
    // Takes the bytes by value, so a reader works on its own copy and the caller can alter the
    // array between reads.
    auto read = [](Texture3D& into, dynamic_array<uint8_t> data) {
        MemoryCacheReader input(data);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(input, 0, data.size());
        into.TransferRead(reader);
        reader.GetCachedReader().End();
    };
    Texture3D& copy = Make<Texture3D>();
    read(copy, bytes);
    ASSERT_EQ(8u, copy.GetDataSize());
    EXPECT_EQ(0, std::memcmp(source.GetPixels(), copy.GetPixels(), 8));
    EXPECT_FLOAT_EQ(0.5f, copy.GetTexelSizeX());

    // Depth (after the empty name and two sizes) doubled: the stored bytes no longer cover the volume.
    const int32_t deeper = 4;
    // Offset 12 is 4 bytes for the length of the empty name plus 4 each for width and height. A
    // depth of 4 asks for 2 x 2 x 4 = 16 bytes where 8 are stored.
    std::memcpy(bytes.data() + 12, &deeper, sizeof(deeper));
    Texture3D& refused = Make<Texture3D>();
    LogCapture log;
    read(refused, bytes);
    // The refused read ends with no pixels at all, not with a partly filled volume, and reports
    // the mismatch once.
    EXPECT_EQ(nullptr, refused.GetPixels());
    EXPECT_EQ(0u, refused.GetDataSize());
    ASSERT_EQ(1u, log.Count());
}
}  // namespace
