// The font asset: construction, the serialized form, the awake step and the family names.
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Transfer/AlignedStringList.h"

namespace {

// Turns serialized data into a usable font and keeps the derived state in step with later edits.
// Transfer moves the fields in a fixed order; AwakeAfterLoad then normalises the pixel scale,
// fills the lookup tables and, for a dynamic font, opens the face and empties the texture. The
// tables hold copies of the character rectangles, so code that changes the rectangles has to
// rebuild them afterwards.
const char* const kFontWithoutNamesError = "Font does not contain font names!";
const char* const kNamesOfBitmapFontError = "Font.names can only be set for dynamic fonts.";

/// The stored float size toward zero; values no int holds are clamped, NaN reads as 0.
int32_t FontSizeFromStoredValue(float value)
{
    // NaN fails both range comparisons below and would reach the cast, whose result is undefined
    // for it.
    if (std::isnan(value))
        return 0;
    // float(INT_MAX) rounds up to 2147483648, one past the largest int, so the test has to include
    // equality.
    if (value >= float(INT_MAX))
        return INT_MAX;
    if (value <= float(INT_MIN))
        return INT_MIN;
    return int32_t(value);
}

}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(Font)

// The four values Reset gives are set here too, so that a font is defined before a file or Reset
// fills them.
Font::Font(MemoryLabel label)
    : NamedObject(label),
      m_Kerning(1.0f),
      m_LineSpacing(0.1f),
      m_CharacterSpacing(1),
      m_CharacterPadding(0),
      m_AsciiStartOffset(0),
      m_FontSize(0),
      m_ConvertCase(kConvertCaseNone),
      m_PixelScale(0.1f),
      m_TexWidth(kDefaultFontTextureSize),
      m_TexHeight(kDefaultFontTextureSize),
      m_DefaultStyle(0),
      m_Ascent(0.0f),
      m_FontRenderingMode(0)
{
    // Lookups index this table directly by character without checking its size, so all 256 slots
    // must exist from construction on.
    m_AsciiCharacterTable.assign(kAsciiCharacterTableSize, CharacterInfo());
}

Font::~Font()
{
    // Faces opened from memory point into m_FontData, so they are closed while that buffer still
    // exists.
    m_FaceCache.Release();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    // IsDynamic tests this field, so a reset font counts as a bitmap font until the dynamic value
    // is set again.
    m_ConvertCase = kConvertCaseNone;
}

// The character rectangles of a dynamic font are a run-time cache: they are written as an empty
// array, and what a read finds there is dropped so the cache survives a re-read. The font size
// is stored as a float. A read replaces the font data, so the faces opened on the old data are
// released first.
template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    if (transfer.IsReading())
        m_FaceCache.Release();
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    // Has to come before the character rectangles: the branches below call IsDynamic, which on a
    // read must see the value just loaded.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.TransferWithTypeString(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>");

    if (transfer.IsWriting() && IsDynamic())
    {
        CharacterTable empty;
        transfer.Transfer(empty, "m_CharacterRects");
    }
    else if (transfer.IsReading() && IsDynamic())
    {
        CharacterTable dropped;
        transfer.Transfer(dropped, "m_CharacterRects");
    }
    else
    {
        if (transfer.IsReading())
            m_CharacterRects.clear();
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }

    transfer.TransferWithTypeString(m_Texture, "m_Texture", "PPtr<Texture>", kMetaFileIdentity);
    transfer.TransferWithTypeString(m_KerningValues, "m_KerningValues", "map", kMetaFileIdentity);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaFileIdentity);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaFileIdentity);
    transfer.Align();

    float storedFontSize = float(m_FontSize);
    transfer.Transfer(storedFontSize, "m_FontSize", kMetaFileIdentity);
    if (transfer.IsReading())
        m_FontSize = FontSizeFromStoredValue(storedFontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaFileIdentity);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaFileIdentity);

    // Each family name is followed by alignment to 4.
    TransferAlignedStringList(transfer, m_FontNames, "m_FontNames", kMetaFileIdentity);

    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaFileIdentity);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

Object* Font::GetTexture() const
{
    return m_Texture;
}

Object* Font::GetMaterial() const
{
    return m_DefaultMaterial;
}

// Derives a positive scale from the negative one and the texture width. With a pixel scale of -256
// and a texture 512 wide the scale is 0.5: every quad becomes (0, 0, 2, -2), a width of 10 becomes
// 20 and the line spacing doubles. When no texture width can be found the scale is 1, which leaves
// widths and spacing as they are.
void Font::ConvertNegativePixelScale()
{
    const FontServices& services = GetFontServices();
    Object* texture = GetTexture();
    if (texture == nullptr)
    {
        Object* material = GetMaterial();
        if (material != nullptr && services.materialMainTexture != nullptr)
            texture = services.materialMainTexture(material);
    }
    int textureWidth = 0;
    if (texture != nullptr && services.textureWidth != nullptr)
        textureWidth = services.textureWidth(texture);

    float scale = textureWidth > 0 ? -m_PixelScale / float(textureWidth) : 1.0f;
    // Storing the positive result keeps a second awake from converting the same widths again.
    m_PixelScale = scale;
    for (CharacterInfo& entry : m_CharacterRects)
    {
        entry.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
        entry.width = entry.width / scale;
    }
    m_LineSpacing = m_LineSpacing / scale;
}

void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Runs before the tables are rebuilt, because they copy the quads and widths changed here.
    if (m_PixelScale < 0.0f)
        ConvertNegativePixelScale();
    RebuildCharacterTables();
    if (IsDynamic() && m_FontNames.empty())
    {
        ErrorString(kFontWithoutNamesError);
        m_FontNames.push_back(kDefaultFontFamily);
    }
    if (IsDynamic())
    {
        LoadFaceFromMemory();
        // Clears the rectangles and tables once more, so a dynamic font leaves this step with an
        // empty character cache.
        RebuildDynamicTexture();
    }
    if ((mode & kDidLoadFromFileAwakeFromLoad) == 0)
        RefreshAllTextMeshes();
}

void Font::SetFontData(const std::vector<char>& data)
{
    m_FaceCache.Release();
    m_FontData.assign(data.begin(), data.end());
}

void Font::SetFontNames(const std::vector<EngineString>& names)
{
    if (!IsDynamic())
    {
        ErrorString(kNamesOfBitmapFontError);
        return;
    }
    // The comparison depends on order: the same families in another order count as a change. Equal
    // lists return early and so keep the glyphs already cached.
    if (names.size() == m_FontNames.size() && std::equal(names.begin(), names.end(), m_FontNames.begin()))
        return;
    m_FontNames.assign(names.begin(), names.end());
    RebuildDynamicTexture();
}

void Font::SetCharacterRects(const std::vector<CharacterInfo>& entries)
{
    m_CharacterRects.assign(entries.begin(), entries.end());
    // A frame stamp brought in by the caller could equal the current frame and make an unused
    // entry look used. It is cleared before the tables take their copies.
    for (CharacterInfo& entry : m_CharacterRects)
        entry.lastUsedInFrame = 0;
    RebuildCharacterTables();
}

void RegisterClass_Font()
{
    // The base class may already have been registered by another class, so it is checked first.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Font::kClassID, NamedObject::kClassID, "Font", sizeof(Font), CreateObjectOfClass<Font>,
                          false);
}
