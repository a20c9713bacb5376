// Fixtures of the dynamic texture tests: the face fixture with the real texture classes, a
// recording device that also applies every region upload of a one-byte texture to its own copy
// of the texture, and dynamic fonts that fill a Texture2D.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/Text/tests/FontFaceTestSupport.h"

// Each upload is passed to the base class to be recorded and then applied to a copy kept per
// texture, so a test can look at the pixels that full and region uploads leave behind together.
class RegionRecordingGfxDevice : public RecordingGfxDevice {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usage, colorSpace);
        Image& image = images[texture];
        image.width = width;
        image.height = height;
        // Takes one byte per pixel of the first level only, so the copy is meaningful just for
        // one-byte formats.
        image.pixels.assign(data, data + size_t(width) * size_t(height));
    }
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override
    {
        RecordingGfxDevice::UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                                   colorSpace);
        // The row copy below counts one byte per pixel, which holds for this format alone.
        EXPECT_EQ(kTexFormatAlpha8, format);
        EXPECT_EQ(width * height, dataSize);
        ++regionUploads;
        Image& image = images[texture];
        // Leaves the method before memcpy could write outside the copy. A texture that never had a
        // full upload has a 0 by 0 image, so a region with any pixels fails here.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + width <= image.width && y + height <= image.height);
        // Rows are packed tightly in the data but lie a full image width apart in the copy: in an
        // image 256 wide, a region at x 8, y 2 starts at byte 2 * 256 + 8 = 520.
        for (int row = 0; row < height; ++row)
            memcpy(&image.pixels[size_t(y + row) * size_t(image.width) + size_t(x)], data + size_t(row) * width,
                   size_t(width));
    }
    std::map<TextureID, Image> images;
    int regionUploads = 0;
};

class DynamicFontTest : public FontFaceTest {
protected:
    void SetUp() override
    {
        FontFaceTest::SetUp();
        // A skip in the base SetUp does not end this method, so it has to be checked before the
        // device is replaced.
        if (IsSkipped())
            return;
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        // Fixes the texture limit for the life of the override, so results do not hang on the
        // graphics caps in force.
        m_Caps->Caps().maxTextureSize = int(kMaxFontTextureSize);
        m_Device = new RegionRecordingGfxDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the recording device is still installed.
        FontFaceTest::TearDown();
        SetGfxDevice(nullptr);
        m_Caps.reset();
    }
    void AddTextureClassHooks() override { RegisterTexturesClasses(nullptr); }

    /// A 16-point dynamic font over DejaVu Sans that fills a new Texture2D.
    Font& MakeTexturedFont(const char* file = "DejaVuSans.ttf")
    {
        Texture2D& texture = Make<Texture2D>();
        Font& font = MakeFont();
        // Must precede SetFontNames, which refuses names on a font that is not dynamic.
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontNames({"Arial"});
        font.SetFontSize(16);
        font.SetTexture(PPtr<Object>(texture.GetInstanceID()));
        // A null or empty file name leaves the font without data of its own, with only the family
        // name to go by.
        if (file != nullptr && *file != '\0')
            font.SetFontData(ReadFileBytes(DejaVuPath(file)));
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        // Uploads made while the font was set up do not count; a test sees only those it causes
        // itself.
        m_Device->regionUploads = 0;
        return font;
    }
    // The cast is unchecked, so the font must hold a Texture2D, as those from MakeTexturedFont do.
    Texture2D& TextureOf(Font& font) { return *static_cast<Texture2D*>(font.GetTexture()); }

    static bool Request(Font& font, const char* utf8, int size = 0, unsigned style = 0)
    {
        // The converted text lives until the call returns, so the pointer passed on stays valid
        // throughout it.
        UTF16String text(utf8);
        return font.RequestCharactersInTexture(text.GetText(), text.GetLength(), size, style, TextFormatChanges());
    }

    RegionRecordingGfxDevice* m_Device = nullptr;
    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
};
