// Instantiation: copied hierarchies with "(Clone)" names, references inside the copy redirected
// to the copies and shared assets kept, component and asset copies, placement before the wake,
// the sorted remap table and the block writer.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/tests/TransformTestSupport.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {

// Builds small hierarchies and assets, copies them and compares each copy with its source, which
// has to stay unchanged. The fixture registers two test classes before objects are produced from
// their IDs: an asset with a bulk payload and a component that holds references. When such a
// component wakes, it appends to the process-wide list behind Wakes(), from which the tests read
// how many woke, in which mode and at which position; they clear it right before the step they
// measure. The last two tests use the remap table and the block writer directly, without the
// fixture.
enum { kLinkComponentClassID = 15, kTestAssetClassID = 16 };

// An asset with a name and a payload larger than one block.
class TestAsset : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTestAssetClassID };
    explicit TestAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    std::vector<int32_t> payload;
};

// The base class part goes first, then the payload. A field that is not passed on here would not
// reach a copy.
template <class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(payload, "m_Payload");
}

// Holds the position by value, so moving the object after its wake does not alter what was logged.
struct WakeRecord {
    int32_t instanceID;
    int mode;
    Vector3f localPosition;
};
std::vector<WakeRecord>& Wakes()
{
    static std::vector<WakeRecord> wakes;
    return wakes;
}

// A component with a value, a reference to anything and a reference to an asset; its wake
// records where its Transform stood.
class LinkComponent : public Component {
public:
    typedef Component Super;
    enum { kClassID = kLinkComponentClassID };
    explicit LinkComponent(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    // Runs the base class wake first, then logs. A component without a GameObject or Transform
    // logs (0, 0, 0).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        Component::AwakeAfterLoad(mode);
        Vector3f position(0, 0, 0);
        if (GameObject* gameObject = GetGameObject())
            if (Transform* transform = gameObject->QueryTransform())
                position = transform->GetLocalPosition();
        Wakes().push_back(WakeRecord{GetInstanceID(), mode, position});
    }
    DECLARE_OBJECT_SERIALIZE()

    int32_t value = 0;
    // Both references are held as instance IDs and have the same type. Whether one is redirected
    // depends on its ID being in the remap table, not on the field it sits in.
    PPtr<Object> target;
    PPtr<Object> asset;
};

template <class TransferFunction>
void LinkComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(value, "m_Value");
    transfer.Transfer(target, "m_Target");
    transfer.Transfer(asset, "m_Asset");
}

class InstantiateTest : public TransformTest {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        // Both registrations come before InitializeAllClasses and name the factory through which
        // Produce and AddNewComponent can create the class from its ID.
        Object::RegisterClass(kLinkComponentClassID, Component::kClassID, "LinkComponent", sizeof(LinkComponent),
                              CreateObjectOfClass<LinkComponent>, false);
        Object::RegisterClass(kTestAssetClassID, 130, "TestAsset", sizeof(TestAsset), CreateObjectOfClass<TestAsset>,
                              false);
        Object::InitializeAllClasses();
        Wakes().clear();
    }

    // Instance ID 0 asks Produce for a fresh ID and a place in the instance-ID map, so a PPtr can
    // name the asset afterwards.
    TestAsset* NewAsset(const char* name)
    {
        TestAsset* asset =
            static_cast<TestAsset*>(Object::Produce(kTestAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(name);
        return asset;
    }
    LinkComponent* AddLink(Transform& transform)
    {
        return static_cast<LinkComponent*>(AddNewComponent(*transform.GetGameObject(), kLinkComponentClassID));
    }
    // Needs a Transform that has a GameObject. The result is null when no link component is
    // present, so callers check it before use.
    static LinkComponent* LinkOf(Transform& transform)
    {
        return static_cast<LinkComponent*>(transform.GetGameObject()->QueryComponentExactClass(kLinkComponentClassID));
    }
};

} // namespace

IMPLEMENT_OBJECT_SERIALIZE(TestAsset)
IMPLEMENT_OBJECT_SERIALIZE(LinkComponent)

TEST_F(InstantiateTest, HierarchyCopyHasCloneNameCopiedChildrenInternalLinksAndSharedAssets)
{
    TestAsset* material = NewAsset("Shared");
    Transform* root = NewObjectWithTransform("E");
    Transform* first = NewObjectWithTransform("First", root);
    Transform* second = NewObjectWithTransform("Second", root);
    first->SetLocalPosition(Vector3f(1, 2, 3));
    LinkComponent* rootLink = AddLink(*root);
    rootLink->value = 42;
    // The two links cover both directions and two kinds of target: this one points down to a
    // child's Transform, the child's points up to the root's GameObject.
    rootLink->target = PPtr<Object>(second->GetInstanceID());
    rootLink->asset = PPtr<Object>(material->GetInstanceID());
    LinkComponent* childLink = AddLink(*second);
    childLink->target = PPtr<Object>(root->GetGameObject()->GetInstanceID());
    // Counted once the sources are complete, so the later difference consists of copies alone.
    const size_t objectsBefore = InstanceIDMap::Size();
    // Drops whatever building the sources logged.
    Wakes().clear();

    Object* copy = Instantiate(*root->GetGameObject());

    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetClassID(), GameObject::kClassID);
    GameObject* copiedObject = static_cast<GameObject*>(copy);
    EXPECT_NE(copiedObject, root->GetGameObject());
    // Just the top object of the copy gets the suffix; the children below keep their plain names.
    EXPECT_STREQ(copiedObject->GetName(), "E(Clone)");
    EXPECT_STREQ(root->GetGameObject()->GetName(), "E");
    Transform* copiedRoot = copiedObject->QueryTransform();
    ASSERT_NE(copiedRoot, nullptr);
    EXPECT_EQ(copiedRoot->GetParent(), nullptr);
    ASSERT_EQ(copiedRoot->GetChildCount(), 2);
    Transform* copiedFirst = copiedRoot->GetChild(0);
    Transform* copiedSecond = copiedRoot->GetChild(1);
    EXPECT_STREQ(copiedFirst->GetGameObject()->GetName(), "First");
    EXPECT_STREQ(copiedSecond->GetGameObject()->GetName(), "Second");
    EXPECT_NE(copiedFirst, first);
    EXPECT_EQ(copiedFirst->GetParent(), copiedRoot);
    EXPECT_EQ(copiedSecond->GetParent(), copiedRoot);
    ExpectNear(copiedFirst->GetLocalPosition(), Vector3f(1, 2, 3));
    // Source hierarchy untouched.
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(first->GetParent(), root);

    LinkComponent* copiedRootLink = LinkOf(*copiedRoot);
    LinkComponent* copiedChildLink = LinkOf(*copiedSecond);
    ASSERT_NE(copiedRootLink, nullptr);
    ASSERT_NE(copiedChildLink, nullptr);
    EXPECT_EQ(copiedRootLink->value, 42);
    // The target was copied too, so its ID changes to that of the copy. The material lies outside
    // the hierarchy, so its ID stays the same.
    EXPECT_EQ(copiedRootLink->target.GetInstanceID(), copiedSecond->GetInstanceID());
    EXPECT_EQ(copiedChildLink->target.GetInstanceID(), copiedObject->GetInstanceID());
    EXPECT_EQ(copiedRootLink->asset.GetInstanceID(), material->GetInstanceID());
    // The source still points at its own objects.
    EXPECT_EQ(rootLink->target.GetInstanceID(), second->GetInstanceID());

    // Three game objects, three transforms, two links; the asset is not copied.
    EXPECT_EQ(InstanceIDMap::Size(), objectsBefore + 8);
    // Every copy was woken with mode 4, after all of them existed.
    ASSERT_EQ(Wakes().size(), 2u);
    for (const WakeRecord& wake : Wakes())
        EXPECT_EQ(wake.mode, int(kInstantiateOrCreateFromCodeAwakeFromLoad));
}

TEST_F(InstantiateTest, ComponentCopyComesWithACopyOfItsGameObjectSubtree)
{
    Transform* root = NewObjectWithTransform("Root");
    Transform* child = NewObjectWithTransform("Child", root);
    NewObjectWithTransform("Grandchild", child);
    LinkComponent* link = AddLink(*child);

    // The call copies the GameObject that owns the component with everything beneath it, yet
    // returns the counterpart of the component passed in.
    Object* copy = Instantiate(*link);

    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetClassID(), int(kLinkComponentClassID));
    EXPECT_NE(copy, link);
    GameObject* copiedObject = static_cast<Component*>(copy)->GetGameObject();
    ASSERT_NE(copiedObject, nullptr);
    EXPECT_NE(copiedObject, child->GetGameObject());
    EXPECT_STREQ(copiedObject->GetName(), "Child(Clone)");
    Transform* copiedChild = copiedObject->QueryTransform();
    // Child had Root as its parent, but ancestors are not copied, so the copy stands at the top
    // level.
    EXPECT_EQ(copiedChild->GetParent(), nullptr);
    ASSERT_EQ(copiedChild->GetChildCount(), 1);
    EXPECT_STREQ(copiedChild->GetChild(0)->GetGameObject()->GetName(), "Grandchild");
}

TEST_F(InstantiateTest, CopyOfACopyAddsASecondSuffix)
{
    Transform* root = NewObjectWithTransform("E");
    Object* first = Instantiate(*root->GetGameObject());
    ASSERT_NE(first, nullptr);
    Object* second = Instantiate(*first);
    ASSERT_NE(second, nullptr);
    // The suffix is appended without regard to one already there.
    EXPECT_STREQ(second->GetName(), "E(Clone)(Clone)");
}

TEST_F(InstantiateTest, AssetIsCopiedAloneWithPayloadsBeyondOneBlock)
{
    TestAsset* asset = NewAsset("Material");
    // 1000 values of 4 bytes take 4000 bytes, which need at least 16 blocks of 256. The values all
    // differ, so a lost or swapped block would show.
    for (int i = 0; i < 1000; ++i)
        asset->payload.push_back(i * 7);
    // An unrelated object that must gain no child: copying an asset adds exactly one object and
    // leaves the scene alone.
    Transform* holder = NewObjectWithTransform("Holder");
    const size_t objectsBefore = InstanceIDMap::Size();

    Object* copy = Instantiate(*asset);

    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetClassID(), int(kTestAssetClassID));
    EXPECT_NE(copy, asset);
    EXPECT_STREQ(copy->GetName(), "Material(Clone)");
    EXPECT_EQ(static_cast<TestAsset*>(copy)->payload, asset->payload);
    EXPECT_EQ(InstanceIDMap::Size(), objectsBefore + 1);
    EXPECT_EQ(holder->GetChildCount(), 0);
}

TEST_F(InstantiateTest, PlacedCopyHasItsPoseBeforeItsComponentsWake)
{
    Transform* root = NewObjectWithTransform("Placed");
    root->SetLocalPosition(Vector3f(5, 5, 5));
    AddLink(*root);
    // The two non-zero parts square to 0.5 each, so the quaternion already has unit length.
    const Quaternionf rotation(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    Wakes().clear();

    // The caller owns the table: InstantiateAt fills it with the copies it made, and the same
    // table must then be handed to AwakeAndActivateClonedObjects, which wakes them.
    TempRemapTable table;
    Object* copy = InstantiateAt(*root->GetGameObject(), Vector3f(1, 2, 3), rotation, table);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Placed(Clone)");
    // The copy exists and has its pose, but nothing wakes until the second step.
    EXPECT_TRUE(Wakes().empty());
    Transform* copiedRoot = static_cast<GameObject*>(copy)->QueryTransform();
    ExpectNear(copiedRoot->GetLocalPosition(), Vector3f(1, 2, 3));
    ExpectSameRotation(copiedRoot->GetLocalRotation(), rotation);

    AwakeAndActivateClonedObjects(table);
    ASSERT_EQ(Wakes().size(), 1u);
    Wakes().clear();
    Object* awoken = InstantiateAtAndAwake(*root->GetGameObject(), Vector3f(-4, 0, 9), rotation);
    ASSERT_NE(awoken, nullptr);
    ASSERT_EQ(Wakes().size(), 1u);
    // The position comes from the wake record, not from the finished object. Had the pose been set
    // after the wake, the source's (5, 5, 5) would be logged here.
    ExpectNear(Wakes()[0].localPosition, Vector3f(-4, 0, 9));
}

TEST(TempRemapTableTest, KeepsPairsSortedRefusesDuplicatesAndRemapsOnlyWhatItHolds)
{
    TempRemapTable table;
    // Unsorted and of both signs; the table has to hold them as -30, -12, 8, 22, 40.
    const int32_t sources[] = {40, -12, 8, -30, 22};
    for (int32_t source : sources)
        EXPECT_TRUE(table.Add(source, source - 1000));
    // A source already present is refused and its first target stays: Find(8) below gives -992,
    // not 5.
    EXPECT_FALSE(table.Add(8, 5));
    ASSERT_EQ(table.size(), 5u);
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].first, table[i].first);
    EXPECT_EQ(table.Find(8), 8 - 1000);
    // Find reports a missing source as 0.
    EXPECT_EQ(table.Find(9), 0);

    // Unlike Find, the functor passes an unknown ID through unchanged, 77 as 77, which is what
    // keeps references to shared assets intact. A null reference stays 0.
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-30, 0), -1030);
    EXPECT_EQ(functor.GenerateInstanceID(77, 0), 77);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}

TEST(BlockMemoryCacheWriterTest, KeepsLengthOver256PlusOneBlocksAndCountsLocks)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    EXPECT_EQ(writer.GetBlockSize(), 256u);
    EXPECT_EQ(writer.GetSourcePath(), "MemoryStream");
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Locking block 3 of a new writer brings blocks 0 to 3 into being, hence a count of 4. The
    // lock count returns to zero only with the matching UnlockBlock.
    writer.LockBlock(3, &begin, &end);
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(end - begin, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(begin) % 16, 0u);
    EXPECT_EQ(writer.GetBlockCount(), 4u);
    EXPECT_EQ(writer.GetLockCount(), 1);
    writer.UnlockBlock(3);
    EXPECT_EQ(writer.GetLockCount(), 0);

    // The count is length / 256 + 1 in whole numbers: 255 gives 1, 256 gives 2 even though it
    // fills its block exactly, and 700 gives 2 + 1 = 3. The order matters as well: 0 comes while
    // four blocks exist and 100 follows 700, so blocks must also be given up.
    const struct { size_t length; size_t blocks; } cases[] = {{0, 1}, {255, 1}, {256, 2}, {700, 3}, {100, 1}};
    for (const auto& c : cases)
    {
        EXPECT_TRUE(writer.FinishWriting(c.length));
        EXPECT_EQ(writer.GetLength(), c.length);
        EXPECT_EQ(writer.GetBlockCount(), c.blocks) << c.length;
    }
}
