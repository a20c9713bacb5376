// The font asset: defaults of a font made in code, the serialized form (type tree, binary round
// trip, the dynamic font's cache, the stored font size, damaged counts), the awake step and the
// family names.
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Text/tests/FontTestSupport.h"

namespace {

const char* const kFontWithoutNamesError = "Font does not contain font names!";
const char* const kNamesOfBitmapFontError = "Font.names can only be set for dynamic fonts.";

/// Byte position of the character rectangles' count in a font with an empty name: the name (4),
/// six 4-byte values and the material reference (8).
constexpr size_t kCharacterRectsCountOffset = 4 + 6 * 4 + 8;
/// The stored size of one character entry.
constexpr size_t kStoredCharacterInfoSize = 44;

// Copying the bytes allows any offset, aligned or not, and reads them in the machine's own byte
// order.
int32_t ReadInt32At(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

/// The position of the only occurrence of `pattern`; fails the test when it is not unique.
size_t FindUnique(const dynamic_array<uint8_t>& bytes, const void* pattern, size_t size)
{
    // Callers patch bytes at or near the returned position, so a second match could mean damaging
    // the wrong field. Without any match the result is the size of the array, which is no valid
    // position.
    size_t found = bytes.size();
    int count = 0;
    for (size_t i = 0; i + size <= bytes.size(); ++i)
    {
        if (std::memcmp(bytes.data() + i, pattern, size) == 0)
        {
            found = i;
            ++count;
        }
    }
    EXPECT_EQ(1, count);
    return found;
}

}  // namespace

TEST_F(FontTest, AFontMadeByScriptHasTheResetValuesAndAnEmptyAsciiTable)
{
    Font& font = MakeFont();
    EXPECT_FLOAT_EQ(1.0f, font.GetKerning());
    EXPECT_FLOAT_EQ(0.1f, font.GetLineSpacing());
    EXPECT_FLOAT_EQ(0.1f, font.GetPixelScale());
    EXPECT_EQ(1, font.GetCharacterSpacing());
    EXPECT_EQ(0, font.GetCharacterPadding());
    EXPECT_EQ(0, font.GetAsciiStartOffset());
    EXPECT_FALSE(font.IsDynamic());
    EXPECT_EQ(256u, font.GetTextureWidth());
    EXPECT_EQ(256u, font.GetTextureHeight());
    EXPECT_EQ(nullptr, font.GetTexture());
    EXPECT_EQ(nullptr, font.GetMaterial());
    // Walks the whole ASCII table, since a fresh font must report no character at all; the
    // assertion stops at the first code that fails instead of reporting each one.
    for (int code = 0; code < kAsciiCharacterTableSize; ++code)
        ASSERT_FALSE(font.HasCharacterInTexture(code, 0, 0)) << code;
    EXPECT_EQ("Font", font.GetClassName());
    EXPECT_TRUE(font.IsDerivedFrom(kNamedObjectClassID));
}

TEST_F(FontTest, ResetChangesOnlyItsFourFields)
{
    // All values set here differ from those after a reset, so a field that Reset misses, or one it
    // should leave alone, shows up. Font size and pixel scale are the two that must survive.
    Font& font = MakeFont();
    font.SetKerning(3.0f);
    font.SetLineSpacing(7.0f);
    font.SetAsciiStartOffset(32);
    font.SetConvertCase(kConvertCaseDynamicFont);
    font.SetFontSize(16);
    font.SetPixelScale(2.0f);
    font.Reset();
    EXPECT_FLOAT_EQ(1.0f, font.GetKerning());
    EXPECT_FLOAT_EQ(0.1f, font.GetLineSpacing());
    EXPECT_EQ(0, font.GetAsciiStartOffset());
    EXPECT_EQ(kConvertCaseNone, font.GetConvertCase());
    EXPECT_EQ(16, font.GetFontSize());
    EXPECT_FLOAT_EQ(2.0f, font.GetPixelScale());
}

TEST_F(FontTest, TheTypeTreeListsTheFieldsInFileOrder)
{
    Font& font = MakeFont();
    TypeTree tree;
    GenerateTypeTree(font, tree);
    EXPECT_EQ("Base", tree.name);
    EXPECT_EQ("Font", tree.type);
    EXPECT_EQ(4, tree.version);

    // One expected child of the root. A byte size of -1 marks a type of variable length, such as a
    // string, vector or map.
    struct Row {
        const char* name;
        const char* type;
        int32_t byteSize;
        uint32_t metaFlags;
        bool aligned;
    };
    // The rows stand in the order the fields are written, so moving a field fails the test even if
    // its name and type stay the same.
    const Row rows[] = {{"m_Name", "string", -1, 1, true},
                        {"m_AsciiStartOffset", "int", 4, 0, false},
                        {"m_Kerning", "float", 4, 0, false},
                        {"m_LineSpacing", "float", 4, 0, false},
                        {"m_CharacterSpacing", "int", 4, 0, false},
                        {"m_CharacterPadding", "int", 4, 0, false},
                        {"m_ConvertCase", "int", 4, 0, false},
                        {"m_DefaultMaterial", "PPtr<Material>", 8, 0, false},
                        {"m_CharacterRects", "vector", -1, 0, false},
                        {"m_Texture", "PPtr<Texture>", 8, 1, false},
                        {"m_KerningValues", "map", -1, 1, false},
                        {"m_PixelScale", "float", 4, 1, true},
                        {"m_FontData", "vector", -1, 1, true},
                        {"m_FontSize", "float", 4, 1, false},
                        {"m_Ascent", "float", 4, 1, false},
                        {"m_DefaultStyle", "unsigned int", 4, 1, false},
                        {"m_FontNames", "vector", -1, 1, false},
                        {"m_FallbackFonts", "vector", -1, 1, true},
                        {"m_FontRenderingMode", "int", 4, 0, false}};
    // The loop indexes rows by the number of children, so a longer tree must stop the test here.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
    {
        const TypeTree& node = *tree.children[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].name, node.name);
        EXPECT_EQ(rows[i].type, node.type);
        EXPECT_EQ(rows[i].byteSize, node.byteSize);
        // Both alignment flags are masked out, so the table's flag column holds the remaining
        // ones; alignment of the node itself is compared on its own below.
        EXPECT_EQ(rows[i].metaFlags, node.metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
        EXPECT_EQ(rows[i].aligned, (node.metaFlags & kMetaAlignBytes) != 0);
    }

    // Elements of a container hang two levels below the field: the Array node, then its data node,
    // which describes one element.
    const TypeTree* entry = FindTypeTreeNodeByPath(tree, "m_CharacterRects.Array.data");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("CharacterInfo", entry->type);
    EXPECT_EQ(2, entry->version);
    const char* const entryFields[] = {"index", "uv", "vert", "width", "flipped"};
    ASSERT_EQ(5u, entry->children.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(entryFields[i], entry->children[i]->name);
    EXPECT_EQ("unsigned int", entry->children[0]->type);
    EXPECT_EQ("Rectf", entry->children[1]->type);
    EXPECT_EQ("height", entry->children[2]->children[3]->name);
    // The flag takes one byte and is then aligned. With the index (4), two rectangles (16 each)
    // and the width (4) that makes 41 bytes, padded to 44, the value of kStoredCharacterInfoSize.
    EXPECT_EQ(1, entry->children[4]->byteSize);
    EXPECT_NE(0u, entry->children[4]->metaFlags & kMetaAlignBytes);

    // A kerning entry is a pair whose first half is itself a pair, the two 16-bit character codes,
    // and whose second half is the float adjustment.
    const TypeTree* pair = FindTypeTreeNodeByPath(tree, "m_KerningValues.Array.data");
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ("pair", pair->type);
    EXPECT_EQ("pair", pair->children[0]->type);
    EXPECT_EQ("UInt16", pair->children[0]->children[0]->type);
    EXPECT_EQ(2, pair->children[0]->children[1]->byteSize);
    EXPECT_EQ("float", pair->children[1]->type);

    const TypeTree* name = FindTypeTreeNodeByPath(tree, "m_FontNames.Array.data");
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("string", name->type);
    EXPECT_EQ("Array", name->children[0]->name);
    EXPECT_NE(0u, name->children[0]->metaFlags & kMetaFileIdentity);
    EXPECT_EQ("PPtr<Font>", FindTypeTreeNodeByPath(tree, "m_FallbackFonts.Array.data")->type);
}

TEST_F(FontTest, ABitmapFontKeepsEveryFieldThroughWriteAndRead)
{
    Font& source = MakeFont();
    source.SetName("Digits");
    source.SetAsciiStartOffset(32);
    source.SetKerning(0.75f);
    source.SetLineSpacing(18.5f);
    source.SetConvertCase(kConvertCaseUpper);
    // No objects are made behind these references or the fallback fonts; the test only checks that
    // the instance IDs come back unchanged.
    source.SetMaterial(PPtr<Object>(-12));
    source.SetTexture(PPtr<Object>(-14));
    // With a start offset of 32, index 33 is code 65, 'A'. Its width of 9.5 times the kerning of
    // 0.75 is the 7.125 expected from GetCharacterWidth after loading.
    source.SetCharacterRects({Entry(1, 7.0f), Entry(33, 9.5f)});
    source.SetKerningValues({{{65, 86}, -1.5f}, {{86, 65}, -1.25f}});
    source.SetPixelScale(0.5f);
    source.SetFontData({'a', 'b', 'c', 'd', 'e'});
    source.SetFontSize(14);
    source.SetAscent(11.0f);
    source.SetFallbackFonts({PPtr<Font>(-20), PPtr<Font>(-22)});

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    Font& copy = Make<Font>();
    // Set up before the read, so that errors from both the read and the awake step are counted.
    LogCapture log;
    ReadObjectFromVector(copy, bytes);
    // Reading alone fills the fields; the width lookup further down also needs the tables this
    // step builds.
    copy.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(0u, log.Count());

    EXPECT_STREQ("Digits", copy.GetName());
    EXPECT_EQ(32, copy.GetAsciiStartOffset());
    EXPECT_FLOAT_EQ(0.75f, copy.GetKerning());
    EXPECT_FLOAT_EQ(18.5f, copy.GetLineSpacing());
    EXPECT_EQ(kConvertCaseUpper, copy.GetConvertCase());
    EXPECT_EQ(-12, copy.GetMaterialReference().GetInstanceID());
    EXPECT_EQ(-14, copy.GetTextureReference().GetInstanceID());
    ASSERT_EQ(2u, copy.GetCharacterRects().size());
    const CharacterInfo& entry = copy.GetCharacterRects()[1];
    EXPECT_EQ(33u, entry.index);
    // Only index and width are given by this test; both rectangles come from the Entry helper.
    EXPECT_EQ(Rectf(0.25f, 0.5f, 0.125f, 0.0625f), entry.uv);
    EXPECT_EQ(Rectf(1.0f, -2.0f, 8.0f, -10.0f), entry.vert);
    EXPECT_FLOAT_EQ(9.5f, entry.width);
    ASSERT_EQ(2u, copy.GetKerningValues().size());
    EXPECT_EQ(86, copy.GetKerningValues()[1].first.first);
    EXPECT_FLOAT_EQ(-1.25f, copy.GetKerningValues()[1].second);
    EXPECT_FLOAT_EQ(0.5f, copy.GetPixelScale());
    EXPECT_EQ(5u, copy.GetFontData().size());
    EXPECT_EQ(14, copy.GetFontSize());
    EXPECT_FLOAT_EQ(11.0f, copy.GetAscent());
    ASSERT_EQ(2u, copy.GetFallbackFonts().size());
    EXPECT_EQ(-22, copy.GetFallbackFonts()[1].GetInstanceID());
    // The tables were rebuilt from the loaded rectangles: code 65 is index 33.
    EXPECT_FLOAT_EQ(0.75f * 9.5f, copy.GetCharacterWidth('A', 0, 0));

    // Each stored entry takes 44 bytes.
    Font& empty = MakeFont();
    empty.SetName("Digits");
    dynamic_array<uint8_t> emptyBytes;
    WriteObjectToVector(empty, emptyBytes);
    // The same font is written again with its two entries removed, so the sizes can differ only by
    // the entries: 2 * 44 = 88 bytes.
    source.SetCharacterRects({});
    dynamic_array<uint8_t> withoutEntries;
    WriteObjectToVector(source, withoutEntries);
    EXPECT_EQ(withoutEntries.size() + 2 * kStoredCharacterInfoSize, bytes.size());
}

TEST_F(FontTest, FamilyNamesAreStoredEachAlignedAndReadBack)
{
    Font& source = MakeFont();
    source.SetConvertCase(kConvertCaseDynamicFont);
    source.SetFontNames({"Sans", "Serif Bold"});
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    // Count, then "Sans" (4 + 4) and "Serif Bold" (4 + 10 + 2 padding).
    const char serif[] = "Serif Bold";
    // The terminating zero is left out of the search, because the stored string is followed by
    // padding or by the next field rather than by a terminator of its own.
    size_t serifAt = FindUnique(bytes, serif, sizeof(serif) - 1);
    EXPECT_EQ(0u, serifAt % 4);
    // The four bytes before the characters hold the string's length.
    EXPECT_EQ(10, ReadInt32At(bytes, serifAt - 4));
    // Count and characters take 4 + 10 = 14 bytes, so two zero bytes follow to reach 16 and keep
    // the next entry aligned.
    EXPECT_EQ(0, bytes[serifAt + 10]);
    EXPECT_EQ(0, bytes[serifAt + 11]);

    Font& copy = Make<Font>();
    ReadObjectFromVector(copy, bytes);
    ASSERT_EQ(2u, copy.GetFontNames().size());
    EXPECT_EQ("Sans", copy.GetFontNames()[0]);
    EXPECT_EQ("Serif Bold", copy.GetFontNames()[1]);
}

TEST_F(FontTest, ADynamicFontWritesNoCharactersAndKeepsItsCacheWhenReadAgain)
{
    Font& font = MakeFont();
    font.SetConvertCase(kConvertCaseDynamicFont);
    font.SetFontNames({"Sans"});
    // Fills the cache with codes 0x400 to 0x4C7, as if the characters had been requested while
    // running.
    for (int code = 0; code < 200; ++code)
        font.AddCharacterEntry(Rectf(), Rectf(0, 0, 4, -4), 5.0f, 0x400 + code, false, 0, 0);
    ASSERT_EQ(200u, font.GetCharacterRects().size());

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(font, bytes);
    // The offset comes to 4 + 24 + 8 = 36 bytes and holds only while the font's name is empty;
    // naming the font would shift the count.
    EXPECT_EQ(0, ReadInt32At(bytes, kCharacterRectsCountOffset));

    // Reads the file, which lists no characters, back into the font that still holds 200. The
    // empty list must not wipe the cache.
    ReadObjectFromVector(font, bytes);
    EXPECT_EQ(200u, font.GetCharacterRects().size());
    EXPECT_TRUE(font.HasCharacterInTexture(0x400 + 199, 0, 0));

    // A bitmap font's rectangles read from a dynamic font's file are dropped as well.
    Font& bitmap = MakeFont();
    bitmap.SetCharacterRects({Entry('A', 3.0f)});
    // The read turns this font into a dynamic one, as m_ConvertCase is stored ahead of
    // m_CharacterRects. The single rectangle set before the read therefore stays.
    ReadObjectFromVector(bitmap, bytes);
    EXPECT_TRUE(bitmap.IsDynamic());
    EXPECT_EQ(1u, bitmap.GetCharacterRects().size());
}

TEST_F(FontTest, TheStoredFontSizeIsReadTowardZero)
{
    Font& font = MakeFont();
    font.SetFontSize(12);
    // Any value other than 12 will do: the size is located by the byte pattern of 12.0f, which
    // must occur only once in the file.
    font.SetAscent(3.0f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(font, bytes);
    const float written = 12.0f;
    size_t at = FindUnique(bytes, &written, sizeof(written));

    struct Case {
        float stored;
        int read;
    };
    // The fraction is cut off rather than rounded down, so -3.7 gives -3 and not -4. A value too
    // large for an int ends at INT_MAX, and a NaN reads as 0.
    const Case cases[] = {{12.9f, 12}, {-3.7f, -3}, {0.5f, 0}, {1e20f, INT_MAX}, {std::nanf(""), 0}};
    for (const Case& c : cases)
    {
        // Each case overwrites the same four bytes, so the position found once stays right for all
        // of them.
        std::memcpy(bytes.data() + at, &c.stored, sizeof(float));
        Font& copy = Make<Font>();
        ReadObjectFromVector(copy, bytes);
        EXPECT_EQ(c.read, copy.GetFontSize()) << c.stored;
    }
}

TEST_F(FontTest, ADamagedFontDataCountIsRefusedWithAnError)
{
    Font& font = MakeFont();
    // The eight letters double as a marker by which the array is found in the written bytes.
    font.SetFontData({'F', 'O', 'N', 'T', 'D', 'A', 'T', 'A'});
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(font, bytes);
    const char marker[] = "FONTDATA";
    size_t at = FindUnique(bytes, marker, 8);
    // Makes sure that the four bytes ahead of the marker really are the count before they are
    // overwritten.
    ASSERT_EQ(8, ReadInt32At(bytes, at - 4));
    // The largest positive count, far more bytes than the file has left.
    const int32_t huge = 0x7FFFFFFF;
    std::memcpy(bytes.data() + at - 4, &huge, sizeof(huge));

    Font& copy = Make<Font>();
    LogCapture log;
    ReadObjectFromVector(copy, bytes);
    // Only the presence of an error matters here, not how many are logged; the array has to stay
    // empty.
    EXPECT_GE(log.Count(), 1u);
    EXPECT_TRUE(copy.GetFontData().empty());
}

TEST_F(FontTest, ANegativePixelScaleIsConvertedByTheTextureWidth)
{
    // The two widths differ so that the resulting scale tells which texture was consulted: 16 /
    // 256 = 0.0625 for the font's own, 16 / 512 = 0.03125 for the material's.
    StandInTexture& texture = Make<StandInTexture>();
    texture.width = 256;
    StandInTexture& materialTexture = Make<StandInTexture>();
    materialTexture.width = 512;
    StandInMaterial& material = Make<StandInMaterial>();
    material.mainTexture = PPtr<Object>(&materialTexture);

    struct Case {
        const char* name;
        bool useTexture;
        bool useMaterial;
        float scale;
    };
    // The first case sets both sources and expects the font's own texture to win. With neither
    // there is no width to divide by, and the scale becomes 1.
    const Case cases[] = {{"texture", true, true, 0.0625f},
                          {"material texture", false, true, 0.03125f},
                          {"neither", false, false, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Font& font = MakeFont();
        if (c.useTexture)
            font.SetTexture(PPtr<Object>(&texture));
        if (c.useMaterial)
            font.SetMaterial(PPtr<Object>(&material));
        // The start offset is still 0, so indices 65 and 66 are the codes of 'A' and 'B'
        // themselves.
        font.SetCharacterRects({Entry(65, 0.5f), Entry(66, 0.25f)});
        font.SetLineSpacing(0.75f);
        // The negative sign asks for the conversion, and the amount, 16, is what gets divided by
        // the texture's width.
        font.SetPixelScale(-16.0f);
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);

        EXPECT_FLOAT_EQ(c.scale, font.GetPixelScale());
        // The vertex rectangles are replaced, not scaled: at 0.0625 each becomes 0, 0, 16, -16,
        // whatever Entry had put there.
        for (const CharacterInfo& entry : font.GetCharacterRects())
            EXPECT_EQ(Rectf(0.0f, 0.0f, 1.0f / c.scale, -1.0f / c.scale), entry.vert);
        // Widths and line spacing are divided by the new scale. At 0.0625 the width 0.5 becomes 8,
        // the spacing 0.75 becomes 12 and the width of 'B' becomes 4, which also shows that the
        // lookup tables were built from converted values.
        EXPECT_FLOAT_EQ(0.5f / c.scale, font.GetCharacterRects()[0].width);
        EXPECT_FLOAT_EQ(0.75f / c.scale, font.GetLineSpacing());
        EXPECT_FLOAT_EQ(0.25f / c.scale, font.GetCharacterWidth('B', 0, 0));
    }
}

TEST_F(FontTest, ADynamicFontWithoutNamesGetsTheDefaultFamily)
{
    Font& font = MakeFont();
    // Made dynamic without ever calling SetFontNames, so the name list is still empty at the awake
    // step.
    font.SetConvertCase(kConvertCaseDynamicFont);
    LogCapture log;
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kFontWithoutNamesError, log.GetMessages()[0]);
    ASSERT_EQ(1u, font.GetFontNames().size());
    EXPECT_EQ("Arial", font.GetFontNames()[0]);

    // The first awake step has filled in a name, so a second one must neither log again nor add
    // the family twice.
    font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(1u, font.GetFontNames().size());
}

TEST_F(FontTest, FamilyNamesCanBeSetOnlyOnDynamicFonts)
{
    Font& bitmap = MakeFont();
    LogCapture log;
    // A refused call logs one error and leaves the list as it was, here empty.
    bitmap.SetFontNames({"Sans"});
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kNamesOfBitmapFontError, log.GetMessages()[0]);
    EXPECT_TRUE(bitmap.GetFontNames().empty());

    Font& dynamic = MakeFont();
    dynamic.SetConvertCase(kConvertCaseDynamicFont);
    dynamic.SetFontNames({"Sans", "Serif"});
    // Setting the same list again must not append to it; the count stays at two.
    dynamic.SetFontNames({"Sans", "Serif"});
    ASSERT_EQ(2u, dynamic.GetFontNames().size());
    // A shorter list replaces the old one as a whole, so no earlier name may linger behind the new
    // one.
    dynamic.SetFontNames({"Mono"});
    ASSERT_EQ(1u, dynamic.GetFontNames().size());
    EXPECT_EQ("Mono", dynamic.GetFontNames()[0]);
    // The one message is still that of the bitmap font; none of the calls on the dynamic font may
    // log.
    EXPECT_EQ(1u, log.Count());
}
