// The game's baked Data folder of this build: every resource path the game's tables name is
// listed by its ResourceManager as an object of the class the game loads, every text key the
// tables and the content use is in both string tables, and the scenes' fonts and clips are there.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The object numbers of the generated description's sounds and fonts.
const int kRegularFontID = 100;
// Fonts are looked up by these numbers directly, not by a resource path, so they must agree with
// the generated content.
const int kAccentFontID = 110;
// The clips take consecutive numbers from here: 27 of them make 200 to 226. The loops do the same
// from 300, giving 300 to 302.
const int kFirstClipID = 200;
const int kClipCount = 27;
const int kFirstLoopID = 300;
const int kLoopCount = 3;
// It also decides whether the tests run at all: SetUp skips them when the build's data folder
// lacks it.
const char* const kContentFile = "resources.assets";

// Splits at any run of whitespace, so doubled spaces or tabs give no empty words, and blank text
// gives an empty list.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// "Name = values" lines of the game's table file.
std::map<std::string, std::vector<std::string>> ReadTables(const std::string& path)
{
    std::ifstream in(path);
    std::map<std::string, std::vector<std::string>> tables;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '#' || line.find('=') == std::string::npos)
            continue;
        // Only the first '=' divides the line; a later one stays among the values.
        const size_t equals = line.find('=');
        const std::vector<std::string> name = Words(line.substr(0, equals));
        // A left side of several words, or none, is not a table and is passed over. If a name
        // occurs twice, the later line replaces the earlier one.
        if (name.size() == 1)
            tables[name[0]] = Words(line.substr(equals + 1));
    }
    return tables;
}

// "key = text" lines of a string table ("//" comments).
std::map<std::string, std::string> ReadStrings(const std::string& text)
{
    std::map<std::string, std::string> strings;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        // The separator is '=' with a space on both sides, and its first occurrence counts: "a = b
        // = c" gives the key "a" and the text "b = c". A key followed directly by '=' is not an
        // entry.
        const size_t equals = line.find(" = ");
        if (line.compare(0, 2, "//") == 0 || equals == std::string::npos)
            continue;
        strings[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return strings;
}

// The attributes of every record of a content XML, in document order.
std::vector<std::map<std::string, std::string>> ReadRecords(const std::string& xml)
{
    std::vector<std::map<std::string, std::string>> records;
    const std::regex element("<Place ([^>]*)/>");
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (std::sregex_iterator e(xml.begin(), xml.end(), element), end; e != end; ++e)
    {
        std::map<std::string, std::string> record;
        // The attribute text needs a named string: the inner regex iterator keeps pointing into it
        // and would dangle over a temporary.
        const std::string attributes = (*e)[1];
        // The default-made iterator of the outer loop marks the end of any sequence, so it ends
        // this loop too.
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a)
            record[(*a)[1]] = (*a)[2];
        records.push_back(record);
    }
    return records;
}

class BuiltGameDataTest : public DataBuilderClassesTest {
protected:
    void SetUp() override
    {
        DataBuilderClassesTest::SetUp();
        // The skip comes before anything is loaded. GTEST_SKIP returns from SetUp and the test
        // body does not run, so a build without the content packages reports skipped tests and not
        // failures.
        if (!IsFileCreated(std::string(ORVEL_BUILD_DATA_DIR) + "/" + kContentFile))
            GTEST_SKIP() << "the build has no generated content (the content packages are not installed)";
        // File names such as "mainData" are given without a folder, so the data folder has to be
        // the current one before the first lookup.
        SetCurrentDirectory(ORVEL_BUILD_DATA_DIR);
        m_Resources = PPtr<ResourceManager>(IDOf("mainData", 7));
        ASSERT_NE(nullptr, m_Resources);
        m_Tables = ReadTables(ORVEL_GAME_TABLES_FILE);
        ASSERT_FALSE(m_Tables.empty());
    }

    // The object the resource path names, when it is of the class.
    Object* Resource(const std::string& path, int classID)
    {
        // Several objects can be listed under one path, so the whole range is searched and the
        // first of the wanted class, or of one derived from it, is returned. Null means the path
        // is unknown or holds only other classes.
        ResourceManager::range range = m_Resources->GetPathRange(path.c_str());
        for (ResourceManager::iterator entry = range.first; entry != range.second; ++entry)
        {
            Object* object = entry->second;
            if (object != nullptr && object->IsDerivedFrom(classID))
                return object;
        }
        return nullptr;
    }

    std::string Text(const std::string& path)
    {
        // The cast holds because Resource has checked the class. A missing asset is recorded as a
        // failure and gives empty text, so the caller goes on. The explicit size keeps zero bytes
        // inside the text.
        TextAsset* asset = static_cast<TextAsset*>(Resource(path, TextAsset::GetClassIDStatic()));
        EXPECT_NE(nullptr, asset) << path;
        return asset != nullptr ? std::string(asset->GetScriptText().c_str(), asset->GetScriptText().size()) : "";
    }

    const std::vector<std::string>& Table(const std::string& name)
    {
        // An unknown name fails the test and yields an empty list, on which a caller's at(0)
        // throws. The returned reference stays valid during later calls, as adding to a std::map
        // does not move its entries.
        EXPECT_EQ(1u, m_Tables.count(name)) << name;
        return m_Tables[name];
    }

    ResourceManager* m_Resources = nullptr;
    std::map<std::string, std::vector<std::string>> m_Tables;
};

} // namespace

TEST_F(BuiltGameDataTest, EveryResourceTheTablesNameIsThereAsWhatTheGameLoads)
{
    const std::vector<std::string>& contentPaths = Table("ContentResourcePaths");
    // The size is asserted first because fixed positions of this list, 3 and 4, are used below.
    ASSERT_EQ(12u, contentPaths.size());
    for (const std::string& path : contentPaths)
        EXPECT_FALSE(ReadRecords(Text(path)).empty()) << path;

    // The daily table names records of the daily mode's resource.
    const size_t dailyRecords = ReadRecords(Text(contentPaths[3])).size();
    std::vector<std::string> days;
    std::istringstream daily(Text(Table("DailyRecordTablePath").at(0)));
    for (std::string line; std::getline(daily, line);)
        if (!line.empty() && line[0] != '#')
            for (const std::string& day : Words(line))
                days.push_back(day);
    ASSERT_EQ(366u, days.size());
    // The numbers are positions counted from zero, so the largest allowed is one less than the
    // record count.
    for (const std::string& day : days)
        EXPECT_LT(size_t(std::stoul(day)), dailyRecords);

    for (const std::string& picture : Table("ModePictureNames"))
    {
        Texture2D* texture = static_cast<Texture2D*>(Resource("Pictures/" + picture, Texture2D::GetClassIDStatic()));
        ASSERT_NE(nullptr, texture) << picture;
        EXPECT_GT(texture->GetDataWidth(), 0) << picture;
    }
    // The outline mode's answers are shapes: each has its silhouette.
    std::set<std::string> shapes;
    // The table's entry 4 names the attribute that holds the answer for content path 4. A record
    // without it throws at at(). The set drops repeated answers, so each silhouette is looked up
    // once.
    for (const auto& record : ReadRecords(Text(contentPaths[4])))
        shapes.insert(record.at(Table("AnswerAttributes").at(4)));
    EXPECT_GT(shapes.size(), 150u);
    for (const std::string& shape : shapes)
        EXPECT_NE(nullptr, Resource("Silhouettes/" + shape, Texture2D::GetClassIDStatic())) << shape;

    EXPECT_NE(nullptr, Resource("GameAtlas", GameObject::GetClassIDStatic()));
    for (const char* language : {"English", "Portuguese"})
        EXPECT_NE(nullptr, Resource(language, TextAsset::GetClassIDStatic())) << language;
}

TEST_F(BuiltGameDataTest, EveryTextKeyIsInBothStringTables)
{
    std::set<std::string> keys;
    for (const char* table : {"GroupNameKeys", "ModeNameKeys", "ModeSummaryKeys", "ModeDescriptionKeys"})
        for (const std::string& key : Table(table))
            keys.insert(key);
    // A level entry equal to the marker stands for no name and must not be collected as a key.
    const std::string marker = Table("NoneMarker").at(0);
    for (int mode = 0; mode < 12; ++mode)
        for (const std::string& level : Table("LevelNames." + std::to_string(mode)))
            if (level != marker)
                keys.insert(level);
    // The records' shown texts are keys: names, information lines, capitals, related names.
    for (const std::string& path : std::set<std::string>(Table("ContentResourcePaths").begin(),
                                                         Table("ContentResourcePaths").end()))
        for (const auto& record : ReadRecords(Text(path)))
            for (const char* attribute : {"name", "info", "capital", "related"})
                if (record.count(attribute) != 0)
                    keys.insert(record.at(attribute));
    // The floor guards the loops below: with few or no keys collected they would pass without
    // checking much.
    EXPECT_GT(keys.size(), 500u);
    for (const char* language : {"English", "Portuguese"})
    {
        const std::map<std::string, std::string> strings = ReadStrings(Text(language));
        for (const std::string& key : keys)
        {
            const auto text = strings.find(key);
            // An entry with nothing after the separator counts as missing, just like an absent
            // key.
            EXPECT_TRUE(text != strings.end() && !text->second.empty()) << language << " has no text for " << key;
        }
    }
}

TEST_F(BuiltGameDataTest, TheScenesFontsAndClipsAreBaked)
{
    for (int id : {kRegularFontID, kAccentFontID})
    {
        Font* font = PPtr<Font>(IDOf(kContentFile, id));
        ASSERT_NE(nullptr, font) << id;
        EXPECT_FALSE(font->GetFontData().empty());
        ASSERT_EQ(1u, font->GetFontNames().size());
        EXPECT_STREQ("DejaVu Sans", font->GetFontNames()[0].c_str());
    }
    for (int i = 0; i < kClipCount + kLoopCount; ++i)
    {
        // One counter runs over both groups: i = 26 gives 226, the last clip, i = 27 gives 300,
        // the first loop, and i = 29 gives 302.
        const int id = i < kClipCount ? kFirstClipID + i : kFirstLoopID + i - kClipCount;
        AudioClip* clip = PPtr<AudioClip>(IDOf(kContentFile, id));
        ASSERT_NE(nullptr, clip) << id;
        EXPECT_FALSE(clip->GetAudioData().empty()) << id;
        EXPECT_FALSE(clip->Is3D()) << id;
    }
}
