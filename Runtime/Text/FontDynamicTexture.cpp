// The dynamic font texture: characters are rendered on request, packed into the font's
// Texture2D (one byte of coverage per pixel) and recorded in the character tables. A full
// texture is rebuilt with only the request's characters and those used in the current frame,
// and grown when even those do not fit; a rebuild makes every laid-out text stale.
#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// Keeps the glyphs that texts ask for in one texture. A request walks its text in passes; each
// pass looks characters up in the font's tables and renders, packs and uploads the missing ones.
// When a pass runs out of room, the first retry empties the texture at its current size and later
// retries grow it, until everything fits or the size limit is passed. Since a rebuild moves
// glyphs, a request that needed one ends by refreshing the text meshes and notifying the scripts.
const char* const kTextureTooLargeError =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
    "Try using less text or a smaller font size.";

/// The block side a rebuild asks for, in multiples of the font size.
constexpr uint32_t kBlockSizePerFontSize = 8;
/// The block side a growth asks for, in multiples of the largest requested size.
constexpr uint32_t kBlockSizePerLargestSize = 4;
/// Size and style overrides of the request's own characters.
constexpr int32_t kNoOverride = -1;

/// Nested rebuilds (a regenerated text mesh requesting characters) tell the scripts once.
int g_RebuildDepth = 0;

// Rounds up to a power of two: 100 gives 128, 128 stays 128 and 0 stays 0. Values above 2^31 would
// need 2^32, which the 64-bit counter can hold, and are returned as UINT32_MAX.
uint32_t SmallestPowerOfTwoNotBelow(uint64_t value)
{
    if (value == 0)
        return 0;
    uint64_t power = 1;
    while (power < value)
        power <<= 1;
    return power > UINT32_MAX ? UINT32_MAX : uint32_t(power);
}

Texture2D* AsTexture2D(Object* object)
{
    // The cast yields null for a null object as well as for one of another class, so callers need
    // a single test.
    return dynamic_cast<Texture2D*>(object);
}

}  // namespace

void RefreshAllTextMeshes()
{
    if (GetFontServices().refreshTextMeshes != nullptr)
        GetFontServices().refreshTextMeshes();
}

bool Font::RequestCharactersInTexture(const uint16_t* text, int length, int size, unsigned style,
                                      const TextFormatChanges& changes)
{
    if (!IsDynamic())
        return true;
    if (AsTexture2D(GetTexture()) == nullptr && !RebuildDynamicTexture())
        return false;

    dynamic_array<uint16_t> collected(kMemFont);
    dynamic_array<int32_t> sizes(kMemFont);
    dynamic_array<int32_t> styles(kMemFont);
    bool rebuilt = false;
    const uint16_t* passText = text;
    int passLength = text != nullptr ? std::max(length, 0) : 0;
    // Kept across passes and only ever raised, so a growth sees the largest size met so far.
    int largestSize = 0;
    // The loop ends because each retry after the first doubles one side of the texture, and
    // RebuildDynamicTexture returns false once a side exceeds the limit.
    while (!RequestPass(passText, passLength, size, style, changes, rebuilt ? &sizes : nullptr,
                        rebuilt ? &styles : nullptr, largestSize))
    {
        if (!rebuilt)
        {
            // Must happen before the rebuild below, which empties the tables the frame's
            // characters are collected from. The request's own text stays at the front, so the
            // positions in the format changes still match.
            collected.assign(text, text + passLength);
            CollectFrameCharacters(collected, sizes, styles);
            passText = collected.data();
            passLength = int(collected.size());
            rebuilt = true;
        }
        else
        {
            GrowTexture(largestSize);
        }
        if (!RebuildDynamicTexture())
            return false;
    }
    // Without a rebuild no glyph has moved, so texture coordinates handed out earlier still hold.
    if (!rebuilt)
        return true;

    const FontServices& services = GetFontServices();
    ++g_RebuildDepth;
    // Dropped ahead of the refresh, because meshes cached earlier carry texture coordinates of the
    // old layout.
    if (services.clearTextMeshCache != nullptr)
        services.clearTextMeshCache();
    RefreshAllTextMeshes();
    --g_RebuildDepth;
    if (g_RebuildDepth == 0 && services.textureRebuilt != nullptr)
        services.textureRebuilt(this);
    return true;
}

bool Font::RequestPass(const uint16_t* text, int length, int size, unsigned style, const TextFormatChanges& changes,
                       const dynamic_array<int32_t>* sizes, const dynamic_array<int32_t>* styles, int& largestSize)
{
    TextFormatStack formats(kMemFont);
    TextFormat base;
    base.style = int(style);
    base.color = ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF);
    base.size = size;
    formats.push_back(base);

    size_t nextChange = 0;
    int c = 0;
    while (c < length)
    {
        // Applies each change whose start has been reached and skips the characters it spans. With
        // a change at 1 of length 3, "a<b>c" goes from 'a' straight to 'c' at 4. Looping handles
        // changes that touch each other. The changes must be sorted by start position.
        while (nextChange < changes.size() && c >= changes[nextChange].startPosition)
        {
            // A negative length counts as 0, so the position cannot move backwards.
            c += std::max(changes[nextChange].length, 0);
            ApplyFormatChange(formats, changes[nextChange]);
            ++nextChange;
        }
        // A change at the end of the text can carry the position to or past the end, where no
        // character may be read.
        if (c >= length)
            break;
        int charSize = formats.back().size;
        unsigned charStyle = unsigned(formats.back().style);
        if (sizes != nullptr && (*sizes)[size_t(c)] != kNoOverride)
        {
            charSize = (*sizes)[size_t(c)];
            charStyle = unsigned((*styles)[size_t(c)]);
        }
        // Size 0 means the font's own size. It is made explicit so that largestSize is a real
        // size; the tables map it back to 0.
        if (charSize == 0)
            charSize = m_FontSize;
        largestSize = std::max(largestSize, charSize);
        const int code = text[c];
        // A successful lookup also stamps the entry with the current frame, which is what lets it
        // survive a rebuild. The pass stops at the first character that does not fit, so later
        // ones have not yet counted towards largestSize.
        if (IsRenderableCharacter(code) && !HasCharacterInTexture(code, charSize, charStyle) &&
            !AddCharacterToTexture(code, charSize, charStyle))
            return false;
        ++c;
    }
    return true;
}

// Entries keep their character index; the offset is added back so that the collected code looks
// up the same entry.
void Font::CollectFrameCharacters(dynamic_array<uint16_t>& text, dynamic_array<int32_t>& sizes,
                                  dynamic_array<int32_t>& styles)
{
    const int frame = GetFontFrameCount();
    sizes.clear();
    styles.clear();
    // Both arrays run parallel to the text, so its existing characters need placeholders before
    // entries are appended.
    sizes.resize_initialized(text.size(), kNoOverride);
    styles.resize_initialized(text.size(), kNoOverride);
    auto append = [&](const CharacterInfo& entry) {
        if (entry.index == kNoCharacterIndex || entry.lastUsedInFrame != frame)
            return;
        // With a start offset of 32, 'A' (65) is stored as index 33 and comes back as 65.
        text.push_back(uint16_t(entry.index + uint32_t(m_AsciiStartOffset)));
        sizes.push_back(entry.size);
        styles.push_back(entry.style);
    };
    // The tables are read instead of m_CharacterRects because lookups update the frame stamp only
    // in the table copies.
    for (const CharacterInfo& entry : m_AsciiCharacterTable)
        append(entry);
    for (const CharacterInfo& entry : m_SortedCharacterTable)
        append(entry);
}

bool Font::AddCharacterToTexture(int character, int size, unsigned style)
{
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    // The default style affects only the rendering. The entry is recorded below under the
    // requested style, the one later lookups use.
    const uint8_t* pixels =
        RenderGlyphBitmap(width, rows, pitch, vert, advance, character, size, style | m_DefaultStyle);
    // A size without pixels means there is nothing to draw, so the character takes no glyph area
    // and no advance. A glyph with an empty bitmap keeps its advance.
    if (pixels == nullptr && width * rows != 0)
    {
        width = rows = 0;
        advance = 0.0f;
    }

    // Glyphs wider than tall are stored reflected across the anti-diagonal, so that every slot
    // is at least as tall as wide; rows wider than the glyph are copied tight.
    uint8_t* copy = nullptr;
    bool flipped = false;
    if (pixels != nullptr)
    {
        const bool turn = width > rows;
        if (turn || uint32_t(pitch) != width)
        {
            copy = static_cast<uint8_t*>(ORVEL_MALLOC(kMemTempAlloc, size_t(width) * rows));
            if (copy == nullptr)
                return false;
            for (uint32_t y = 0; y < rows; ++y)
            {
                const uint8_t* sourceRow = pixels + ptrdiff_t(y) * pitch;
                if (turn)
                {
                    // For a glyph 3 wide and 2 high, stored 2 wide and 3 high, the first source
                    // pixel lands at index 5, the last one, and the pixel at x 2, y 1 lands at
                    // index 0.
                    for (uint32_t x = 0; x < width; ++x)
                        copy[size_t(width - 1 - x) * rows + (rows - 1 - y)] = sourceRow[x];
                }
                else
                {
                    memcpy(copy + size_t(y) * width, sourceRow, width);
                }
            }
            pixels = copy;
        }
        if (turn)
        {
            std::swap(width, rows);
            flipped = true;
        }
    }
    else if (width > rows)
    {
        std::swap(width, rows);
        flipped = true;
    }

    const int32_t padding = m_CharacterPadding;
    // The quad starts at the top edge and has a negative height, so growing it outwards raises y
    // and lowers height. With padding 1, (2, -3, 8, -10) becomes (1, -2, 10, -12).
    vert.x -= float(padding);
    vert.y += float(padding);
    vert.width += float(2 * padding);
    vert.height -= float(2 * padding);

    // Padding counts on both sides, spacing once: a glyph 10 wide with spacing 1 and padding 2
    // takes 15 pixels.
    const int32_t slotWidth = int32_t(width) + m_CharacterSpacing + 2 * padding;
    const int32_t slotHeight = int32_t(rows) + m_CharacterSpacing + 2 * padding;
    int32_t x = 0;
    int32_t y = 0;
    // Nothing has been recorded yet, so a failed placement leaves the tables unchanged and the
    // caller can retry after a rebuild.
    if (!m_Packer.Place(slotWidth, slotHeight, m_TexWidth, m_TexHeight, x, y))
    {
        ORVEL_FREE(kMemTempAlloc, copy);
        return false;
    }

    if (pixels != nullptr)
        UploadTextureRegion(GetTexture(), pixels, x + padding, y + padding, int(width), int(rows));

    const float textureWidth = float(m_TexWidth);
    const float textureHeight = float(m_TexHeight);
    // Covers glyph and padding but not the spacing, and runs from the far edge back with a
    // negative height. At x 16, y 32, a glyph of 10 by 12 without padding in a 256 texture gives
    // (0.0625, 0.171875, 0.0390625, -0.046875).
    const Rectf uv(float(x) / textureWidth, float(y + int32_t(rows) + 2 * padding) / textureHeight,
                   float(int32_t(width) + 2 * padding) / textureWidth,
                   -float(int32_t(rows) + 2 * padding) / textureHeight);
    AddCharacterEntry(uv, vert, advance, character, flipped, size, style);
    ORVEL_FREE(kMemTempAlloc, copy);
    return true;
}

// The device gets the region; the texture's own pixels, when it keeps them, get it too, so that
// reading the texture back shows what the device draws.
void Font::UploadTextureRegion(Object* object, const uint8_t* pixels, int x, int y, int width, int height)
{
    Texture2D* texture = AsTexture2D(object);
    if (texture == nullptr || width <= 0 || height <= 0)
        return;
    uint8_t* image = texture->GetRawImageData();
    // The region is copied only when it lies wholly inside the kept image, so the row copies stay
    // within the buffer.
    if (image != nullptr && x >= 0 && y >= 0 && x + width <= texture->GetDataWidth() &&
        y + height <= texture->GetDataHeight())
    {
        const size_t stride = size_t(texture->GetDataWidth());
        for (int row = 0; row < height; ++row)
            memcpy(image + size_t(y + row) * stride + size_t(x), pixels + size_t(row) * size_t(width), size_t(width));
    }
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTextureSubData2D(texture->GetTextureID(), pixels, width * height, 0, x, y, width, height,
                                       kTexFormatAlpha8, texture->GetColorSpaceForDevice());
}

bool Font::RebuildDynamicTexture()
{
    if (!IsDynamic())
        return true;
    // The old entries point at places in a layout about to be erased, so they go first. Rebuilding
    // from the empty list leaves both tables empty.
    m_CharacterRects.clear();
    RebuildCharacterTables();

    // A device limit of 8192 gives 4096, one of 2048 gives 2048, and a negative one counts as 0.
    const uint32_t limit =
        uint32_t(std::min<int64_t>(std::max<int64_t>(GetGraphicsCaps().maxTextureSize, 0), kMaxFontTextureSize));
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorString(kTextureTooLargeError);
        // Returning to the limit undoes the growth that went too far, so a later request starts
        // from a size that is allowed.
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = AsTexture2D(GetTexture());
    if (texture == nullptr)
        return false;

    texture->SetIsUnreloadable(true);
    const int width = int(m_TexWidth);
    const int height = int(m_TexHeight);
    // A texture of another format (one loaded with the font) is made again too: the glyphs are
    // uploaded as one byte of coverage per pixel.
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded() ||
        texture->GetTextureFormat() != kTexFormatAlpha8)
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 0))
            return false;
        if (uint8_t* image = texture->GetRawImageData())
            memset(image, 0, size_t(width) * size_t(height));
        texture->UpdateImageData();
    }

    const size_t bytes = size_t(width) * size_t(height);
    // A texture that already had the right size and format skipped the branch above and still
    // holds old glyphs.
    if (uint8_t* image = texture->GetRawImageData())
        memset(image, 0, bytes);
    if (GfxDevice* device = GetGfxDevice())
    {
        uint8_t* zeros = static_cast<uint8_t*>(ORVEL_MALLOC(kMemTempAlloc, bytes));
        if (zeros != nullptr)
        {
            memset(zeros, 0, bytes);
            device->UploadTextureSubData2D(texture->GetTextureID(), zeros, int(bytes), 0, 0, 0, width, height,
                                           kTexFormatAlpha8, texture->GetColorSpaceForDevice());
            ORVEL_FREE(kMemTempAlloc, zeros);
        }
    }

    m_Packer.ResetBlock();
    m_Packer.SetBlockIndex(0);
    // A font size of 20 asks for 160 and gets 256. The block never exceeds the texture width and
    // otherwise keeps a larger side set earlier, such as one from GrowTexture. Negative sizes
    // count as 0, as they would turn into huge unsigned values.
    const uint32_t wanted = SmallestPowerOfTwoNotBelow(uint64_t(kBlockSizePerFontSize) * uint64_t(std::max(m_FontSize, 0)));
    m_Packer.SetBlockSize(std::min(m_TexWidth, std::max(m_Packer.GetBlockSize(), wanted)));
    return true;
}

// Doubles the width only when it is the smaller side, so 256 by 256 becomes 256 by 512 and then
// 512 by 512. Only the wanted size changes here; the texture itself follows at the next
// RebuildDynamicTexture.
void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    const uint32_t wanted =
        SmallestPowerOfTwoNotBelow(uint64_t(kBlockSizePerLargestSize) * uint64_t(std::max(largestSize, 0)));
    // For a largest size of 100 the wanted side is 512, cut to 256 while the texture is still 256
    // wide.
    m_Packer.SetBlockSize(std::min(m_TexWidth, std::max(m_Packer.GetBlockSize(), wanted)));
}
