// The system font folder scan, the catalogue, the system font map and the face search over a
// font's names, its fallback fonts, the system fonts and the built-in font.
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/SystemFontCatalogueTables.h"
#include "Runtime/Text/SystemFontMap.h"
#include "Runtime/Text/tests/FontFaceTestSupport.h"

namespace {

// The flags are cumulative: a version carries the flag of each step up to its own, so a table can
// be chosen by testing single flags.
constexpr unsigned kVersion73 =
    kSystemVersion42OrLater | kSystemVersion50OrLater | kSystemVersion60OrLater | kSystemVersion70OrLater;
constexpr unsigned kVersion50 = kSystemVersion42OrLater | kSystemVersion50OrLater;

// Counts and flags start at -1, so that a field the lookup left alone can be told from one it set.
struct CatalogueAnswer {
    bool known = false;
    bool listed = false;
    int32_t count = -1;
    EngineString family, style;
    int32_t styleFlags = -1, faceFlags = -1;
};

CatalogueAnswer Ask(const char* stem, int32_t index)
{
    CatalogueAnswer answer;
    answer.known = LookupFontCatalogue(stem, index, answer.family, answer.style, answer.styleFlags, answer.faceFlags,
                                       answer.count, answer.listed);
    return answer;
}

}  // namespace

TEST_F(FontFaceTest, TheFolderScanListsFontFilesOnlyInByteWiseOrder)
{
    AddSystemFont("DejaVuSans.ttf");
    AddSystemFont("DejaVuSansMono.ttf", "A.TTF");
    AddSystemFont("DejaVuSans.ttf", "_b.otf");
    // Each of these names fails for its own reason: extension, leading dot, trailing tilde, no dot
    // at all, and a last extension that is not a font's. The scan does not descend into the
    // subfolder either.
    WriteFileBytes(m_Folder + "/b.txt", {'x'});
    WriteFileBytes(m_Folder + "/.hidden.ttf", {'x'});
    WriteFileBytes(m_Folder + "/x.ttf~", {'x'});
    WriteFileBytes(m_Folder + "/cvs", {'x'});
    WriteFileBytes(m_Folder + "/c.dfont.tmp", {'x'});
    ASSERT_TRUE(CreateDirectory(m_Folder + "/sub"));
    WriteFileBytes(m_Folder + "/sub/c.ttf", {'x'});

    std::vector<EngineString> files;
    GetSystemFontFiles(files);
    // Bytes order the names: A is 0x41, D 0x44 and the underscore 0x5F. The extension is matched
    // without regard to case, or A.TTF would be missing.
    const std::vector<EngineString> expected = {m_Folder + "/A.TTF", m_Folder + "/DejaVuSans.ttf",
                                                m_Folder + "/_b.otf"};
    EXPECT_EQ(expected, files);
    // A second call into the filled list must replace its content, not append to it.
    GetSystemFontFiles(files);
    EXPECT_EQ(expected, files);

    SetSystemFontFolder(m_Folder + "/missing");
    GetSystemFontFiles(files);
    EXPECT_TRUE(files.empty());
}

TEST_F(FontFaceTest, TheDefaultFolderIsTheDevicesFontFolder)
{
    SetSystemFontFolder("");
    EXPECT_EQ(EngineString(Device::GetSystemFontsFolder()), GetSystemFontFolder());
    SetSystemFontFolder(m_Folder);
    EXPECT_EQ(m_Folder, GetSystemFontFolder());
}

TEST_F(FontFaceTest, TheDefaultFallbackNamesAreElevenAndStable)
{
    // The list comes back by reference; asking three times shows that a later call does not add
    // the names again and make 22.
    for (int call = 0; call < 3; ++call)
    {
        const std::vector<EngineString>& names = GetDefaultFallbackFontNames();
        ASSERT_EQ(11u, names.size());
        EXPECT_EQ("Arial", names.front());
        EXPECT_EQ("LastResort", names.back());
    }
}

TEST_F(FontFaceTest, TheCatalogueAnswersFromTheRunningVersionsTable)
{
    TestSystemVersionFlags() = kVersion73;
    CatalogueAnswer alNile = Ask("AlNile", 1);
    EXPECT_TRUE(alNile.known);
    EXPECT_TRUE(alNile.listed);
    EXPECT_EQ(2, alNile.count);
    EXPECT_EQ("Al Nile", alNile.family);
    EXPECT_EQ("Bold", alNile.style);
    EXPECT_EQ(2, alNile.styleFlags);
    EXPECT_EQ(0x819, alNile.faceFlags);

    // The file has faces 0 and 1, so index 2 is known but not listed: the count is still given,
    // while the style flags keep their -1.
    CatalogueAnswer beyond = Ask("AlNile", 2);
    EXPECT_TRUE(beyond.known);
    EXPECT_FALSE(beyond.listed);
    EXPECT_EQ(2, beyond.count);
    EXPECT_EQ(-1, beyond.styleFlags);

    // Stems are matched whole: this version's table has the emoji font under its @2x stem and not
    // under the plain one.
    EXPECT_FALSE(Ask("AppleColorEmoji", 0).known);
    EXPECT_TRUE(Ask("AppleColorEmoji@2x", 0).known);
    EXPECT_FALSE(Ask("DejaVuSans", 0).known);
}

TEST_F(FontFaceTest, TheCatalogueTableFollowsTheVersion)
{
    struct Case {
        unsigned flags;
        bool emoji, emoji2x, alNile;
    };
    // The rows follow the changes between tables: the plain emoji stem holds from 4.2 through 5.0
    // and gives way to @2x at 6.0, and AlNile joins at 7.0. With no flag none of the stems is
    // found.
    const Case cases[] = {
        {0, false, false, false},
        {kSystemVersion42OrLater, true, false, false},
        {kVersion50, true, false, false},
        {kVersion50 | kSystemVersion60OrLater, false, true, false},
        {kVersion73, false, true, true},
        {kVersion73 | kSystemVersion80OrLater, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        SystemFontCatalogue catalogue;
        TestSystemVersionFlags() = c.flags;
        FillSystemFontCatalogue(catalogue);
        EXPECT_EQ(c.emoji, catalogue.count("AppleColorEmoji") == 1);
        EXPECT_EQ(c.emoji2x, catalogue.count("AppleColorEmoji@2x") == 1);
        EXPECT_EQ(c.alNile, catalogue.count("AlNile") == 1);
        EXPECT_EQ(c.flags != 0, catalogue.count("LastResort") == 1);
    }
    SystemFontCatalogue latest;
    TestSystemVersionFlags() = kVersion73 | kSystemVersion80OrLater;
    FillSystemFontCatalogue(latest);
    EXPECT_EQ(13u, latest["_H_HelveticaNeue"].size());
    EXPECT_EQ(5u, latest["STHeiti-Light"].size());
    EXPECT_EQ(0x259, latest["Kohinoor"][0].faceFlags);
}

TEST_F(FontFaceTest, AFileTheCatalogueKnowsIsNeverOpened)
{
    TestSystemVersionFlags() = kVersion73;
    EngineString family, style;
    int32_t styleFlags = 0, faceFlags = 0, count = 1;
    // The test puts no AlNile.ttc in the folder, so the answer comes from the table. Index 5 is
    // refused although the stem is known; the unknown stem has no file to open.
    EXPECT_TRUE(GetFontFileFaceInfo(m_Folder + "/AlNile.ttc", 0, family, style, styleFlags, faceFlags, count));
    EXPECT_EQ("Al Nile", family);
    EXPECT_EQ(2, count);
    EXPECT_FALSE(GetFontFileFaceInfo(m_Folder + "/AlNile.ttc", 5, family, style, styleFlags, faceFlags, count));
    EXPECT_FALSE(GetFontFileFaceInfo(m_Folder + "/Unknown.ttf", 0, family, style, styleFlags, faceFlags, count));
}

TEST_F(FontFaceTest, TheSystemFontMapKeysScalableFacesByFamilyAndStyle)
{
    AddSystemFont("DejaVuSans.ttf");
    AddSystemFont("DejaVuSans-Bold.ttf");
    AddSystemFont("DejaVuSansMono.ttf", "A.TTF");
    WriteFileBytes(m_Folder + "/broken.ttf", {'n', 'o', 'p', 'e'});
    const SystemFontMap& map = GetSystemFontMap();
    // Four files give three entries, since broken.ttf cannot be opened as a font. Keys come from
    // the names inside the fonts: A.TTF is a copy of DejaVuSansMono.ttf and is found as DejaVu
    // Sans Mono.
    ASSERT_EQ(3u, map.size());
    EXPECT_EQ(m_Folder + "/DejaVuSans.ttf", map.at(FaceKey("DejaVu Sans", kStyleDefault)).path);
    EXPECT_EQ(m_Folder + "/DejaVuSans-Bold.ttf", map.at(FaceKey("DejaVu Sans", kStyleBold)).path);
    EXPECT_EQ(m_Folder + "/A.TTF", map.at(FaceKey("DejaVu Sans Mono", kStyleDefault)).path);
    EXPECT_EQ(0, map.at(FaceKey("DejaVu Sans Mono", kStyleDefault)).faceIndex);
}

TEST_F(FontFaceTest, FaceKeysCompareTheFamilyBytesThenTheStyle)
{
    // The family decides first, so style 3 does not push Sans behind Sans Mono. Capital S is 0x53
    // and small s 0x73, so another case is another key. Equal keys are not less than each other,
    // as an ordered map needs.
    EXPECT_TRUE(FaceKey("Sans", 3) < FaceKey("Sans Mono", 0));
    EXPECT_TRUE(FaceKey("Sans", 0) < FaceKey("Sans", 1));
    EXPECT_TRUE(FaceKey("Sans", 1) < FaceKey("sans", 0));
    EXPECT_FALSE(FaceKey("Sans", 1) < FaceKey("Sans", 1));
}

TEST_F(FontFaceTest, AStyledNameIsTriedWholeThenAsTheFamilyInThatStyle)
{
    AddSystemFont("DejaVuSans.ttf");
    AddSystemFont("DejaVuSans-Bold.ttf");
    FaceCache cache;
    Font::FallbackFonts none;
    Font::FontNames names;
    names.push_back("DejaVu Sans Bold");
    FT_Face face = FindFaceForCharacter(cache, names, none, kStyleDefault, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_NE(0, face->style_flags & FT_STYLE_FLAG_BOLD);
    // The face is cached under the key that found it, family plus bold; the whole name, which
    // matched no font, leaves no entry.
    EXPECT_NE(nullptr, cache.Find(FaceKey("DejaVu Sans", kStyleBold)));
    EXPECT_EQ(nullptr, cache.Find(FaceKey("DejaVu Sans Bold", kStyleDefault)));

    // Italic is missing: the regular face answers, to be sheared when drawn.
    FT_Face italic = FindFaceWithGlyph(cache, FaceKey("DejaVu Sans", kStyleItalic), none, 'A');
    ASSERT_NE(nullptr, italic);
    EXPECT_EQ(0, italic->style_flags & FT_STYLE_FLAG_ITALIC);
}

TEST_F(FontFaceTest, ASystemFileThatFailsToOpenLeavesAnEmptyEntry)
{
    AddSystemFont("DejaVuSans.ttf");
    // Builds the map while the file is there, so that the path it holds no longer opens
    // afterwards.
    GetSystemFontMap();
    DeleteFileOrDirectory(m_Folder + "/DejaVuSans.ttf");
    FaceCache cache;
    Font::FallbackFonts none;
    EXPECT_EQ(nullptr, FindFace(cache, FaceKey("DejaVu Sans", kStyleDefault), none));
    // Find gives the address of the cached face: null means no entry, a null face behind it a font
    // that was tried and failed. A name unknown to the map adds no entry, so the count stays 1.
    ASSERT_NE(nullptr, cache.Find(FaceKey("DejaVu Sans", kStyleDefault)));
    EXPECT_EQ(nullptr, *cache.Find(FaceKey("DejaVu Sans", kStyleDefault)));
    EXPECT_EQ(nullptr, FindFace(cache, FaceKey("Nothing", kStyleDefault), none));
    EXPECT_EQ(1u, cache.GetEntryCount());
}

TEST_F(FontFaceTest, FallbackFontsLendTheirFacesWithoutGivingThemAway)
{
    Font& lender = MakeDynamicFont("DejaVuSans.ttf");
    Font& font = MakeDynamicFont("", {"DejaVu Sans"});
    font.SetFallbackFonts({PPtr<Font>(&lender)});
    uint32_t width = 0, rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    float advance = 0;
    EXPECT_NE(nullptr, font.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'A', 16, 0));
    // The glyph was drawn with a face the lender opened and keeps in its own cache; the borrowing
    // font holds none, so the face has one owner.
    EXPECT_TRUE(font.GetFaceCache().IsEmpty());
    EXPECT_EQ(1u, lender.GetFaceCache().GetEntryCount());
}

TEST_F(FontFaceTest, TheBuiltinFontIsSearchedLastWithTheRequestingFontsNames)
{
    Font& builtin = MakeDynamicFont("DejaVuSans.ttf");
    uint32_t width = 0, rows = 0;
    int32_t pitch = 0;
    Rectf placement;
    float advance = 0;
    Font& font = MakeDynamicFont("", {"DejaVu Sans"});
    EXPECT_EQ(nullptr, font.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'A', 16, 0));
    BuiltinFont() = &builtin;
    EXPECT_NE(nullptr, font.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'A', 16, 0));
    // The built-in font can draw A, but it is searched for the family Other and does not go by
    // that name, so nothing is found.
    Font& other = MakeDynamicFont("", {"Other"});
    EXPECT_EQ(nullptr, other.RenderGlyphBitmap(width, rows, pitch, placement, advance, 'A', 16, 0));
    BuiltinFont() = nullptr;
}
