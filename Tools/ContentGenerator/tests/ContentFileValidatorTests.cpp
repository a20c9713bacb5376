// The bake's check of the written content on a copy of the game's own content cut down to nine
// central European countries and two territories (fixtures/GameContentExcerpt): intact it
// passes; damaged as a user's edit or a cut copy damages it, every gap names the file and the
// missing key or shape, and orvel-content-generator --check refuses the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "Tools/ContentGenerator/ContentFileValidator.h"
#include "Tools/ContentGenerator/ContentWriter.h"
#include "Tools/ContentGenerator/MapLevelWriter.h"
#include "Tools/ContentGenerator/tests/ContentFixture.h"

namespace orvel::content {
namespace {

namespace fs = std::filesystem;

// The paths hang off GeneratorSourceDir, which reads the environment at every call and falls back
// to the working folder. The content is the excerpt, but the tables and settings are the real
// ones, so a change to either can fail these tests.
std::string ExcerptDir() { return testing::GeneratorSourceDir() + "/tests/fixtures/GameContentExcerpt"; }
std::string GameTablesPath() { return testing::GeneratorSourceDir() + "/../../Content/GameTables.txt"; }
std::string SettingsPath() { return testing::GeneratorSourceDir() + "/GeneratorSettings.txt"; }

using Files = std::map<std::string, std::string>;

// Replaces the first occurrence of from in the file; fails the test when it is not there.
void Replace(Files& files, const std::string& file, const std::string& from, const std::string& to) {
  // An unknown file name makes operator[] add an empty text, so a misspelt name is reported by the
  // check below.
  std::string& text = files[file];
  const size_t at = text.find(from);
  // A failed ASSERT leaves this helper only: the calling test goes on with the text unchanged and
  // is still marked failed.
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
}

// Loads the tables, the settings and the excerpt into memory before each test. A test damages
// files_ and calls Validate, so no damage touches the fixture folder on disk.
class ContentFileValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(GameTablesPath(), text)) << GameTablesPath();
    ASSERT_TRUE(ParseGameTables(text, tables_, error)) << error;
    ASSERT_TRUE(ReadTextFile(SettingsPath(), text));
    ASSERT_TRUE(ParseGeneratorSettings(text, settings_, error)) << error;
    // The tables must be parsed by now, as ReadContentFiles takes them to read the folder.
    files_ = ReadContentFiles(ExcerptDir(), tables_);
    ASSERT_EQ(files_.size(), 7u) << "four resources, two string tables, the layers";
  }

  std::vector<std::string> Validate() const { return ValidateContentFiles(files_, settings_, tables_); }

  GameTables tables_;
  GeneratorSettings settings_;
  Files files_;
};

// Puts the gaps into one string, so that a failed comparison prints them in full; no gaps give an
// empty string.
std::string JoinedGaps(const std::vector<std::string>& gaps) {
  std::string all;
  for (const std::string& gap : gaps) all += gap + "\n";
  return all;
}

TEST_F(ContentFileValidatorTest, TheIntactExcerptOfTheGamesContentFitsTogether) {
  EXPECT_EQ(JoinedGaps(Validate()), "");
}

TEST_F(ContentFileValidatorTest, EachDamageIsRefusedNamingTheFileAndWhatIsMissing) {
  // One damage and the gaps it must give, no more and no fewer. The damage works on the files in
  // place.
  struct Case {
    const char* what;
    std::function<void(Files&)> damage;
    std::vector<std::string> gaps;  // each the start of one gap, in order
  };
  const std::vector<Case> cases = {
      {"an English table cut before place.SI",
       [](Files& files) {
         std::string& text = files[kEnglishStringsFile];
         // Without a length, erase drops everything from place.SI to the end of the table,
         // place.SK included. A lost key is one gap however many records name it: the first record
         // is named and the others are counted.
         text.erase(text.find("place.SI = "));
       },
       {"Strings/English.txt has no text for the key 'place.SI' that Content/Countries.xml record 7 "
        "(line 10) names (and 9 more records)",
        "Strings/English.txt has no text for the key 'place.SK' that Content/Countries.xml record 8 "
        "(line 11) names (and 9 more records)"}},
      {"a Portuguese key without its text",
       [](Files& files) {
         // The key stays and its text becomes empty, which must be reported in the same words as a
         // key that is not there.
         Replace(files, kPortugueseStringsFile, "capital.HU = Budapest", "capital.HU = ");
       },
       {"Strings/Portuguese.txt has no text for the key 'capital.HU' that Content/Countries.xml "
        "record 4 (line 7) names"}},
      {"a country's shape renamed",
       [](Files& files) {
         Replace(files, "Content/Countries.xml", "shape=\"Shape_SI\"", "shape=\"Shape_XS\"");
       },
       {"Content/Countries.xml record 7 (line 10) names the map shape 'Shape_XS' (shape), which "
        "Map/Layers.txt does not have"}},
      {"a continent's label shape renamed",
       [](Files& files) {
         Replace(files, "Content/MarkedPlaces.xml", "labelShape=\"Shape_LevelEurope\"",
                   "labelShape=\"Shape_LevelEuropa\"");
       },
       {"Content/MarkedPlaces.xml record 0 (line 3) names the map shape 'Shape_LevelEuropa' "
        "(labelShape)"}},
      {"a neighbour's shape renamed",
       [](Files& files) {
         Replace(files, "Content/Neighbours.xml", "relatedShape=\"Shape_CZ\"", "relatedShape=\"Shape_Z\"");
       },
       {"Content/Neighbours.xml record 0 (line 3) names the map shape 'Shape_Z' (relatedShape)"}},
      {"a point missing from the layers",
       [](Files& files) {
         // The newline goes with the line, so the layers lose one whole line and the rest stays
         // well formed.
         Replace(files, kMapLayersFile, "layer 10 Point_SI point 14.8048 46.1158\n", "");
       },
       {"Content/MarkedPlaces.xml record 8 (line 11) names the map shape 'Point_SI' (shape)"}},
      {"a NUL byte in a text",
       [](Files& files) {
         // The length of 22 is needed: built from the literal alone, the string would end at the
         // NUL after "Buda" (17 characters) and lose "\0pest".
         Replace(files, kEnglishStringsFile, "capital.HU = Budapest", std::string("capital.HU = Buda\0pest", 22));
       },
       {"Strings/English.txt, line "}},
      {"a string table missing",
       [](Files& files) { files.erase(kPortugueseStringsFile); },
       {"Strings/Portuguese.txt is missing"}},
      {"a resource cut inside a record",
       [](Files& files) {
         std::string& text = files["Content/Territories.xml"];
         // The inner find starts the search at place.IM, so the cut falls inside that record and
         // not at the same attribute of an earlier one.
         text.erase(text.find("levelTerritory", text.find("place.IM")));
       },
       {"Content/Territories.xml line 4: element <Place> does not end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the intact files, so the damages do not add up.
    const Files intact = files_;
    c.damage(files_);
    const std::vector<std::string> gaps = Validate();
    // The count is checked first because the loop below indexes c.gaps by the position in gaps; a
    // mismatch ends the whole test.
    ASSERT_EQ(gaps.size(), c.gaps.size()) << JoinedGaps(gaps);
    // rfind with position 0 can match only at the start, so this is a prefix test: the expected
    // text may stop before the message does.
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_EQ(gaps[i].rfind(c.gaps[i], 0), 0u) << gaps[i];
    files_ = intact;
  }
}

// The bake's own step: the program reads the folder and refuses it with every gap on the
// standard error.
TEST_F(ContentFileValidatorTest, TheCheckStepRefusesADamagedFolderAndPassesTheIntactOne) {
  // The process id keeps test programs that run at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("orvel-content-check-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string error;
  // The intact copy has to be written before the two replacements, which change files_ itself.
  ASSERT_TRUE(WriteFiles((root / "intact").string(), files_, error)) << error;
  Replace(files_, kEnglishStringsFile, "place.SK = Slovakia\n", "");
  Replace(files_, "Content/Countries.xml", "shape=\"Shape_HU\"", "shape=\"Shape_HUN\"");
  ASSERT_TRUE(WriteFiles((root / "damaged").string(), files_, error)) << error;
  auto run = [&](const std::string& folder, std::string& output) {
    // The shell's 2> empties the log on each run, so output holds the messages of that run alone.
    const std::string log = (root / "log.txt").string();
    const std::string command = std::string(ORVEL_CONTENT_GENERATOR_PATH) + " --check " +
                                (root / folder).string() + " --tables " + GameTablesPath() +
                                " --settings " + SettingsPath() + " 2>" + log;
    const int status = std::system(command.c_str());
    ReadTextFile(log, output);
    // std::system gives a wait status, not an exit code. A program ended by a signal gives -1,
    // which matches neither expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string output;
  EXPECT_EQ(run("intact", output), 0) << output;
  EXPECT_EQ(output, "");
  EXPECT_EQ(run("damaged", output), 1);
  const std::string folder = (root / "damaged").string();
  // The lines are searched for anywhere in the output, so their order is free, but the summary
  // fixes the number of gaps at 2.
  for (const std::string& line :
       {folder + "/Strings/English.txt has no text for the key 'place.SK' that Content/Countries.xml record 8",
        folder + "/Content/Countries.xml record 4 (line 7) names the map shape 'Shape_HUN' (shape)",
        "content generator: 2 gaps in " + folder + "; it is not baked\n"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  fs::remove_all(root);
}

}  // namespace
}  // namespace orvel::content
