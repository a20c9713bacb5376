// Unused-asset collection: scene components, hide-flag 4 objects and what the managed heap
// reaches keep assets alive, everything else is deleted; both ID mappings give one result; the
// report line; the script unload step before deletion; a load during the scan is reported.
#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/Objects/UnusedAssets/UnusedAssetScripting.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {

// The same numbers serve as kClassID, in the registration in SetUp and in the calls that produce
// objects, so all three must stay in step.
enum { kHolderClassID = 15, kLinkedAssetClassID = 16 };

// An asset that references another object.
class LinkedAsset : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kLinkedAssetClassID };
    explicit LinkedAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()
    PPtr<Object> next;
};

// Generic code learns of the reference through this transfer. Leaving out `next` would hide the
// link from one asset to another, and an asset reached only through it would look unused.
template <class TransferFunction>
void LinkedAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(next, "m_Next");
}

// A scene component with a list of referenced assets (a renderer's materials).
class HolderComponent : public Component {
public:
    typedef Component Super;
    enum { kClassID = kHolderClassID };
    explicit HolderComponent(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()
    std::vector<PPtr<Object>> assets;
};

// Passes on the whole list, so every entry counts as a reference from the scene. Clearing the
// vector is how a test drops those references.
template <class TransferFunction>
void HolderComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(assets, "m_Assets");
}

// A managed heap of fake wrappers: each fake address stands for an instance ID.
class FakeScripting : public UnusedAssetScripting {
public:
    void BeginLivenessScan(int expectedCount, LivenessReportCallback callback, void* userData) override
    {
        calls.push_back("begin");
        // Report calls through this pointer, so the scan must begin before any scan method has
        // something to report.
        m_Callback = callback;
        m_UserData = userData;
    }
    void ScanStatics() override
    {
        calls.push_back("statics");
        Report(statics);
        // Creates an object while the scan is running, so that a test can provoke the report about
        // loading.
        if (loadDuringScan)
            Object::Produce(kLinkedAssetClassID, 0, kMemBaseObject, kCreateObjectDefault);
    }
    void ScanFromObject(void* managedObject) override
    {
        calls.push_back("instance");
        // An object without an entry gets an empty list from operator[], and Report then makes no
        // callback.
        Report(reachableFrom[managedObject]);
    }
    void EndLivenessScan() override { calls.push_back("end"); }
    void* GetScriptingWrapper(Object& object) override { return WrapperOf(object.GetInstanceID()); }
    void GetCoroutineObjects(Component&, std::vector<void*>&) override {}
    int32_t GetInstanceIDFromWrapper(void* managedObject) override
    {
        return int32_t(reinterpret_cast<intptr_t>(managedObject) / 16);
    }
    int32_t GetScriptAssetInstanceID(Component&) override { return 0; }
    void PrepareForUnload(Component& component) override
    {
        unloaded.push_back(component.GetInstanceID());
        // Records how many objects are registered at this moment. Comparing it with the size after
        // the collection tells whether the unload step ran before the deletion.
        stillRegisteredAtUnload.push_back(InstanceIDMap::Size());
    }
    void MarkAlwaysReportedObject(void* managedObject, void (*mark)(int32_t, void*), void* userData) override
    {
        // The map is keyed by the untagged address. A key with the low bit still set would find no
        // entry and pass 0 to `mark`.
        mark(styleTextures[managedObject], userData);
    }
    void RegisterAlwaysReportedClass(void*, AlwaysReportedReferences) override {}

    static void* WrapperOf(int32_t instanceID) { return reinterpret_cast<void*>(intptr_t(instanceID) * 16); }

    std::vector<void*> statics;
    std::map<void*, std::vector<void*>> reachableFrom;
    std::map<void*, int32_t> styleTextures;
    std::vector<std::string> calls;
    std::vector<int32_t> unloaded;
    std::vector<size_t> stillRegisteredAtUnload;
    bool loadDuringScan = false;

private:
    // Hands the callback a copy, so whatever it does to the array cannot alter the lists a test
    // has set up. An empty list is skipped because there is nothing to report.
    void Report(const std::vector<void*>& found)
    {
        std::vector<void*> copy(found);
        if (!copy.empty())
            m_Callback(copy.data(), int(copy.size()), m_UserData);
    }
    LivenessReportCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

class UnusedAssetCollectionTest : public GameObjectTest {
protected:
    // The classes are registered after the base setup and before InitializeAllClasses, so both can
    // be produced by ID once a test body starts.
    void SetUp() override
    {
        GameObjectTest::SetUp();
        Object::RegisterClass(kHolderClassID, Component::kClassID, "HolderComponent", sizeof(HolderComponent),
                              CreateObjectOfClass<HolderComponent>, false);
        Object::RegisterClass(kLinkedAssetClassID, 130, "LinkedAsset", sizeof(LinkedAsset),
                              CreateObjectOfClass<LinkedAsset>, false);
        Object::InitializeAllClasses();
    }
    // A test's FakeScripting is a local variable and is already destroyed here. The pointer to it
    // is cleared before the base teardown, so nothing done there can call into it.
    void TearDown() override
    {
        SetUnusedAssetScripting(nullptr);
        GameObjectTest::TearDown();
    }

    // With ID 0 the object gets an instance ID of its own, which callers read back; any other
    // value asks for that specific ID.
    LinkedAsset* NewAsset(int32_t instanceID = 0)
    {
        return static_cast<LinkedAsset*>(Object::Produce(kLinkedAssetClassID, instanceID, kMemBaseObject,
                                                         kCreateObjectDefault));
    }
    // Gives the component a GameObject of its own, which makes it part of the scene and thus a
    // starting point for keeping assets.
    HolderComponent* NewHolder()
    {
        return static_cast<HolderComponent*>(AddNewComponent(*NewGameObject("Holder"), kHolderClassID));
    }
    // Looks up by ID rather than by pointer, because a deleted object's pointer must not be used.
    // Tests therefore save the IDs before collecting.
    static bool Alive(int32_t instanceID) { return InstanceIDMap::Lookup(instanceID) != nullptr; }

    LogRecorder log;
};

} // namespace

// Placed after both Transfer templates, whose definitions have to be visible where they are
// instantiated.
IMPLEMENT_OBJECT_SERIALIZE(LinkedAsset)
IMPLEMENT_OBJECT_SERIALIZE(HolderComponent)

TEST_F(UnusedAssetCollectionTest, ReferencedAssetsSurviveUntilDroppedAndTheRestIsDeletedWithAReport)
{
    HolderComponent* holder = NewHolder();
    LinkedAsset* material = NewAsset();
    LinkedAsset* texture = NewAsset();
    material->next = PPtr<Object>(texture->GetInstanceID());
    holder->assets.push_back(PPtr<Object>(material->GetInstanceID()));
    const int32_t materialID = material->GetInstanceID();
    const int32_t textureID = texture->GetInstanceID();
    const int32_t orphanID = NewAsset()->GetInstanceID();
    LinkedAsset* dontSave = NewAsset();
    dontSave->SetHideFlags(4);
    const int32_t dontSaveID = dontSave->GetInstanceID();
    const size_t before = InstanceIDMap::Size();

    CollectUnusedAssetsAndDelete(false);

    EXPECT_TRUE(Alive(materialID));
    EXPECT_TRUE(Alive(textureID));
    EXPECT_TRUE(Alive(dontSaveID));
    EXPECT_FALSE(Alive(orphanID));
    ASSERT_GE(log.ConsoleText().size(), 2u);
    // One object goes, so the total is the earlier count minus one: with 10 registered before, the
    // text ends in 9.
    const std::string expected = "\nUnloading 1 unused Assets to reduce memory usage. Loaded Objects now: " +
                                 std::to_string(before - 1) + ".\n";
    EXPECT_NE(std::find(log.ConsoleText().begin(), log.ConsoleText().end(), expected), log.ConsoleText().end());
    bool timing = false;
    // Timings differ from run to run, so just the start of the line is checked; rfind with
    // position 0 matches only at the beginning.
    for (const std::string& text : log.ConsoleText())
        timing = timing || text.rfind("Total: ", 0) == 0;
    EXPECT_TRUE(timing);

    // The material still points to the texture, but nothing reaches the material any more. Both
    // must go in one collection, since a reference from an unused asset keeps nothing alive.
    holder->assets.clear();
    CollectUnusedAssetsAndDelete(false);
    EXPECT_FALSE(Alive(materialID));
    EXPECT_FALSE(Alive(textureID));
    EXPECT_TRUE(Alive(dontSaveID));
    EXPECT_TRUE(Alive(holder->GetInstanceID()));
}

TEST_F(UnusedAssetCollectionTest, DirectArrayAndHashMapGiveTheSameResult)
{
    // The outcome must not depend on the size of the IDs: a pair just below 64000, a pair that
    // includes 64000, and a pair far apart. 63996 appears twice, which works because the first
    // round deletes that object before the second creates it again.
    const struct { int32_t keptID; int32_t droppedID; } cases[] = {{63998, 63996}, {64000, 63996}, {62, 64002}};
    for (const auto& c : cases)
    {
        HolderComponent* holder = NewHolder();
        LinkedAsset* kept = NewAsset(c.keptID);
        LinkedAsset* referencedByKept = NewAsset();
        kept->next = PPtr<Object>(referencedByKept->GetInstanceID());
        holder->assets.push_back(PPtr<Object>(c.keptID));
        NewAsset(c.droppedID);
        const int32_t chainID = referencedByKept->GetInstanceID();

        CollectUnusedAssetsAndDelete(false);

        EXPECT_TRUE(Alive(c.keptID)) << c.keptID;
        EXPECT_TRUE(Alive(chainID)) << c.keptID;
        EXPECT_FALSE(Alive(c.droppedID)) << c.keptID;
        // Removes the only scene reference so that the next collection deletes the kept asset as
        // well. This leaves no holder behind to influence the following case.
        DestroyGameObjectAndComponents(holder->GetGameObject());
        CollectUnusedAssetsAndDelete(false);
        EXPECT_FALSE(Alive(c.keptID));
    }
}

// Covers three routes through the managed heap: an asset listed in the statics, one reached from a
// scene script's wrapper, and one found through a tagged entry. A fourth asset has no route and
// must be deleted.
TEST_F(UnusedAssetCollectionTest, ManagedHeapKeepsWhatStaticsAndScriptInstancesReach)
{
    FakeScripting scripting;
    SetUnusedAssetScripting(&scripting);
    GameObject* gameObject = NewGameObject("Scripted");
    Component* script = AddNewComponent(*gameObject, kMonoBehaviourClassID);
    const int32_t staticAsset = NewAsset()->GetInstanceID();
    const int32_t instanceAsset = NewAsset()->GetInstanceID();
    const int32_t styleTexture = NewAsset()->GetInstanceID();
    const int32_t unreached = NewAsset()->GetInstanceID();
    void* style = reinterpret_cast<void*>(uintptr_t(0x1000));
    // The second entry has its lowest bit set, which marks it as an object to be handled by
    // MarkAlwaysReportedObject instead of being converted to an instance ID. The texture is
    // registered under the plain address, so the bit has to be removed before that call.
    scripting.statics = {FakeScripting::WrapperOf(staticAsset), reinterpret_cast<void*>(uintptr_t(style) | 1)};
    scripting.styleTextures[style] = styleTexture;
    scripting.reachableFrom[FakeScripting::WrapperOf(script->GetInstanceID())] = {FakeScripting::WrapperOf(instanceAsset)};
    // A detached script component nothing reaches: unloaded, then deleted.
    Component* detached =
        static_cast<Component*>(Object::Produce(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const int32_t detachedID = detached->GetInstanceID();

    CollectUnusedAssetsAndDelete(true);

    EXPECT_TRUE(Alive(staticAsset));
    EXPECT_TRUE(Alive(instanceAsset));
    EXPECT_TRUE(Alive(styleTexture));
    EXPECT_FALSE(Alive(unreached));
    EXPECT_FALSE(Alive(detachedID));
    // Just the detached script is unloaded; the one on the GameObject stays. The assertion is
    // fatal because the next line reads element 0 of the parallel list.
    ASSERT_EQ(scripting.unloaded, std::vector<int32_t>{detachedID});
    EXPECT_GT(scripting.stillRegisteredAtUnload[0], InstanceIDMap::Size());
    // Begin, statics, at least one instance scan and end make four calls. Stopping here on a
    // shorter list protects the element accesses below.
    ASSERT_GE(scripting.calls.size(), 4u);
    EXPECT_EQ(scripting.calls.front(), "begin");
    EXPECT_EQ(scripting.calls[1], "statics");
    EXPECT_EQ(scripting.calls.back(), "end");

    // Without the managed heap only scene references count.
    scripting.calls.clear();
    // The fake is still installed and still lists the static asset, but passing false bypasses it:
    // no call is recorded and the asset is deleted.
    CollectUnusedAssetsAndDelete(false);
    EXPECT_TRUE(scripting.calls.empty());
    EXPECT_FALSE(Alive(staticAsset));
}

TEST_F(UnusedAssetCollectionTest, AnObjectLoadedDuringTheCollectionIsReported)
{
    FakeScripting scripting;
    scripting.loadDuringScan = true;
    SetUnusedAssetScripting(&scripting);

    // The managed scan has to be requested, because the object is created inside ScanStatics,
    // which a collection without the managed heap does not call.
    CollectUnusedAssetsAndDelete(true);

    EXPECT_TRUE(log.HasReport(
        "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes."));
}
