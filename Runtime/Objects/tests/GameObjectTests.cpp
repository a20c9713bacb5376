// GameObject and Component: the component list and its queries, attaching and removing, layer,
// tag, names and hide flags, the active lists, lazy resolution of loaded entries, and the
// serialized fields with the checks of loaded data.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Checks GameObject and Component through their public calls and through hand-built serialized
// bytes. Handlers registered on recording class A put messages into the shared delivery list,
// which DeliveredMessages filters by receiver. StoredGameObject writes the byte layout that
// reading and writing are compared with, and the fake file manager shows which references were
// loaded and when. Tests often clear deliveries, reports or load requests just before the step
// under test, so that an exact list can be expected.
class GameObjectModelTest : public GameObjectTest {
protected:
    void RegisterHandlers() override
    {
        MessageRegistry& registry = *GetMessageRegistry();
        // The last argument is the type of data the message carries: 0 for none, a class ID for an
        // object, or the int marker. Class B gets these handlers by inheritance, while C has none.
        registry.RegisterHandler(kRecordingComponentA, kOnLayersChanged, RecordMessage, 0);
        registry.RegisterHandler(kRecordingComponentA, kOnDidAddComponent, RecordMessage, Component::kClassID);
        registry.RegisterHandler(kRecordingComponentA, kOnTransformChanged, RecordMessage, kMessageParameterInt);
    }

    std::vector<int> DeliveredMessages(Object* receiver) const
    {
        std::vector<int> messages;
        for (const Delivery& delivery : Deliveries())
            if (delivery.receiver == receiver)
                messages.push_back(delivery.messageID);
        return messages;
    }

    FakePersistentManager files;
    // Members are constructed before SetUp runs, so the recorder also hears the start-up. Tests
    // that compare the whole report list clear it first.
    LogRecorder log;
};

// The serialized form of a game object, written field by field.
class StoredGameObject {
public:
    StoredGameObject& Components(const std::vector<std::pair<int32_t, int32_t>>& entries)
    {
        // The element count comes first, then 12 bytes per entry: the class ID and an 8-byte
        // reference made of an ID and a zero.
        Put(int32_t(entries.size()));
        for (const std::pair<int32_t, int32_t>& entry : entries)
        {
            Put(entry.first);
            Put(entry.second);
            Put(int32_t(0));
        }
        return *this;
    }
    StoredGameObject& Fields(uint32_t layer, const char* name, uint16_t tag, uint8_t active)
    {
        Put(layer);
        Put(int32_t(std::strlen(name)));
        for (const char* c = name; *c != '\0'; ++c)
            bytes.push_back(uint8_t(*c));
        // Padding brings the name to a multiple of four bytes: "Player" has 6 characters and gets
        // 2 zeros. Measuring from the start of the buffer works because everything before the
        // characters is made of 4-byte values.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        // No padding follows the tag, so the active flag is the last byte. NewActiveGameObject
        // relies on the same position.
        Put(tag);
        bytes.push_back(active);
        return *this;
    }

    dynamic_array<uint8_t> bytes;

private:
    template <class T>
    void Put(T value)
    {
        // The value is copied in the machine's own byte order, without conversion.
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        for (uint8_t byte : raw)
            bytes.push_back(byte);
    }
};

class CountingIDFunctor : public GenerateIDFunctor {
public:
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override
    {
        seen.push_back(oldInstanceID);
        flags.push_back(metaFlags);
        // Zero stays zero, so an empty link remains empty. Other IDs move by 1000, which makes a
        // stored result easy to tell from its input.
        return oldInstanceID == 0 ? 0 : oldInstanceID + 1000;
    }
    std::vector<int32_t> seen;
    std::vector<uint32_t> flags;
};
}

TEST_F(GameObjectModelTest, ANewGameObjectIsEmptyInactiveAndInNoList)
{
    // Produce is called directly because NewGameObject would give the object a name, and the name
    // has to be seen empty here.
    GameObject* gameObject = static_cast<GameObject*>(Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_EQ(gameObject->GetTag(), 0);
    EXPECT_FALSE(gameObject->IsSelfActive());
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(gameObject->IsDestroying());
    EXPECT_FALSE(gameObject->IsActivating());
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0);
    EXPECT_STREQ(gameObject->GetName(), "");
    EXPECT_TRUE(GetActiveGameObjectLists()->untagged.IsEmpty());

    gameObject->SetName("Keeps its name");
    gameObject->SetLayer(5);
    gameObject->SetTag(3);
    // Reset puts the layer and tag back to 0 but leaves the name as it was.
    gameObject->Reset();
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_EQ(gameObject->GetTag(), 0);
    EXPECT_STREQ(gameObject->GetName(), "Keeps its name");
}

TEST_F(GameObjectModelTest, QueriesTestClassesThroughTheEntriesClassIDs)
{
    GameObject* gameObject = NewGameObject();
    Component* transform = AddNewComponent(*gameObject, kTransformClassID);
    Component* renderer = AddNewComponent(*gameObject, kMeshRendererClassID);
    Component* box = AddNewComponent(*gameObject, kBoxColliderClassID);
    Component* sphere = AddNewComponent(*gameObject, kSphereColliderClassID);

    EXPECT_EQ(gameObject->QueryComponentExactClass(kBoxColliderClassID), box);
    // The exact query ignores inheritance: a box and a sphere are attached, yet asking for their
    // base class finds nothing.
    EXPECT_EQ(gameObject->QueryComponentExactClass(kColliderClassID), nullptr);
    // Two entries derive from the collider class, at indexes 2 and 3. The first in list order
    // wins, so the box is returned.
    EXPECT_EQ(gameObject->QueryComponentOfClass(kColliderClassID), box);
    EXPECT_EQ(gameObject->QueryComponentOfClass(kRendererClassID), renderer);
    EXPECT_EQ(gameObject->QueryComponentOfClass(Component::kClassID), transform);
    EXPECT_EQ(gameObject->QueryComponent<Component>(), transform);
    EXPECT_EQ(gameObject->QueryComponentOfClass(kRecordingComponentA), nullptr);
    EXPECT_EQ(gameObject->CountComponentsOfClass(kColliderClassID), 2);
    EXPECT_EQ(gameObject->CountComponentsOfClass(Component::kClassID), 4);
    EXPECT_EQ(gameObject->CountComponentsOfClass(kRecordingComponentA), 0);
    EXPECT_EQ(gameObject->GetComponentIndex(sphere), 3);
    EXPECT_EQ(gameObject->GetComponentIndex(transform), 0);
    EXPECT_EQ(gameObject->GetComponentIndex(nullptr), -1);
    // A live component that belongs to no game object gives -1, just as null does.
    Component* elsewhere = static_cast<Component*>(Object::Produce(kTransformClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(gameObject->GetComponentIndex(elsewhere), -1);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(2), kBoxColliderClassID);
}

TEST_F(GameObjectModelTest, AttachingGivesHideFlagsAndLinkThenWakesAndAnnounces)
{
    struct Case {
        bool activeGameObject;
        int awakeMode;
    };
    // A component attached to an inactive object is woken with mode 0, and one attached to an
    // active object with mode 8.
    for (const Case c : {Case{false, 0}, Case{true, 8}})
    {
        GameObject* gameObject = c.activeGameObject ? NewActiveGameObject() : NewGameObject();
        gameObject->SetHideFlags(5);
        auto* first = AddRecording<kRecordingComponentA>(*gameObject);
        // Adding the first component announced itself as well, so that delivery is dropped before
        // the second is added.
        Deliveries().clear();
        auto* second = AddRecording<kRecordingComponentB>(*gameObject);

        EXPECT_EQ(second->GetGameObject(), gameObject);
        EXPECT_EQ(second->GetHideFlags(), 5);
        EXPECT_EQ(second->awakeModes, std::vector<int>{c.awakeMode});
        EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), kRecordingComponentB);
        // B inherits A's handler: both hear that B was added, in list order, with B as data.
        ASSERT_EQ(Deliveries().size(), 2u);
        EXPECT_EQ(Deliveries()[0].receiver, first);
        EXPECT_EQ(Deliveries()[1].receiver, second);
        for (const Delivery& delivery : Deliveries())
        {
            EXPECT_EQ(delivery.messageID, kOnDidAddComponent.GetMessageID());
            EXPECT_EQ(delivery.dataType, int(Component::kClassID));
            // The message carries the component as an Object pointer turned into an integer, so
            // the expected value goes through the same cast.
            EXPECT_EQ(delivery.data, reinterpret_cast<intptr_t>(static_cast<Object*>(second)));
        }
    }
}

TEST_F(GameObjectModelTest, RemovingKeepsTheOrderAndAppendingWithoutAwakeOnlyLinks)
{
    GameObject* gameObject = NewGameObject();
    Component* a = AddNewComponent(*gameObject, kTransformClassID);
    Component* b = AddNewComponent(*gameObject, kMeshRendererClassID);
    Component* c = AddNewComponent(*gameObject, kBoxColliderClassID);
    // Removing the middle of three entries moves the last one down to index 1 and clears the
    // removed component's link, but the component itself stays alive.
    gameObject->RemoveComponentAtIndex(1);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), a);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(1), c);
    EXPECT_EQ(b->GetGameObject(), nullptr);
    // Two entries remain, so 2 and -1 are the nearest indexes outside the list. Both calls change
    // nothing.
    gameObject->RemoveComponentAtIndex(2);
    gameObject->RemoveComponentAtIndex(-1);
    EXPECT_EQ(gameObject->GetComponentCount(), 2);

    auto* quiet = static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    Deliveries().clear();
    // This path sets the link and appends the entry, but neither wakes the component nor announces
    // it, unlike AddComponentInternal.
    gameObject->AppendComponentNoAwake(quiet);
    EXPECT_EQ(quiet->GetGameObject(), gameObject);
    EXPECT_TRUE(quiet->awakeModes.empty());
    EXPECT_TRUE(Deliveries().empty());
    EXPECT_EQ(gameObject->GetComponentIndex(quiet), 2);
}

TEST_F(GameObjectModelTest, LayersOutsideZeroToThirtyOneAreRefused)
{
    GameObject* gameObject = NewGameObject();
    Component* listener = AddNewComponent(*gameObject, kRecordingComponentA);
    // Layer 4 gives the first refused row a known value to keep.
    gameObject->SetLayer(4);
    struct Case {
        int layer;
        uint32_t expectedLayer;
        bool refused;
    };
    // The rows depend on their order, because a refused layer leaves the one from the row before:
    // 32 keeps 4, -1 keeps the 31 just set, and 1000 keeps 0.
    const Case cases[] = {{32, 4, true}, {31, 31, false}, {-1, 31, true}, {0, 0, false}, {1000, 0, true}};
    const std::string rangeError = "A game object can only be in one layer. The layer needs to be in the range [0...31]";
    for (const Case& c : cases)
    {
        log.Clear();
        Deliveries().clear();
        gameObject->SetLayer(c.layer);
        EXPECT_EQ(gameObject->GetLayer(), c.expectedLayer) << c.layer;
        if (c.refused)
        {
            EXPECT_EQ(log.Reports(), std::vector<std::string>{rangeError}) << c.layer;
            EXPECT_TRUE(Deliveries().empty()) << c.layer;
        }
        else
        {
            EXPECT_TRUE(log.Reports().empty()) << c.layer;
            EXPECT_EQ(DeliveredMessages(listener), std::vector<int>{kOnLayersChanged.GetMessageID()}) << c.layer;
        }
    }
    // The last accepted layer was 0, so the mask is 1 shifted left by 0, which is 1.
    EXPECT_EQ(gameObject->GetLayerMask(), 1u);
}

TEST_F(GameObjectModelTest, SettingATagAnnouncesItAndMovesAnActiveObjectToTheTail)
{
    GameObject* x = NewActiveGameObject("x");
    GameObject* y = NewActiveGameObject("y");
    GameObject* z = NewActiveGameObject("z");
    GameObject* inactive = NewGameObject("inactive");
    const ActiveGameObjectLists& lists = *GetActiveGameObjectLists();
    EXPECT_EQ(ListContents(lists.untagged), (std::vector<GameObject*>{x, y, z}));

    Component* listener = AddNewComponent(*x, kRecordingComponentA);
    Deliveries().clear();
    // Setting the tag it already has still unlinks and relinks the object, so x goes from the head
    // to the tail, and the message is sent as well.
    x->SetTag(0);
    EXPECT_EQ(ListContents(lists.untagged), (std::vector<GameObject*>{y, z, x}));
    EXPECT_EQ(DeliveredMessages(listener), std::vector<int>{kOnLayersChanged.GetMessageID()});

    // A tag other than 0 takes y out of the untagged list and puts it in the tagged one.
    y->SetTag(7);
    EXPECT_EQ(ListContents(lists.untagged), (std::vector<GameObject*>{z, x}));
    EXPECT_EQ(ListContents(lists.tagged), std::vector<GameObject*>{y});
    // The inactive object takes the tag but is linked in neither list.
    inactive->SetTag(7);
    EXPECT_EQ(ListContents(lists.tagged), std::vector<GameObject*>{y});

    // Destroying x also unlinks it. With y in the tagged list, z is the one left here.
    DestroyGameObjectAndComponents(x);
    EXPECT_EQ(ListContents(lists.untagged), std::vector<GameObject*>{z});
    // Shutting the lists down leaves every object unlinked.
    DestroyActiveGameObjectLists();
    EXPECT_EQ(GetActiveGameObjectLists(), nullptr);
    // Changing the tag while no lists exist must not fail, although y is still active.
    y->SetTag(0);
    CreateActiveGameObjectLists();
    // The new lists start empty and do not pick up active objects by themselves. They are fetched
    // again because the earlier reference belongs to the destroyed ones.
    EXPECT_TRUE(GetActiveGameObjectLists()->untagged.IsEmpty());
}

TEST_F(GameObjectModelTest, AnAssetGameObjectIsNeverActiveInTheHierarchy)
{
    GameObject* asset = NewGameObject("asset");
    // The object is marked persistent before it is woken. The steps after that match
    // NewActiveGameObject, so persistence is what makes the outcome differ.
    asset->SetIsPersistent(true);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*asset, bytes);
    bytes.back() = 1;
    ReadObjectFromVector(*asset, bytes);
    asset->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The object's own flag is read as set, but the object does not count as active and is not
    // linked in a list.
    EXPECT_TRUE(asset->IsSelfActive());
    EXPECT_FALSE(asset->IsActive());
    EXPECT_TRUE(GetActiveGameObjectLists()->untagged.IsEmpty());
}

TEST_F(GameObjectModelTest, NamesHideFlagsAndStaticFlags)
{
    Component* detached = static_cast<Component*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    // Without a game object to ask, a component answers with its class name.
    EXPECT_STREQ(detached->GetName(), "RecordingComponentA");
    // There is no game object to rename, so the call has no effect.
    detached->SetName("ignored");
    EXPECT_EQ(detached->GetGameObject(), nullptr);
    EXPECT_EQ(detached->GetGameObjectInstanceID(), 0);

    GameObject* gameObject = NewGameObject("Hero");
    Component* first = AddNewComponent(*gameObject, kTransformClassID);
    Component* second = AddNewComponent(*gameObject, kMeshRendererClassID);
    EXPECT_STREQ(second->GetName(), "Hero");
    // The name belongs to the game object, so renaming through one component renames the object
    // itself.
    second->SetName("Villain");
    EXPECT_STREQ(gameObject->GetName(), "Villain");
    EXPECT_EQ(second->GetGameObjectInstanceID(), gameObject->GetInstanceID());

    // 0x13 is 0x10 plus 3. The high bit is dropped and 3 is stored, on the object and on the
    // components already attached.
    gameObject->SetHideFlags(0x13);
    EXPECT_EQ(gameObject->GetHideFlags(), 3);
    EXPECT_EQ(first->GetHideFlags(), 3);
    EXPECT_EQ(second->GetHideFlags(), 3);
    // A component attached afterwards takes the flags over as well.
    Component* later = AddNewComponent(*gameObject, kBoxColliderClassID);
    EXPECT_EQ(later->GetHideFlags(), 3);

    // The setter is expected to change nothing: both static queries still answer false.
    gameObject->SetIsStatic(true);
    EXPECT_FALSE(gameObject->GetIsStatic());
    EXPECT_FALSE(gameObject->IsStaticBatchable());
}

TEST_F(GameObjectModelTest, ALoadedObjectResolvesOnlyTheEntriesItInspects)
{
    // Each pair is an object's local ID in the file and its class ID. The instance IDs below are
    // derived from the path and the local ID.
    files.AddFile("level1", {{1, 1}, {2, kTransformClassID}, {3, kMeshRendererClassID}, {4, kRecordingComponentA}});
    const int32_t gameObjectID = files.InstanceIDForPathAndLocalID("level1", 1);
    const int32_t transformID = files.InstanceIDForPathAndLocalID("level1", 2);
    const int32_t rendererID = files.InstanceIDForPathAndLocalID("level1", 3);
    const int32_t listenerID = files.InstanceIDForPathAndLocalID("level1", 4);
    GameObject* gameObject = static_cast<GameObject*>(LoadObjectByInstanceID(gameObjectID));
    ASSERT_NE(gameObject, nullptr);
    StoredGameObject data;
    data.Components({{kTransformClassID, transformID}, {kMeshRendererClassID, rendererID}, {kRecordingComponentA, listenerID}})
        .Fields(0, "Loaded", 0, 1);
    // The hand-built fields replace the loaded ones, so the entries hold bare IDs that nothing has
    // resolved yet.
    ReadObjectFromVector(*gameObject, data.bytes);
    // Loading the game object was itself a request, so the list is emptied to show what the
    // queries alone ask for.
    files.loadRequests.clear();

    Component* transform = gameObject->QueryComponentExactClass(kTransformClassID);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetInstanceID(), transformID);
    EXPECT_EQ(files.loadRequests, std::vector<int32_t>{transformID});
    // The other two entries stay unresolved, because their class IDs already rule them out for
    // this query.
    EXPECT_FALSE(gameObject->GetComponentContainer()[1].component.IsResolved());
    EXPECT_FALSE(gameObject->GetComponentContainer()[2].component.IsResolved());
    // Counting needs the class IDs alone, so all three entries match and the request count checked
    // below stays at 1.
    EXPECT_EQ(gameObject->CountComponentsOfClass(Component::kClassID), 3);
    EXPECT_EQ(gameObject->GetComponentIndex(transform), 0);
    EXPECT_EQ(files.loadRequests.size(), 1u);

    // Only the class that handles the message gets loaded to receive it.
    MessageData flags(kMessageParameterInt, 1);
    gameObject->SendEngineMessage(kOnTransformChanged, flags);
    // The request list adds up over the test: the transform came from the query, the listener from
    // the message.
    EXPECT_EQ(files.loadRequests, (std::vector<int32_t>{transformID, listenerID}));
    EXPECT_FALSE(gameObject->GetComponentContainer()[1].component.IsResolved());
    ASSERT_EQ(Deliveries().size(), 1u);
    EXPECT_EQ(Deliveries()[0].receiver->GetInstanceID(), listenerID);
}

TEST_F(GameObjectModelTest, DamagedComponentListsAndLayersAreRepairedWhenRead)
{
    GameObject* gameObject = NewGameObject();
    StoredGameObject data;
    // The first four entries name classes that cannot be attached and are dropped. The Transform
    // entry in last place must survive them.
    data.Components({{57, 100}, {kTimeManagerClassID, 102}, {236, 104}, {-3, 106}, {kTransformClassID, 108}})
        .Fields(40, "Broken", 2, 7);
    log.Clear();
    ReadObjectFromVector(*gameObject, data.bytes);

    ASSERT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kTransformClassID);
    EXPECT_EQ(gameObject->GetComponentContainer()[0].component.GetInstanceID(), 108);
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_EQ(gameObject->GetTag(), 2);
    EXPECT_TRUE(gameObject->IsSelfActive());
    std::vector<std::string> expected;
    // The 5 is kTimeManagerClassID from the stored list. The reports quote the name 'Broken',
    // which is stored after the entries and the layer, so they can be made only once the name has
    // been read.
    for (int classID : {57, 5, 236, -3})
        expected.push_back("Game object 'Broken' lists a component of class ID " + std::to_string(classID) +
                           ", which is not a registered component class. The entry is dropped.");
    expected.push_back("Game object 'Broken' was loaded in layer 40. A game object can only be in one layer. The layer "
                       "needs to be in the range [0...31]. It is moved to layer 0.");
    EXPECT_EQ(log.Reports(), expected);

    // A damaged element count yields an empty list, not a huge allocation.
    StoredGameObject huge;
    huge.Components({}).Fields(3, "Huge", 0, 0);
    const int32_t count = 0x7FFFFFFF;
    // The element count is the first four bytes of the data, so this overwrites the 0 written for
    // an empty list with the largest int32.
    std::memcpy(huge.bytes.data(), &count, sizeof(count));
    ReadObjectFromVector(*gameObject, huge.bytes);
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
}

TEST_F(GameObjectModelTest, AnEntryHoldingAnObjectOfAnotherClassTakesThatClass)
{
    files.AddFile("level2", {{1, kMeshRendererClassID}});
    const int32_t rendererID = files.InstanceIDForPathAndLocalID("level2", 1);
    GameObject* gameObject = NewGameObject("Mislabelled");
    StoredGameObject data;
    // The entry claims class 4, a Transform, while its ID leads to a MeshRenderer in the file.
    data.Components({{kTransformClassID, rendererID}}).Fields(0, "Mislabelled", 0, 0);
    ReadObjectFromVector(*gameObject, data.bytes);
    log.Clear();

    // The query trusts the stored class ID enough to load the object, then finds that it is a
    // renderer. The entry is corrected and the query returns null, because the new class no longer
    // matches.
    EXPECT_EQ(gameObject->QueryComponentExactClass(kTransformClassID), nullptr);
    EXPECT_EQ(log.Reports(), std::vector<std::string>{"The component entry of game object 'Mislabelled' names class 4 "
                                                      "but holds a MeshRenderer. The entry is corrected."});
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kMeshRendererClassID);
    // The same entry is now found under its real class, without being read again.
    Component* renderer = gameObject->QueryComponentExactClass(kMeshRendererClassID);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetInstanceID(), rendererID);
}

TEST_F(GameObjectModelTest, WrittenFieldsFollowTheSerializedLayoutAndReadBackUnresolved)
{
    // An active source makes the last written byte 1, which the expected bytes include.
    GameObject* source = NewActiveGameObject("Player");
    source->SetLayer(8);
    source->SetTag(3);
    Component* transform = AddNewComponent(*source, kTransformClassID);
    Component* listener = AddNewComponent(*source, kRecordingComponentA);
    dynamic_array<uint8_t> written;
    WriteObjectToVector(*source, written);

    StoredGameObject expected;
    // References are written as instance IDs, in list order, each next to its class ID.
    expected.Components({{kTransformClassID, transform->GetInstanceID()}, {kRecordingComponentA, listener->GetInstanceID()}})
        .Fields(8, "Player", 3, 1);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              std::vector<uint8_t>(expected.bytes.begin(), expected.bytes.end()));

    GameObject* copy = NewGameObject();
    ReadObjectFromVector(*copy, written);
    EXPECT_STREQ(copy->GetName(), "Player");
    EXPECT_EQ(copy->GetLayer(), 8u);
    EXPECT_EQ(copy->GetTag(), 3);
    // Reading restores the object's own flag. The copy has not been woken at this point.
    EXPECT_TRUE(copy->IsSelfActive());
    ASSERT_EQ(copy->GetComponentCount(), 2);
    EXPECT_FALSE(copy->GetComponentContainer()[0].component.IsResolved());
    // The lowest bit of the word is set while the reference holds an ID and not a pointer.
    EXPECT_EQ(copy->GetComponentContainer()[0].component.GetWord() & 1, 1u);
    // Asking for the pointer resolves the ID to the live component, which is the one attached to
    // the source.
    EXPECT_EQ(copy->GetComponentPtrAtIndex(0), transform);
    EXPECT_EQ(copy->GetComponentPtrAtIndex(1), listener);

    // A component's link is written as its game object's ID and read back unresolved.
    Component* plain = AddNewComponent(*source, kMeshFilterClassID);
    dynamic_array<uint8_t> componentBytes;
    WriteObjectToVector(*plain, componentBytes);
    // The link is the one field this component writes: a 4-byte ID and 4 more bytes, the same
    // 8-byte form as in an entry.
    ASSERT_EQ(componentBytes.size(), 8u);
    int32_t linked = 0;
    std::memcpy(&linked, componentBytes.data(), 4);
    EXPECT_EQ(linked, source->GetInstanceID());
    Component* detached = static_cast<Component*>(Object::Produce(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*detached, componentBytes);
    EXPECT_EQ(detached->GetGameObjectInstanceID(), source->GetInstanceID());
    // Before this call the test compares just the stored ID. Once the component is awake, the link
    // is expected to give the live game object.
    detached->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(detached->GetGameObject(), source);
}

TEST_F(GameObjectModelTest, TypeTreesDescribeTheSerializedFields)
{
    GameObject* gameObject = NewGameObject();
    TypeTree tree;
    GenerateTypeTree(*gameObject, tree);
    EXPECT_EQ(tree.name, "Base");
    EXPECT_EQ(tree.type, "GameObject");
    EXPECT_EQ(tree.version, 4);
    struct Field {
        const char* name;
        const char* type;
    };
    // The order matters as much as the names, since it is the order in which the fields lie in the
    // data.
    const Field fields[] = {{"m_Component", "vector"}, {"m_Layer", "unsigned int"}, {"m_Name", "string"},
                            {"m_Tag", "UInt16"},       {"m_IsActive", "bool"}};
    ASSERT_EQ(tree.children.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(tree.children[i]->name, fields[i].name);
        EXPECT_EQ(tree.children[i]->type, fields[i].type);
    }
    // Masking first means that all bits of 0x10041 must be set, while other flags on the node are
    // ignored.
    EXPECT_EQ(tree.children[0]->metaFlags & 0x10041u, 0x10041u);
    // Sizes of 2 and 1 match the tag and active flag that StoredGameObject writes.
    EXPECT_EQ(tree.children[3]->byteSize, 2);
    EXPECT_EQ(tree.children[4]->byteSize, 1);
    // The path goes through the vector's array to its element, which describes one entry: a class
    // ID and a reference.
    const TypeTree* pair = FindTypeTreeNodeByPath(tree, "m_Component.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->type, "pair");
    const TypeTree* first = FindTypeTreeNodeByPath(tree, "m_Component.Array.data.first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, "int");
    const TypeTree* second = FindTypeTreeNodeByPath(tree, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, "PPtr<Component>");
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_Component.Array.data.second.m_FileID"), nullptr);
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_Component.Array.data.second.m_PathID"), nullptr);

    Component* component = AddNewComponent(*gameObject, kMeshFilterClassID);
    TypeTree componentTree;
    GenerateTypeTree(*component, componentTree);
    ASSERT_EQ(componentTree.children.size(), 1u);
    EXPECT_EQ(componentTree.children[0]->name, "m_GameObject");
    EXPECT_EQ(componentTree.children[0]->type, "PPtr<GameObject>");
    EXPECT_EQ(componentTree.children[0]->metaFlags & 0x10041u, 0x10041u);

    TypeTree copyTree;
    // With this flag the component list is left out of the tree, so 4 of the 5 fields remain and
    // the layer comes first.
    GenerateTypeTree(*gameObject, copyTree, kTransferCopyLiveObject);
    ASSERT_EQ(copyTree.children.size(), 4u);
    EXPECT_EQ(copyTree.children[0]->name, "m_Layer");
}

TEST_F(GameObjectModelTest, CopyingALiveObjectLeavesTheLinksAlone)
{
    GameObject* source = NewGameObject("Source");
    source->SetLayer(6);
    Component* component = AddNewComponent(*source, kMeshFilterClassID);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*source, bytes, kTransferCopyLiveObject);
    StoredGameObject expected;
    // Components is not called, so not even an element count is expected. The size is 4 for the
    // layer, 4 for the length, 6 characters, 2 of padding, 2 for the tag and 1 for the flag: 19
    // bytes.
    expected.Fields(6, "Source", 0, 0);
    EXPECT_EQ(bytes.size(), expected.bytes.size());

    GameObject* copy = NewGameObject("Copy");
    // The copy has a component of its own, which must still be attached after the source's fields
    // are read into it.
    Component* own = AddNewComponent(*copy, kMeshRendererClassID);
    ReadObjectFromVector(*copy, bytes, kTransferCopyLiveObject);
    EXPECT_STREQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetLayer(), 6u);
    ASSERT_EQ(copy->GetComponentCount(), 1);
    EXPECT_EQ(copy->GetComponentPtrAtIndex(0), own);

    dynamic_array<uint8_t> componentBytes;
    WriteObjectToVector(*component, componentBytes, kTransferCopyLiveObject);
    // The link is all that this component writes, so leaving it out gives no bytes.
    EXPECT_TRUE(componentBytes.empty());
}

TEST_F(GameObjectModelTest, RemappingHandsEveryLinkToTheFunctorAndStoresTheResultsUnresolved)
{
    GameObject* gameObject = NewGameObject();
    Component* transform = AddNewComponent(*gameObject, kTransformClassID);
    Component* renderer = AddNewComponent(*gameObject, kMeshRendererClassID);
    CountingIDFunctor functor;

    // With false as the second argument the functor sees each ID, but its results are not stored.
    PPtrRemapTransfer look(kTransferNoFlags, false);
    look.SetGenerateIDFunctor(&functor);
    gameObject->TransferRemapPPtrs(look);
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{transform->GetInstanceID(), renderer->GetInstanceID()}));
    EXPECT_EQ(functor.flags[0] & 0x10041u, 0x10041u);
    // The entry still holds its resolved pointer, which shows that the first pass wrote nothing.
    EXPECT_EQ(gameObject->GetComponentContainer()[0].component.GetResolvedPointer(), transform);

    PPtrRemapTransfer remap(kTransferNoFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    gameObject->TransferRemapPPtrs(remap);
    // The entries and a component's link back are separate references, so the component has to be
    // remapped by its own call.
    transform->TransferRemapPPtrs(remap);
    const GameObject::Container& entries = gameObject->GetComponentContainer();
    EXPECT_FALSE(entries[0].component.IsResolved());
    // The component keeps its instance ID; the entry alone now holds that ID plus 1000,
    // unresolved.
    EXPECT_EQ(entries[0].component.GetInstanceID(), transform->GetInstanceID() + 1000);
    EXPECT_EQ(entries[1].component.GetInstanceID(), renderer->GetInstanceID() + 1000);
    // Remapping changes the reference and leaves the class ID next to it alone.
    EXPECT_EQ(entries[1].classID, kMeshRendererClassID);
    EXPECT_EQ(transform->GetGameObjectInstanceID(), gameObject->GetInstanceID() + 1000);

    // With links left out nothing reaches the functor.
    functor.seen.clear();
    // Storing is switched on here, so the copy flag is what keeps the links from being visited.
    PPtrRemapTransfer copy(kTransferCopyLiveObject, true);
    copy.SetGenerateIDFunctor(&functor);
    gameObject->TransferRemapPPtrs(copy);
    EXPECT_TRUE(functor.seen.empty());
}
