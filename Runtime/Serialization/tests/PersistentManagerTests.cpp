// The persistent manager: file indices of paths, instance IDs of file objects, file-relative
// references read and written, files written and read back across two files, memory files,
// remapped paths, unloading and the main-thread load and reload.
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectDescription.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Serialization/SerializedFileFormat.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Runs a persistent manager against small files in a temporary folder. Most tests create objects
// under a (path, path ID) identity, write them, call Restart to drop everything in memory, and
// then load them again through a PPtr built from IDOf. WriteTwoFiles gives several tests the same
// pair of files with references inside one file and across both. Calls that reach into an open
// file, such as GetSerializedFile, GetObjectsOfFile and LoadFileFromMemory, are made between Lock
// and Unlock. Many expected IDs depend on the order of the calls, because the manager numbers
// files and objects as they are first asked for.
class PersistentManagerTest : public PersistenceTest {
protected:
    // mainData: a material (path ID 1) referring to a shader of its own file (2) and to two textures
    // of the shared assets (3 and 4, one listed twice); sharedassets0.assets: the two textures.
    void WriteTwoFiles()
    {
        // The objects of both files get their identities before either file is written, since a
        // reference is stored as the file and path ID of its target.
        TestTexture& brick = MakeInFile<TestTexture>("sharedassets0.assets", 3);
        brick.SetName("Brick");
        brick.width = 16;
        brick.pixels = {9, 8, 7, 6, 5};
        TestTexture& moss = MakeInFile<TestTexture>("sharedassets0.assets", 4);
        moss.SetName("Moss");
        TestMaterial& material = MakeInFile<TestMaterial>("mainData", 1);
        material.SetName("Wall");
        Object& shader = MakeInFile<TestNamedAsset<kShaderClassID>>("mainData", 2);
        shader.SetName("Diffuse");
        material.shader = PPtr<Object>(&shader);
        // The repeated and the null entry must both survive, so the list has to come back with
        // four entries.
        material.textures = {PPtr<Object>(&brick), PPtr<Object>(&moss), PPtr<Object>(&brick), PPtr<Object>()};
        ASSERT_TRUE(Write("sharedassets0.assets", {&brick, &moss}));
        // The shader (path ID 2) is deliberately passed before the material (path ID 1); a later
        // test checks the order in which the file lists them.
        ASSERT_TRUE(Write("mainData", {&shader, &material}));
    }
};

} // namespace

TEST_F(PersistentManagerTest, PathsDifferingInCaseShareOneIndexAndKeepTheFirstSpelling)
{
    // With true an unknown path is added, with false it is only looked up. The failed lookup of
    // level1 below therefore uses up no index, and adding it afterwards gives index + 1.
    const int index = m_Manager->FileIndexOfPath("Data/MainData", true);
    EXPECT_EQ(index, m_Manager->FileIndexOfPath("data/maindata", true));
    EXPECT_EQ(index, m_Manager->FileIndexOfPath("DATA/MAINDATA", false));
    EXPECT_EQ("Data/MainData", m_Manager->PathOfFileIndex(index));
    EXPECT_EQ(-1, m_Manager->FileIndexOfPath("level1", false));
    EXPECT_EQ(index + 1, m_Manager->FileIndexOfPath("level1", true));
    const SerializedFileIdentifier identifier = m_Manager->IdentifierOfFileIndex(index);
    EXPECT_EQ("Data/MainData", identifier.pathName);
    EXPECT_EQ(0, identifier.type);
    // Combining the four words with OR gives 0 only if each of them is 0.
    EXPECT_EQ(0u, identifier.guid[0] | identifier.guid[1] | identifier.guid[2] | identifier.guid[3]);
}

TEST_F(PersistentManagerTest, InstanceIDsAreEvenFromTwoAndReserveTheLowRange)
{
    // IDs follow the order of asking, not the path ID: path ID 7 is the second object asked for
    // and gets 4. Asking again with other letter case finds the first entry.
    EXPECT_EQ(2, IDOf("mainData", 1));
    EXPECT_EQ(4, IDOf("mainData", 7));
    EXPECT_EQ(2, IDOf("MAINDATA", 1));
    EXPECT_EQ(6, IDOf("level0", 1));
    // Raises the highest ID in use to 10000, so the next file object gets 10000 + 2, although only
    // 2, 4 and 6 were handed out before.
    m_Manager->ReserveLowInstanceIDs();
    EXPECT_EQ(10002, IDOf("level0", 2));
    // Run-time objects now count down from -10000.
    Object* runtime = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(-10002, runtime->GetInstanceID());
}

TEST_F(PersistentManagerTest, MessagesNameAnObjectWithItsFile)
{
    WriteTwoFiles();
    Restart();
    // Turning the PPtr into a pointer is what loads the texture from its file.
    TestTexture* brick = PPtr<TestTexture>(IDOf("sharedassets0.assets", 3));
    ASSERT_NE(nullptr, brick);
    EXPECT_EQ("sharedassets0.assets", m_Manager->PathOfInstanceID(brick->GetInstanceID()));
    EXPECT_EQ("Texture2D 'Brick' of 'sharedassets0.assets'", DescribeObjectAndFile(*brick));
    Object* runtime = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // A run-time object has no file, so its path is empty and the description leaves the file out.
    EXPECT_EQ("", m_Manager->PathOfInstanceID(runtime->GetInstanceID()));
    EXPECT_EQ("a Texture2D without a name", DescribeObjectAndFile(*runtime));
    DestroySingleObject(runtime);
}

TEST_F(PersistentManagerTest, IdentityRefusals)
{
    // A negative path ID or file index is refused with 0, the null instance ID, and no identity is
    // created.
    EXPECT_EQ(0, IDOf("mainData", -3));
    Remapper& remapper = m_Manager->GetRemapper();
    EXPECT_EQ(0, remapper.GetOrAllocate(-1, 5));
    // The outputs start at 7 to show that a failed lookup overwrites them with -1 and 0.
    int fileIndex = 7;
    int32_t pathID = 7;
    EXPECT_FALSE(remapper.Lookup(12345, &fileIndex, &pathID));
    EXPECT_EQ(-1, fileIndex);
    EXPECT_EQ(0, pathID);
    // Outside a read no file is active: references resolve to nothing.
    EXPECT_EQ(0, m_Manager->LocalReferenceToInstanceID(0, 5));
    int32_t fileID = 9;
    // The ID itself is valid, but a file ID has meaning only relative to the file being written.
    // With none active, both outputs become 0.
    m_Manager->InstanceIDToLocalReference(IDOf("mainData", 1), &fileID, &pathID);
    EXPECT_EQ(0, fileID);
    EXPECT_EQ(0, pathID);
}

TEST_F(PersistentManagerTest, PreallocatedRangesAreArithmeticAndBounded)
{
    Remapper& remapper = m_Manager->GetRemapper();
    // The range starts at the next even ID, 100 + 2 = 102, and a path ID maps to 102 + 2 * pathID.
    // Path ID 1 gives 104 and 7 gives 116, the end of the range. Path ID 8 would be 118, outside
    // it, so it gets 0.
    remapper.RaiseHighestInstanceID(100);
    ASSERT_TRUE(remapper.BeginPreallocatedRange(3, 7));
    EXPECT_EQ(102, remapper.GetPreallocatedStart());
    EXPECT_EQ(116, remapper.GetPreallocatedEnd());
    EXPECT_EQ(116, remapper.GetHighestInstanceID());
    EXPECT_EQ(104, remapper.GetOrAllocate(3, 1));
    EXPECT_EQ(116, remapper.GetOrAllocate(3, 7));
    EXPECT_EQ(0, remapper.GetOrAllocate(3, 8));
    EXPECT_EQ(0, remapper.GetOrAllocate(3, -1));
    int fileIndex = -1;
    int32_t pathID = 0;
    // The reverse is computed as well: (106 - 102) / 2 = 2.
    ASSERT_TRUE(remapper.Lookup(106, &fileIndex, &pathID));
    EXPECT_EQ(3, fileIndex);
    EXPECT_EQ(2, pathID);
    // IDs in the range are calculated and never stored, which is why the mapped count stays 0 and
    // why the lookup of 106 fails once the range has ended.
    EXPECT_EQ(0u, remapper.GetMappedCount());
    // Other files allocate after the range.
    EXPECT_EQ(118, remapper.GetOrAllocate(4, 1));
    remapper.EndPreallocatedRange();
    EXPECT_FALSE(remapper.Lookup(106, &fileIndex, &pathID));

    // The highest path ID of 100 needs 200 IDs above the start, but only 100 numbers are left
    // below INT32_MAX. The second call is refused for its negative path ID. A refusal must not
    // leave a range open.
    remapper.RaiseHighestInstanceID(INT32_MAX - 100);
    EXPECT_FALSE(remapper.BeginPreallocatedRange(3, 100));
    EXPECT_FALSE(remapper.BeginPreallocatedRange(3, -1));
    EXPECT_FALSE(remapper.IsPreallocating());
    // INT32_MAX - 1 is the largest even value, so adding 2 would overflow. The allocation gives 0
    // and logs instead.
    remapper.RaiseHighestInstanceID(INT32_MAX - 1);
    LogCapture log;
    EXPECT_EQ(0, remapper.GetOrAllocate(5, 1));
    EXPECT_EQ(std::vector<std::string>{"No instance IDs are left for objects of serialized files."}, log.GetMessages());
}

TEST_F(PersistentManagerTest, TwoFilesWithCrossReferencesLoadBackEqual)
{
    WriteTwoFiles();
    Restart();
    LogCapture log;
    const int32_t materialID = IDOf("mainData", 1);
    TestMaterial* material = PPtr<TestMaterial>(materialID);
    ASSERT_NE(nullptr, material);
    EXPECT_STREQ("Wall", material->GetName());
    EXPECT_TRUE(material->IsPersistent());
    // References hold the instance IDs of (file, path ID); the textures load on first use.
    EXPECT_EQ(IDOf("mainData", 2), material->shader.GetInstanceID());
    ASSERT_EQ(4u, material->textures.size());
    EXPECT_EQ(IDOf("sharedassets0.assets", 3), material->textures[0].GetInstanceID());
    EXPECT_EQ(material->textures[0], material->textures[2]);
    EXPECT_TRUE(material->textures[3].IsNull());
    // InstanceIDMap::Lookup only finds objects already in memory, unlike a PPtr. Null here proves
    // that reading the material did not pull in its textures.
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(material->textures[0].GetInstanceID()));
    TestTexture* brick = PPtr<TestTexture>(material->textures[0].GetInstanceID());
    ASSERT_NE(nullptr, brick);
    EXPECT_STREQ("Brick", brick->GetName());
    EXPECT_EQ(16, brick->width);
    EXPECT_EQ(std::vector<uint8_t>({9, 8, 7, 6, 5}), brick->pixels);
    // The shader loads here too, but its class does not record wake-ups, so the list checked below
    // has two entries for three loaded objects.
    Object* shader = material->shader;
    ASSERT_NE(nullptr, shader);
    EXPECT_STREQ("Diffuse", shader->GetName());
    EXPECT_TRUE(log.GetMessages().empty());
    // Each object read on the main thread was awoken once with mode 1.
    EXPECT_EQ((std::vector<std::pair<int32_t, int>>{{materialID, 1}, {brick->GetInstanceID(), 1}}), AwakeCalls());

    // The shared file was recorded as mainData's external file 1.
    m_Manager->Lock();
    SerializedFile* mainData = m_Manager->GetSerializedFile("mainData");
    ASSERT_NE(nullptr, mainData);
    // File ID 0 in a reference means the file itself, so entry 0 of this list is what references
    // call file ID 1.
    ASSERT_EQ(1u, mainData->GetExternalCount());
    EXPECT_EQ("sharedassets0.assets", mainData->GetExternal(0).pathName);
    m_Manager->Unlock();
}

TEST_F(PersistentManagerTest, ReferencesReadFromAFileResolveAgainstItsExternals)
{
    // level3 lists sharedassets0.assets as file ID 1. Its material: an empty name, the shader
    // (0, 5), and three textures (1, 4), (2, 4) and (1, 0).
    const int32_t words[] = {0, 0, 5, 3, 1, 4, 2, 4, 1, 0};
    RawFileBuilder builder;
    // The words are copied in the machine's own byte order, which must be little-endian to agree
    // with the builder's default.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(words);
    builder.data.assign(raw, raw + sizeof(words));
    // The start of 0 is relative to the data offset, as this is a version 9 file. The size is ten
    // words, 40 bytes.
    builder.objects.push_back(RawObjectRecord{1, 0, uint32_t(builder.data.size()), TestMaterial::kClassID,
                                              TestMaterial::kClassID, 0});
    SerializedFileIdentifier shared;
    shared.pathName = "sharedassets0.assets";
    builder.externals.push_back(shared);
    WriteBytes("level3", builder.Build());

    // Fill the indices so that level3 is file index 3.
    m_Manager->FileIndexOfPath("a", true);
    m_Manager->FileIndexOfPath("b", true);
    m_Manager->FileIndexOfPath("c", true);
    ASSERT_EQ(3, m_Manager->FileIndexOfPath("level3", true));
    LogCapture log;
    TestMaterial* material = PPtr<TestMaterial>(IDOf("level3", 1));
    ASSERT_NE(nullptr, material);
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(IDOf("level3", 5), material->shader.GetInstanceID());
    ASSERT_EQ(3u, material->textures.size());
    EXPECT_EQ(IDOf("sharedassets0.assets", 4), material->textures[0].GetInstanceID());
    EXPECT_EQ(0, material->textures[1].GetInstanceID()); // file ID 2 is not listed
    EXPECT_EQ(0, material->textures[2].GetInstanceID()); // path ID 0 is null
}

TEST_F(PersistentManagerTest, WritingAddsExternalsForEveryReferencedFile)
{
    TestTexture& first = MakeInFile<TestTexture>("sharedassets0.assets", 1);
    TestTexture& second = MakeInFile<TestTexture>("sharedassets1.assets", 1);
    TestMaterial& material = MakeInFile<TestMaterial>("mainData", 1);
    // The second file is referenced first, though the first one has the lower index. Externals are
    // numbered by first use, so sharedassets1.assets becomes file ID 1 and sharedassets0.assets 2,
    // and the repeat reuses 1.
    material.textures = {PPtr<Object>(&second), PPtr<Object>(&first), PPtr<Object>(&second)};
    // A reference to a run-time object is written as null.
    Object* runtime = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    material.shader = PPtr<Object>(runtime);
    dynamic_array<Object*> objects;
    objects.push_back(&material);
    dynamic_array<uint8_t> bytes;
    // Produces the file's bytes in memory, so they can be examined without anything being written
    // to the folder.
    ASSERT_TRUE(m_Manager->SerializeFile("mainData", objects, bytes));

    // Opening from memory takes a list of block pointers. One block as large as the whole file is
    // enough here.
    std::vector<uint8_t*> blocks = {bytes.data()};
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemory("", blocks.data(), bytes.size(), 0, 0));
    ASSERT_EQ(2u, file.GetExternalCount());
    EXPECT_EQ("sharedassets1.assets", file.GetExternal(0).pathName);
    EXPECT_EQ("sharedassets0.assets", file.GetExternal(1).pathName);
    // Name (4), shader (0, 0), count, then (1, 1), (2, 1), (1, 1).
    const uint32_t start = file.GetObjectTable()[0].second.byteStart;
    const int32_t* words = reinterpret_cast<const int32_t*>(bytes.data() + start);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 3, 1, 1, 2, 1, 1, 1}), std::vector<int32_t>(words, words + 10));
}

TEST_F(PersistentManagerTest, WritingRefusesObjectsOfOtherFiles)
{
    TestTexture& texture = MakeInFile<TestTexture>("sharedassets0.assets", 1);
    Object* runtime = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    LogCapture log;
    // One object belongs to another file and the other to none. Each attempt logs one message, and
    // the refusal comes before mainData is created on disk.
    EXPECT_FALSE(Write("mainData", {&texture}));
    EXPECT_FALSE(Write("mainData", {runtime}));
    EXPECT_FALSE(IsFileCreated(DataPath("mainData")));
    EXPECT_EQ(2u, log.Count());
    EXPECT_EQ("Can not write an object to 'mainData' that is not stored in that file.", log.GetMessages()[0]);
}

TEST_F(PersistentManagerTest, RewritingAnOpenFileClosesItAndReadsTheNewContents)
{
    TestTexture& texture = MakeInFile<TestTexture>("sharedassets0.assets", 1);
    texture.width = 1;
    ASSERT_TRUE(Write("sharedassets0.assets", {&texture}));
    // Reloading opens the file and leaves it open, which is the state the second write has to deal
    // with.
    EXPECT_TRUE(m_Manager->ReloadFromDisk(&texture));
    EXPECT_TRUE(m_Manager->IsFileOpen("sharedassets0.assets"));
    texture.width = 2;
    ASSERT_TRUE(Write("sharedassets0.assets", {&texture}));
    EXPECT_FALSE(m_Manager->IsFileOpen("sharedassets0.assets"));
    // No file with the .writing suffix may stay behind once the write has succeeded.
    EXPECT_FALSE(IsFileCreated(DataPath("sharedassets0.assets.writing")));
    // Changing the value in memory ensures that the 2 expected below can come only from the file.
    texture.width = 0;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(&texture));
    EXPECT_EQ(2, texture.width);
}

TEST_F(PersistentManagerTest, ReloadFromDiskFailures)
{
    LogCapture log;
    Object* runtime = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_FALSE(m_Manager->ReloadFromDisk(runtime));
    // This object has an identity in a file, so it gets past the check that stopped the run-time
    // object. It fails later, because gone.assets was never written.
    TestTexture& texture = MakeInFile<TestTexture>("gone.assets", 1);
    EXPECT_FALSE(m_Manager->ReloadFromDisk(&texture));
    EXPECT_EQ((std::vector<std::string>{"Trying to reload asset from disk that is not stored on disk",
                                        "Trying to reload asset but can't find object on disk"}),
              log.GetMessages());
}

TEST_F(PersistentManagerTest, DestroyingALoadedObjectUntiesItFromItsFile)
{
    WriteTwoFiles();
    Restart();
    const int32_t brickID = IDOf("sharedassets0.assets", 3);
    Object* brick = PPtr<Object>(brickID);
    ASSERT_NE(nullptr, brick);
    DestroySingleObject(brick);
    // The identity is gone and the file's entry is marked destroyed.
    int fileIndex = -1;
    int32_t pathID = 0;
    // Both ends of the tie must go. Without the mapping the old ID no longer leads to the file,
    // and the entry marked destroyed keeps the object from being found there under its path ID.
    EXPECT_FALSE(m_Manager->GetRemapper().Lookup(brickID, &fileIndex, &pathID));
    m_Manager->Lock();
    EXPECT_FALSE(m_Manager->GetSerializedFile("sharedassets0.assets")->IsObjectAvailable(3));
    m_Manager->Unlock();
    EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>(brickID)));

    // A loaded object that is no longer persistent is left alone.
    Object* moss = PPtr<Object>(IDOf("sharedassets0.assets", 4));
    ASSERT_NE(nullptr, moss);
    // Moss is loaded and its ID is mapped, so the cleared flag is the only reason for the call to
    // leave the identity in place.
    moss->SetIsPersistent(false);
    m_Manager->MakeObjectUnpersistent(moss->GetInstanceID(), 1);
    EXPECT_TRUE(m_Manager->GetRemapper().Lookup(moss->GetInstanceID(), &fileIndex, &pathID));
}

// An object asked of a missing file is null, and the log names the file once however often its
// objects are asked for (by ID or through a reference, on either thread's path).
TEST_F(PersistentManagerTest, MissingFilesStayClosedUntilTheyAppear)
{
    // Asking for an ID does not touch the disk, so objects of a file that does not exist get IDs
    // too.
    const int32_t id = IDOf("later.assets", 1);
    LogCapture log;
    EXPECT_EQ(nullptr, m_Manager->ReadObject(id));
    EXPECT_EQ(nullptr, m_Manager->ReadObject(IDOf("later.assets", 2)));
    // The loading thread's entry point must share the record of files already reported, or the
    // same file would be logged again here.
    EXPECT_EQ(nullptr, m_Manager->LoadObjectOnLoadingThread(id));
    TestTexture* referenced = PPtr<TestTexture>(id);
    EXPECT_EQ(nullptr, referenced);
    EXPECT_FALSE(m_Manager->IsFileOpen("later.assets"));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(id));
    EXPECT_EQ(std::vector<std::string>{"The file 'later.assets' is missing or can not be read: the references to its "
                                       "objects stay empty"},
              log.GetMessages());
    log.Clear();
    // The message is held back per file, not altogether.
    EXPECT_EQ(nullptr, m_Manager->ReadObject(IDOf("other.assets", 1)));
    EXPECT_EQ(1u, log.Count()) << "another missing file is named too";

    TestTexture& texture = MakeInFile<TestTexture>("later.assets", 1);
    texture.width = 3;
    ASSERT_TRUE(Write("later.assets", {&texture}));
    // The new manager has no memory of the earlier failure, and the ID is asked for anew instead
    // of reusing the old one.
    Restart();
    EXPECT_TRUE(m_Manager->IsObjectAvailable(IDOf("later.assets", 1)));
    TestTexture* loaded = PPtr<TestTexture>(IDOf("later.assets", 1));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(3, loaded->width);
}

TEST_F(PersistentManagerTest, DamagedFilesLeaveTheirSlotClosed)
{
    // At 40 bytes the file is longer than the 20-byte header, but each size in that header reads
    // as 0x5A5A5A5A, about 1.5 billion.
    WriteBytes("broken.assets", std::vector<uint8_t>(40, 0x5A));
    LogCapture log;
    EXPECT_EQ(nullptr, m_Manager->ReadObject(IDOf("broken.assets", 1)));
    EXPECT_FALSE(m_Manager->IsFileOpen("broken.assets"));
    // The first message gives the full path on disk and the second the path the manager was asked
    // for. There must be no third.
    EXPECT_EQ((std::vector<std::string>{"Failed to read file '" + DataPath("broken.assets") + "' because it is corrupted.",
                                        "The file 'broken.assets' is missing or can not be read: the references to "
                                        "its objects stay empty"}),
              log.GetMessages());
}

TEST_F(PersistentManagerTest, RemappedPathsOpenFromTheirPlace)
{
    TestTexture& texture = MakeInFile<TestTexture>("elsewhere.assets", 1);
    texture.width = 11;
    ASSERT_TRUE(Write("elsewhere.assets", {&texture}));
    Restart();
    // The remap is set before the path is first opened. It is registered with capitals and asked
    // for in lower case, so it has to match without regard to case.
    m_Manager->SetPathRemap("Library/Orvel Default Resources", DataPath("elsewhere.assets"));
    TestTexture* loaded = PPtr<TestTexture>(IDOf("library/orvel default resources", 1));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(11, loaded->width);
    // The built-in resources file hides its objects.
    EXPECT_EQ(int(kHideAllFlags), loaded->GetHideFlags());
    m_Manager->SetPathRemap("library/orvel default resources", "");
    // Unloading closes the file that was opened from the remapped place. Asking for the path again
    // must then not find the old location.
    m_Manager->UnloadFile("Library/orvel default resources");
    EXPECT_FALSE(m_Manager->IsFileOpen("Library/orvel default resources"));
    m_Manager->Lock();
    EXPECT_EQ(nullptr, m_Manager->GetSerializedFile("Library/orvel default resources"));
    m_Manager->Unlock();
}

TEST_F(PersistentManagerTest, MemoryFilesAndUnloadingUnusedFiles)
{
    WriteTwoFiles();
    TestTexture& extra = MakeInFile<TestTexture>("memory.assets", 1);
    extra.width = 21;
    ASSERT_TRUE(Write("memory.assets", {&extra}));
    // The bytes are taken before the file is deleted, so from here on its object can come only
    // from memory.
    std::vector<uint8_t> memory = ReadBytes("memory.assets");
    DeleteFileOrDirectory(DataPath("memory.assets"));
    Restart();

    std::vector<uint8_t*> blocks = {memory.data()};
    m_Manager->Lock();
    ASSERT_FALSE(m_Manager->IsFileOpen("memory.assets"));
    EXPECT_TRUE(m_Manager->LoadFileFromMemory("memory.assets", blocks.data(), 0, memory.size()));
    m_Manager->Unlock();
    EXPECT_TRUE(m_Manager->IsMemoryLoadedFile("memory.assets"));
    TestTexture* fromMemory = PPtr<TestTexture>(IDOf("memory.assets", 1));
    ASSERT_NE(nullptr, fromMemory);
    EXPECT_EQ(21, fromMemory->width);

    // Loading one object from each path opens both disk files, which makes three open files
    // together with the one in memory.
    ASSERT_NE(nullptr, static_cast<Object*>(PPtr<Object>(IDOf("mainData", 1))));
    ASSERT_NE(nullptr, static_cast<Object*>(PPtr<Object>(IDOf("sharedassets0.assets", 3))));
    {
        // The capture lasts for this block only, so it holds nothing but the unload message.
        ConsoleCapture console;
        // Closes the two disk files and keeps the memory file, whose contents could not be
        // reopened from disk: 2 unloaded, 1 still loaded.
        m_Manager->UnloadUnusedFiles();
        EXPECT_EQ("Unloading 2 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n",
                  console.Get());
    }
    EXPECT_FALSE(m_Manager->IsFileOpen("mainData"));
    EXPECT_TRUE(m_Manager->IsFileOpen("memory.assets"));
    // Identities survive closing: the object loads again from the reopened file.
    const int32_t mossID = IDOf("sharedassets0.assets", 4);
    // The ID was handed out before the object was ever loaded. Using it now opens the shared file
    // a second time.
    EXPECT_NE(nullptr, static_cast<Object*>(PPtr<Object>(mossID)));

    // Naming the memory file explicitly does close it, unlike the sweep over unused files above.
    m_Manager->UnloadFile("memory.assets");
    EXPECT_FALSE(m_Manager->IsMemoryLoadedFile("memory.assets"));
    EXPECT_FALSE(m_Manager->IsFileOpen("memory.assets"));

    LogCapture log;
    std::vector<uint8_t> garbage(64, 0xFF);
    std::vector<uint8_t*> garbageBlocks = {garbage.data()};
    m_Manager->Lock();
    // A failed load must leave no trace: the path counts neither as open nor as loaded from
    // memory.
    EXPECT_FALSE(m_Manager->LoadFileFromMemory("garbage.assets", garbageBlocks.data(), 0, garbage.size()));
    m_Manager->Unlock();
    EXPECT_FALSE(m_Manager->IsFileOpen("garbage.assets"));
    EXPECT_FALSE(m_Manager->IsMemoryLoadedFile("garbage.assets"));
}

TEST_F(PersistentManagerTest, ObjectsOfFileForTheManagerLoaders)
{
    WriteTwoFiles();
    Restart();
    dynamic_array<SerializedObjectEntry> entries;
    m_Manager->Lock();
    // A path without a file returns false, which differs from a file that holds no objects.
    EXPECT_FALSE(m_Manager->GetObjectsOfFile("nothing", entries));
    ASSERT_TRUE(m_Manager->GetObjectsOfFile("mainData", entries));
    m_Manager->Unlock();
    ASSERT_EQ(2u, entries.size());
    // The file was written with the shader first, yet the material comes first here, because the
    // entries are in path ID order.
    EXPECT_EQ(1, entries[0].pathID);
    EXPECT_EQ(TestMaterial::kClassID, entries[0].classID);
    EXPECT_EQ(kShaderClassID, entries[1].classID);
}

TEST_F(PersistentManagerTest, TheManagerInstallsItselfAndClearsTheAliasesWhenItGoes)
{
    // Constructing the manager is enough to install it; SetUp makes no separate call. Both
    // accessors return the same object.
    EXPECT_EQ(m_Manager, GetPersistentManagerInterface());
    EXPECT_EQ(m_Manager, GetPersistentManagerPtr());
    ASSERT_NE(nullptr, GetTypeNameAliases());
    EXPECT_FALSE(GetTypeNameAliases()->empty());
    ORVEL_DELETE(m_Manager, kMemSerialization);
    m_Manager = nullptr;
    EXPECT_EQ(nullptr, GetPersistentManagerInterface());
    EXPECT_EQ(nullptr, GetPersistentManagerPtr());
    // A missing registry and an empty one both count as cleared.
    EXPECT_TRUE(GetTypeNameAliases() == nullptr || GetTypeNameAliases()->empty());
    // Puts a manager back so that TearDown finds the fixture as it does after the other tests.
    m_Manager = ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);
}
