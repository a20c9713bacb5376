// The object model's own serialized classes run against the real transfer kinds: the binary
// layout of "m_Name" and the roots of their type trees.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {
// A Mesh-like asset with one field after its name.
class CountedAsset : public NamedObject {
public:
    // Transfer reaches the name through this alias, so the base named here decides which fields
    // come ahead of m_Count.
    typedef NamedObject Super;
    enum { kClassID = kMeshClassID };
    explicit CountedAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    int32_t count = 0;
};

template <class TransferFunction>
void CountedAsset::Transfer(TransferFunction& transfer)
{
    // The base goes first, which puts m_Name ahead of m_Count both in the bytes and in the type
    // tree. The tests below count on that order: offset 12 for the count, and children[1] for its
    // node.
    Super::Transfer(transfer);
    transfer.Transfer(count, "m_Count");
}

class ObjectModelTransferTest : public ::testing::Test {
protected:
    // The registry is rebuilt for each test, so a class registration changed by one test does not
    // reach the next.
    void SetUp() override { RegisterProgramClassesForTests(); }
    void TearDown() override { DestroyAllRegisteredObjects(); }
};
}

IMPLEMENT_OBJECT_SERIALIZE(CountedAsset)

TEST_F(ObjectModelTransferTest, NameIsALengthTheBytesAndPaddingBeforeTheNextField)
{
    CountedAsset source(kMemBaseObject);
    source.SetName("Plane");
    source.count = 77;
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);

    // The name takes 4 bytes of length, 5 characters and 3 of padding up to offset 12, then 4
    // bytes of count: 16 in all.
    ASSERT_EQ(bytes.size(), 4u + 5u + 3u + 4u);
    int32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "Plane", 5), 0);
    // The OR is zero only if each of the three padding bytes, at offsets 9 to 11, is zero.
    EXPECT_EQ(bytes[9] | bytes[10] | bytes[11], 0);
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + 12, 4);
    EXPECT_EQ(count, 77);

    CountedAsset copy(kMemResource);
    ReadObjectFromVector(copy, bytes);
    EXPECT_STREQ(copy.GetName(), "Plane");
    EXPECT_EQ(copy.count, 77);
    // This compares pointers, not text: the copy must hold its own characters instead of sharing
    // the source's buffer.
    EXPECT_NE(copy.GetName(), source.GetName());
}

TEST_F(ObjectModelTransferTest, NamedObjectTypeTreeHoldsTheNameString)
{
    CountedAsset asset(kMemBaseObject);
    TypeTree tree;
    GenerateTypeTree(asset, tree);
    EXPECT_EQ(tree.name, "Base");
    EXPECT_EQ(tree.type, "CountedAsset");
    // An assertion and not an expectation, because both children are indexed below.
    ASSERT_EQ(tree.children.size(), 2u);
    const TypeTree& name = *tree.children[0];
    EXPECT_EQ(name.name, "m_Name");
    EXPECT_EQ(name.type, "string");
    // The mask picks out bits 0x4000 and 0x1, and both must be set; other flags on the node do not
    // matter here.
    EXPECT_EQ(name.metaFlags & 0x4001u, 0x4001u);  // aligned after, file identity flag
    const TypeTree* data = FindTypeTreeNodeByPath(tree, "m_Name.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->type, "char");
    EXPECT_EQ(data->byteSize, 1);
    EXPECT_EQ(tree.children[1]->name, "m_Count");
}

TEST_F(ObjectModelTransferTest, ManagerTypeTreesAreRootedWithTheirFamilyName)
{
    struct Case {
        int classID;
        const char* rootType;
    };
    // In the class table, 5 derives from GlobalGameManager (6) and 104 from LevelGameManager (3).
    // The root takes the family's name, not the class's own.
    const Case cases[] = {{5, "GlobalGameManager"}, {104, "LevelGameManager"}};
    for (const Case& c : cases)
    {
        Object* manager = Object::Produce(c.classID, 0, kMemBaseObject, kCreateObjectDefault);
        TypeTree tree;
        GenerateTypeTree(*manager, tree);
        EXPECT_EQ(tree.name, "Base");
        EXPECT_EQ(tree.type, c.rootType);
        EXPECT_TRUE(tree.children.empty());
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(*manager, bytes);
        // With no fields transferred there are no bytes either, not even a header.
        EXPECT_TRUE(bytes.empty());
    }
}
