// The data builder: the text format's parser, building files whose objects load back with their
// fields and references, the errors of wrong descriptions, and the orvel-databuilder program.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// Checks the data builder from text to loaded object: descriptions are parsed, built into files,
// and the files' objects are then loaded by file name and object number. Refused input is compared
// with the complete error text, and the folder is checked for leftovers. Tests on this fixture use
// small test classes such as TestMaterial and TestTexture, while those on the engine fixture
// further down use the builder's own class list. Some tests run the orvel-databuilder program as a
// child process and check its exit status and output. A load follows the build, with Restart or a
// change of the current folder between them where needed.
class DataBuilderTest : public PersistenceTest {
protected:
    // Builds the text into the data folder; the error text, empty on success.
    std::string Build(const std::string& text)
    {
        // Parser and builder errors come back through the same string, so a test can compare the
        // result with "" or with the expected message without knowing which stage refused the
        // text.
        SceneDescription description;
        std::string error;
        if (!ParseSceneDescription(text, description, error))
            return error;
        DataBuilder builder;
        return builder.Build(description, m_Folder) ? std::string() : builder.GetError();
    }
};

// Covers much of the format at once: a comment line, a reference to an object described later in
// the same file, references into a file described later, null alone and inside a list, escaped
// quotes, a negative number and a hexadecimal one.
const char* const kTwoFiles = R"(
# Level data: a material and the resources that list it.
file "mainData"
  object 1 ResourceManager
    m_Container = [{first: "materials/wall", second: ref(2)},
                   {first: "textures/brick", second: ref("sharedassets0.assets", 3)}]
    m_DependentAssets = [{m_Object: ref(2), m_Dependencies: [ref("sharedassets0.assets", 3)]}]
  object 2 Material
    m_Name = "Wall"
    m_Shader = null
    m_Textures = [ref("sharedassets0.assets", 3), ref("sharedassets0.assets", 4), null]

file "sharedassets0.assets"
  object 3 Texture2D
    m_Name = "Brick \"red\""
    m_Width = -16
    m_Pixels = [1, 2, 255]
  object 4 Texture2D
    m_Width = 0x20
)";

} // namespace

// Looks only at the parsed tree. No class is looked up at this stage, which is why names such as
// Thing, with made-up fields, are accepted here.
TEST(SceneDescriptionParser, ReadsFilesObjectsAndValues)
{
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(kTwoFiles, description, error)) << error;
    ASSERT_EQ(2u, description.files.size());
    EXPECT_EQ("mainData", description.files[0].path);
    ASSERT_EQ(2u, description.files[0].objects.size());
    const SceneObject& material = description.files[0].objects[1];
    EXPECT_EQ(2, material.pathID);
    EXPECT_EQ("Material", material.className);
    const SceneValue* textures = material.fields.FindField("m_Textures");
    ASSERT_NE(nullptr, textures);
    ASSERT_EQ(3u, textures->Items().size());
    // A reference keeps its two parts apart: the file name in text and the object number in
    // referencePathID. Neither is resolved by the parser.
    EXPECT_EQ("sharedassets0.assets", textures->Items()[0].text);
    EXPECT_EQ(4, textures->Items()[1].referencePathID);
    // A null in a list is an item of its own kind and keeps its place, so the list still has three
    // items.
    EXPECT_EQ(SceneValue::kNull, textures->Items()[2].kind);
    EXPECT_EQ("Brick \"red\"", description.files[1].objects[0].fields.FindField("m_Name")->text);

    // Two dotted paths with the same start join into one structure, m_Size with x and y, and do
    // not count as the field given twice. The description is reused, and files[0] is now the newly
    // parsed file.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 Thing m_Size.x = 1 m_Size.y = 2.5", description, error));
    const SceneValue* size = description.files[0].objects[0].fields.FindField("m_Size");
    ASSERT_NE(nullptr, size);
    EXPECT_EQ(2u, size->GetFields().size());
    EXPECT_EQ(2.5, size->FindField("y")->number);

    // A field named with spaces is quoted, alone, in a path or in a structure.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 Thing \"near clip\" = 1 m_Box.\"far side\" = 2 "
                                      "m_Value = {\"scalar[0]\": 3, w: 4}",
                                      description, error))
        << error;
    const SceneValue& fields = description.files[0].objects[0].fields;
    ASSERT_NE(nullptr, fields.FindField("near clip"));
    EXPECT_EQ(1, fields.FindField("near clip")->number);
    ASSERT_NE(nullptr, fields.FindField("m_Box"));
    EXPECT_EQ(2, fields.FindField("m_Box")->FindField("far side")->number);
    ASSERT_NE(nullptr, fields.FindField("m_Value"));
    // Inside quotes the brackets belong to the name: "scalar[0]" is looked up as one field, not as
    // an item of a list called scalar.
    EXPECT_EQ(3, fields.FindField("m_Value")->FindField("scalar[0]")->number);
}

TEST(SceneDescriptionParser, ErrorsNameTheirLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"object 1 Thing", "line 1: expected 'file'"},
        {"file mainData", "line 1: expected the file's name in quotes after 'file'"},
        {"file \"a\"\nobject 0 Thing", "line 2: expected a positive object number after 'object'"},
        {"file \"a\"\nobject 1\n", "line 3: expected a class name after the object number"},
        {"file \"a\" object 1 Thing\n m_A 3", "line 2: expected '=' after the field name"},
        {"file \"a\" object 1 Thing m_A = [1, 2", "line 1: expected ',' or ']' in a list"},
        {"file \"a\" object 1 Thing m_A = \"open", "line 1: a string does not end"},
        {"file \"a\" object 1 Thing m_A = 1 m_A = 2", "line 1: the field 'm_A' is given twice"},
        {"file \"a\" object 1 Thing m_A = ref(\"b\" 2)", "line 1: expected ',' after the file name of a reference"},
        {"file \"a\" object 1 Thing m_A = 12abc", "line 1: '12abc' is not a number"},
        {"file \"a\" object 1 Thing m_A = {x 1}", "line 1: expected ':' after a field name in a structure"},
        {"file \"a\" object 1 Thing m_A = @", "line 1: unexpected character '@'"},
        // A leading zero would read as octal (012 as 10, 08 as 0).
        {"file \"a\" object 1 Thing\n m_A = 012", "line 2: '012' has a leading zero: write decimal numbers without "
                                                   "one, hexadecimal ones with 0x"},
        {"file \"a\" object 1 Thing m_A = [1,\n 08]", "line 2: '08' has a leading zero: write decimal numbers without "
                                                     "one, hexadecimal ones with 0x"},
        {"file \"a\" object 1 Thing m_A = -007.5", "line 1: '-007.5' has a leading zero: write decimal numbers without "
                                                  "one, hexadecimal ones with 0x"},
    };
    for (const auto& testCase : cases)
    {
        // The trace adds the description to any failure message, since all the cases share the
        // same checks. Description and error are new for each case, so nothing is carried over
        // from the one before.
        SCOPED_TRACE(testCase.text);
        SceneDescription description;
        std::string error;
        EXPECT_FALSE(ParseSceneDescription(testCase.text, description, error));
        EXPECT_EQ(testCase.error, error);
    }
    // Nesting is bounded.
    SceneDescription description;
    std::string error;
    // The brackets are balanced, so depth is the only thing wrong with the value. A bound keeps
    // deep input from using up the stack of code that descends into values.
    EXPECT_FALSE(ParseSceneDescription("file \"a\" object 1 T m = " + std::string(100, '[') + std::string(100, ']'),
                                       description, error));
    EXPECT_EQ("line 1: values are nested too deeply", error);
    // So are field paths, whose parts are structures around the value.
    std::string path = "m";
    for (int part = 0; part < 5000; ++part)
        path += ".x";
    EXPECT_FALSE(ParseSceneDescription("file \"a\"\nobject 1 T\n  " + path + " = 1", description, error));
    EXPECT_EQ("line 3: the field path has more than 64 parts", error);
    std::string shortPath = "m";
    // Here the path has 41 parts, fewer than the 64 allowed, and the value adds 30 lists. The
    // refusal shows that both count towards one depth: a path's structures use up part of what the
    // value may nest.
    for (int part = 0; part < 40; ++part)
        shortPath += ".x";
    EXPECT_FALSE(ParseSceneDescription("file \"a\" object 1 T " + shortPath + " = " + std::string(30, '[') +
                                           std::string(30, ']'),
                                       description, error));
    EXPECT_EQ("line 1: values are nested too deeply", error);
    // Zero, hexadecimal and fractions below one are numbers.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 T m_A = [0, -0, 0x1F, 0.5, -0.25, 0e3]", description, error))
        << error;
    // The leading zero rule concerns a zero followed by another digit. A lone zero, "-0", "0x",
    // "0." and "0e" stay valid, so all six items are kept.
    EXPECT_EQ(6u, description.files[0].objects[0].fields.FindField("m_A")->Items().size());
}

TEST_F(DataBuilderTest, BuiltFilesLoadBackWithTheirFieldsAndReferences)
{
    // Comparing with "" and not just testing for success makes a failure print the builder's
    // reason.
    ASSERT_EQ("", Build(kTwoFiles));
    Restart();
    LogCapture log;
    ResourceManager* resources = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, resources);
    const int32_t materialID = IDOf("mainData", 2);
    const int32_t brickID = IDOf("sharedassets0.assets", 3);
    // The container lists "materials/wall", so finding it under other capitals shows that the
    // lookup ignores case. The range is checked for being empty before its first entry is used.
    ResourceManager::range wall = resources->GetPathRange("Materials/Wall");
    ASSERT_NE(wall.first, wall.second);
    EXPECT_EQ(materialID, wall.first->second.GetInstanceID());
    ASSERT_EQ(1u, resources->GetDependentAssets().size());
    EXPECT_EQ(brickID, resources->GetDependentAssets()[0].m_Dependencies[0].GetInstanceID());

    TestMaterial* material = PPtr<TestMaterial>(materialID);
    ASSERT_NE(nullptr, material);
    EXPECT_STREQ("Wall", material->GetName());
    EXPECT_TRUE(material->shader.IsNull());
    ASSERT_EQ(3u, material->textures.size());
    // References are compared by instance ID: the ID that the file name and object number lead to
    // must be the one stored in the loaded field.
    EXPECT_EQ(brickID, material->textures[0].GetInstanceID());
    EXPECT_TRUE(material->textures[2].IsNull());
    TestTexture* brick = PPtr<TestTexture>(brickID);
    ASSERT_NE(nullptr, brick);
    EXPECT_STREQ("Brick \"red\"", brick->GetName());
    EXPECT_EQ(-16, brick->width);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 255}), brick->pixels);
    TestTexture* moss = PPtr<TestTexture>(material->textures[1].GetInstanceID());
    ASSERT_NE(nullptr, moss);
    // 0x20 in the description is 32. The object was described without a name, so the field keeps
    // its default, an empty string.
    EXPECT_EQ(32, moss->width);
    EXPECT_STREQ("", moss->GetName());
    // The capture began after Restart, so it covers the loading alone. An unexpected message fails
    // the test even when every value is right.
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(DataBuilderTest, FilesInSubfoldersAndReferencesToUndescribedFiles)
{
    // The builder has to create the "Library" folder itself, and the file name contains spaces.
    // The second reference leads to a file that is not described at all, which is allowed because
    // such a file may come from elsewhere.
    ASSERT_EQ("", Build("file \"Library/orvel default resources\" object 10102 Font m_Name = \"Arial\"\n"
                        "file \"mainData\" object 1 Material m_Shader = ref(\"Library/orvel default resources\", 10102)"
                        " m_Textures = [ref(\"sharedassets9.assets\", 1)]"));
    EXPECT_TRUE(IsFileCreated(DataPath("Library/orvel default resources")));
    Restart();
    TestMaterial* material = PPtr<TestMaterial>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, material);
    Object* font = material->shader;
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Arial", font->GetName());
    // The reference survives with its full identity although nothing can be loaded for it: the ID
    // matches the one for object 1 of that file, while turning it into an object gives null.
    EXPECT_EQ(IDOf("sharedassets9.assets", 1), material->textures[0].GetInstanceID());
    EXPECT_EQ(nullptr, static_cast<Object*>(material->textures[0]));
}

TEST_F(DataBuilderTest, WrongDescriptionsAreRefusedWithTheirReason)
{
    // Limits are tried just past their edge: 2147483648 is one above the largest int, -0x80000001
    // is one below the smallest, and 256 is one above a UInt8. A reference to a missing object is
    // an error when its file is described, unlike one into an undescribed file. File names are
    // compared after "//" and "./" are resolved and without case.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"file \"a\" object 1 Nothing", "line 1: object 1 (Nothing) of 'a': the class is not known"},
        {"file \"a\" object 1 NamedObject", "line 1: object 1 (NamedObject) of 'a': the class is abstract"},
        {"file \"a\" object 1 Texture2D object 1 Texture2D", "line 1: object 1 (Texture2D) of 'a' is given twice"},
        {"file \"a\" object 1 Texture2D m_Depth = 3",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Depth': there is no such field"},
        {"file \"a\" object 1 Texture2D m_Width = \"wide\"",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Width': a string can not be stored in a int"},
        {"file \"a\" object 1 Texture2D m_Width = 1.5",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Width': the value does not fit in a int"},
        // A field's error names the field's own line.
        {"file \"a\"\n object 1 Texture2D\n  m_Name = \"x\"\n  m_Width = \"wide\"",
         "line 4: object 1 (Texture2D) of 'a', field 'm_Width': a string can not be stored in a int"},
        {"file \"a\"\n object 1 Texture2D\n  m_Pixels = [1,\n    2, 256]",
         "line 4: object 1 (Texture2D) of 'a', field 'm_Pixels[2]': the value does not fit in a UInt8"},
        {"file \"a\"\n object 1 Texture2D\n  m_Name = \"x\"\n  m_Depth = 3",
         "line 4: object 1 (Texture2D) of 'a', field 'm_Depth': there is no such field"},
        {"file \"a\" object 1 Texture2D m_Pixels = [256]",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Pixels[0]': the value does not fit in a UInt8"},
        {"file \"a\" object 1 Texture2D m_Name = 4",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Name': a number can not be stored in a string"},
        {"file \"a\" object 1 Material m_Shader = 3",
         "line 1: object 1 (Material) of 'a', field 'm_Shader': a number can not be stored in a PPtr<Object>"},
        {"file \"a\" object 1 Material m_Shader = ref(2)",
         "line 1: object 1 (Material) of 'a', field 'm_Shader': refers to object 2 of 'a', which the description does "
         "not hold"},
        {"file \"../a\" object 1 Material", "the file name '../a' is not a relative path inside the output folder"},
        {"file \"/tmp/a\" object 1 Material", "the file name '/tmp/a' is not a relative path inside the output folder"},
        // Two blocks of one file would lose one block's objects.
        {"file \"a\" object 1 Texture2D\nfile \"b\"\nfile \"a\" object 2 Texture2D",
         "line 3: the file 'a' is given twice (first on line 1)"},
        {"file \"Level/Main\" object 1 Texture2D\n\nfile \"level//./MAIN\" object 2 Texture2D",
         "line 3: the file 'level//./MAIN' names the same file as 'Level/Main' on line 1 (file names are compared "
         "without case, as the device does)"},
        {"file \"a\" object 1 Texture2D m_Width = 2147483648",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Width': the value does not fit in a int"},
        {"file \"a\" object 1 Texture2D m_Width = -0x80000001",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Width': the value does not fit in a int"},
        {"file \"a\" object 1 Texture2D m_Width = [0, 0]",
         "line 1: object 1 (Texture2D) of 'a', field 'm_Width': a list can not be stored in a int"},
        // The player resolves referenced files only inside its data folder.
        {"file \"a\" object 1 Material m_Shader = ref(\"/etc/shaders\", 1)",
         "line 1: object 1 (Material) of 'a', field 'm_Shader': refers to the file '/etc/shaders', which is not a "
         "relative path inside the data folder"},
        {"file \"a\" object 1 Material m_Shader = ref(\"Managed/../../b\", 1)",
         "line 1: object 1 (Material) of 'a', field 'm_Shader': refers to the file 'Managed/../../b', which is not a "
         "relative path inside the data folder"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(testCase.error, Build(testCase.text));
        // Clears the objects before the next case, as the cases reuse the same file name and
        // object numbers.
        DestroyAllTestObjects();
    }
    // Checked once after the loop, so it covers every case above that describes "a": none of them
    // may have left it in the data folder.
    EXPECT_FALSE(IsFileCreated(DataPath("a")));
}

namespace {

// Every file below the folder, by its path inside it, with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    // Only files are entered, so an empty folder does not show. A folder that can not be listed
    // gives an empty map, which is why the tests also check an expected count or compare with an
    // earlier result.
    std::map<std::string, std::string> contents;
    std::set<EngineString> entries;
    if (!ListDirectoryEntries(folder, entries))
        return contents;
    for (const EngineString& entry : entries)
    {
        const std::string name = GetLastPathComponent(entry).c_str();
        if (IsDirectoryCreated(entry))
        {
            // The inner call returns paths relative to the subfolder, so its name is put in front:
            // "Game.dll" found in "Managed" becomes "Managed/Game.dll".
            for (const auto& inner : FolderContents(entry.c_str()))
                contents[name + "/" + inner.first] = inner.second;
            continue;
        }
        EngineString bytes;
        EXPECT_TRUE(ReadTextFile(bytes, entry));
        // Built with the size, because serialized files contain zero bytes and a plain C string
        // would end at the first.
        contents[name] = std::string(bytes.c_str(), bytes.size());
    }
    return contents;
}

// The staging folders of builds into `folder` left beside it.
int StagingFoldersBeside(const std::string& folder)
{
    // For an output folder ".../Data" the names looked for start with ".Data.building-". The
    // search runs in the parent folder, so a staging folder inside the output would not be
    // counted.
    const std::string prefix = "." + std::string(GetLastPathComponent(folder).c_str()) + ".building-";
    DIR* parent = opendir(DeleteLastPathComponent(folder).c_str());
    int count = 0;
    // If the parent can not be opened, the loop is skipped and the count stays 0.
    while (parent != nullptr)
    {
        const dirent* entry = readdir(parent);
        if (entry == nullptr)
            break;
        // The comparison adds 1 for a match and 0 otherwise. A name shorter than the prefix simply
        // compares as different.
        count += std::string(entry->d_name).compare(0, prefix.size(), prefix) == 0;
    }
    if (parent != nullptr)
        closedir(parent);
    return count;
}

} // namespace

TEST_F(DataBuilderTest, AFailedBuildLeavesTheOutputFolderAsItWas)
{
    const std::string output = DataPath("Data");
    ASSERT_TRUE(CreateDirectoryRecursive(output + "/Managed"));
    // Stands for a file that the builder does not produce. It has to survive the failed build and
    // the successful one.
    ASSERT_TRUE(WriteBytesToFile("dll", 3, output + "/Managed/Game.dll"));
    {
        SceneDescription description;
        std::string error;
        ASSERT_TRUE(ParseSceneDescription(kTwoFiles, description, error)) << error;
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, output)) << builder.GetError();
    }
    DestroyAllTestObjects();
    const std::map<std::string, std::string> before = FolderContents(output);
    // The three are Managed/Game.dll, mainData and sharedassets0.assets. Asserting this first
    // makes sure the later comparisons are not between empty maps.
    ASSERT_EQ(3u, before.size());
    ASSERT_EQ(1u, before.count("sharedassets0.assets"));

    // The first files are written, then one can not be: a name longer than a file name may be.
    const std::string tooLong(300, 'n');
    // The two good files change existing objects and come first. A builder that wrote straight
    // into the output folder would have replaced both by the time the third name fails.
    const std::string failing = "file \"mainData\" object 1 Material m_Name = \"Changed\"\n"
                                "file \"sharedassets0.assets\" object 3 Texture2D m_Width = 7\n"
                                "file \"" + tooLong + "\" object 1 Texture2D\n";
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(failing, description, error)) << error;
    {
        LogCapture log;
        DataBuilder builder;
        EXPECT_FALSE(builder.Build(description, output));
        EXPECT_EQ("line 3: can not write '" + tooLong + "'; the output folder is left as it was", builder.GetError());
    }
    DestroyAllTestObjects();
    // Comparing the maps checks names and bytes together: no file may be added, removed or
    // altered.
    EXPECT_EQ(before, FolderContents(output));
    EXPECT_EQ(0, StagingFoldersBeside(output));

    // A build that succeeds replaces its files and keeps the folder's others.
    description.files.pop_back();
    {
        // The same parsed description is used again without its last entry, the one with the long
        // name. The two remaining files are those that had to stay out of the folder before.
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, output)) << builder.GetError();
    }
    DestroyAllTestObjects();
    const std::map<std::string, std::string> after = FolderContents(output);
    // Still three files: two were replaced, and the assembly, which no description mentions, was
    // kept.
    EXPECT_EQ(3u, after.size());
    EXPECT_EQ(before.at("Managed/Game.dll"), after.at("Managed/Game.dll"));
    EXPECT_NE(before.at("mainData"), after.at("mainData"));
    EXPECT_EQ(0, StagingFoldersBeside(output));
    Restart();
    // This build went into the "Data" subfolder, and files are found by name from the current
    // folder, so it has to change before the ID is looked up.
    SetCurrentDirectory(output);
    TestTexture* texture = PPtr<TestTexture>(IDOf("sharedassets0.assets", 3));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(7, texture->width);
}

TEST_F(DataBuilderTest, AFileWhosePlaceHoldsAFolderOrWhoseFolderIsAFileChangesNothing)
{
    const std::string output = DataPath("Data");
    ASSERT_TRUE(CreateDirectoryRecursive(output + "/Managed/Extra"));
    ASSERT_TRUE(WriteBytesToFile("dll", 3, output + "/Managed/Game.dll"));
    ASSERT_TRUE(WriteBytesToFile("pdb", 3, output + "/Managed/Extra/Game.pdb"));
    ASSERT_TRUE(WriteBytesToFile("text", 4, output + "/Notes"));
    // A plain file under a name that the cases also build. If a refused build had put its mainData
    // in place, the bytes "old" would be gone.
    ASSERT_TRUE(WriteBytesToFile("old", 3, output + "/mainData"));
    const std::map<std::string, std::string> before = FolderContents(output);
    // In the first and last case a valid mainData precedes the impossible file, so the refusal
    // must come before any replacement. The second shows that "./" is resolved for the folder in
    // the message, while the file keeps its described spelling. The expected texts contain the
    // output path, so they are std::string.
    const struct {
        const char* files;
        std::string error;
    } cases[] = {
        {"file \"mainData\" object 1 ResourceManager\nfile \"Managed\" object 1 ResourceManager\n",
         "line 2: the file 'Managed' would replace the folder '" + output +
             "/Managed'; the builder replaces only files, so nothing was changed"},
        {"file \"./Managed/Extra\" object 1 ResourceManager\n",
         "line 1: the file './Managed/Extra' would replace the folder '" + output +
             "/Managed/Extra'; the builder replaces only files, so nothing was changed"},
        {"file \"mainData\" object 1 ResourceManager\nfile \"Notes/level0\" object 1 ResourceManager\n",
         "line 2: the file 'Notes/level0' needs the folder '" + output + "/Notes', which is a file; nothing was changed"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.files);
        SceneDescription description;
        std::string error;
        ASSERT_TRUE(ParseSceneDescription(testCase.files, description, error)) << error;
        {
            // The old "mainData" of the output is not a serialized file.
            LogCapture log;
            DataBuilder builder;
            EXPECT_FALSE(builder.Build(description, output));
            EXPECT_EQ(testCase.error, builder.GetError());
        }
        DestroyAllTestObjects();
        EXPECT_EQ(before, FolderContents(output));
        EXPECT_EQ(0, StagingFoldersBeside(output));
    }

    // The program says so and fails; the assemblies stay byte for byte.
    const std::string description = DataPath("managed.txt");
    const std::string text = "file \"Managed\"\n  object 1 ResourceManager\n";
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), description));
    // The shell sends the error stream into the pipe as well, so the message can be read wherever
    // the program prints it. The quotes keep paths with spaces together.
    FILE* pipe = popen((std::string(ORVEL_DATABUILDER_PATH) + " '" + description + "' '" + output + "' 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char message[512] = {0};
    const size_t length = fread(message, 1, sizeof(message) - 1, pipe);
    // pclose waits for the child and returns its wait status, from which WEXITSTATUS takes the
    // exit code. The output is read before that, as the pipe is gone afterwards.
    EXPECT_EQ(1, WEXITSTATUS(pclose(pipe)));
    EXPECT_EQ("orvel-databuilder: line 1: the file 'Managed' would replace the folder '" + output +
                  "/Managed'; the builder replaces only files, so nothing was changed\n",
              std::string(message, length));
    EXPECT_EQ(before, FolderContents(output));
}

TEST_F(DataBuilderTest, AHugeListCostsASmallMultipleOfItsSize)
{
    // Four million elements in 8 MB of text; refused by the field at the end.
    const size_t kElements = 4u << 20;
    std::string text = "file \"a\" object 1 GameObject\n  m_Layer = [";
    // Each element takes two characters, "0,", so the 4194304 elements need 8388608 bytes.
    // Reserving them once avoids growing the string again and again.
    text.reserve(text.size() + 2 * kElements + 8);
    for (size_t element = 0; element < kElements; ++element)
        text += "0,";
    // The list ends in ",]", yet the error expected below is about the field. The parser therefore
    // accepts a comma after the last item and reads the entire list before the type is found
    // wrong.
    text += "]\n";
    const std::string description = DataPath("huge.txt");
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), description));
    // The text is on disk now, and the test has no more use for its own copy of 8 MB while the
    // program runs.
    text = std::string();
    FILE* pipe = popen((std::string(ORVEL_DATABUILDER_PATH) + " '" + description + "' '" + DataPath("Out") + "' 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char message[512] = {0};
    const size_t length = fread(message, 1, sizeof(message) - 1, pipe);
    EXPECT_EQ(1, WEXITSTATUS(pclose(pipe)));
    EXPECT_EQ("orvel-databuilder: line 2: object 1 (GameObject) of 'a', field 'm_Layer': a list can not be stored in a "
              "unsigned int\n",
              std::string(message, length));
#if !defined(__SANITIZE_ADDRESS__)
    // The largest child's peak: values of a few dozen bytes each, never copied while the list grows.
    struct rusage usage;
    // RUSAGE_CHILDREN covers only children that have been waited for, so this has to follow
    // pclose. The peak is that of the largest child of this process so far. An address sanitizer
    // build uses much more memory of its own, hence the condition around the check.
    ASSERT_EQ(0, getrusage(RUSAGE_CHILDREN, &usage));
    // ru_maxrss is in kilobytes on Linux. 48 * 8388608 / 1024 gives 393216, which is 96 bytes for
    // each element, and 131072 is added for the program itself: 524288 kilobytes, or 512 MB.
    const long kMaximumKilobytes = 48 * long(2 * kElements) / 1024 + 128 * 1024;
    EXPECT_LT(usage.ru_maxrss, kMaximumKilobytes);
#endif

    // An endless description is refused after its bound.
    pipe = popen((std::string(ORVEL_DATABUILDER_PATH) + " /dev/zero '" + DataPath("Out") + "' 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    // The buffer is used again, and only the new length says how much of it belongs to this
    // message.
    const size_t endless = fread(message, 1, sizeof(message) - 1, pipe);
    EXPECT_EQ(1, WEXITSTATUS(pclose(pipe)));
    // /dev/zero never ends, so the program must stop by counting what it reads and can not wait
    // for the end. The huge list above, at about half this limit, was still accepted as input.
    EXPECT_EQ("orvel-databuilder: '/dev/zero' is longer than 16777216 bytes, the most a description may hold\n",
              std::string(message, endless));
    // Both runs named "Out" as their output, and neither refusal may leave the folder behind.
    EXPECT_FALSE(IsDirectoryCreated(DataPath("Out")));
}

TEST_F(DataBuilderTest, TheProgramBuildsADescriptionFile)
{
    const std::string description = DataPath("scene.txt");
    const std::string text = "file \"mainData\"\n  object 1 ResourceManager\n"
                             "    m_Container = [{first: \"a\", second: ref(\"sharedassets0.assets\", 2)}]\n";
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), description));
    const std::string output = DataPath("Data");
    const std::string command = std::string(ORVEL_DATABUILDER_PATH) + " '" + description + "' '" + output + "' 2>&1";
    // std::system returns a wait status like pclose, so the exit code has to be taken out of it
    // here too.
    EXPECT_EQ(0, WEXITSTATUS(std::system(command.c_str())));
    ASSERT_TRUE(IsFileCreated(output + "/mainData"));
    SetCurrentDirectory(output);
    ResourceManager* resources = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, resources);
    ResourceManager::range entries = resources->GetPathRange("A");
    ASSERT_NE(entries.first, entries.second);
    // sharedassets0.assets was never built. The entry is still listed and has the right ID,
    // because a reference into an undescribed file is stored without needing its object.
    EXPECT_EQ(IDOf("sharedassets0.assets", 2), entries.first->second.GetInstanceID());

    // Paths relative to the working folder.
    const std::string relative = "cd '" + m_Folder + "' && " + ORVEL_DATABUILDER_PATH + " scene.txt Relative 2>&1";
    // The cd takes effect only in the shell started for the command, so the test's own current
    // folder is unchanged. Both the description and the output are given as relative paths.
    EXPECT_EQ(0, WEXITSTATUS(std::system(relative.c_str())));
    EXPECT_TRUE(IsFileCreated(DataPath("Relative/mainData")));

    const std::string broken = DataPath("broken.txt");
    ASSERT_TRUE(WriteBytesToFile("file", 4, broken));
    FILE* pipe = popen((std::string(ORVEL_DATABUILDER_PATH) + " '" + broken + "' '" + output + "' 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char message[512] = {0};
    const size_t length = fread(message, 1, sizeof(message) - 1, pipe);
    EXPECT_EQ(1, WEXITSTATUS(pclose(pipe)));
    // An error in the description's text is reported with the file's path before the line. The
    // text is the single word "file", so the parser stops where the quoted name should follow.
    EXPECT_EQ("orvel-databuilder: " + broken + ", line 1: expected the file's name in quotes after 'file'\n",
              std::string(message, length));
}

namespace {

// The builder's own class list: the engine's game objects and components.
class DataBuilderEngineClassesTest : public DataBuilderClassesTest {};

} // namespace

TEST_F(DataBuilderEngineClassesTest, GameObjectsAndTheirComponentsLoadBackLinked)
{
    SceneDescription description;
    std::string error;
    // The references form a circle: the game object lists its components, and each component names
    // the game object. Objects 2 and 3 are also referred to before they are described.
    ASSERT_TRUE(ParseSceneDescription(R"(
file "level0"
  object 1 GameObject
    m_Component = [{first: 4, second: ref(3)}, {first: 2, second: ref(2)}]
    m_Layer = 4
    m_Name = "Player"
    m_IsActive = true
  object 2 Component
    m_GameObject = ref(1)
  object 3 Transform
    m_GameObject = ref(1)
)",
                                      description, error))
        << error;
    {
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
    }
    Restart();
    LogCapture log;
    GameObject* gameObject = PPtr<GameObject>(IDOf("level0", 1));
    ASSERT_NE(nullptr, gameObject);
    EXPECT_STREQ("Player", gameObject->GetName());
    EXPECT_EQ(4u, gameObject->GetLayer());
    ASSERT_EQ(2, gameObject->GetComponentCount());
    Component* component = PPtr<Component>(IDOf("level0", 2));
    ASSERT_NE(nullptr, component);
    // Both directions must agree after loading: the game object counts two components, and this
    // one leads back to the same object in memory, not to a second copy.
    EXPECT_EQ(gameObject, component->GetGameObject());
    EXPECT_TRUE(log.GetMessages().empty());
}

// primitive("...") generates a built-in shape into a Mesh: a cube of edge 1 (four vertices a
// face), a quad of edge 1, a sphere of diameter 1; a shape it does not know is refused.
TEST_F(DataBuilderEngineClassesTest, PrimitiveMeshesAreGeneratedAndUnknownShapesRefused)
{
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(R"(file "resources"
  object 1 Mesh primitive("Cube")
    m_Name = "Cube"
  object 2 Mesh primitive("Quad")
  object 3 Mesh primitive("Sphere")
)",
                                      description, error))
        << error;
    {
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
    }
    Restart();
    // The cube has 6 faces of 4 vertices and 2 triangles: 24 vertices and 36 indices. The sphere
    // is a grid of 25 by 17 vertices, 425 in all. Its 24 by 16 cells at six indices make 2304,
    // less one triangle for each of 24 columns in two rows, 144, which leaves 2160.
    const struct Case {
        int pathID;
        uint32_t vertices, indices;
        float extent;
    } cases[] = {{1, 24, 36, 0.5f}, {2, 4, 6, 0.5f}, {3, 25 * 17, 24 * 16 * 6 - 2 * 24 * 3, 0.5f}};
    for (const Case& c : cases)
    {
        Mesh* mesh = PPtr<Mesh>(IDOf("resources", c.pathID));
        ASSERT_NE(nullptr, mesh) << c.pathID;
        EXPECT_EQ(c.vertices, mesh->GetVertexCount()) << c.pathID;
        EXPECT_EQ(c.indices, mesh->GetTotalIndexCount()) << c.pathID;
        EXPECT_EQ(1, mesh->GetSubMeshCount()) << c.pathID;
        // An extent is half the size, so an edge or diameter of 1 gives 0.5. The tolerance allows
        // for rounding in computed positions.
        EXPECT_NEAR(c.extent, mesh->GetBounds().GetExtent().x, 1e-5f) << c.pathID;
    }
    // A generated shape can still have fields of its own: the name given below primitive("Cube")
    // is kept along with the generated geometry.
    EXPECT_STREQ("Cube", static_cast<Mesh*>(PPtr<Mesh>(IDOf("resources", 1)))->GetName());
    DestroyAllTestObjects();

    // The parser takes any shape name in quotes. Only the builder knows the shapes, so parsing
    // must succeed here and the build must fail.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 Mesh primitive(\"Torus\")", description, error)) << error;
    DataBuilder builder;
    EXPECT_FALSE(builder.Build(description, m_Folder));
    EXPECT_EQ("line 1: object 1 (Mesh) of 'a': 'Torus' is no primitive shape (Cube, Sphere, Capsule, Cylinder, Plane "
              "or Quad)",
              builder.GetError());
}

TEST_F(DataBuilderEngineClassesTest, AClassWithoutFieldsIsBuiltAndLoadsBack)
{
    SceneDescription description;
    std::string error;
    // The object ends right after its class name. Having nothing to store must not make the
    // builder leave it out, as it is looked up by its number afterwards.
    ASSERT_TRUE(ParseSceneDescription("file \"mainData\" object 1 DelayedCallManager", description, error)) << error;
    {
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
    }
    Restart();
    LogCapture log;
    Object* manager = PPtr<Object>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, manager);
    // The object is loaded through the general Object type, so the class ID is what proves that
    // the right class was created.
    EXPECT_EQ(DelayedCallManager::kClassID, manager->GetClassID());
    EXPECT_TRUE(log.GetMessages().empty());
    DestroyAllTestObjects();

    // It still has no field to name.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 DelayedCallManager m_Delay = 1", description, error));
    DataBuilder builder;
    EXPECT_FALSE(builder.Build(description, m_Folder));
    EXPECT_EQ("line 1: object 1 (DelayedCallManager) of 'a', field 'm_Delay': there is no such field", builder.GetError());
}

TEST_F(DataBuilderEngineClassesTest, AReferenceToAnObjectOfAnotherClassIsRefused)
{
    // In both cases the target is described after the reference, once in the same file and once in
    // the next one. Its class can be checked only against the complete description. The second
    // message also shows how a place inside a list is written: 'm_Component[0].second'.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"file \"level0\"\n object 1 GameObject\n object 2 Component\n  m_GameObject = ref(3)\n object 3 Transform",
         "line 4: object 2 (Component) of 'level0', field 'm_GameObject': refers to object 3 of 'level0', a Transform, "
         "which is not a GameObject"},
        {"file \"level0\" object 1 GameObject m_Component = [{first: 4, second: ref(\"other\", 1)}]\n"
         "file \"other\" object 1 GameObject",
         "line 1: object 1 (GameObject) of 'level0', field 'm_Component[0].second': refers to object 1 of 'other', a "
         "GameObject, which is not a Component"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        SceneDescription description;
        std::string error;
        ASSERT_TRUE(ParseSceneDescription(testCase.text, description, error)) << error;
        DataBuilder builder;
        EXPECT_FALSE(builder.Build(description, m_Folder));
        EXPECT_EQ(testCase.error, builder.GetError());
    }
    EXPECT_FALSE(IsFileCreated(DataPath("level0")));
    // A derived class is one of its base: a Transform is a Component.
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription("file \"level0\" object 1 GameObject m_Component = [{first: 4, second: ref(2)}]\n"
                                      " object 2 Transform m_GameObject = ref(1)",
                                      description, error));
    DataBuilder builder;
    // The builder writes into the same folder where the refused builds left no level0, and the
    // same kind of reference now passes because its target's class fits.
    EXPECT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
}

TEST_F(DataBuilderTest, TextValuesTakeAFileBesideTheDescription)
{
    ASSERT_TRUE(CreateDirectoryRecursive(DataPath("Texts")));
    // The quotes, the line breaks and the backslash followed by an n would all need care inside a
    // quoted string of the format. Taken from a file they must arrive as they are, with no escape
    // replaced.
    const std::string contents = "line one \"quoted\"\nline two\\n\n";
    ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), DataPath("Texts/name.txt")));
    const std::string text = "file \"mainData\"\n  object 1 Material\n    m_Name = text(\"Texts/name.txt\")\n";
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), DataPath("scene.txt")));
    DataBuilder builder;
    // BuildFromFile is needed because the path in text("...") is relative to the description's
    // folder, which a description parsed from a string does not have.
    ASSERT_TRUE(builder.BuildFromFile(DataPath("scene.txt"), DataPath("Data"))) << builder.GetError();
    SetCurrentDirectory(DataPath("Data"));
    Object* material = PPtr<Object>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(contents, material->GetName()) << "the bytes unchanged";

    struct Case {
        const char* value;
        const char* error;
    };
    // The errors are parts of the messages, since the full text is not compared here. The cases
    // are a path leading out of the folder, an absolute path, a missing file, a folder in place of
    // a file, and a name without quotes.
    const Case cases[] = {
        {"text(\"../outside.txt\")", "the file name is not a relative path inside the description's folder"},
        {"text(\"/etc/hostname\")", "the file name is not a relative path inside the description's folder"},
        {"text(\"Texts/missing.txt\")", "can not read"},
        {"text(\"Texts\")", "can not read"},
        {"text(Texts)", "expected the file name in quotes after 'text('"},
    };
    for (const Case& c : cases) {
        const std::string wrong = "file \"mainData\"\n  object 1 Material\n    m_Name = " + std::string(c.value) + "\n";
        ASSERT_TRUE(WriteBytesToFile(wrong.data(), wrong.size(), DataPath("wrong.txt")));
        // A new builder for each case keeps an error from an earlier one out of GetError.
        DataBuilder refused;
        EXPECT_FALSE(refused.BuildFromFile(DataPath("wrong.txt"), DataPath("Refused"))) << c.value;
        EXPECT_NE(std::string::npos, refused.GetError().find(c.error)) << refused.GetError();
        // The value stands on the third line of each text, so the message must point there whether
        // the parser refused the syntax or the text file could not be read.
        EXPECT_NE(std::string::npos, refused.GetError().find("line 3")) << refused.GetError();
    }
    SceneDescription description;
    std::string error;
    // The text that was built successfully above is refused when parsed directly, because this
    // call is given nothing to read text files with.
    EXPECT_FALSE(ParseSceneDescription(text, description, error)) << "no reader, no text files";
    EXPECT_EQ("line 3: text(\"Texts/name.txt\") can not be read: the description was not read from a file", error);
}
