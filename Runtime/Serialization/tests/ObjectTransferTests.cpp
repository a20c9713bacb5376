// Transfers of live objects: copies through memory, type trees of objects, references in the
// file form and dependency collection.
#include "Runtime/Objects/IDCollectorFunctor.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Makes live test objects, passes them through the copy, write, read, type-tree and dependency
// functions, and checks the resulting fields, bytes and messages. Make passes instance ID 0 to
// Object::Produce, so the new object gets an ID without belonging to a file. Wake-ups are recorded
// in a list shared by all tests, which SetUp empties so that exact counts hold. The persistent
// manager interface is global too, so TearDown resets it after a test that installed its own.
class ObjectTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSerializationTestClasses();
        AwakeCalls().clear();
    }
    void TearDown() override
    {
        DestroyAllTestObjects();
        SetPersistentManagerInterface(nullptr);
    }

    template <class T>
    T& Make()
    {
        return *static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

TestAsset& Fill(TestAsset& asset)
{
    asset.name = "Rock";
    asset.values = {1, 2, 3};
    asset.count = 9;
    // The three references get different IDs so that a mix-up between the fields shows. The tests
    // compare the IDs and do not resolve them to objects.
    asset.strong = PPtr<Object>(-40);
    asset.weak = PPtr<Object>(-42);
    asset.sceneLink = PPtr<Object>(-44);
    return asset;
}

} // namespace

TEST_F(ObjectTransfer, CopySerializedCopiesFieldsButNotSceneLinksAndAwakensOnce)
{
    LogCapture log;
    TestAsset& source = Fill(Make<TestAsset>());
    TestAsset& destination = Make<TestAsset>();
    // A value of its own tells an untouched link (-90) from a copied one (-44) or a reset one (0).
    destination.sceneLink = PPtr<Object>(-90);
    CopySerialized(source, destination);

    EXPECT_EQ("Rock", destination.name);
    EXPECT_EQ(source.values, destination.values);
    EXPECT_EQ(9, destination.count);
    EXPECT_EQ(-40, destination.strong.GetInstanceID());
    EXPECT_EQ(-42, destination.weak.GetInstanceID());
    EXPECT_EQ(-90, destination.sceneLink.GetInstanceID());
    ASSERT_EQ(1u, AwakeCalls().size());
    // The one wake-up belongs to the destination and has mode 4; the source gets none.
    EXPECT_EQ(std::make_pair(destination.GetInstanceID(), 4), AwakeCalls()[0]);
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ObjectTransfer, CopySerializedRefusesOtherClassesAndOtherScriptLayouts)
{
    LogCapture log;
    TestAsset& asset = Fill(Make<TestAsset>());
    TestScript& script = Make<TestScript>();
    script.first = 5;
    CopySerialized(asset, script);
    EXPECT_EQ(5, script.first);

    TestScript& wider = Make<TestScript>();
    // Both objects are TestScript here, so a check of the class ID alone would let this copy
    // through. The refusal has to come from the differing layouts.
    wider.layout = 1;
    wider.first = 7;
    CopySerialized(wider, script);
    EXPECT_EQ(5, script.first);
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Source and Destination Types do not match", log.GetMessages()[0]);
    EXPECT_EQ("Source and Destination Types do not match", log.GetMessages()[1]);
    // A refused copy stops before the wake-up as well as before any field changes.
    EXPECT_TRUE(AwakeCalls().empty());

    // The same layout copies.
    TestScript& same = Make<TestScript>();
    same.first = 11;
    CopySerialized(same, script);
    EXPECT_EQ(11, script.first);
    EXPECT_EQ(2u, log.Count());
    EXPECT_EQ(1u, AwakeCalls().size());
}

TEST_F(ObjectTransfer, VectorsHoldExactlyTheWrittenBytes)
{
    LogCapture log;
    TestAsset& asset = Fill(Make<TestAsset>());
    dynamic_array<uint8_t> bytes;
    // Starting with 1000 filler bytes shows that writing replaces the old contents and also cuts
    // the capacity, from 1000 down to 52, instead of appending or keeping the larger block.
    bytes.resize_initialized(1000, 0xEE);
    WriteObjectToVector(asset, bytes);
    // Link 8, name 4 + 4, values 4 + 12, count 4, two references 16.
    ASSERT_EQ(52u, bytes.size());
    EXPECT_EQ(52u, bytes.capacity());
    WriteObjectToVector(asset, bytes, kTransferCopyLiveObject);
    // A live-object copy leaves out the 8-byte scene link: 52 - 8 = 44.
    EXPECT_EQ(44u, bytes.size());

    // An object that writes nothing leaves the vector empty.
    Object& plain = *Object::Produce(2, 0, kMemBaseObject, kCreateObjectDefault);
    WriteObjectToVector(plain, bytes);
    EXPECT_EQ(0u, bytes.size());
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ObjectTransfer, ReadingMoreThanTheVectorHoldsReportsAndLeavesZeros)
{
    LogCapture log;
    TestAsset& asset = Fill(Make<TestAsset>());
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(asset, bytes);
    // The cut takes exactly the last field. The strong reference occupies bytes 36 to 43 and still
    // reads, while the weak one would start at byte 44, where the data now ends.
    bytes.resize_uninitialized(bytes.size() - 8);

    TestAsset& back = Make<TestAsset>();
    // A non-zero start value proves that the failed read stores 0 and does not just leave the
    // field alone.
    back.weak = PPtr<Object>(-1000);
    ReadObjectFromVector(back, bytes);
    EXPECT_EQ("Rock", back.name);
    EXPECT_EQ(-40, back.strong.GetInstanceID());
    EXPECT_EQ(0, back.weak.GetInstanceID());
    // Only the first and last messages are fixed. The reader reports the stream when it runs past
    // the end, and the caller reports the failed read as a whole afterwards.
    ASSERT_LE(2u, log.Count());
    EXPECT_EQ("Error while reading serialized data.", log.GetMessages().back());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("The file 'MemoryStream' is corrupted!"));

    // Fewer bytes read than the vector holds is fine.
    log.Clear();
    WriteObjectToVector(asset, bytes);
    bytes.push_back(0);
    ReadObjectFromVector(back, bytes);
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ObjectTransfer, MemoryBlocksAreLockedOneAtATimeAndReleased)
{
    TestAsset& asset = Fill(Make<TestAsset>());
    // At 4 bytes a value, 300 of them make 1200 bytes of array data, against 12 in the other
    // tests.
    asset.values.assign(300, 0.5f);
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer;
        transfer.SetCacheWriter(writer);
        asset.TransferWrite(transfer);
        EXPECT_EQ(1, writer.GetLockCount());
        // One lock is still held after the last field is written. FinishWriting releases it, so it
        // has to run before the vector is used.
        ASSERT_TRUE(transfer.GetCachedWriter().FinishWriting());
        EXPECT_EQ(0, writer.GetLockCount());
        EXPECT_EQ("MemoryStream", writer.GetSourcePath());
    }
    EXPECT_EQ(bytes.size(), bytes.capacity());
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    TestAsset& back = Make<TestAsset>();
    back.TransferRead(transfer);
    // End returns the position reached. Equality with the vector's size shows that reading
    // consumed just what writing produced, and the lock count is 0 after this call.
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    EXPECT_EQ(0, reader.GetLockCount());
    EXPECT_EQ(asset.values, back.values);
    EXPECT_EQ(bytes.data(), reader.GetAddressOfMemory());
}

TEST_F(ObjectTransfer, FileReferencesGoThroughThePersistentManager)
{
    TestPersistentManager manager;
    SetPersistentManagerInterface(&manager);
    TestAsset& asset = Fill(Make<TestAsset>());
    asset.strong = PPtr<Object>(24);
    asset.weak = PPtr<Object>(1007);
    asset.sceneLink = PPtr<Object>(0);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(asset, bytes, kTransferFileReferences);
    // Reads the 4-byte word at an index counted in words, not bytes. Count at byte 32 is word 8,
    // the strong reference starts at word 9 and the weak one at word 11. The memcpy avoids reading
    // an int32_t through a byte pointer.
    auto word = [&](size_t index) {
        int32_t value;
        std::memcpy(&value, bytes.data() + 4 * index, 4);
        return value;
    };
    // Scene link (0, 0), then after name, values and count: (0, 12) and (1, 7).
    EXPECT_EQ(0, word(0));
    EXPECT_EQ(0, word(1));
    EXPECT_EQ(9, word(8));
    EXPECT_EQ(0, word(9));
    EXPECT_EQ(12, word(10));
    EXPECT_EQ(1, word(11));
    EXPECT_EQ(7, word(12));

    TestAsset& back = Make<TestAsset>();
    ReadObjectFromVector(back, bytes, kTransferFileReferences);
    EXPECT_EQ(24, back.strong.GetInstanceID());
    EXPECT_EQ(1007, back.weak.GetInstanceID());
    // A file ID the file does not list reads as null.
    int32_t unknownFile = 5;
    // Byte 44 is word 11, the file ID of the weak reference. Its path ID stays 7, so the null
    // result can come only from the unlisted file ID.
    std::memcpy(bytes.data() + 44, &unknownFile, 4);
    ReadObjectFromVector(back, bytes, kTransferFileReferences);
    EXPECT_EQ(0, back.weak.GetInstanceID());
}

TEST_F(ObjectTransfer, GeneratedTypeTreesAreRootedAtBaseWithFieldOffsets)
{
    TestAsset& asset = Make<TestAsset>();
    TypeTree tree;
    // A leftover child shows that generating clears the tree first; otherwise there would be seven
    // children instead of six.
    tree.AddChild()->name = "stale";
    GenerateTypeTree(asset, tree);
    EXPECT_EQ("Base", tree.name);
    EXPECT_EQ("TestAsset", tree.type);
    ASSERT_EQ(6u, tree.children.size());
    EXPECT_EQ("m_SceneLink", tree.children[0]->name);
    const TypeTree* strong = FindTypeTreeNodeByPath(tree, "m_Strong");
    ASSERT_NE(nullptr, strong);
    EXPECT_EQ("PPtr<Object>", strong->type);
    EXPECT_EQ(0x40u, strong->metaFlags);
    EXPECT_EQ(8, strong->byteSize);
    // The offset is counted in bytes from the start of the object, hence the casts to uint8_t
    // pointers before subtracting.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&asset.strong) - reinterpret_cast<uint8_t*>(&asset), strong->byteOffset);
    EXPECT_EQ(kMetaAlignBytes | kMetaFileIdentity, FindTypeTreeNodeByPath(tree, "m_Name")->metaFlags);

    TypeTree copyTree;
    GenerateTypeTree(asset, copyTree, kTransferCopyLiveObject);
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(copyTree, "m_SceneLink"));
    // One child fewer than the full tree, matching the 8 bytes that the same flag removes from the
    // written data.
    EXPECT_EQ(5u, copyTree.children.size());
}

TEST_F(ObjectTransfer, DependencyCollectionFollowsStrongReferencesOnceEach)
{
    TestAsset& a = Make<TestAsset>();
    TestAsset& b = Make<TestAsset>();
    TestAsset& c = Make<TestAsset>();
    TestAsset& weakOnly = Make<TestAsset>();
    // a and b refer to each other, so the walk ends only because an ID already collected is not
    // followed again. weakOnly is reachable through a weak reference alone and must stay out of
    // the set.
    a.strong = PPtr<Object>(b.GetInstanceID());
    b.strong = PPtr<Object>(a.GetInstanceID());
    b.weak = PPtr<Object>(weakOnly.GetInstanceID());
    c.strong = PPtr<Object>(c.GetInstanceID());
    a.weak = PPtr<Object>(-999);

    std::set<int32_t> ids;
    CollectDependencies(a, ids);
    // The starting object is part of its own result.
    EXPECT_EQ(std::set<int32_t>({a.GetInstanceID(), b.GetInstanceID()}), ids);

    std::set<int32_t> self;
    CollectDependencies(c, self);
    EXPECT_EQ(std::set<int32_t>({c.GetInstanceID()}), self);

    // A missing object is not listed.
    b.strong = PPtr<Object>(-998);
    std::set<int32_t> missing;
    CollectDependencies(b, missing);
    EXPECT_EQ(std::set<int32_t>({b.GetInstanceID()}), missing);
}
