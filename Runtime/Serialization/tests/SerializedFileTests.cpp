// The serialized file reader: header and metadata checks of every layout version, the object
// table, reading objects with their byte-count check, big-endian files, destroyed entries and the
// writer's layout read back.
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/SerializedFileFormat.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the serialized file reader by building file bytes in memory, opening them and comparing
// the answers, the objects and the exact log messages. RawFileBuilder makes the bytes, often with
// one field changed, MemorySource cuts them into blocks, and a SerializedFile is opened on those
// blocks. The fixture builds a fresh class table before each test, because opening and reading
// look classes up there, and destroys the registered objects afterwards. The last test takes its
// bytes from the writer instead, so that both sides are held to one layout.
const char* const kCorrupted = "Failed to read file 'none' because it is corrupted.";

// A byte source for one file held in memory, in the 102400-byte blocks memory files use.
struct MemorySource {
    // The blocks are not copies but pointers into the byte vector, so the vector must not be
    // resized once they are taken, and a copied MemorySource would still point at the bytes of the
    // first one. 250000 bytes give three blocks, starting at 0, 102400 and 204800; an empty vector
    // gives none.
    explicit MemorySource(std::vector<uint8_t> fileBytes) : bytes(std::move(fileBytes))
    {
        for (size_t start = 0; start < bytes.size(); start += 102400)
            blocks.push_back(bytes.data() + start);
    }
    bool Open(SerializedFile& file, uint32_t options = 0, uint32_t baseOffset = 0)
    {
        // The size passed is that of the whole source, including any bytes before the base offset.
        // The reader's messages call the file 'none' and not 'test', which is why the expected
        // texts below contain that word.
        return file.OpenFromMemory("test", blocks.empty() ? nullptr : blocks.data(), bytes.size(), baseOffset,
                                   options);
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
};

// Gives each test its own class table and an empty list of after-load calls. TearDown reaches only
// objects in the instance ID map, so a test that makes an unregistered object has to destroy it
// itself.
class SerializedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSerializationTestClasses(RegisterPersistenceTestClasses);
        AwakeCalls().clear();
    }
    void TearDown() override { DestroyAllTestObjects(); }

    // The data of a texture named "Brick" of width 7 with three pixels.
    static std::vector<uint8_t> TextureData()
    {
        // The bytes come from the real object writer, so they follow the class's own Transfer and
        // need no change here when its fields do. The texture is only a means to get them and is
        // destroyed before the function returns, so it can not be mistaken for an object read from
        // a file.
        TestTexture* texture =
            static_cast<TestTexture*>(Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->SetName("Brick");
        texture->width = 7;
        texture->pixels = {1, 2, 3};
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*texture, bytes, kTransferFileReferences);
        DestroySingleObject(texture);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // A valid file of the given version holding the texture under path ID 5.
    static RawFileBuilder TextureFile(uint32_t version)
    {
        RawFileBuilder builder;
        builder.version = version;
        builder.data = TextureData();
        // Below version 9 object data starts at the file's start, so the header is part of it.
        const uint32_t start = version == 9 ? 0 : 20;
        // The fields are path ID, byte start, byte size, type ID, class ID and the destroyed mark.
        // The byte start counts from the data offset in version 9 and from the start of the file
        // in older versions, hence 0 or 20.
        builder.objects.push_back(RawObjectRecord{5, start, uint32_t(builder.data.size()), TestTexture::kClassID,
                                                  TestTexture::kClassID, 0});
        return builder;
    }
};

// One row of the table of header checks. The maker is a plain function pointer, so the lambdas
// used for it can not capture anything. The messages are the complete expected log in order, and
// an empty list means that nothing may be logged.
struct OpenCase {
    const char* name;
    RawFileBuilder (*make)();
    bool opens;
    std::vector<std::string> messages;
};

// The smallest file the cases start from: one object with path ID 1 that fills the four data bytes
// exactly. Everything else keeps the builder's defaults, so a case that changes one field fails or
// passes because of that field. The four bytes are no real texture, so this object is only listed
// and looked up, not read.
RawFileBuilder Valid9()
{
    RawFileBuilder builder;
    builder.objects.push_back(RawObjectRecord{1, 0, 4, TestTexture::kClassID, TestTexture::kClassID, 0});
    builder.data = {0, 0, 0, 0};
    return builder;
}

} // namespace

// Opens one file per case and compares both the answer and the whole log. Limits are tested from
// both sides: an object of 4 bytes in 4 bytes of data opens and one of 5 does not; a data offset
// equal to the file size opens and one byte more does not.
TEST_F(SerializedFileTest, HeaderAndMetadataChecks)
{
    // A refusal for the build target or the release logs its own reason first and the general
    // corruption message after it, so those cases expect two messages.
    const std::string buildTarget =
        "The file can not be loaded because it was created for another build target that is not compatible with this "
        "platform.\nPlease make sure to build asset bundles using the build target platform that it is used by.\nFile's "
        "Build target is: 5";
    // The release is compared only when the table has entries, and a destroyed entry counts as
    // one. A line break and a number after the release change the outcome: "anything" followed by
    // 1 is accepted, while the engine's own release followed by 2 is refused.
    const std::string wrongRelease =
        "Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: 0.9.0f2.";
    // Type trees do not stop a file from opening; this message is all that they cause.
    const std::string typeTrees = "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.";
    // Two cases need a closer look. In the wrapping case, start and size add up to 0xFFFFFFE0,
    // which is -32 as a signed 32-bit number and would pass a signed comparison with the data end.
    // In the path ID case the same record stands twice, so IDs must rise strictly: 1 followed by 1
    // is already out of order.
    const OpenCase cases[] = {
        {"valid", Valid9, true, {}},
        {"first word all ones", [] { auto b = Valid9(); b.metadataSizeOverride = 0xFFFFFFFF; return b; }, false, {kCorrupted}},
        {"version 1", [] { auto b = Valid9(); b.version = 1; return b; }, false, {kCorrupted}},
        {"version 10", [] { auto b = Valid9(); b.version = 10; return b; }, false, {kCorrupted}},
        {"version 8 without metadata", [] { auto b = Valid9(); b.version = 8; b.metadataSizeOverride = 0; return b; }, false, {kCorrupted}},
        {"version 0 trailing layout", [] { auto b = Valid9(); b.version = 0; b.objects.clear(); return b; }, true, {}},
        {"version 6 objects fail the release check", [] { auto b = Valid9(); b.version = 6; b.objects[0].byteStart = 20; return b; }, false,
         {"Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: .", kCorrupted}},
        {"file size past the source", [] { auto b = Valid9(); b.fileSizeOverride = 1000; return b; }, false, {kCorrupted}},
        {"data offset at the file size", [] { auto b = Valid9(); b.objects.clear(); b.data.clear(); b.dataOffsetOverride = int64_t(b.Build().size()); return b; }, true, {}},
        {"data offset past the file size", [] { auto b = Valid9(); b.objects.clear(); b.data.clear(); b.dataOffsetOverride = int64_t(b.Build().size()) + 1; return b; }, false, {kCorrupted}},
        {"metadata past the file", [] { auto b = Valid9(); b.metadataSizeOverride = 500; return b; }, false, {kCorrupted}},
        {"byte order 2", [] { auto b = Valid9(); b.byteOrderOverride = 2; return b; }, false, {kCorrupted}},
        {"other build target", [] { auto b = Valid9(); b.targetPlatform = 5; return b; }, false, {buildTarget, kCorrupted}},
        {"other release", [] { auto b = Valid9(); b.release = "0.9.0f2"; return b; }, false, {wrongRelease, kCorrupted}},
        {"release with line break and 1", [] { auto b = Valid9(); b.release = "anything\n1"; return b; }, true, {}},
        {"own release with line break and 2", [] { auto b = Valid9(); b.release = "1.0.0f1\n2"; return b; }, false,
         {"Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: 1.0.0f1\n2.", kCorrupted}},
        {"no objects skips the release check", [] { auto b = Valid9(); b.objects.clear(); b.release = "x"; return b; }, true, {}},
        {"destroyed objects still checked", [] { auto b = Valid9(); b.objects[0].isDestroyed = 1; b.release = "x"; return b; }, false,
         {"Invalid serialized file version. File: \"none\". Expected version: 1.0.0f1. Actual version: x.", kCorrupted}},
        {"type trees", [] { auto b = Valid9(); b.typeTreeCount = 3; return b; }, true, {typeTrees}},
        {"object at the data end", [] { auto b = Valid9(); b.objects[0].byteSize = 4; return b; }, true, {}},
        {"object one byte past the data end", [] { auto b = Valid9(); b.objects[0].byteSize = 5; return b; }, false, {kCorrupted}},
        {"object range wrapping 32 bits", [] { auto b = Valid9(); b.objects[0].byteStart = 0x7FFFFFF0; b.objects[0].byteSize = 0x7FFFFFF0; return b; }, false, {kCorrupted}},
        {"negative byte size", [] { auto b = Valid9(); b.objects[0].byteSize = 0x80000000; return b; }, false, {kCorrupted}},
        {"object count past the block", [] { auto b = Valid9(); b.objectCountOverride = 0x7FFFFFFF; return b; }, false, {kCorrupted}},
        {"negative object count", [] { auto b = Valid9(); b.objectCountOverride = 0xFFFFFFFF; return b; }, false, {kCorrupted}},
        {"external count past the block", [] { auto b = Valid9(); b.externalCountOverride = 100000000; return b; }, false, {kCorrupted}},
        {"metadata cut inside the table", [] { auto b = Valid9(); b.metadataSizeOverride = 30; return b; }, false, {kCorrupted}},
        {"path IDs out of order", [] { auto b = Valid9(); b.objects.push_back(b.objects[0]); return b; }, false, {kCorrupted}},
    };
    for (const OpenCase& openCase : cases)
    {
        SCOPED_TRACE(openCase.name);
        // A new capture for each case keeps one case's messages out of the next comparison.
        LogCapture log;
        // Declared before the file so that it is destroyed after it; the bytes stay alive as long
        // as the file that was opened on them.
        MemorySource source(openCase.make().Build());
        SerializedFile file;
        EXPECT_EQ(openCase.opens, source.Open(file));
        EXPECT_EQ(openCase.messages, log.GetMessages());
    }
}

// Covers a source too small for a header and a file that does not begin at the start of its
// source.
TEST_F(SerializedFileTest, ShortSourcesAndBaseOffsets)
{
    LogCapture log;
    {
        // 19 bytes are one short of the 20-byte header, so the open has to fail before any header
        // field can be used.
        MemorySource source(std::vector<uint8_t>(19, 0));
        SerializedFile file;
        EXPECT_FALSE(source.Open(file));
    }
    // A file inside a larger source is read relative to its base offset.
    std::vector<uint8_t> bytes(64, 0xEE);
    const std::vector<uint8_t> inner = TextureFile(9).Build();
    bytes.insert(bytes.end(), inner.begin(), inner.end());
    // The file follows 64 filler bytes of 0xEE. A reader that forgot the base offset anywhere, in
    // the header, the table or the object data, would hit the filler or be 64 bytes off.
    MemorySource source(bytes);
    SerializedFile file;
    ASSERT_TRUE(source.Open(file, 0, 64));
    Object* object = nullptr;
    file.ReadObject(5, 0, kCreateObjectDefault, true, nullptr, object);
    ASSERT_NE(nullptr, object);
    EXPECT_STREQ("Brick", object->GetName());
    // The one message belongs to the 19-byte source; opening and reading the embedded file added
    // none.
    EXPECT_EQ(std::vector<std::string>{kCorrupted}, log.GetMessages());
}

// Runs the same texture and the same external reference through versions 4 to 8 and checks which
// fields each version carries, and what the reader reports for a field that a version lacks.
TEST_F(SerializedFileTest, OlderVersionsReadTheirFields)
{
    for (uint32_t version : {4u, 5u, 6u, 7u, 8u})
    {
        SCOPED_TRACE(version);
        LogCapture log;
        RawFileBuilder builder = TextureFile(version);
        SerializedFileIdentifier external;
        external.pathName = "sharedassets0.assets";
        external.type = 3;
        external.guid[0] = 0x11;
        external.guid[3] = 0x44;
        builder.externals.push_back(external);
        // A version below 7 carries no release string: a wrong one must not matter.
        builder.release = "ignored";
        // From version 7 on the string is stored and compared, so it has to be the engine's own.
        if (version >= 7)
            builder.release = kEngineReleaseString;
        MemorySource source(builder.Build());
        SerializedFile file;
        // Files without a release string pass the release check only as built-in resources.
        ASSERT_TRUE(source.Open(file, version >= 7 ? 0u : uint32_t(kSerializedFileBuiltinResources)));
        EXPECT_TRUE(log.GetMessages().empty());
        // The target platform is read from version 8 on; older files report -2 in its place.
        EXPECT_EQ(version >= 8 ? 9 : -2, file.GetTargetPlatform());
        ASSERT_EQ(1u, file.GetExternalCount());
        EXPECT_EQ("sharedassets0.assets", file.GetExternal(0).pathName);
        // The type and GUID of an external are read from version 5 on. In version 4 both stay
        // zero, although the builder was given values for them.
        EXPECT_EQ(version >= 5 ? 3 : 0, file.GetExternal(0).type);
        EXPECT_EQ(version >= 5 ? 0x44u : 0u, file.GetExternal(0).guid[3]);
        Object* object = nullptr;
        file.ReadObject(5, 0, kCreateObjectDefault, true, nullptr, object);
        ASSERT_NE(nullptr, object);
        // A width of 7 shows that the object start of 20 was counted from the start of the file;
        // with another origin the fields would come from the wrong bytes.
        EXPECT_EQ(7, static_cast<TestTexture*>(object)->width);
    }
}

// Checks the lookups on a table that mixes a usable entry, an old class ID, an unregistered class
// and a destroyed entry. The path IDs 2, 3, 9 and 12 are added in rising order, as the reader
// demands.
TEST_F(SerializedFileTest, ObjectTableQueries)
{
    RawFileBuilder builder = Valid9();
    builder.longPathIDs = true;
    builder.objects[0].pathID = (int64_t(1) << 32) | 2; // only the low word counts
    // Class ID 1012 is replaced by 1011 on loading, in the type ID as well as in the class ID, as
    // the checks below show.
    builder.objects.push_back(RawObjectRecord{3, 0, 0, 1012, 1012, 0});
    builder.objects.push_back(RawObjectRecord{9, 0, 0, 999, 999, 0});
    builder.objects.push_back(RawObjectRecord{12, 0, 0, TestTexture::kClassID, TestTexture::kClassID, 1});
    // The answers must be the same in both byte orders, since the reader swaps the table's words
    // while loading it.
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        builder.bigEndian = bigEndian;
        MemorySource source(builder.Build());
        SerializedFile file;
        ASSERT_TRUE(source.Open(file));
        EXPECT_EQ(bigEndian, file.IsSwapped());
        EXPECT_TRUE(file.IsObjectAvailable(2));
        EXPECT_EQ(TestTexture::kClassID, file.GetClassID(2));
        EXPECT_EQ(1011, file.GetClassID(3));
        EXPECT_EQ(1011, file.GetObjectTable()[1].second.typeID);
        EXPECT_FALSE(file.IsObjectAvailable(12));
        // Path ID 4 lies between two entries and has none of its own; -1 is the answer for an ID
        // that is not in the table.
        EXPECT_EQ(-1, file.GetClassID(4));
        // The destroyed entry 12 still counts here, although it is not available and is left out
        // of the ID list.
        EXPECT_EQ(12, file.GetHighestPathID());
        // Unregistered classes and destroyed entries are not listed.
        dynamic_array<int32_t> ids;
        file.GetAllObjectIDs(ids);
        EXPECT_EQ((std::vector<int32_t>{2}), std::vector<int32_t>(ids.begin(), ids.end()));
    }
}

// Follows ReadObject through its outcomes: a new object, an object read again, a record with bytes
// left over, a class that can not be created and a path ID that is not in the table.
TEST_F(SerializedFileTest, ReadObjectCreatesReadsAndChecksTheByteCount)
{
    RawFileBuilder builder = TextureFile(9);
    // The same data once more with four bytes too many, and once under a class without factory.
    const uint32_t second = uint32_t(builder.data.size());
    builder.data.insert(builder.data.end(), builder.data.begin(), builder.data.end());
    builder.data.insert(builder.data.end(), 4, 0);
    // This record spans the second copy of the texture and the four zero bytes after it. Reading
    // the texture uses up only the copy, which leaves four bytes over and sets off the byte-count
    // check.
    builder.objects.push_back(RawObjectRecord{6, second, second + 4, TestTexture::kClassID, TestTexture::kClassID, 0});
    builder.objects.push_back(RawObjectRecord{7, 0, 4, NamedObject::kClassID, NamedObject::kClassID, 0});
    MemorySource source(builder.Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));

    LogCapture log;
    Object* object = nullptr;
    // Starts as true so that the check below proves that the call wrote false.
    bool typeTreeChanged = true;
    file.ReadObject(5, 40, kCreateObjectDefault, true, &typeTreeChanged, object);
    ASSERT_NE(nullptr, object);
    EXPECT_FALSE(typeTreeChanged);
    EXPECT_EQ(40, object->GetInstanceID());
    EXPECT_EQ(object, InstanceIDMap::Lookup(40));
    EXPECT_TRUE(object->IsPersistent());
    TestTexture& texture = *static_cast<TestTexture*>(object);
    EXPECT_STREQ("Brick", texture.GetName());
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), texture.pixels);
    EXPECT_TRUE(log.GetMessages().empty());

    // Reading into the existing object restores its fields.
    texture.width = 0;
    // The object pointer is not null, so the fields are read into that object and none is created.
    // The fourth argument becomes the persistent flag: true set it in the first read, and false
    // clears it here.
    file.ReadObject(5, 40, kCreateObjectDefault, false, nullptr, object);
    EXPECT_EQ(7, texture.width);
    EXPECT_FALSE(texture.IsPersistent());

    Object* longer = nullptr;
    // An object created in this mode is not entered in the instance ID map, so the lookup of 42
    // finds nothing. TearDown would not find it either, which is why the test destroys it by hand.
    file.ReadObject(6, 42, kCreateObjectFromNonMainThread, true, nullptr, longer);
    ASSERT_NE(nullptr, longer);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(42));
    // Leftover bytes are reported, but the object is still handed out with its fields read.
    // Reading past the end is treated more strictly, as a later test shows.
    const std::string mismatch = "Mismatched serialization in the builtin class 'Texture2D'. (Read " +
                                 std::to_string(second) + " bytes but expected " + std::to_string(second + 4) + " bytes)";
    EXPECT_EQ(std::vector<std::string>{mismatch}, log.GetMessages());
    EXPECT_EQ(7, static_cast<TestTexture*>(longer)->width);
    DestroySingleObject(longer);

    log.Clear();
    Object* abstract = nullptr;
    file.ReadObject(7, 44, kCreateObjectDefault, true, nullptr, abstract);
    EXPECT_EQ(nullptr, abstract);
    EXPECT_EQ(std::vector<std::string>{"Could not produce class with ID 130"}, log.GetMessages());

    log.Clear();
    Object* missing = nullptr;
    // A path ID without an entry is no error to the reader: the pointer stays null and nothing is
    // logged.
    file.ReadObject(99, 46, kCreateObjectDefault, true, nullptr, missing);
    EXPECT_EQ(nullptr, missing);
    EXPECT_TRUE(log.GetMessages().empty());
}

// The record holds 8 bytes, but a new TestScript has layout 0 and reads only its first field, 4
// bytes. With layout 1 it would read the second field too and the sizes would agree. Script
// classes get a message of their own for this, and the object is still handed out with the value 1
// that it read.
TEST_F(SerializedFileTest, ScriptLayoutMismatchHasItsOwnMessage)
{
    RawFileBuilder builder;
    builder.data = {1, 0, 0, 0, 0, 0, 0, 0};
    builder.objects.push_back(RawObjectRecord{1, 0, 8, TestScript::kClassID, TestScript::kClassID, 0});
    MemorySource source(builder.Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));
    LogCapture log;
    Object* script = nullptr;
    file.ReadObject(1, 50, kCreateObjectDefault, true, nullptr, script);
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(1, static_cast<TestScript*>(script)->first);
    EXPECT_EQ(std::vector<std::string>{"A script behaviour has a different serialization layout when loading. (Read 4 "
                                       "bytes but expected 8 bytes)\nDid you #ifdef ORVEL_EDITOR a section of your "
                                       "serialized properties in any of your scripts?"},
              log.GetMessages());
}

// Checks the opposite mismatch, where the fields need more bytes than the record grants. A new
// object is then withdrawn: the call answers false, the pointer is null and the instance ID is not
// taken.
TEST_F(SerializedFileTest, AnObjectReadPastItsBytesIsReportedAndNotHandedOut)
{
    RawFileBuilder builder = TextureFile(9);
    // The record claims only the name's length word: everything after it is outside the object.
    builder.objects[0].byteSize = 4;
    MemorySource source(builder.Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));
    LogCapture log;
    Object* object = nullptr;
    EXPECT_FALSE(file.ReadObject(5, 52, kCreateObjectDefault, true, nullptr, object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(52));
    // The messages come in a fixed order: the read out of bounds, the byte-count mismatch, then
    // the decision not to load the object.
    ASSERT_EQ(3u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("Position out of bounds!"));
    EXPECT_NE(std::string::npos, log.GetMessages()[1].find("Mismatched serialization in the builtin class 'Texture2D'"));
    EXPECT_EQ("The object with path ID 5 of class 'Texture2D' in 'none' is damaged and was not loaded.",
              log.GetMessages()[2]);

    // An object read again from damaged bytes cannot be unmade: the read answers false.
    Object* existing = Object::Produce(TestTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // A second pointer is passed in, so that the test can tell whether the call replaced it. The
    // caller's object has to survive a failed read, and the test still owns it and destroys it.
    Object* into = existing;
    EXPECT_FALSE(file.ReadObject(5, existing->GetInstanceID(), kCreateObjectDefault, false, nullptr, into));
    EXPECT_EQ(existing, into);
    DestroySingleObject(existing);
}

// The reader swaps the metadata of a big-endian file but not its object data. The file therefore
// opens and lists its object, while reading that object logs the reason and leaves neither a
// pointer nor a registered instance.
TEST_F(SerializedFileTest, BigEndianObjectsAreNotReadAsLoaded)
{
    RawFileBuilder builder = TextureFile(9);
    builder.bigEndian = true;
    MemorySource source(builder.Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));
    EXPECT_TRUE(file.IsObjectAvailable(5));
    LogCapture log;
    Object* object = nullptr;
    file.ReadObject(5, 54, kCreateObjectDefault, true, nullptr, object);
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(54));
    EXPECT_EQ(std::vector<std::string>{"The file 'none' holds its objects in the other byte order, which this platform "
                                       "can not read."},
              log.GetMessages());
}

// Shows the two effects of the built-in resources option: a file of another release opens, and the
// objects read from it carry the hide flags.
TEST_F(SerializedFileTest, BuiltinResourcesSkipTheReleaseCheckAndHideObjects)
{
    RawFileBuilder builder = TextureFile(9);
    builder.release = "0.1.0f1";
    MemorySource source(builder.Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file, kSerializedFileBuiltinResources));
    // The options that were passed in are kept, and opening adds the opened flag to them.
    EXPECT_EQ(kSerializedFileBuiltinResources | kSerializedFileOpened, file.GetOptions());
    Object* object = nullptr;
    file.ReadObject(5, 56, kCreateObjectDefault, true, nullptr, object);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(int(kHideAllFlags), object->GetHideFlags());
}

// Checks the two changes that can be made to an opened file in memory, and that marking an object
// destroyed sets the modified flag.
TEST_F(SerializedFileTest, MarkObjectDestroyedAndAddExternalFile)
{
    MemorySource source(TextureFile(9).Build());
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));
    EXPECT_FALSE(file.IsModified());
    EXPECT_TRUE(file.MarkObjectDestroyed(5));
    EXPECT_TRUE(file.IsModified());
    EXPECT_FALSE(file.IsObjectAvailable(5));
    // Path ID 3 has no entry, so the answer is false, but the call still adds a destroyed entry
    // for it. The entry goes in front of 5, which keeps the table sorted by path ID.
    EXPECT_FALSE(file.MarkObjectDestroyed(3));
    EXPECT_FALSE(file.IsObjectAvailable(3));
    ASSERT_EQ(2u, file.GetObjectTable().size());
    EXPECT_EQ(3, file.GetObjectTable()[0].first);
    Object* object = nullptr;
    file.ReadObject(3, 58, kCreateObjectDefault, true, nullptr, object);
    EXPECT_EQ(nullptr, object);

    SerializedFileIdentifier identifier;
    identifier.pathName = "level1";
    // The answer is the new external's number counted from 1, while GetExternal counts from 0, so
    // number 2 is found at index 1. Adding the same identifier twice makes two entries; they are
    // not merged.
    EXPECT_EQ(1, file.AddExternalFile(identifier));
    EXPECT_EQ(2, file.AddExternalFile(identifier));
    EXPECT_EQ("level1", file.GetExternal(1).pathName);
}

// Checks the writer's output twice: first byte by byte in the header, so that an error shared by
// writer and reader can not hide, and then by opening it with the reader.
TEST_F(SerializedFileTest, WriterLayoutReadsBack)
{
    SerializedFileWriter writer;
    const std::vector<uint8_t> data = TextureData();
    writer.AddObject(2, TestTexture::kClassID, data.data(), data.size());
    // The second object makes the writer place data after other data, which is where its alignment
    // matters.
    writer.AddObject(9, TestTexture::kClassID, data.data(), data.size());
    SerializedFileIdentifier external;
    external.pathName = "sharedassets0.assets";
    writer.AddExternal(external);
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(writer.Finish(bytes));
    // Header: big-endian words, version 9, little-endian data.
    EXPECT_EQ(0, bytes[8] | bytes[9] | bytes[10]);
    EXPECT_EQ(9, bytes[11]);
    EXPECT_EQ(0, bytes[16]);
    // Puts the four big-endian bytes together, highest first: 0, 0, 1, 0 would give 256.
    const uint32_t dataOffset = (uint32_t(bytes[12]) << 24) | (uint32_t(bytes[13]) << 16) | (uint32_t(bytes[14]) << 8) | bytes[15];
    EXPECT_EQ(0u, dataOffset % 16);

    MemorySource source(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    SerializedFile file;
    ASSERT_TRUE(source.Open(file));
    EXPECT_EQ(9, file.GetTargetPlatform());
    ASSERT_EQ(2u, file.GetObjectTable().size());
    // Object starts must be multiples of 8. The table of an opened file gives positions in the
    // file, and because the data offset is a multiple of 16, the alignment holds there too.
    for (const auto& entry : file.GetObjectTable())
        EXPECT_EQ(0u, entry.second.byteStart % 8);
    // The first object begins right at the data offset, with no gap before it.
    EXPECT_EQ(dataOffset, file.GetObjectTable()[0].second.byteStart);
    ASSERT_EQ(1u, file.GetExternalCount());
    EXPECT_EQ("sharedassets0.assets", file.GetExternal(0).pathName);
    Object* object = nullptr;
    // Reading the second object and not the first shows that its start, after the first object and
    // any padding, was written correctly.
    file.ReadObject(9, 60, kCreateObjectDefault, true, nullptr, object);
    ASSERT_NE(nullptr, object);
    EXPECT_STREQ("Brick", object->GetName());
}
