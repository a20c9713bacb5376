// Font: the serialized font asset (class 128). A bitmap font carries a finished texture and its
// character rectangles; a dynamic font (convert case -2) carries a font file and family names and
// fills its texture at run time, so its character table is a cache that is never saved. Both keep
// the font-wide values text layout needs. The character tables and queries are in
// FontCharacterTables.cpp. Loaded on any thread, used on the main thread only; no locks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectSerialize.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/STLAllocator.h"
#include "Runtime/Text/CharacterInfo.h"
#include "Runtime/Text/FaceCache.h"
#include "Runtime/Text/FontTexturePacker.h"
#include "Runtime/Text/TextFormat.h"

/// Containers of a font, charged to the Font memory label.
template <class T>
using FontVector = std::vector<T, LabelledSTLAllocator<T, kMemFont>>;

/// (first, second) character codes of a kerning pair and the extra offset between them.
typedef std::pair<uint16_t, uint16_t> KerningPair;
typedef std::pair<KerningPair, float> KerningValue;

/// The values of m_ConvertCase.
enum FontConvertCase {
    kConvertCaseNone = 0,
    kConvertCaseUpper = 1,
    kConvertCaseLower = 2,
    kConvertCaseDynamicFont = -2
};

/// The number of slots of the ASCII character table.
constexpr int kAsciiCharacterTableSize = 256;
/// Side of the dynamic texture after construction.
constexpr uint32_t kDefaultFontTextureSize = 256;
/// The largest dynamic texture side, whatever the device allows.
constexpr uint32_t kMaxFontTextureSize = 4096;
/// Family appended to a dynamic font that names none.
constexpr const char* kDefaultFontFamily = "Arial";

class Font : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kFontClassID };

    typedef FontVector<CharacterInfo> CharacterTable;
    typedef FontVector<KerningValue> KerningValues;
    typedef FontVector<EngineString> FontNames;
    typedef FontVector<PPtr<Font>> FallbackFonts;
    typedef FontVector<char> FontData;

    explicit Font(MemoryLabel label);
    ~Font() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Converts a negative pixel scale, rebuilds the character tables, gives a dynamic font
    /// without names the default family, opens its embedded face and rebuilds its texture. A
    /// font made at run time (the loaded-from-file bit clear) refreshes the 3D text meshes.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// The class's initialise and clean-up callbacks: the system font tables and the glyph
    /// rasteriser (FontGlyphRendering.cpp).
    static void InitializeClass();
    static void CleanupClass();
    /// Kerning 1, line spacing 0.1, ASCII start offset 0, convert case 0; nothing else.
    void Reset() override;

    /// The field list of the "Font" type tree (version 4); see Font.cpp for the special fields.
    DECLARE_OBJECT_SERIALIZE()

    // Object references. The texture and material classes are resolved through the instance-ID
    // map; their subsystems supply what the font reads of them (FontServices.h).
    /// The glyph texture, null when there is none.
    Object* GetTexture() const;
    /// The default material, null when there is none.
    Object* GetMaterial() const;
    PPtr<Object> GetTextureReference() const { return m_Texture; }
    PPtr<Object> GetMaterialReference() const { return m_DefaultMaterial; }
    void SetTexture(PPtr<Object> texture) { m_Texture = texture; }
    void SetMaterial(PPtr<Object> material) { m_DefaultMaterial = material; }

    bool IsDynamic() const { return m_ConvertCase == kConvertCaseDynamicFont; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    /// The factor applied to every advance width.
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    /// The line spacing at the font's own size.
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    /// The size the dynamic texture is given at the next rebuild (powers of two).
    uint32_t GetTextureWidth() const { return m_TexWidth; }
    uint32_t GetTextureHeight() const { return m_TexHeight; }
    void SetTextureSize(uint32_t width, uint32_t height)
    {
        m_TexWidth = width;
        m_TexHeight = height;
    }

    const FontNames& GetFontNames() const { return m_FontNames; }
    /// Dynamic fonts only (else logs and changes nothing); the same names again change nothing,
    /// new ones rebuild the dynamic texture.
    void SetFontNames(const std::vector<EngineString>& names);
    const FallbackFonts& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const std::vector<PPtr<Font>>& fonts) { m_FallbackFonts.assign(fonts.begin(), fonts.end()); }
    /// Kerning pairs in file order (text layout searches them, so they must be stored sorted).
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    void SetKerningValues(const std::vector<KerningValue>& values) { m_KerningValues.assign(values.begin(), values.end()); }
    const FontData& GetFontData() const { return m_FontData; }
    /// Releases the faces (memory faces point into the old data), then replaces the data.
    void SetFontData(const std::vector<char>& data);

    // Faces and glyphs (FontGlyphRendering.cpp).
    /// The faces this font opened; fallback fonts' searches read it too.
    FaceCache& GetFaceCache() { return m_FaceCache; }
    /// Releases the cached faces, then opens face 0 of the embedded data under its family and
    /// style (and, for a styled face, a second copy under the regular style); the family goes to
    /// the front of the names. Logs "Failed to load font from memory" with the font, its file and
    /// FreeType's reason for data FreeType refuses.
    void LoadFaceFromMemory();
    /// Renders a character at a point size (0: the font's size) and style into an 8-bit coverage
    /// bitmap: null when no face draws it, a FreeType call fails or the bitmap is empty (the
    /// outputs are written whenever a glyph was rendered). The pixels stay valid until the next
    /// render; placement is (left, top − ascent, width, −rows), advance whole pixels. The first
    /// glyph FreeType fails to draw is logged with the font's name (once per loaded face).
    const uint8_t* RenderGlyphBitmap(uint32_t& width, uint32_t& rows, int32_t& pitch, Rectf& placement,
                                     float& advance, int character, int size, unsigned style);
    /// Whether the code is renderable and a face RenderGlyphBitmap would use has its glyph.
    bool HasGlyphInFaces(int code, unsigned style);

    const CharacterTable& GetCharacterRects() const { return m_CharacterRects; }
    /// Replaces the character rectangles (last used frame 0) and rebuilds the lookup tables.
    void SetCharacterRects(const std::vector<CharacterInfo>& entries);

    // Character tables and queries (FontCharacterTables.cpp). Size 0 is the font's own size;
    // size and style overrides are for dynamic fonts only.
    /// The table index of a character code: case mapping, then the ASCII start offset.
    int GetCharacterIndex(int code) const;
    /// Whether the tables hold the character; a found entry is marked used in this frame.
    bool HasCharacterInTexture(int code, int size, unsigned style);
    /// Dynamic fonts: HasGlyphInFaces (the font's files, fallbacks and system fonts are asked, not
    /// the tables); bitmap fonts: HasCharacterInTexture.
    bool HasCharacter(int code, int size, unsigned style);
    /// The glyph's quad, texture rectangle and orientation; empty rectangles when absent.
    void GetCharacterRenderInfo(int code, int size, unsigned style, Rectf& vert, Rectf& uv, bool& flipped);
    /// The advance width times the kerning factor; 0 when absent.
    float GetCharacterWidth(int code, int size, unsigned style);
    /// The line spacing scaled to a size (0: the font's own size).
    float GetLineSpacing(int size = 0) const;
    /// The size whose line spacing is `lineHeight`; for dynamic fonts.
    float GetSizeForLineHeight(float lineHeight) const;
    /// The answer of the script query: false (info unchanged) when the character is absent.
    bool GetCharacterInfoForScript(int code, ScriptingCharacterInfo& info, int size, unsigned style);
    /// Recreates the ASCII and sorted tables from the character rectangles.
    void RebuildCharacterTables();
    /// Records a newly rendered glyph in the character rectangles and the tables.
    void AddCharacterEntry(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                           unsigned style);
    /// Puts one entry into the table it belongs to.
    void AddToCharacterTables(const CharacterInfo& entry);

    // The dynamic texture (FontDynamicTexture.cpp).
    /// Makes every drawable character of the text available at its size and style (the format
    /// changes switch them); rebuilds, and grows, the texture when it is full. True when all are
    /// available, at once for a bitmap font; false when the texture cannot be made or hold them.
    bool RequestCharactersInTexture(const uint16_t* text, int length, int size, unsigned style,
                                    const TextFormatChanges& changes);
    /// Forgets every cached character and (re)creates the texture at the current size, cleared.
    bool RebuildDynamicTexture();
    /// Renders, packs and uploads one character and records it; false when no block has room.
    bool AddCharacterToTexture(int character, int size, unsigned style);
    /// Doubles one texture dimension and widens the blocks for the largest size.
    void GrowTexture(int largestSize);
    /// Appends every cached character used in the current frame to the text; the sizes and
    /// styles of the text's own characters are -1, those of the appended ones their entries'.
    void CollectFrameCharacters(dynamic_array<uint16_t>& text, dynamic_array<int32_t>& sizes,
                                dynamic_array<int32_t>& styles);
    /// Empties the current block of the packer.
    void ResetPacker() { m_Packer.ResetBlock(); }
    const FontTexturePacker& GetTexturePacker() const { return m_Packer; }

private:
    /// One pass of a request; false when a character did not fit. Tracks the largest size.
    bool RequestPass(const uint16_t* text, int length, int size, unsigned style, const TextFormatChanges& changes,
                     const dynamic_array<int32_t>* sizes, const dynamic_array<int32_t>* styles, int& largestSize);
    /// Uploads a region of the texture (pixels of the region, tightly packed).
    void UploadTextureRegion(Object* texture, const uint8_t* pixels, int x, int y, int width, int height);

    /// Size and style as the tables key them; logs the override error for bitmap fonts.
    void NormalizeSizeAndStyle(int& size, unsigned& style) const;
    /// The entry of (index, size, style), or null when the sorted table lacks it. The ASCII case
    /// always answers with its slot.
    CharacterInfo* FindCharacterEntry(int index, int size, unsigned style);
    CharacterInfo* FindSortedCharacterEntry(uint32_t index, int size, unsigned style);
    CharacterTable::iterator LowerBoundInSortedTable(uint32_t index, int size, unsigned style);
    void ConvertNegativePixelScale();
    /// Logs, once per loaded face, a glyph FreeType failed to size, load or render.
    void ReportGlyphFailure(FT_Face face, uint32_t character, uint32_t glyphIndex, int size, int error);
    /// The face that draws the code: the font's own search, then the built-in font's caches.
    FT_Face FindFaceDrawing(uint32_t code, unsigned style);

    KerningValues m_KerningValues;
    float m_Kerning;
    float m_LineSpacing;
    int32_t m_CharacterSpacing;
    int32_t m_CharacterPadding;
    int32_t m_AsciiStartOffset;
    int32_t m_FontSize;
    int32_t m_ConvertCase;
    PPtr<Object> m_DefaultMaterial;
    PPtr<Object> m_Texture;
    float m_PixelScale;
    CharacterTable m_CharacterRects;
    CharacterTable m_SortedCharacterTable;
    CharacterTable m_AsciiCharacterTable;
    FontData m_FontData;
    FontNames m_FontNames;
    FallbackFonts m_FallbackFonts;
    FontTexturePacker m_Packer;
    uint32_t m_TexWidth;
    uint32_t m_TexHeight;
    uint32_t m_DefaultStyle;
    float m_Ascent;
    int32_t m_FontRenderingMode;
    FaceCache m_FaceCache;
    bool m_ReportedGlyphFailure = false;
};

/// Whether glyphs of the code can be drawn at all: codes below 32 are control characters.
bool IsRenderableCharacter(int code);

/// Regenerates the mesh of every 3D text component (through the installed font service).
void RefreshAllTextMeshes();

/// Registers class 128 "Font" (NamedObject first when needed).
void RegisterClass_Font();
