// Built-in textures: made once, bound to the device's slots with their texel-size vectors, the
// attenuation format by device support, the volume textures only where the device has them,
// the dither layers and the run-independent random rotations.
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
// Releases the built-in textures after each test, because they outlive a single
// InitializeBuiltinTextures call and would carry over into the next test.
class BuiltinTexturesTest : public TextureFixture {
protected:
    // Runs even when an ASSERT ended the test early. The textures go first, while the base fixture
    // is still set up.
    void TearDown() override
    {
        CleanupBuiltinTextures();
        TextureFixture::TearDown();
    }
    const BuiltinTextureEnv& Slot(int index) { return m_Device->GetBuiltinParamValues().GetTextureParam(index); }
    // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value.
    Vector4f TexelSizeOf(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(GetBuiltinVectorIndex(name, index)) << name;
        return m_Device->GetBuiltinParamValues().GetVectorParam(index);
    }
};

TEST_F(BuiltinTexturesTest, AreMadeOnceAndBoundToTheSlots)
{
    // Must be set before InitializeBuiltinTextures, which decides then whether to make volume
    // textures.
    Caps().has3DTextures = true;
    InitializeBuiltinTextures();
    const int textures = Object::FindObjectsOfClass(Texture::kClassID, nullptr, false);
    Texture2D* white = GetWhiteTexture();
    // The second call must change nothing: same number of textures and the same white texture.
    InitializeBuiltinTextures();
    EXPECT_EQ(textures, Object::FindObjectsOfClass(Texture::kClassID, nullptr, false));
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(white, GetWhiteTexture());
    EXPECT_EQ(int(kHideAndDontSaveHideFlags), white->GetHideFlags());

    EXPECT_EQ(white->GetTextureID(), Slot(kShaderTexWhite).textureID);
    EXPECT_EQ(GetGrayTexture()->GetTextureID(), Slot(kShaderTexGrey).textureID);
    EXPECT_EQ(GetGrayscaleRampTexture()->GetTextureID(), Slot(kShaderTexGreyscaleRamp).textureID);
    EXPECT_EQ(GetBlackTextureID(), Slot(kShaderTexOrvelLightmapThird).textureID);
    EXPECT_EQ(GetDitherMaskTexture()->GetTextureID(), Slot(kShaderTexDitherMaskLOD).textureID);
    EXPECT_EQ(3, Slot(kShaderTexDitherMaskLOD).dimension);
    const Vector4f white4 = TexelSizeOf("white_TexelSize");
    // The vector holds 1/width, 1/height, width, height, so this is a 4 x 4 texture and the ramp
    // below is 256 x 2.
    EXPECT_EQ(Vector4f(0.25f, 0.25f, 4.0f, 4.0f), white4);
    EXPECT_EQ(Vector4f(1.0f / 256.0f, 0.5f, 256.0f, 2.0f), TexelSizeOf("greyscaleRamp_TexelSize"));
    EXPECT_EQ(Vector4f(1.0f / 16.0f, 1.0f / 16.0f, 16.0f, 16.0f), TexelSizeOf("orvel_RandomRotation16_TexelSize"));

    EXPECT_EQ(GetDefault2DTexture()->GetTextureID(), GetBuiltinTextureIDForDimension(2));
    // 5 is kTexDimAny, which is answered with the 2D default; 1D below has no built-in texture and
    // gives 0.
    EXPECT_EQ(GetDefault2DTexture()->GetTextureID(), GetBuiltinTextureIDForDimension(5));
    EXPECT_EQ(GetDefault3DTexture()->GetTextureID(), GetBuiltinTextureIDForDimension(3));
    EXPECT_EQ(GetDefaultCubeTexture()->GetTextureID(), GetBuiltinTextureIDForDimension(4));
    EXPECT_EQ(0, GetBuiltinTextureIDForDimension(1));
    EXPECT_EQ(kTexWrapClamp, GetDefaultCubeTexture()->GetWrapMode());
    EXPECT_EQ(kTexWrapClamp, GetHaloFalloffTexture()->GetWrapMode());
}

// The volume textures are left out altogether, while the cube default does not depend on this
// capability.
TEST_F(BuiltinTexturesTest, DeviceWithoutVolumeTexturesLeavesTheDitherSlotEmpty)
{
    Caps().has3DTextures = false;
    InitializeBuiltinTextures();
    EXPECT_EQ(nullptr, GetDitherMaskTexture());
    EXPECT_EQ(nullptr, GetDefault3DTexture());
    EXPECT_EQ(0, Slot(kShaderTexDitherMaskLOD).textureID);
    EXPECT_EQ(0, GetBuiltinTextureIDForDimension(3));
    EXPECT_NE(0, GetBuiltinTextureIDForDimension(4));
    // Not even an attempted upload may reach the device.
    EXPECT_EQ(0, m_Device->CountCalls("UploadTexture3D"));
}

TEST_F(BuiltinTexturesTest, DitherLayersFollowThePattern)
{
    Caps().has3DTextures = true;
    InitializeBuiltinTextures();
    Texture3D* dither = GetDitherMaskTexture();
    ASSERT_NE(nullptr, dither);
    ASSERT_EQ(16, dither->GetDepth());
    EXPECT_EQ(kTexFilterNearest, dither->GetFilterMode());
    const uint8_t* layers = dither->GetPixels();
    // A layer is 4 x 4 texels of one byte, so layer n starts at byte n * 16. Counts the texels set
    // to 255.
    auto count = [&](int layer) {
        int set = 0;
        for (int i = 0; i < 16; ++i)
            set += layers[layer * 16 + i] == 255;
        return set;
    };
    // Up to layer 7, layer n sets the pattern values below n. From layer 8 on it sets the values
    // of at least 15 - n, so layer 15 sets all 16.
    EXPECT_EQ(0, count(0)) << "no pattern value is below 0";
    EXPECT_EQ(16, count(15)) << "every pattern value is at least 0";
    EXPECT_EQ(1, count(1));
    EXPECT_EQ(7, count(7)) << "values 0 to 6, one each";
    EXPECT_EQ(9, count(8)) << "layer 8 = 15 - 7: values 7 and up";
    EXPECT_EQ(255, layers[1 * 16 + 0]) << "the 0 of the pattern is its first texel";
    // Texel 10 is row 2, column 2 of a 4-wide layer. Its value 1 is not below 1, so it first
    // appears in layer 2.
    EXPECT_EQ(0, layers[1 * 16 + 10]);
    EXPECT_EQ(255, layers[2 * 16 + 10]) << "the 1 of the pattern sits at row 2, column 2";
}

TEST_F(BuiltinTexturesTest, AttenuationUsesSixteenBitsWhereTheDeviceHasThem)
{
    // Both formats are tried in one test, so each pass has to clean up; otherwise the second
    // initialisation would keep the first pass's texture.
    for (bool wide : {true, false}) {
        Caps().supportsTextureFormat[kTexFormatFormat9] = wide;
        InitializeBuiltinTextures();
        Texture2D* attenuation = GetAttenuationTexture();
        ASSERT_NE(nullptr, attenuation);
        EXPECT_EQ(1024, attenuation->GetDataWidth());
        EXPECT_EQ(1, attenuation->GetDataHeight());
        const uint8_t* p = attenuation->GetRawImageData();
        if (wide) {
            ASSERT_EQ(kTexFormatFormat9, attenuation->GetTextureFormat());
            uint16_t first, half;
            // Copies the bytes out because the raw data is a byte pointer, not one to 16-bit
            // values.
            std::memcpy(&first, p, 2);
            std::memcpy(&half, p + 512 * 2, 2);
            EXPECT_EQ(65535, first);
            // Texel 512 of 1024 lies at 0.5, where the curve gives 1 / (1 + 25 * 0.5) = 1 / 13.5.
            // That is 4854 in 16 bits and 19 in 8 bits.
            EXPECT_EQ(uint16_t(std::floor(65535.0f / 13.5f + 0.5f)), half);
        } else {
            ASSERT_EQ(kTexFormatAlpha8, attenuation->GetTextureFormat());
            EXPECT_EQ(255, p[0]);
            EXPECT_EQ(uint8_t(std::floor(255.0f / 13.5f + 0.5f)), p[512]);
        }
        EXPECT_EQ(kTexWrapClamp, attenuation->GetWrapMode());
        CleanupBuiltinTextures();
    }
    EXPECT_FLOAT_EQ(0.0f, AttenuationFunction(1.0f));
    EXPECT_FLOAT_EQ(0.0f, AttenuationFunction(1.5f));
    // At 0.8 the curve gives 1 / (1 + 25 * 0.8) = 1 / 21, and the fade towards the end multiplies
    // it by 1 - 0.16 / 0.36, leaving about 0.0265.
    EXPECT_NEAR(1.0f / 21.0f * (0.16f / -0.36f + 1.0f), AttenuationFunction(0.8f), 1e-6f);
}

TEST_F(BuiltinTexturesTest, RandomRotationsAreTheSameOnEveryRun)
{
    InitializeBuiltinTextures();
    uint8_t first[4];
    std::memcpy(first, GetRandomRotationTexture()->GetRawImageData(), 4);
    // Without this the second initialisation would keep the existing texture and the comparison
    // would prove nothing.
    CleanupBuiltinTextures();
    InitializeBuiltinTextures();
    EXPECT_EQ(0, std::memcmp(first, GetRandomRotationTexture()->GetRawImageData(), 4));

    // Repeats the first draw from seed 0, which sets the angle of the first texel.
    Rand random(0);
    // The low 23 bits over 2^23 give a fraction from 0 to just below 1, hence less than a full
    // turn.
    const float angle = 6.28318530718f * float(random.Get() & 0x7FFFFF) / float(1 << 23);
    // Maps a cosine from -1..1 to 0..255. The tolerance of 0.51 allows for rounding to a whole
    // byte.
    EXPECT_NEAR((std::cos(angle) * 0.5f + 0.5f) * 255.0f, first[0], 0.51f);
    EXPECT_NEAR((std::sin(angle) * 0.5f + 0.5f) * 255.0f, first[2], 0.51f);
    // The four bytes form a 2 x 2 rotation matrix, whose diagonal holds the cosine twice.
    EXPECT_EQ(first[0], first[3]);
}
}  // namespace
