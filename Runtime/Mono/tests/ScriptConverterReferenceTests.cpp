// Object references in script fields: their stream form, the class check of a read reference,
// and the remap converters of references, GUI styles and classes that hold references.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldConverters.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"

namespace {

/// Objects of one file: file ID 1, path ID = instance ID / 2; loading makes a game object.
class OneFilePersistentManager : public PersistentManagerInterface {
public:
    // Registration lasts as long as the instance. The destructor sets the global manager to null
    // and does not restore an earlier one, so two of these must not overlap, and work that needs a
    // persistent manager must finish before the instance leaves scope.
    OneFilePersistentManager() { SetPersistentManagerInterface(this); }
    ~OneFilePersistentManager() override { SetPersistentManagerInterface(nullptr); }

    Object* ReadObject(int32_t instanceID) override
    {
        // The ID is logged before the object is made. ReadObject and LoadObjectOnLoadingThread
        // differ only in the log they fill, which is how a test tells the two load paths apart.
        loaded.push_back(instanceID);
        return Make(instanceID);
    }
    Object* LoadObjectOnLoadingThread(int32_t instanceID) override
    {
        read.push_back(instanceID);
        return Make(instanceID);
    }
    bool IsObjectAvailable(int32_t instanceID) override { return instanceID > 0; }
    // IDs of zero or below count as having no file and give the pair (0, 0). Integer division
    // drops the lowest bit, so only even positive IDs survive the round trip: 2000000 becomes (1,
    // 1000000) and comes back as 2000000, while 2000001 would come back as 2000000 too.
    void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) override
    {
        *fileID = instanceID > 0 ? 1 : 0;
        *pathID = instanceID > 0 ? instanceID / 2 : 0;
    }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override
    {
        // A file ID other than 1 gives instance ID 0, the null reference, whatever the path ID is.
        return fileID == 1 ? pathID * 2 : 0;
    }
    void MakeObjectUnpersistent(int32_t, int) override {}
    void Lock() override {}
    void Unlock() override {}
    bool GetObjectsOfFile(const EngineString&, dynamic_array<SerializedObjectEntry>&) override { return false; }
    int32_t InstanceIDForPathAndLocalID(const EngineString&, int32_t pathID) override { return pathID * 2; }
    void ReserveInstanceIDRanges() override {}

    std::vector<int32_t> loaded;
    std::vector<int32_t> read;

private:
    // The object is produced under exactly the requested ID, so a later InstanceIDMap lookup of
    // that ID finds it. The manager keeps no pointer to it; the test that caused the load has to
    // destroy it.
    static Object* Make(int32_t instanceID)
    {
        Object* object = Object::Produce(GameObject::kClassID, instanceID, kMemBaseObject, kCreateObjectDefault);
        object->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return object;
    }
};

class ScriptConverterReferenceTest : public ScriptConverterTest {
protected:
    // Passing instance ID 0 leaves the choice of ID to Produce, so tests take it from
    // GetInstanceID() and never assume a number.
    GameObject* NewGameObject(const char* name)
    {
        GameObject* object =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->SetName(name);
        object->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return object;
    }

    Transform* NewTransform()
    {
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Transforms.push_back(transform);
        return transform;
    }

    // The transforms go first, while everything the base fixture set up is still in place; the
    // base TearDown has to stay last.
    void TearDown() override
    {
        for (Transform* transform : m_Transforms)
            Destroy(transform);
        m_Transforms.clear();
        ScriptConverterTest::TearDown();
    }

    // A new managed array starts with null elements. A test that stores nothing in it is therefore
    // testing how null elements are treated.
    static MonoArray* NewEngineArray(const char* className, int length)
    {
        return mono_array_new(mono_domain_get(), GetFixtureClass(className, true), length);
    }

    // mono_array_get does no bounds check, so the index must be below the array's length.
    static MonoObject* Element(MonoArray* array, int index) { return mono_array_get(array, MonoObject*, index); }

    // TearDown destroys every entry, so a test must not destroy a transform from NewTransform()
    // itself.
    std::vector<Transform*> m_Transforms;
};

TEST_F(ScriptConverterReferenceTest, ReferenceIsTheInstanceIDAndAZeroWordAndReadsBackAsTheWrapper)
{
    GameObject* target = NewGameObject("target");
    MonoObject* instance = New("References");
    ObjectField(instance, "target") = GetScriptingWrapperForObject(target);
    const Bytes bytes = Write(instance);
    // Two references of eight bytes each: the target's ID with its zero word, then the null
    // transform field as two zero words.
    const Bytes expected = ByteBuilder().I32(target->GetInstanceID()).I32(0).I32(0).I32(0).Get();
    // Guards the iterator range below, which would run past the end of a shorter stream. Only the
    // first 16 bytes are compared because the other fields of the class follow them.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(expected, Bytes(bytes.begin(), bytes.begin() + expected.size()));

    // Both ways of resolving an ID must end at the same managed wrapper, so the comparison is by
    // pointer. Each pass reads into a fresh instance, so nothing left by the first can make the
    // second succeed.
    for (uint32_t flags : {uint32_t(kTransferNoFlags), uint32_t(kTransferOnLoadingThread)})
    {
        MonoObject* back = New("References");
        EXPECT_EQ(bytes.size(), Read(back, bytes, flags));
        EXPECT_EQ(GetScriptingWrapperForObject(target), ObjectField(back, "target")) << std::hex << flags;
        EXPECT_EQ(nullptr, ObjectField(back, "transform"));
    }
}

TEST_F(ScriptConverterReferenceTest, ReferencesToObjectsOfAnUnrelatedClassOrToNoObjectReadAsNull)
{
    GameObject* first = NewGameObject("first");
    GameObject* second = NewGameObject("second");
    Transform* transform = NewTransform();
    const int32_t missing = 987654;
    MonoObject* instance = New("References");
    // The stream must follow the field order of the class exactly. Each reference takes 8 bytes
    // and each array or list starts with a 4-byte count, so objects takes 4 + 4 * 8 = 36 bytes and
    // the whole input 84.
    const Bytes bytes = ByteBuilder()
                            .I32(transform->GetInstanceID()).I32(0)  // target: a GameObject field
                            .I32(transform->GetInstanceID()).I32(0)  // transform
                            .U32(4)
                            .I32(first->GetInstanceID()).I32(0)
                            .I32(transform->GetInstanceID()).I32(0)
                            .I32(missing).I32(0)
                            .I32(second->GetInstanceID()).I32(0)
                            .U32(1).I32(first->GetInstanceID()).I32(0)  // transforms
                            .I32(missing).I32(0).I32(3)                  // link
                            .U32(0)                                      // links
                            .I32(0)                                      // plain
                            .Get();
    // A rejected reference still uses up its eight bytes. If it did not, the end position would
    // differ and every later field would be read from the wrong place.
    EXPECT_EQ(bytes.size(), Read(instance, bytes));
    EXPECT_EQ(nullptr, ObjectField(instance, "target"));
    EXPECT_EQ(GetScriptingWrapperForObject(transform), ObjectField(instance, "transform"));
    MonoArray* objects = ArrayField(instance, "objects");
    // Rejected elements become null but keep their slots, so the array still has four elements and
    // the second game object stays at index 3.
    ASSERT_EQ(4u, mono_array_length(objects));
    EXPECT_EQ(GetScriptingWrapperForObject(first), Element(objects, 0));
    EXPECT_EQ(nullptr, Element(objects, 1)) << "an element naming an object of another class";
    EXPECT_EQ(nullptr, Element(objects, 2)) << "an element naming no object";
    EXPECT_EQ(GetScriptingWrapperForObject(second), Element(objects, 3));
    MonoObject* transforms = ObjectField(instance, "transforms");
    ASSERT_NE(nullptr, transforms);
    EXPECT_EQ(nullptr, Element(ListItems(transforms), 0));
    MonoObject* link = ObjectField(instance, "link");
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(nullptr, ObjectField(link, "target"));
    // The weight directly follows a reference that resolved to nothing, so the value 3 shows that
    // reading went on at the right offset.
    EXPECT_EQ(3, Field<int32_t>(link, "weight"));
}

TEST_F(ScriptConverterReferenceTest, RemapHandsEveryReferenceToTheFunctorAndStoresTheAnswersWhenWritingBack)
{
    GameObject* from = NewGameObject("from");
    GameObject* to = NewGameObject("to");
    Transform* transform = NewTransform();
    MonoObject* instance = New("References");
    ObjectField(instance, "target") = GetScriptingWrapperForObject(from);
    ObjectField(instance, "transform") = GetScriptingWrapperForObject(transform);
    MonoArray* objects = NewEngineArray("GameObject", 2);
    mono_array_setref(objects, 0, GetScriptingWrapperForObject(to));
    mono_array_setref(objects, 1, GetScriptingWrapperForObject(from));
    ArrayField(instance, "objects") = objects;
    MonoArray* links = mono_array_new(mono_domain_get(), FixtureClass("Link"), 1);
    ArrayField(instance, "links") = links;

    TableIDFunctor functor;
    // Only this one ID changes; the functor returns any ID missing from its table as it came. The
    // functor does not follow its answers further, so an element already holding the new object
    // stays the same.
    functor.table[from->GetInstanceID()] = to->GetInstanceID();
    Remap(instance, functor, true);

    // The order is that of the fields, and the IDs are those from before the remap. The null
    // transforms list has no elements and adds no entry. The two zeros come from link and from
    // links[0], which are null beforehand and are given instances whose target is still null.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {from->GetInstanceID(), 0x800}, {transform->GetInstanceID(), 0x800}, {to->GetInstanceID(), 0x800},
        {from->GetInstanceID(), 0x800}, {0, 0x800}, {0, 0x800}};
    EXPECT_EQ(expected, functor.seen) << "target, transform, objects, link.target, links[0].target";
    EXPECT_EQ(GetScriptingWrapperForObject(to), ObjectField(instance, "target"));
    EXPECT_EQ(GetScriptingWrapperForObject(transform), ObjectField(instance, "transform"));
    // The array object itself is kept and its elements are replaced in place, which is why the
    // local pointer can be used for the next check.
    EXPECT_EQ(objects, ArrayField(instance, "objects"));
    EXPECT_EQ(GetScriptingWrapperForObject(to), Element(objects, 1));
    MonoObject* transforms = ObjectField(instance, "transforms");
    ASSERT_NE(nullptr, transforms) << "a null list in the remap list comes out empty";
    EXPECT_EQ(0, ListCount(transforms));
    ASSERT_NE(nullptr, ObjectField(instance, "link")) << "a class holding a reference gets an instance";
    ASSERT_NE(nullptr, Element(links, 0)) << "so does a null element of an array of such classes";
}

TEST_F(ScriptConverterReferenceTest, RemapWithoutWriteBackKeepsTheIDsButSetsEveryFieldFromItsID)
{
    GameObject* kept = NewGameObject("kept");
    GameObject* gone = NewGameObject("gone");
    MonoObject* instance = New("References");
    ObjectField(instance, "target") = GetScriptingWrapperForObject(gone);
    MonoArray* objects = NewEngineArray("GameObject", 2);
    mono_array_setref(objects, 0, GetScriptingWrapperForObject(kept));
    mono_array_setref(objects, 1, GetScriptingWrapperForObject(gone));
    ArrayField(instance, "objects") = objects;
    // The ID has to be taken before Destroy, as the native object must not be touched afterwards.
    // The managed wrapper lives on, held by the field and the array.
    const int32_t goneID = gone->GetInstanceID();
    Destroy(gone);

    TableIDFunctor functor;
    // The table sends the living object to the destroyed one's ID. Had the answer been stored,
    // element 0 would resolve to nothing, so finding the kept wrapper there proves that it was
    // ignored.
    functor.table[kept->GetInstanceID()] = goneID;
    Remap(instance, functor, false);
    // One each for target and transform, two for the elements and one for link.target. The
    // write-back case sees a sixth from its links element; here links is null and adds none.
    ASSERT_EQ(5u, functor.seen.size()) << "target, transform, two elements, link.target";
    EXPECT_EQ(goneID, functor.seen[0].first) << "a destroyed object's wrapper still names its ID";
    EXPECT_EQ(nullptr, ObjectField(instance, "target")) << "its object is gone and cannot be loaded";
    EXPECT_EQ(GetScriptingWrapperForObject(kept), Element(objects, 0)) << "the answer is not stored";
    EXPECT_EQ(nullptr, Element(objects, 1));
    EXPECT_EQ(nullptr, ObjectField(instance, "transforms")) << "null arrays stay null without write-back";
}

TEST_F(ScriptConverterReferenceTest, StylesHaveTheirNineReferencesRemappedAndNullStylesGetInstances)
{
    MonoObject* instance = New("NativeBacked");
    MonoObject* styleObject = NewEngine("GUIStyle");
    ObjectField(instance, "style") = styleObject;
    GUIStyle& style = *RecordOf<GUIStyle>(styleObject);
    // The eight states get the IDs 100, 102, up to 114. No objects with these IDs are needed,
    // because a style holds its references as plain instance IDs that are remapped as numbers.
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
        style.GetState(i).m_Background = 100 + 2 * i;
    style.m_Font = 300;
    style.m_ClipOffset = Vector2f(4, 5);

    TableIDFunctor functor;
    // 102 belongs to state 1 and 300 is the font, so one state and the font change while the other
    // seven references keep their IDs.
    functor.table[102] = 502;
    functor.table[300] = 700;
    Remap(instance, functor, true);
    ASSERT_EQ(9u, functor.seen.size()) << "curve, gradient and rect offset hold no references";
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
        EXPECT_EQ(std::make_pair(100 + 2 * i, 0x800u), functor.seen[size_t(i)]);
    EXPECT_EQ(std::make_pair(300, 0x800u), functor.seen[8]);
    // The record is fetched through the field again, so the checks hold for whatever style object
    // the field refers to after the remap.
    const GUIStyle& remapped = *RecordOf<GUIStyle>(ObjectField(instance, "style"));
    EXPECT_EQ(502, remapped.GetState(1).m_Background);
    EXPECT_EQ(700, remapped.m_Font);
    EXPECT_EQ(4.0f, remapped.m_ClipOffset.x) << "a remap leaves the unstored fields as they are";

    MonoObject* empty = New("NativeBacked");
    TableIDFunctor counting;
    Remap(empty, counting, false);
    // Even without write-back a null style is visited like a real one: it is given an instance
    // first, and that instance's nine references are then passed to the functor.
    EXPECT_EQ(9u, counting.seen.size());
    ASSERT_NE(nullptr, ObjectField(empty, "style")) << "a null style field gets an instance";
    EXPECT_EQ(nullptr, ObjectField(empty, "curve"));

    MonoObject* arrays = New("NativeBackedArrays");
    MonoArray* styles = NewEngineArray("GUIStyle", 2);
    ArrayField(arrays, "styles") = styles;
    TableIDFunctor arrayFunctor;
    Remap(arrays, arrayFunctor, true);
    // Two null elements with nine references each: 2 * 9 = 18.
    EXPECT_EQ(18u, arrayFunctor.seen.size());
    ASSERT_NE(nullptr, Element(styles, 0)) << "null style elements get instances";
    EXPECT_NE(nullptr, RecordOf<GUIStyle>(Element(styles, 1)));
    EXPECT_EQ(nullptr, ObjectField(arrays, "curves")) << "curve arrays are not in the remap list";
}

TEST_F(ScriptConverterReferenceTest, FileReferencesAndObjectsThatAreNotLoadedGoThroughThePersistentManager)
{
    OneFilePersistentManager manager;
    GameObject* loadedObject = NewGameObject("loaded");
    MonoObject* instance = New("References");
    ObjectField(instance, "target") = GetScriptingWrapperForObject(loadedObject);
    const int32_t inFile = 2000000;
    // With kTransferFileReferences the two words of a reference are file ID and path ID instead of
    // instance ID and zero. The manager gives (0, 0) for the run-time object, so its first eight
    // bytes are zero.
    const Bytes bytes = Write(instance, kTransferFileReferences);
    EXPECT_EQ(ByteBuilder().I32(0).I32(0).Get(), Bytes(bytes.begin(), bytes.begin() + 8))
        << "a run-time object has no place in a file";

    const Bytes input = ByteBuilder().I32(1).I32(inFile / 2).Get();
    // The written stream is reused with only the eight bytes of target overwritten, so all the
    // fields after it stay well formed. The pair (1, 1000000) maps back to 2000000.
    Bytes withFileReference = bytes;
    std::copy(input.begin(), input.end(), withFileReference.begin());
    MonoObject* back = New("References");
    Read(back, withFileReference, kTransferFileReferences | kTransferOnLoadingThread);
    EXPECT_EQ((std::vector<int32_t>{inFile}), manager.read) << "the loading thread reads the missing object itself";
    MonoObject* target = ObjectField(back, "target");
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(inFile, GetInstanceIDFromScriptingWrapper(target));
    Destroy(InstanceIDMap::Lookup(inFile));

    // This wrapper carries an instance ID but has no native object behind it yet. The next even ID
    // is used, so the load cannot be mistaken for the one above.
    MonoObject* unloaded = NewScriptingObject(GetFixtureClass("GameObject", true));
    SetInstanceIDOfScriptingWrapper(unloaded, inFile + 2);
    ObjectField(instance, "target") = unloaded;
    TableIDFunctor functor;
    Remap(instance, functor, false);
    // Remap runs without the loading-thread flag, so the load arrives through ReadObject and is
    // logged in loaded, not in read.
    EXPECT_EQ((std::vector<int32_t>{inFile + 2}), manager.loaded) << "a remap without write-back still loads it";
    MonoObject* remapped = ObjectField(instance, "target");
    ASSERT_NE(nullptr, remapped);
    EXPECT_EQ(inFile + 2, GetInstanceIDFromScriptingWrapper(remapped));
    // Besides the ID, the wrapper must now point at the native object that was just loaded.
    EXPECT_EQ(InstanceIDMap::Lookup(inFile + 2), GetCachedPtrFromScriptingWrapper(remapped));
    Destroy(InstanceIDMap::Lookup(inFile + 2));
}

TEST_F(ScriptConverterReferenceTest, InstanceIDToScriptingObjectChecksTheExpectedClass)
{
    GameObject* object = NewGameObject("object");
    MonoObject* wrapper = GetScriptingWrapperForObject(object);
    struct Case {
        int32_t instanceID;
        bool loadFlag;
        MonoClass* expected;
        MonoObject* result;
    };
    // A class matches if it is the object's own or a base of it: a game object passes for
    // GameObject and Object and gives null for Transform. The flag makes no difference for an
    // object already in memory. A null expected class appears only in rows whose ID names no
    // object.
    const Case cases[] = {
        {0, false, nullptr, nullptr},
        {object->GetInstanceID(), false, GetFixtureClass("GameObject", true), wrapper},
        {object->GetInstanceID(), true, GetFixtureClass("GameObject", true), wrapper},
        {object->GetInstanceID(), false, GetFixtureClass("Object", true), wrapper},
        {object->GetInstanceID(), false, GetFixtureClass("Transform", true), nullptr},
        {-424242, true, nullptr, nullptr},
        {424242, false, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, InstanceIDToScriptingObject(c.instanceID, c.loadFlag, c.expected)) << c.instanceID;
}

}  // namespace
