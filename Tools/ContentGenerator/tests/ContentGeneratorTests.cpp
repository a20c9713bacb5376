/*
 * Tests the content generator from its single steps up to the whole program. Most tests start from
 * MakeContentFixture, turn its texts into a GameContent with Build, and then validate it, render
 * it or spoil a copy of it. The ContentGeneratorProgram tests write the same texts to a temporary
 * folder, run the real executable and compare exit codes and output trees. Tests that need a font,
 * the installed packages or sox skip themselves or leave that part out where it is not there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <set>

#include "Tools/ContentGenerator/AtlasArt.h"
#include "Tools/ContentGenerator/ContentBuilder.h"
#include "Tools/ContentGenerator/ContentValidator.h"
#include "Tools/ContentGenerator/ContentWriter.h"
#include "Tools/ContentGenerator/Geodesy.h"
#include "Tools/ContentGenerator/GlyphCoverage.h"
#include "Tools/ContentGenerator/InterfaceTexts.h"
#include "Tools/ContentGenerator/PictureArt.h"
#include "Tools/ContentGenerator/ResourceDescription.h"
#include "Tools/ContentGenerator/Silhouettes.h"
#include "Tools/ContentGenerator/TitleArt.h"
#include "Tools/ContentGenerator/tests/ContentFixture.h"

namespace orvel::content {
namespace {

namespace fs = std::filesystem;
using testing::ContentFixture;
using testing::MakeContentFixture;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
// parse the build still runs on whatever was read, so the parse error is the first failure to look
// at.
GameContent Build(const ContentFixture& f) {
  SourceData source;
  std::string error;
  EXPECT_TRUE(ParseSourceData(f.texts, source, error)) << error;
  return BuildGameContent(source, f.settings, f.tables, f.overrides);
}

// Looks for the part in any message and ignores the others, since one spoilt value may well give
// several errors.
bool HasErrorContaining(const std::vector<std::string>& errors, const std::string& part) {
  for (const std::string& e : errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// One message a line; an empty list gives an empty string, which is how the tests say "no errors"
// and still show the messages when there are some.
std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

TEST(ContentGenerator, FixtureWorldIsCompleteAndMeasured) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  GameContent c = Build(f);
  EXPECT_EQ(Joined(ValidateGameContent(c, f.settings, f.tables)), "");
  // Six rows of eight countries make 48 places and six rows of two territories make 12. The marked
  // places are the six continents followed by the 48 countries.
  EXPECT_EQ(c.files[kPlaces].size(), 48u);
  EXPECT_EQ(c.files[kTerritories].size(), 12u);
  EXPECT_EQ(c.files[kMarkedPlaces].size(), 6u + 48u);
  ASSERT_EQ(c.dailyTable.size(), static_cast<size_t>(kDailyDays));

  // The second country of the first row borders the first and the third, and the neighbour
  // records run both ways.
  std::vector<std::string> related;
  // The records are collected in file order, and the comparison below depends on it: place.EA has
  // to come before place.EC.
  for (const ContentRecord& r : c.files[kNeighbours])
    if (r.Get("name") == "place.EB") related.push_back(r.Get("related"));
  EXPECT_EQ(related, (std::vector<std::string>{"place.EA", "place.EC"}));
  // The first country of the second row: 1 x 2 degrees at 26-28 degrees south.
  const ContentRecord& first = c.files[kPlaces][0];
  // Place 0 is AA although the fixture writes the E row first. The gap cases below rely on this
  // too when they change record or outline 0.
  ASSERT_EQ(first.Get("name"), "place.AA");
  // The area on the sphere is R² times the width in radians times the difference of the sines:
  // 6371² x 0.01745 x (0.4695 - 0.4384), about 22030 square kilometres.
  EXPECT_NEAR(std::stod(first.Get("value")), 22030, 50);
  EXPECT_EQ(first.Get("level"), "G2");
  EXPECT_EQ(c.english.at("place.EA"), "Land EA");
  EXPECT_EQ(c.portuguese.at("place.EA"), "Terra EA");
}

TEST(ContentGenerator, RendersTheSameBytesOnEveryRun) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  // The content is built anew for each rendering, so an unstable order in the building shows up as
  // well as one in the rendering.
  auto first = RenderGameContent(Build(f), f.settings, f.tables);
  auto second = RenderGameContent(Build(f), f.settings, f.tables);
  EXPECT_EQ(first, second);
  // The resources are named by the game's tables.
  EXPECT_EQ(first.count("Content/A.xml") + first.count("Content/B.xml") +
                first.count("Content/C.xml") + first.count("Content/D.xml"),
            4u);
  // A map's count is 0 or 1, so the sum of 4 above needs each of the four resources to be there.
  EXPECT_EQ(first.count("DailyRecordTable.txt"), 1u);
  // The string tables are "key = text" lines, as the widget toolkit reads them.
  EXPECT_NE(first["Strings/Portuguese.txt"].find("\nplace.EA = Terra EA\n"), std::string::npos);
  // The newlines on both sides make this a match of a whole line, not of the end of a longer key
  // or the start of a longer text.
  EXPECT_NE(first["Strings/English.txt"].find("\ncapital.EA = Cap EA\n"), std::string::npos);
}

// One way to spoil complete content, and a part of the message the validator must then give.
struct GapCase {
  const char* name;
  std::function<void(GameContent&)> spoil;
  const char* expected;
};

// The content is built once and each case spoils its own copy. A case passes when its message is
// among the errors, whatever else the same damage brings up.
TEST(ContentValidator, ReportsEveryKindOfGap) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  const GameContent complete = Build(f);
  // Gives one attribute the same text in all records of one level. With "value" it leaves the
  // level a single distinct answer; with "level" it moves the records out, and the level is empty.
  auto setAll = [](std::vector<ContentRecord>& records, const std::string& attribute,
                   const std::string& level, const std::string& text) {
    for (ContentRecord& r : records)
      if (r.Get("level") == level) r.Set(attribute, text);
  };
  const GapCase cases[] = {
      {"unknown atlas shape", [](GameContent& c) { c.unmappedAtlasNames.push_back("Atlantis"); },
       "atlas shape 'Atlantis' names no known place"},
      {"country left out of P1",
       [](GameContent& c) { c.files[kPlaces].erase(c.files[kPlaces].begin() + 3); },
       "is missing from P1"},
      {"territory left out of P4", [](GameContent& c) { c.files[kTerritories].pop_back(); },
       "is missing from P4"},
      {"no outline", [](GameContent& c) { c.outlines[0].parts.clear(); }, "has no outline"},
      {"no Portuguese name", [](GameContent& c) { c.portuguese["place.EC"] = ""; },
       "country EC has no Portuguese name"},
      {"no capital", [](GameContent& c) { c.files[kPlaces][5].Set("capital", "-"); },
       "has no capital"},
      {"missing attribute", [](GameContent& c) { c.files[kNeighbours][2].Erase("relatedShape"); },
       "lacks attribute relatedShape"},
      {"area of zero", [](GameContent& c) { c.files[kPlaces][7].Set("value", "0"); },
       "is not a number > 0"},
      {"latitude that does not parse",
       [](GameContent& c) { c.files[kMarkedPlaces][9].Set("lat", "north"); },
       "lat is not a number"},
      {"areas that repeat",
       [&](GameContent& c) { setAll(c.files[kPlaces], "value", "G3", "5000"); },
       "mode 5 level 2: 1 distinct answers, needs 4"},
      {"a level without places",
       [&](GameContent& c) { setAll(c.files[kMarkedPlaces], "level", "S1", "-"); },
       "mode 8 level 1: 0 distinct answers"},
      {"one-sided neighbours",
       [](GameContent& c) {
         // Turns EB's record about EA into one about ED. EA still lists EB, so the border runs one
         // way and the validator must name EA's side of it.
         for (ContentRecord& r : c.files[kNeighbours])
           if (r.Get("name") == "place.EB" && r.Get("related") == "place.EA")
             r.Set("related", "place.ED");
       },
       "place.EA borders place.EB but not back"},
      {"comparison place far from every other",
       [](GameContent& c) {
         // Only the outer ring of the first part moves: AA goes from longitude -120 to 30, while
         // the fixture's other squares end at -98.75, so none is left near it.
         for (LonLat& p : c.outlines[0].parts[0][0]) p.lon += 150;  // AA moves far east
       },
       "mode 2 level 0: no partner near enough to place.AA"},
      {"continent answer that is no option",
       [](GameContent& c) { c.files[kPlaces][0].Set("level", "Atlantis"); },
       "answer 'Atlantis' is no option"},
      {"short daily table", [](GameContent& c) { c.dailyTable.pop_back(); },
       "daily table has 365 entries"},
      {"daily record that does not exist", [](GameContent& c) { c.dailyTable[10] = 999; },
       "daily entry 11: record 999 does not exist"},
      {"daily name of one repeated letter",
       [](GameContent& c) {
         // A daily entry is an index into the places, and the place's name is a key of the string
         // tables. The text is changed behind that key, so the record itself stays valid.
         c.english[c.files[kPlaces][static_cast<size_t>(c.dailyTable[0])].Get("name")] = "Aaa";
       },
       "is not a puzzle word"},
      {"map object that does not exist",
       [](GameContent& c) { c.files[kMarkedPlaces][8].Set("shape", "Point_Atlantis"); },
       "map object 'Point_Atlantis' does not exist"},
      {"map object named twice",
       [](GameContent& c) { c.mapObjects.push_back(c.mapObjects.front()); }, "is not unique"},
      {"key missing from a string table", [](GameContent& c) { c.english.erase("capital.FB"); },
       "key 'capital.FB' is missing from English"},
  };
  for (const GapCase& gap : cases) {
    // A fresh copy for each case; without it the errors of earlier cases would remain and could
    // hide a check that no longer works.
    GameContent c = complete;
    gap.spoil(c);
    std::vector<std::string> errors = ValidateGameContent(c, f.settings, f.tables);
    EXPECT_TRUE(HasErrorContaining(errors, gap.expected))
        << gap.name << ": expected '" << gap.expected << "' in\n"
        << Joined(errors);
  }
}

TEST(ContentGenerator, DailyNamesAreLettersSpacesAndHyphens) {
  // Accented Latin letters are fit; an apostrophe, a digit or a letter of another script is not.
  // At least two different letters are needed, with case and separators left out of the count:
  // "Aaa" and "A a-A" have one letter, "- -" has none.
  const struct {
    const char* name;
    bool fit;
  } cases[] = {{"Brazil", true},
               {"Guinea-Bissau", true},
               {"São Tomé e Príncipe", true},
               {"Côte d'Ivoire", false},
               {"Timor 2", false},
               {"Aaa", false},
               {"A a-A", false},
               {"", false},
               {"- -", false},
               {"日本", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDailyName(c.name), c.fit) << c.name;
}

TEST(ContentGenerator, GameTablesMustFitTheContent) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  GameTables tables;
  std::string error;
  std::string shortRow = f.tablesText;
  // The 30 characters are the whole row, so two of its six values remain. If the fixture's row is
  // ever reworded, find gives npos and replace throws, so the test cannot pass without its damage.
  shortRow.replace(shortRow.find("LevelNames.7 = D1 D3 All - - -"), 30, "LevelNames.7 = D1 D3");
  EXPECT_FALSE(ParseGameTables(shortRow, tables, error));
  EXPECT_NE(error.find("LevelNames.7 needs 6 values"), std::string::npos) << error;
  std::string shared = f.tablesText;
  // Gives the resource C the name of A, so two resources would be written to the same file.
  shared.replace(shared.find("Content/C"), 9, "Content/A");
  EXPECT_FALSE(ParseGameTables(shared, tables, error));
  EXPECT_NE(error.find("do not share content resources"), std::string::npos) << error;
}

TEST(ContentGenerator, GlyphCoverageNamesTheMissingCharacters) {
  // The font is a file outside the test's fixtures, so the test is skipped where it is not
  // installed.
  if (!fs::exists(ORVEL_CONTENT_FONT)) GTEST_SKIP() << "no font at " << ORVEL_CONTENT_FONT;
  const std::map<std::string, std::string> texts = {{"ok", "São Tomé, Côte d'Ivoire"},
                                                    {"far", "\xF0\x9F\x80\x80"}};  // a mahjong tile
  std::vector<std::string> missing;
  std::string error;
  // Missing characters are a result, not a failure: the call returns true and lists them with the
  // key of their text. False is for a font that cannot be read, as below.
  ASSERT_TRUE(FindMissingGlyphs(ORVEL_CONTENT_FONT, texts, missing, error)) << error;
  EXPECT_EQ(missing, (std::vector<std::string>{"U+1F000 in far"}));
  EXPECT_FALSE(FindMissingGlyphs("no-such-font.ttf", texts, missing, error));
  EXPECT_NE(error.find("cannot read the font"), std::string::npos);
}

TEST(ContentGenerator, TitleIsTheTextInTheFontOverItsOutline) {
  if (!fs::exists(ORVEL_CONTENT_FONT)) GTEST_SKIP() << "no font at " << ORVEL_CONTENT_FONT;
  // The long name checks that a text too wide at first is still drawn inside the picture. The last
  // text has characters the font lacks, and must be refused with an error instead of being drawn
  // with holes.
  struct Case {
    const char* text;
    bool drawn;
  } cases[] = {{"World Quiz", true}, {"Quiz do Mundo", true}, {"A much longer name than a title has", true},
               {"\xe4\xb8\x96\xe7\x95\x8c", false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_EQ(RenderTitle(ORVEL_CONTENT_FONT, c.text, kTitleWidth, kTitleHeight, rgba, error), c.drawn) << c.text;
    if (!c.drawn) {
      EXPECT_NE(error.find("no glyph"), std::string::npos) << error;
      continue;
    }
    // left starts at the right end and right at the left end, so the first drawn pixel sets both.
    // If nothing is drawn they stay there and the margin checks below fail.
    int fill = 0, outline = 0, clear = 0, left = kTitleWidth, right = 0;
    for (int y = 0; y < kTitleHeight; ++y)
      for (int x = 0; x < kTitleWidth; ++x) {
        // The picture is stored row by row with four bytes a pixel, so pixel (x, y) starts at (y *
        // width + x) * 4 and its alpha is the fourth byte.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kTitleWidth + x) * 4];
        if (p[3] == 0) {
          ++clear;
          continue;
        }
        if (p[0] == kTitleColour.r && p[1] == kTitleColour.g && p[2] == kTitleColour.b) ++fill;
        // Full alpha is asked for, so the soft outer edge of the outline does not count.
        if (p[0] == kTitleOutlineColour.r && p[1] == kTitleOutlineColour.g && p[3] == 255) ++outline;
        left = std::min(left, x), right = std::max(right, x);
      }
    EXPECT_GT(fill, 500) << c.text;
    EXPECT_GT(outline, 500) << c.text;
    EXPECT_GT(clear, kTitleWidth * kTitleHeight / 3) << c.text;
    EXPECT_GT(left, 0) << c.text << ": inside the picture";
    EXPECT_LT(right, kTitleWidth - 1) << c.text;
    // Compares the empty columns on the left with those on the right; the two may differ by 2
    // pixels, which leaves room for rounding.
    EXPECT_NEAR(left, kTitleWidth - 1 - right, 2) << c.text << ": centred";
  }
}

TEST(ContentGenerator, ModePicturesDrawTheMapArt) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  SvgMap map;
  std::string error;
  ASSERT_TRUE(ParseSvgMap(f.texts.mapArt, map, error)) << error;
  // The art's ids are in lower case ("ea"), while the map is keyed by the upper-case codes that
  // the content uses.
  ASSERT_EQ(map.paths.count("EA"), 1u);
  // "m 2,10 6,0 0,6 -6,0 z": a closed square from (2, 10).
  const PixelRing& square = map.paths["EA"][0];
  // Five points: the start, three relative steps and the start again from "z". Point 2 is (2 + 6 +
  // 0, 10 + 0 + 6), which is (8, 16).
  ASSERT_EQ(square.size(), 5u);
  EXPECT_DOUBLE_EQ(square[2].x, 8);
  EXPECT_DOUBLE_EQ(square[2].y, 16);
  std::map<std::string, std::string> files;
  std::vector<std::string> errors;
  AddModePictures(map, f.tables, f.settings, {{"EA", "EU"}, {"EB", "EU"}}, files, errors);
  EXPECT_EQ(Joined(errors), "");
  // One picture for each mode; files was empty before the call, so nothing else is counted.
  EXPECT_EQ(files.size(), static_cast<size_t>(kModeCount));
  // A place the art lacks, and a mode without a highlight, are gaps.
  GeneratorSettings settings = f.settings;
  settings.values["ModePictureHighlights.4"] = "ZZ";
  settings.values["ModePictureHighlights.5"] = "";
  // Cleared so that the searches below see only the messages of the second call.
  errors.clear();
  AddModePictures(map, f.tables, settings, {}, files, errors);
  EXPECT_TRUE(HasErrorContaining(errors, "mode 4 picture: the map art has no place ZZ"));
  EXPECT_TRUE(HasErrorContaining(errors, "mode 5 picture: no highlighted place"));
  EXPECT_FALSE(ParseSvgMap("<svg><path d=\"m 1,x\" id=\"a\"/></svg>", map, error));
}

TEST(ContentGenerator, SphericalMeasures) {
  // One degree of a meridian, and a 1 x 1 degree square at the equator.
  EXPECT_NEAR(PathLengthKm({{0, 0}, {0, 1}}), 111.19, 0.01);
  // Points are {longitude, latitude}, and the ring is given without its first point repeated at
  // the end. The area is close to 111.19 squared, as meridians hardly converge near the equator.
  EXPECT_NEAR(RingAreaKm2({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 12363.6, 1.0);
  // A ring that crosses the date line keeps its area when its longitudes stay continuous.
  EXPECT_NEAR(RingAreaKm2({{179.5, 0}, {180.5, 0}, {180.5, 1}, {179.5, 1}}), 12363.6, 1.0);
}

TEST(ContentGenerator, SilhouetteFillsTheFramedShape) {
  PlaceOutline square;
  square.centre = {0.5, 0.5};
  // Nested as parts, rings and points; here each part has one ring. If the speck were framed too,
  // the picture would span 170 degrees, the square would shrink into a corner and the middle pixel
  // checked below would be empty.
  square.parts = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {{{170, 60}, {170.01, 60}, {170.01, 60.01}, {170, 60}}}};  // far speck: not framed
  std::vector<uint8_t> coverage = RasteriseSilhouette(square);
  ASSERT_EQ(coverage.size(), static_cast<size_t>(kSilhouetteSize * kSilhouetteSize));
  // The coverage is one byte a pixel, row by row. The middle must be fully covered, and a pixel
  // near the corner and one near the right edge must be empty, which shows the margin round the
  // shape.
  auto at = [&](int x, int y) { return coverage[static_cast<size_t>(y * kSilhouetteSize + x)]; };
  EXPECT_EQ(at(kSilhouetteSize / 2, kSilhouetteSize / 2), 255);
  EXPECT_EQ(at(1, 1), 0);
  EXPECT_EQ(at(kSilhouetteSize - 2, kSilhouetteSize / 2), 0);
  const std::string png = EncodeSilhouettePng(coverage);
  // The size is checked first because a PNG starts with a signature of 8 bytes; its letters "PNG"
  // follow one leading byte, hence the substr from 1.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(InterfaceTexts, LinesNeedAKeyAndBothTexts) {
  std::vector<InterfaceText> texts;
  std::string error;
  // The comment and the blank line give no entry, spaces round the bars are trimmed, and both
  // spellings of a line, with and without spaces, are read alike.
  ASSERT_TRUE(ParseInterfaceTexts("# comment\n\nPlay | Play | Jogar \nBack|Back|Voltar\n", texts, error))
      << error;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].key, "Play");
  EXPECT_EQ(texts[0].portuguese, "Jogar");
  const std::pair<const char*, const char*> cases[] = {
      {"Play|Play\n", "interface texts, line 1: expected \"key|English|Portuguese\" with three texts"},
      {"Play|Play|\n", "interface texts, line 1: expected \"key|English|Portuguese\" with three texts"},
      {"A|a|b\n\nA|c|d\n", "interface texts, line 3: the key A is given twice"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_FALSE(ParseInterfaceTexts(text, texts, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(InterfaceTexts, MergeIntoBothTablesAndEveryTableKeyNeedsBothTexts) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  GameContent content;
  content.english["place.EA"] = "Land EA";
  content.portuguese["place.EA"] = "Terra EA";
  std::vector<std::string> gaps;
  // M0 is new and is merged; place.EA is in the content already, so it is reported as a gap and
  // the content keeps its own text.
  MergeInterfaceTexts({{"M0", "Mode zero", "Modo zero"}, {"place.EA", "Again", "De novo"}}, content, gaps);
  EXPECT_EQ(Joined(gaps), "the interface text place.EA is a key the content uses\n");
  EXPECT_EQ(content.portuguese["M0"], "Modo zero");
  EXPECT_EQ(content.english["place.EA"], "Land EA");
  gaps.clear();
  // M1 gets an English text alone, so its Portuguese one must be reported. M0 has both from the
  // merge and must not appear, while GroupA and V2 are named by the tables and have no text at
  // all.
  content.english["M1"] = "Mode one";
  CheckTableKeys(f.tables, content, gaps);
  EXPECT_NE(std::find(gaps.begin(), gaps.end(), "no Portuguese text for the key M1"), gaps.end());
  EXPECT_NE(std::find(gaps.begin(), gaps.end(), "no English text for the key GroupA"), gaps.end());
  EXPECT_NE(std::find(gaps.begin(), gaps.end(), "no English text for the key V2"), gaps.end());
  EXPECT_EQ(std::find(gaps.begin(), gaps.end(), "no English text for the key M0"), gaps.end());
  EXPECT_EQ(std::find(gaps.begin(), gaps.end(), "no English text for the key -"), gaps.end())
      << "the none marker is no key";
}

// The game's own interface texts give both texts of every key its tables name.
TEST(InterfaceTexts, TheGamesTextsCoverItsTables) {
  std::string text, error;
  ASSERT_TRUE(ReadTextFile(testing::GeneratorSourceDir() + "/InterfaceTexts.txt", text));
  std::vector<InterfaceText> texts;
  ASSERT_TRUE(ParseInterfaceTexts(text, texts, error)) << error;
  ASSERT_TRUE(ReadTextFile(testing::GeneratorSourceDir() + "/../../Content/GameTables.txt", text));
  GameTables tables;
  ASSERT_TRUE(ParseGameTables(text, tables, error)) << error;
  // Starts empty, so the merge has nothing to clash with and the texts for the tables' keys can
  // come from InterfaceTexts.txt alone.
  GameContent content;
  std::vector<std::string> gaps;
  MergeInterfaceTexts(texts, content, gaps);
  CheckTableKeys(tables, content, gaps);
  EXPECT_EQ(Joined(gaps), "");
}

TEST(ResourceDescription, DescribesEveryBakedFileAtItsNumber) {
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  // Which files are present decides which objects are described: there is one picture and one
  // font, so picture 1 and the accent font must be left out, as checked further down.
  std::map<std::string, std::string> files = {{"Pictures/Pic0.png", "png"},
                                              {"Silhouettes/Shape_EA.png", "png"},
                                              {"Fonts/Regular.ttf", "ttf"}};
  // Has to run before AddResourceDescription: it adds the atlas sheet to files and returns the
  // entries that the description then lists as sprites.
  const std::vector<AtlasEntry> atlas = AddAtlas(f.tables, {}, files);
  ASSERT_EQ(files.count(kAtlasSheetFile), 1u);
  AddResourceDescription(f.tables, true, atlas, files);
  const std::string& d = files["Resources.txt"];
  // The numbers are written out because each kind of file has its own range and an index within
  // it: clip 26 is object 226, picture 0 is 400. A change of numbering must fail here.
  for (const char* line : {
           "file \"resources.assets\"\n",
           "  object 1 TextAsset resource(\"Content/A\")\n    m_Name = \"A\"\n    m_Script = text(\"Content/A.xml\")\n",
           "  object 4 TextAsset resource(\"Content/D\")\n",
           "  object 5 TextAsset resource(\"Content/Daily\")\n    m_Name = \"Daily\"\n    m_Script = text(\"DailyRecordTable.txt\")\n",
           "  object 10 TextAsset resource(\"English\")\n",
           "  object 11 TextAsset resource(\"Portuguese\")\n",
           "  object 100 Font font(\"Fonts/Regular.ttf\", 32)\n",
           "  object 200 AudioClip sound(\"Sounds/Clip00.wav\")\n",
           "  object 226 AudioClip sound(\"Sounds/Clip26.wav\")\n",
           "  object 302 AudioClip sound(\"Music/Loop2.wav\")\n",
           "  object 400 Texture2D resource(\"Pictures/Pic0\") image(\"Pictures/Pic0.png\")\n",
           "  object 502 GameObject resource(\"GameAtlas\")\n",
           "{entryName: \"I11\", outerRect: {x: 192, y: 64, width: 64, height: 64}",
           "  object 1000 Texture2D resource(\"Silhouettes/Shape_EA\") image(\"Silhouettes/Shape_EA.png\")\n"})
    EXPECT_NE(d.find(line), std::string::npos) << line;
  EXPECT_EQ(d.find("object 110 "), std::string::npos) << "no accent font file, no accent font";
  EXPECT_EQ(d.find("object 401 "), std::string::npos) << "no picture file, no picture";
  // An atlas name may be used once, and no entry may reach past the right or bottom edge of the
  // sheet. insert gives false for a name already seen.
  std::set<std::string> names;
  for (const AtlasEntry& e : atlas) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_LE(e.x + e.width, kAtlasWidth) << e.name;
    EXPECT_LE(e.y + e.height, kAtlasHeight) << e.name;
  }
  // Each mode's icon, by the name the tables give it, must have an entry in the atlas.
  for (const std::string& icon : f.tables.modeIconNames) EXPECT_EQ(names.count(icon), 1u) << icon;
}

// The generator program on the fixture, written out as a package folder: a second run gives
// identical files, and a gap fails the run without writing anything.
class ContentGeneratorProgram : public ::testing::Test {
 protected:
  // A folder left by an earlier process with the same id is removed first, so that a test which
  // expects no output is not misled by old files.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvel-content-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fixture_ = MakeContentFixture();
    ASSERT_EQ(fixture_.error, "");
  }
  // Runs after a failed ASSERT in the test body too, so the folder does not stay behind.
  void TearDown() override { fs::remove_all(root_); }

  // Lays the source texts out in the folders of the installed packages and puts the tables,
  // settings and overrides beside them. The sources come as a parameter so that a test can pass a
  // spoilt copy; the other three are taken from fixture_ now, so a test must spoil them before
  // this call.
  void WritePackages(const SourceTexts& t) {
    const std::pair<const char*, const std::string*> files[] = {
        {"countries-list/countries.min.json", &t.countries},
        {"i18n-iso-countries/codes.json", &t.codes},
        {"i18n-iso-countries/langs/en.json", &t.english},
        {"i18n-iso-countries/langs/pt.json", &t.portuguese},
        {"world-atlas/countries-50m.json", &t.topology},
        {"@svg-maps/world/world.svg", &t.mapArt}};
    std::map<std::string, std::string> texts;
    for (const auto& [path, text] : files) texts[std::string("modules/") + path] = *text;
    texts["GameTables.txt"] = fixture_.tablesText;
    texts["GeneratorSettings.txt"] = fixture_.settingsText;
    texts["PlaceOverrides.txt"] = fixture_.overridesText;
    std::string error;
    ASSERT_TRUE(WriteFiles(root_.string(), texts, error)) << error;
  }

  // Runs the program on what WritePackages wrote, so that has to come first. Returns the exit
  // code, or -1 when a signal ended the program. The error output is dropped unless a file is
  // named for it.
  int Run(const std::string& out, bool sounds, const std::string& errors = "/dev/null") {
    std::string command = std::string(ORVEL_CONTENT_GENERATOR_PATH) + " --packages " +
                          (root_ / "modules").string() + " --tables " +
                          (root_ / "GameTables.txt").string() + " --settings " +
                          (root_ / "GeneratorSettings.txt").string() + " --overrides " +
                          (root_ / "PlaceOverrides.txt").string() + " --out " +
                          (root_ / out).string() + (sounds ? "" : " --no-sounds") + " 2>" + errors;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Reads a folder into a map from relative path to bytes, so trees under different roots can be
  // compared. Directories are not recorded, which means an empty one left behind has to be looked
  // for separately.
  std::map<std::string, std::string> ReadTree(const std::string& out) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / out)) {
      if (!entry.is_regular_file()) continue;
      std::string text;
      ReadTextFile(entry.path().string(), text);
      files[fs::relative(entry.path(), root_ / out).string()] = text;
    }
    return files;
  }

  fs::path root_;
  ContentFixture fixture_;
};

TEST_F(ContentGeneratorProgram, SecondRunWritesIdenticalFiles) {
  WritePackages(fixture_.texts);
  // Sounds are included only where the shell finds sox; elsewhere both runs leave them out and the
  // rest is still compared.
  const bool sounds = std::system("command -v sox >/dev/null 2>&1") == 0;
  ASSERT_EQ(Run("first", sounds), 0);
  ASSERT_EQ(Run("second", sounds), 0);
  auto first = ReadTree("first");
  EXPECT_EQ(first, ReadTree("second"));
  EXPECT_EQ(first.count("Content/A.xml"), 1u);
  EXPECT_EQ(first.count("Strings/Portuguese.txt"), 1u);
  EXPECT_EQ(first.count("Map/Outlines.txt"), 1u);
  EXPECT_EQ(first.count("Resources.txt"), 1u);
  EXPECT_EQ(first.count("Atlas/GameAtlas.png"), 1u);
  EXPECT_EQ(first.count("Silhouettes/Shape_EA.png"), 1u);
  EXPECT_EQ(first.count("Pictures/Pic0.png") + first.count("Pictures/Pic11.png"), 2u);
  // Both searches must end at the same place, so the first line of layer 2 has to be that of AI, a
  // territory.
  EXPECT_EQ(first["Map/Layers.txt"].find("layer 2 Shape_AI outline Shape_AI\n"),
            first["Map/Layers.txt"].find("layer 2 "));
  if (sounds) {
    EXPECT_EQ(first.count("Sounds/Clip00.wav") + first.count("Sounds/Clip26.wav"), 2u);
    EXPECT_EQ(first.count("Music/Loop2.wav"), 1u);
    EXPECT_EQ(first.count("Sounds/tmp"), 0u);
  }
}

TEST_F(ContentGeneratorProgram, ARunOwnsItsOutputFolder) {
  WritePackages(fixture_.texts);
  // A run into a new folder is the reference for the folder that is written twice below.
  ASSERT_EQ(Run("fresh", false), 0);
  ASSERT_EQ(Run("out", false), 0);
  // Files an earlier version wrote under names this run no longer writes.
  std::string error;
  // One stray file lies in a folder the generator writes to and the other in a folder of its own,
  // so the next run has to remove both single files and whole folders.
  ASSERT_TRUE(WriteFiles((root_ / "out").string(),
                         {{"Silhouettes/Shape_Renamed.png", "old"}, {"Outdated/Notes.txt", "old"}},
                         error))
      << error;
  ASSERT_EQ(Run("out", false), 0);
  // The names are compared on their own first, so a stray or missing file is reported as a short
  // list of paths.
  auto names = [](const std::map<std::string, std::string>& tree) {
    std::vector<std::string> list;
    for (const auto& entry : tree) list.push_back(entry.first);
    return list;
  };
  const auto out = ReadTree("out"), fresh = ReadTree("fresh");
  EXPECT_EQ(names(out), names(fresh));
  // A plain == inside EXPECT_TRUE keeps a failure from printing the bytes of two whole trees, as
  // EXPECT_EQ would.
  EXPECT_TRUE(out == fresh) << "the same bytes as a run into a new folder";
  // ReadTree lists files alone, so an emptied folder would pass the comparisons above; this check
  // catches it.
  EXPECT_FALSE(fs::exists(root_ / "out" / "Outdated"));
  // Neither the folder being built nor the one it replaced may remain beside the output after a
  // run that succeeds.
  EXPECT_FALSE(fs::exists(root_ / "out.staging"));
  EXPECT_FALSE(fs::exists(root_ / "out.previous"));
  // A folder of other files is not the generator's to replace.
  ASSERT_TRUE(WriteFiles((root_ / "notes").string(), {{"mine.txt", "mine"}}, error)) << error;
  // The run must fail and leave the folder as it was, with its one file and nothing added.
  EXPECT_EQ(Run("notes", false), 1);
  EXPECT_EQ(ReadTree("notes"), (std::map<std::string, std::string>{{"mine.txt", "mine"}}));
}

TEST_F(ContentGeneratorProgram, GapFailsTheRunAndWritesNothing) {
  SourceTexts texts = fixture_.texts;
  // The comma is part of the erased text so that the JSON stays valid: the run has to fail for the
  // missing name and not for broken syntax.
  const std::string name = "\"EC\":\"Terra EC\",";
  texts.portuguese.erase(texts.portuguese.find(name), name.size());
  WritePackages(texts);
  EXPECT_EQ(Run("out", false), 1);
  EXPECT_FALSE(fs::exists(root_ / "out"));
  EXPECT_FALSE(fs::exists(root_ / "out.staging"));
}

// A NUL byte in any source text is refused naming the file, the line and the line's text; the
// message shows the NUL instead of ending at it.
TEST(SourceTexts, ANulByteIsRefusedWithTheFileAndTheLine) {
  // A name with the process id, as the file lies directly in the shared temporary folder.
  const fs::path path = fs::temp_directory_path() / ("orvel-nul-" + std::to_string(::getpid()) + ".txt");
  {
    // An array and its size are used because a plain C string would end at the NUL. The 1 taken
    // off is the terminator that the literal adds.
    const char withNul[] = "# texts\nPlay|Play|Jogar\nModeArea|Ar\0ea|Area\n";
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before it is read below.
    std::ofstream(path, std::ios::binary) << std::string(withNul, sizeof(withNul) - 1);
  }
  std::string text, error;
  EXPECT_FALSE(ReadSourceText(path.string(), text, error));
  // The NUL is on the third line and appears in the message as a backslash and a 0, with the rest
  // of the line after it.
  EXPECT_EQ(error, path.string() + ", line 3: the text holds a NUL byte (\"ModeArea|Ar\\0ea|Area\")");
  EXPECT_FALSE(ReadSourceText(path.string() + ".none", text, error));
  EXPECT_EQ(error, path.string() + ".none cannot be read");
  {
    std::ofstream(path, std::ios::binary) << "Play|Play|Jogar\n";
  }
  EXPECT_TRUE(ReadSourceText(path.string(), text, error));
  EXPECT_EQ(text, "Play|Play|Jogar\n");
  fs::remove(path);
}

TEST_F(ContentGeneratorProgram, ANulByteInAnInputFailsTheRunAndWritesNothing) {
  fixture_.overridesText.insert(fixture_.overridesText.find('\n') + 1, std::string("\0", 1));
  WritePackages(fixture_.texts);
  // The log lies in root_, which WritePackages has created by now; the shell could not open it
  // otherwise.
  const std::string errors = (root_ / "errors.txt").string();
  EXPECT_EQ(Run("out", false, errors), 1);
  EXPECT_FALSE(fs::exists(root_ / "out"));
  std::string text;
  ASSERT_TRUE(ReadTextFile(errors, text));
  EXPECT_EQ(text, "content generator: " + (root_ / "PlaceOverrides.txt").string() +
                      ", line 2: the text holds a NUL byte (\"\\0" +
                      fixture_.overridesText.substr(fixture_.overridesText.find('\n') + 2,
                                                    fixture_.overridesText.find('\n', fixture_.overridesText.find('\n') + 1) -
                                                        fixture_.overridesText.find('\n') - 2) +
                      "\")\n");
}

// The installed public data (when the install step has fetched it) gives complete content for
// the test's tables, and the same bytes on a second build.
TEST(ContentGeneratorPublicData, InstalledPackagesGiveCompleteContent) {
  const std::string modules = ORVEL_CONTENT_PACKAGES_DIR;
  // One file of the packages is looked for as a sign that they are installed; without it the test
  // is skipped, not failed.
  if (!fs::exists(modules + "/world-atlas/countries-50m.json"))
    GTEST_SKIP() << "content packages not installed (scripts/fetch-content-packages.sh)";
  // Only the tables of the fixture are used here. The settings and overrides are read again from
  // the generator's own files, without the lines the fixture adds.
  ContentFixture f = MakeContentFixture();
  ASSERT_EQ(f.error, "");
  std::string text, error;
  ASSERT_TRUE(ReadTextFile(testing::GeneratorSourceDir() + "/PlaceOverrides.txt", text));
  PlaceOverrides overrides;
  ASSERT_TRUE(ParsePlaceOverrides(text, overrides, error)) << error;
  GeneratorSettings settings;
  ASSERT_TRUE(ReadTextFile(testing::GeneratorSourceDir() + "/GeneratorSettings.txt", text));
  ASSERT_TRUE(ParseGeneratorSettings(text, settings, error)) << error;
  SourceData source;
  ASSERT_TRUE(LoadSourceData(modules, source, error)) << error;
  GameContent content = BuildGameContent(source, settings, f.tables, overrides);
  EXPECT_EQ(Joined(ValidateGameContent(content, settings, f.tables)), "");
  // A lower bound and not an exact number, so the public data may gain or lose a few countries
  // without failing the test.
  EXPECT_GT(content.files[kPlaces].size(), 190u);
  // Checks the real names against the font when there is one; the rest of the test does not need
  // it.
  if (fs::exists(ORVEL_CONTENT_FONT)) {
    std::vector<std::string> missing;
    EXPECT_TRUE(FindMissingGlyphs(ORVEL_CONTENT_FONT, content.portuguese, missing, error));
    EXPECT_TRUE(FindMissingGlyphs(ORVEL_CONTENT_FONT, content.english, missing, error));
    EXPECT_EQ(Joined(missing), "");
  }
  // The second rendering builds its content again from the same parsed source, so both steps have
  // to be repeatable on the full data too.
  EXPECT_EQ(RenderGameContent(content, settings, f.tables),
            RenderGameContent(BuildGameContent(source, settings, f.tables, overrides), settings,
                              f.tables));
}

}  // namespace
}  // namespace orvel::content
