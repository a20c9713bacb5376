// Component rules: the requirement and conflict tables, adding with requirements first and
// all-or-nothing, every refusal text, removal checks and immediate destruction of components and
// whole hierarchies.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/TestSupport/ThreadObservation.h"

namespace {
// Extra classes named after rows of the tables that the program does not register.
enum { kCloth = 200, kInteractiveCloth = 201, kClothRenderer = 202, kAudioLowPassFilter = 203, kHalo = 204 };

// A factory that fails. Its null has to travel through AddComponent as a refusal, which the test
// of a requirement that cannot be added checks.
Object* ProduceNothing(MemoryLabel, int)
{
    return nullptr;
}

// Copies into a std::vector so that a list can be compared with an expected one, order included.
std::vector<int> ToVector(const dynamic_array<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// Lists class IDs by component index. A comparison with it therefore checks the order in which
// components were added as well as which ones are there.
std::vector<int> ClassesOf(GameObject& gameObject)
{
    std::vector<int> classes;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}

// Looks the name up at each call, so it works for a class only after its registration. An
// unregistered name gives -1.
int Class(const char* name)
{
    return Object::StringToClassID(name);
}

// Adds four classes to those of GameObjectTest, so that rows of the rule tables that name them
// take effect.
class ComponentRuleTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        Object::RegisterClass(kCloth, Component::kClassID, "Cloth", sizeof(RecordingComponentOf<kCloth>),
                              CreateObjectOfClass<RecordingComponentOf<kCloth>>, false);
        // Concrete, but its factory fails: a requirement that cannot be added.
        Object::RegisterClass(kInteractiveCloth, kCloth, "InteractiveCloth", 16, ProduceNothing, false);
        // ClothRenderer's requirement is the InteractiveCloth above, so adding it reaches the
        // failing factory.
        Object::RegisterClass(kClothRenderer, Component::kClassID, "ClothRenderer",
                              sizeof(RecordingComponentOf<kClothRenderer>),
                              CreateObjectOfClass<RecordingComponentOf<kClothRenderer>>, false);
        // Its requirement can be met by either of two classes, which leads to the refusal text
        // that names AudioListener and AudioSource.
        Object::RegisterClass(kAudioLowPassFilter, Behaviour::kClassID, "AudioLowPassFilter",
                              sizeof(RecordingComponentOf<kAudioLowPassFilter>),
                              CreateObjectOfClass<RecordingComponentOf<kAudioLowPassFilter>>, false);
        Object::InitializeAllClasses();
        // Drops tables that may have been built before the extra classes existed. They are built
        // again on the next question, with the new classes in them.
        DestroyComponentRequirementTables();
    }
    void TearDown() override
    {
        // Tables that know the extra classes must not remain for a later test.
        DestroyComponentRequirementTables();
        GameObjectTest::TearDown();
    }

    // Builds an object from exactly the listed classes, in that order, so a position in the list
    // is also the component index that tests use later. Requirements are not filled in: a test
    // lists them itself, or leaves them out on purpose, as with a lone Rigidbody.
    GameObject* WithComponents(const char* name, std::vector<const char*> classNames)
    {
        GameObject* gameObject = NewGameObject(name);
        for (const char* className : classNames)
            AddNewComponent(*gameObject, Class(className));
        return gameObject;
    }
};

TEST_F(ComponentRuleTest, TablesExpandDerivedClassesOfTheFirstNameOnly)
{
    const int transform = Transform::kClassID;
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(Class("TextMesh"))), (std::vector<int>{transform, Class("MeshRenderer")}));
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(Class("MeshRenderer"))), (std::vector<int>{transform}));
    // The list holds direct requirements. The Transform that a Camera needs does not appear here;
    // AddComponent finds it when it adds the Camera in turn.
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(Class("GUILayer"))), (std::vector<int>{Class("Camera")}));
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(Class("Joint2D"))), (std::vector<int>{transform, Class("Rigidbody2D")}));
    EXPECT_TRUE(GetRequiredComponentClasses(Class("MonoBehaviour")).empty());
    // The conflict list names base classes such as Collider2D. An existing PolygonCollider2D still
    // counts as a conflict, as the cases of CanAddAnotherComponentOfClass show.
    EXPECT_EQ(ToVector(GetConflictingComponents(Class("BoxCollider"))),
              (std::vector<int>{Class("Rigidbody2D"), Class("Collider2D"), Class("Joint2D")}));

    // The answer for a base class says nothing about the classes derived from it: Collider is
    // refused while BoxCollider is allowed more than once. Ask with the class that is to be added.
    EXPECT_FALSE(IsMultipleComponentAllowed(Class("Collider")));
    EXPECT_TRUE(IsMultipleComponentAllowed(Class("BoxCollider")));
    EXPECT_TRUE(IsMultipleComponentAllowed(Class("PolygonCollider2D")));
    EXPECT_FALSE(IsMultipleComponentAllowed(Class("Rigidbody")));
}

TEST_F(ComponentRuleTest, TheTablesFollowAClassRegisteredAfterTheirFirstUse)
{
    // This question makes the tables exist before Halo is registered. Without it they would be
    // built later with Halo already known, and the test would prove nothing.
    EXPECT_TRUE(GetRequiredComponentClasses(Transform::kClassID).empty());
    Object::RegisterClass(kHalo, Component::kClassID, "Halo", sizeof(RecordingComponentOf<kHalo>),
                          CreateObjectOfClass<RecordingComponentOf<kHalo>>, false);
    Object::InitializeAllClasses();
    // The Halo row now applies without a call to DestroyComponentRequirementTables: the
    // registration alone must make the tables current.
    EXPECT_EQ(ToVector(GetRequiredComponentClasses(kHalo)), (std::vector<int>{Transform::kClassID}));
    GameObject* gameObject = NewGameObject("Halo");
    EXPECT_NE(nullptr, AddComponent(*gameObject, kHalo, nullptr, nullptr));
    EXPECT_EQ(ClassesOf(*gameObject), (std::vector<int>{Transform::kClassID, kHalo}));
}

TEST_F(ComponentRuleTest, CanAddAnotherComponentOfClass)
{
    struct Case {
        std::vector<const char*> existing;
        const char* added;
        bool expected;
    };
    // The cases cover a class that may occur once, one that may repeat, two different renderer
    // classes side by side, and the conflict between 2D and 3D physics from both directions. The
    // last one shows that a missing Transform does not make the answer false, since requirements
    // are not part of this question.
    const Case cases[] = {
        {{"Rigidbody"}, "Rigidbody", false},
        {{"BoxCollider"}, "BoxCollider", true},
        {{"SkinnedMeshRenderer"}, "MeshRenderer", true},
        {{"PolygonCollider2D"}, "BoxCollider", false},
        {{"BoxCollider"}, "Rigidbody2D", false},
        {{}, "Rigidbody", true},
    };
    for (const Case& c : cases)
    {
        // Each case has its own object, because the answer depends on the components already
        // there.
        GameObject* gameObject = WithComponents("Object", c.existing);
        EXPECT_EQ(CanAddAnotherComponentOfClass(*gameObject, Class(c.added)), c.expected) << c.added;
        DestroyGameObjectAndComponents(gameObject);
    }
}

TEST_F(ComponentRuleTest, AddingAddsRequirementsFirstAndReturnsTheRequestedComponent)
{
    GameObject* gameObject = WithComponents("Text", {"Transform"});
    EngineString error;
    // The Transform exists already, so the call adds a MeshRenderer and then the TextMesh. The
    // result must be the TextMesh, not the first component that was added.
    Component* textMesh = AddComponent(*gameObject, Class("TextMesh"), nullptr, &error);
    ASSERT_NE(textMesh, nullptr);
    EXPECT_EQ(textMesh->GetCachedClassID(), Class("TextMesh"));
    EXPECT_EQ(ClassesOf(*gameObject), (std::vector<int>{Transform::kClassID, Class("MeshRenderer"), Class("TextMesh")}));
    EXPECT_EQ(textMesh->GetGameObject(), gameObject);

    // Deepest requirement first on an empty object.
    GameObject* empty = NewGameObject("Empty");
    ASSERT_NE(AddComponent(*empty, Class("GUILayer"), nullptr, nullptr), nullptr);
    // GUILayer asks for a Camera and the Camera for a Transform, so one call adds three
    // components, starting at the far end of that chain.
    EXPECT_EQ(ClassesOf(*empty), (std::vector<int>{Transform::kClassID, Class("Camera"), Class("GUILayer")}));

    // Two box colliders on one object are legal. The null last argument shows that a caller may do
    // without the error text.
    EXPECT_NE(AddComponent(*gameObject, Class("BoxCollider"), nullptr, nullptr), nullptr);
    EXPECT_NE(AddComponent(*gameObject, Class("BoxCollider"), nullptr, nullptr), nullptr);
}

TEST_F(ComponentRuleTest, RefusalsGiveTheirTextAndLeaveTheObjectUnchanged)
{
    struct Case {
        std::vector<const char*> existing;
        const char* added;
        std::string text;
    };
    // The five cases are a conflict with an existing component, a second copy of a class that may
    // occur once, a class that is no component, an abstract class, and a requirement with two
    // possible classes. In the last one AddComponent does not choose between them but names both.
    const Case cases[] = {
        {{"Transform", "BoxCollider"}, "Rigidbody2D",
         "Can't add component 'Rigidbody2D' to Target because it conflicts with the existing 'BoxCollider' derived component!"},
        {{"Transform", "Rigidbody"}, "Rigidbody",
         "Can't add component 'Rigidbody' to Target because such a component is already added to the game object!"},
        {{}, "Material", "Can't add component because 'Material' is not derived from Component."},
        {{"Transform"}, "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {{}, "AudioLowPassFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object "
         "'Target' first."},
    };
    for (const Case& c : cases)
    {
        // The name has to stay "Target", because the expected texts contain it.
        GameObject* gameObject = WithComponents("Target", c.existing);
        // Taken after the setup and compared after the refusal, so a requirement that was added
        // and then left behind would show up.
        const std::vector<int> before = ClassesOf(*gameObject);
        EngineString error;
        EXPECT_EQ(AddComponent(*gameObject, Class(c.added), nullptr, &error), nullptr) << c.added;
        EXPECT_EQ(std::string(error.c_str()), c.text);
        EXPECT_EQ(ClassesOf(*gameObject), before);
        DestroyGameObjectAndComponents(gameObject);
    }
}

TEST_F(ComponentRuleTest, ARequirementThatCannotBeAddedFailsTheWholeAdd)
{
    LogRecorder log;
    GameObject* gameObject = NewGameObject("Cloth");
    // Counts live components in the whole program and not just on this object. A Transform that
    // was taken off the object but never destroyed would still raise this number.
    const int objectsBefore = Object::FindAllDerivedObjects(Component::kClassID, nullptr, false);
    EngineString error;
    // ClothRenderer needs InteractiveCloth, which needs a Transform: the Transform is added, the
    // cloth cannot be produced, and the Transform is taken away again.
    EXPECT_EQ(AddComponent(*gameObject, kClothRenderer, nullptr, &error), nullptr);
    // The text names InteractiveCloth, the requirement that failed, and not the ClothRenderer that
    // was asked for. It goes to the caller's string and, as checked below, to the log as well.
    EXPECT_EQ(std::string(error.c_str()), "Can't add component because the component 'InteractiveCloth' can't be produced.");
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    EXPECT_EQ(Object::FindAllDerivedObjects(Component::kClassID, nullptr, false), objectsBefore);
    EXPECT_TRUE(log.HasReport("Can't add component because the component 'InteractiveCloth' can't be produced."));
}

TEST_F(ComponentRuleTest, AddingByName)
{
    GameObject* gameObject = NewGameObject("Named");
    // The name may carry the namespace in front, which is cut off before the class is looked up.
    // Requirements are added as with an ID, so the Transform comes first here too.
    Component* light = AddComponentByName(*gameObject, "OrvelEngine.Light", nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetCachedClassID(), Class("Light"));
    EXPECT_EQ(ClassesOf(*gameObject), (std::vector<int>{Transform::kClassID, Class("Light")}));

    EngineString error;
    EXPECT_EQ(AddComponentByName(*gameObject, "NoSuchThing", &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component because class 'NoSuchThing' doesn't exist!");
    // Mesh is a registered class, so it passes the name lookup and fails at the component check
    // instead. The new text replaces the one that the previous call left in the same string.
    EXPECT_EQ(AddComponentByName(*gameObject, "Mesh", &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component because 'Mesh' is not derived from Component.");
}

TEST_F(ComponentRuleTest, RemovalChecks)
{
    GameObject* gameObject = WithComponents("Text", {"Transform", "MeshRenderer", "TextMesh"});
    EngineString error;
    EXPECT_FALSE(CanRemoveComponent(*gameObject->GetComponentPtrAtIndex(1), -1, &error));
    EXPECT_STREQ(error.c_str(), "Can't remove MeshRenderer because TextMesh depends on it");
    // The Transform is refused with a text of its own, although MeshRenderer and TextMesh need it
    // too. That rule therefore wins over the dependency text.
    EXPECT_FALSE(CanRemoveComponent(*gameObject->GetComponentPtrAtIndex(0), -1, &error));
    EXPECT_STREQ(error.c_str(), "Can't destroy Transform component of 'Text'. If you want to destroy the game object, "
                                "please call 'Destroy' on the game object instead. Destroying the transform component is "
                                "not allowed.");
    // Nothing needs the TextMesh, so it may go. Success must also empty the string, which still
    // holds the refusal from the call before.
    EXPECT_TRUE(CanRemoveComponent(*gameObject->GetComponentPtrAtIndex(2), -1, &error));
    EXPECT_TRUE(error.empty());

    GameObject* camera = WithComponents("Cam", {"Transform", "Camera", "GUILayer"});
    EXPECT_FALSE(CanRemoveComponent(*camera->QueryComponentOfClass(Class("Camera")), -1, &error));
    EXPECT_STREQ(error.c_str(), "Can't remove Camera because GUILayer depends on it");

    // Two of the required class (possible after loading): either may go.
    GameObject* twice = WithComponents("Twice", {"Transform", "Camera", "Camera", "GUILayer"});
    // CanRemoveComponent just answers and removes nothing, so both cameras are still present for
    // the second question. Once one of them was really removed, the other would be needed by the
    // GUILayer.
    EXPECT_TRUE(CanRemoveComponent(*twice->GetComponentPtrAtIndex(1), -1, &error));
    EXPECT_TRUE(CanRemoveComponent(*twice->GetComponentPtrAtIndex(2), -1, &error));
}

TEST_F(ComponentRuleTest, DestroyingComponentsImmediately)
{
    LogRecorder log;
    GameObject* gameObject = NewActiveGameObject("Text");
    // This also adds the Transform and the MeshRenderer, which gives the indices used below: 0
    // Transform, 1 MeshRenderer, 2 TextMesh.
    ASSERT_NE(AddComponent(*gameObject, Class("TextMesh"), nullptr, nullptr), nullptr);
    Component* meshRenderer = gameObject->GetComponentPtrAtIndex(1);
    DestroyObjectImmediateChecked(meshRenderer);
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Can't remove MeshRenderer because TextMesh depends on it"}));
    // A refused destruction leaves the components as they were, still three.
    EXPECT_EQ(gameObject->GetComponentCount(), 3);

    log.Clear();
    DestroyObjectImmediateChecked(gameObject->GetComponentPtrAtIndex(0));
    EXPECT_EQ(gameObject->GetComponentCount(), 3);
    // One report is enough here; the wording for a Transform is compared in RemovalChecks.
    ASSERT_EQ(log.Reports().size(), 1u);

    log.Clear();
    SetDisableImmediateDestruction(true);
    // Nothing depends on the TextMesh, so without the switch it would be destroyed. The report can
    // therefore come only from the switch, which is turned off again right after the call.
    DestroyObjectImmediateChecked(gameObject->GetComponentPtrAtIndex(2));
    SetDisableImmediateDestruction(false);
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Destroying components immediately is not permitted during physics "
                                                       "trigger/contact, animation event callbacks or OnValidate. You must "
                                                       "use Destroy instead."}));

    // Forced, the dependency is ignored; the component is told before it goes.
    log.Clear();
    RecordingComponentOf<kRecordingComponentA>* recording = AddRecording<kRecordingComponentA>(*gameObject);
    // The ID is read while the component exists. Afterwards the pointer is dead, and the ID is the
    // way to ask whether the object is gone.
    const int32_t recordingID = recording->GetInstanceID();
    DestroyObjectImmediateChecked(recording);
    EXPECT_EQ(InstanceIDMap::Lookup(recordingID), nullptr);
    // Mode 2 is what a component receives when it is destroyed on its own. When its whole game
    // object is destroyed it receives 3, as the hierarchy test shows.
    EXPECT_EQ(RecordingComponent::ComponentCalls().back(), "deactivate Text 2");
    // The same call without the second argument was refused at the start of this test. Forced, it
    // takes the MeshRenderer away and leaves the TextMesh without its requirement.
    DestroyObjectImmediateChecked(meshRenderer, true);
    EXPECT_EQ(ClassesOf(*gameObject), (std::vector<int>{Transform::kClassID, Class("TextMesh")}));
    EXPECT_TRUE(log.Reports().empty());
}

TEST_F(ComponentRuleTest, AComponentThatDestroysItselfWhenDeactivatedIsNotDestroyedTwice)
{
    GameObject* gameObject = NewActiveGameObject("Self");
    RecordingComponentOf<kRecordingComponentA>* recording = AddRecording<kRecordingComponentA>(*gameObject);
    const int32_t recordingID = recording->GetInstanceID();
    // Like a behaviour, it acts on the first deactivation only.
    bool destroyed = false;
    // The flag is captured by reference, so that it keeps its value from one call of the handler
    // to the next.
    recording->onDeactivate = [&destroyed](RecordingComponent& component, int mode) {
        if (mode != 2 || destroyed)
            return;
        // Set before the nested destruction, because that one deactivates the component again and
        // comes back into this handler. Set afterwards, the handler would call itself without end.
        destroyed = true;
        DestroyObjectImmediateChecked(&component, true);
    };
    LogRecorder log;
    // The nested call has already freed the component when control returns here. The outer
    // destruction has to notice this and stop without touching the pointer and without a report.
    DestroyObjectImmediateChecked(recording);
    EXPECT_EQ(InstanceIDMap::Lookup(recordingID), nullptr);
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    EXPECT_TRUE(log.Reports().empty());
}

TEST_F(ComponentRuleTest, DestroyingAGameObjectDestroysItsHierarchyChildrenFirst)
{
    GameObject* root = NewActiveGameObject("Root");
    GameObject* child = NewActiveGameObject("Child");
    GameObject* grandchild = NewActiveGameObject("Grandchild");
    GameObject* sibling = NewActiveGameObject("Sibling");
    for (GameObject* gameObject : {root, child, grandchild, sibling})
        ASSERT_NE(AddComponent(*gameObject, Transform::kClassID, nullptr, nullptr), nullptr);
    // Builds Root with the children Child and Sibling, and Grandchild below Child.
    child->QueryTransform()->SetParent(root->QueryTransform(), 0);
    grandchild->QueryTransform()->SetParent(child->QueryTransform(), 0);
    sibling->QueryTransform()->SetParent(root->QueryTransform(), 0);

    std::vector<std::string> order;
    auto record = [&order, this](GameObject* gameObject) {
        RecordingComponentOf<kRecordingComponentA>* recording = AddRecording<kRecordingComponentA>(*gameObject);
        // Each game object gets a recorder that notes the object's name and the mode. The order of
        // these notes is the order in which the hierarchy is taken down.
        recording->onDeactivate = [&order](RecordingComponent& component, int mode) {
            order.push_back(std::string(component.GetName()) + " " + std::to_string(mode));
        };
    };
    for (GameObject* gameObject : {root, child, grandchild, sibling})
        record(gameObject);
    // Kept in the order root, child, grandchild, sibling, since the pointers can't be used once
    // the objects are destroyed.
    const int32_t ids[] = {root->GetInstanceID(), child->GetInstanceID(), grandchild->GetInstanceID(),
                           sibling->GetInstanceID()};

    // Destroying the child takes it out of the root's list and goes with its own child.
    DestroyObjectImmediateChecked(child);
    EXPECT_EQ(order, (std::vector<std::string>{"Grandchild 3", "Child 3"}));
    EXPECT_EQ(InstanceIDMap::Lookup(ids[1]), nullptr);
    EXPECT_EQ(InstanceIDMap::Lookup(ids[2]), nullptr);
    // ASSERT, because the next line reads child 0. Sibling has moved up to that index after Child
    // left the list.
    ASSERT_EQ(root->QueryTransform()->GetChildCount(), 1);
    EXPECT_EQ(root->QueryTransform()->GetChild(0)->GetGameObject(), sibling);

    order.clear();
    DestroyObjectImmediateChecked(root);
    // The notes were cleared, so Child and Grandchild would appear here again if the root still
    // reached them.
    EXPECT_EQ(order, (std::vector<std::string>{"Sibling 3", "Root 3"}));
    for (int32_t id : ids)
        EXPECT_EQ(InstanceIDMap::Lookup(id), nullptr);
}

TEST_F(ComponentRuleTest, DestroyingAGameObjectAgainFromItsPreparationIsRefused)
{
    GameObject* gameObject = NewActiveGameObject("Twice");
    ASSERT_NE(AddComponent(*gameObject, Transform::kClassID, nullptr, nullptr), nullptr);
    RecordingComponentOf<kRecordingComponentA>* recording = AddRecording<kRecordingComponentA>(*gameObject);
    const int32_t id = gameObject->GetInstanceID();
    LogRecorder log;
    // This runs while the game object prepares its destruction, before it is freed, so the
    // component can still reach its owner.
    recording->onWillBeDestroyed = [](RecordingComponent& component) {
        // The owner is already on its way: a second immediate destruction is refused.
        DestroyObjectImmediateChecked(component.GetGameObject());
    };
    DestroyObjectImmediateChecked(gameObject);
    // The refusal concerns the nested call alone. The outer destruction goes on to its end, and
    // the object is gone.
    EXPECT_EQ(InstanceIDMap::Lookup(id), nullptr);
    EXPECT_TRUE(log.HasReport("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                              "OnDisable or OnDestroy."));
}

// A persistent manager that notes, at each object it unties from its file, whether the object
// lock was held and how many of the watched objects were still registered.
class DestructionWatchingPersistentManager : public FakePersistentManager {
public:
    // Takes its notes before it passes the call on, so they show the state in which the
    // destruction made the call. One entry goes into each list per untied object.
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override
    {
        int alive = 0;
        for (int32_t watchedID : watched)
            alive += InstanceIDMap::Lookup(watchedID) != nullptr ? 1 : 0;
        aliveAtEach.push_back(alive);
        lockedAtEach.push_back(IsObjectMapLockedHere());
        FakePersistentManager::MakeObjectUnpersistent(instanceID, mode);
    }
    // IDs and not pointers, so that an object which is already gone can still be asked about. The
    // test fills the list before the destruction starts.
    std::vector<int32_t> watched;
    std::vector<int> aliveAtEach;
    std::vector<bool> lockedAtEach;
};

// A destroyed hierarchy leaves in one step under the object lock: every persistent object is
// untied from its file (the persistent manager's lock comes first) before anything is freed, and
// a thread that resolves the game object while the step runs finds nothing of it.
TEST_F(ComponentRuleTest, AHierarchyIsDestroyedInOneStepUnderTheObjectLock)
{
    DestructionWatchingPersistentManager manager;
    SetPersistentManagerInterface(&manager);
    GameObject* root = NewActiveGameObject("Root");
    GameObject* child = NewActiveGameObject("Child");
    for (GameObject* gameObject : {root, child})
        ASSERT_NE(AddComponent(*gameObject, Transform::kClassID, nullptr, nullptr), nullptr);
    child->QueryTransform()->SetParent(root->QueryTransform(), 0);
    // The recorder sits on the child, so the thread that its callback starts looks for the root
    // while other objects of the hierarchy are still waiting to be freed.
    RecordingComponentOf<kRecordingComponentA>* first = AddRecording<kRecordingComponentA>(*child);
    // Watches the root's Transform, the child's Transform and recorder, and then both game
    // objects: five IDs in all.
    for (GameObject* gameObject : {root, child})
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            manager.watched.push_back(gameObject->GetComponentPtrAtIndex(i)->GetInstanceID());
    manager.watched.push_back(child->GetInstanceID());
    manager.watched.push_back(root->GetInstanceID());
    // The objects have to be persistent to be untied from a file; otherwise the manager would not
    // be called for them.
    for (int32_t id : manager.watched)
        InstanceIDMap::Lookup(id)->SetIsPersistent(true);

    // The first object freed starts a resolving thread and lets it wait on the lock.
    struct Resolver {
        int32_t rootID = 0;
        std::thread thread;
        // Zero means that the thread has not started yet. The members shared by the two threads
        // are atomic, as one writes them while the other reads.
        std::atomic<pid_t> kernelID{0};
        // Starts as true, so the check at the end fails unless the thread really stored a result.
        std::atomic<bool> resolvedRoot{true};
    } resolver;
    resolver.rootID = root->GetInstanceID();
    auto startResolver = [](void* userData, Object*, int event) {
        Resolver& r = *static_cast<Resolver*>(userData);
        // Reacts to the deletion event alone and starts one thread at most. Assigning to a
        // std::thread that is still joinable would end the program.
        if (event != kObjectWillBeDeletedEvent || r.thread.joinable())
            return;
        r.thread = std::thread([&r]() {
            // Publishes its ID before the lookup. The lookup is expected to block, and the
            // destroying thread needs the ID to see that it does.
            r.kernelID = CurrentKernelThreadId();
            r.resolvedRoot = FindOrLoadObjectThreadSafe(r.rootID) != nullptr;
        });
        // Returns only when the thread sleeps, which is when it waits for the lock held by this
        // destruction. Going on earlier could let the lookup start after everything is over, and
        // the test would pass without having tried the overlap.
        ASSERT_TRUE(WaitUntil([&r]() { return r.kernelID != 0 && IsKernelThreadSleeping(r.kernelID); }));
    };
    first->AddEventCallback(startResolver, &resolver);

    const size_t count = manager.watched.size();
    DestroyObjectImmediateChecked(root);
    // Proves that the callback ran. The join has to come before the result is read and before the
    // Resolver goes out of scope with a running thread.
    ASSERT_TRUE(resolver.thread.joinable());
    resolver.thread.join();
    EXPECT_FALSE(resolver.resolvedRoot) << "the thread ran between two objects of the hierarchy";
    // With five watched objects this expects five entries of 5: at each untying the whole
    // hierarchy is still registered. If untying and freeing alternated, the numbers would fall, as
    // in 5, 4, 3.
    EXPECT_EQ(manager.aliveAtEach, std::vector<int>(count, int(count)));
    // No untying happens with the object lock held. Taking the manager's lock inside it would
    // reverse the order of the two locks.
    EXPECT_EQ(manager.lockedAtEach, std::vector<bool>(count, false));
    for (int32_t id : manager.watched)
        EXPECT_EQ(InstanceIDMap::Lookup(id), nullptr);
    // The manager is a local of this test, so the global pointer to it has to be cleared before it
    // is destroyed.
    SetPersistentManagerInterface(nullptr);
}

TEST_F(ComponentRuleTest, DescriptionsOfObjects)
{
    GameObject* gameObject = WithComponents("Lamp", {"Transform", "Light"});
    EXPECT_STREQ(GetObjectDescription(gameObject).c_str(), "Lamp (OrvelEngine.GameObject)");
    // A component is described by the name of its game object and by its own class, so the two
    // descriptions differ only in the brackets.
    EXPECT_STREQ(GetObjectDescription(gameObject->GetComponentPtrAtIndex(1)).c_str(), "Lamp (OrvelEngine.Light)");
    EXPECT_STREQ(GetObjectDescription(nullptr).c_str(), "null");
    EXPECT_STREQ(GetComponentDisplayName(*gameObject->GetComponentPtrAtIndex(1)).c_str(), "Light");
}
}

namespace {
TEST_F(ComponentRuleTest, NothingIsDestroyedWhileAnActivationPassRunsOnIt)
{
    GameObject* gameObject = NewActiveGameObject("Busy");
    ASSERT_NE(AddComponent(*gameObject, Transform::kClassID, nullptr, nullptr), nullptr);
    GameObject* child = NewActiveGameObject("Child");
    ASSERT_NE(AddComponent(*child, Transform::kClassID, nullptr, nullptr), nullptr);
    child->QueryTransform()->SetParent(gameObject->QueryTransform(), 0);
    RecordingComponentOf<kRecordingComponentA>* recording = AddRecording<kRecordingComponentA>(*gameObject);
    RecordingComponentOf<kRecordingComponentC>* other = AddRecording<kRecordingComponentC>(*gameObject);
    // Runs inside the pass that SetActive(false) starts, and tries the object itself, another
    // component of it and a child below it.
    recording->onDeactivate = [gameObject, child, other](RecordingComponent&, int) {
        DestroyObjectImmediateChecked(gameObject);
        DestroyObjectImmediateChecked(other);
        DestroyObjectImmediateChecked(child);
    };
    LogRecorder log;
    gameObject->SetActive(false);
    // The reports stand in the order of the three calls. The child is refused with the same text
    // as its parent, as the pass covers the objects below as well.
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Cannot destroy GameObject while it is being activated or deactivated.",
                                                       "Cannot destroy Component while GameObject is being activated or "
                                                       "deactivated.",
                                                       "Cannot destroy GameObject while it is being activated or deactivated."}));
    // The Transform and the two recorders are still there, and the child is still attached, so the
    // pass can finish its walk over both lists.
    EXPECT_EQ(gameObject->GetComponentCount(), 3);
    EXPECT_EQ(gameObject->QueryTransform()->GetChildCount(), 1);
}

// A grandchild's deactivation handler destroys the root while the pass runs on its parent: the
// parent stays with everything below it (the pass still walks them) and becomes a root; its
// sibling goes with the root.
TEST_F(ComponentRuleTest, DestroyingARootFromAPassBelowItKeepsThePassedSubtreeAsARoot)
{
    // Parents an object as soon as its Transform exists, so the order of the calls below is also
    // the order of the children.
    auto withTransform = [this](const char* name, GameObject* parent) {
        GameObject* gameObject = NewActiveGameObject(name);
        AddComponent(*gameObject, Transform::kClassID, nullptr, nullptr);
        if (parent != nullptr)
            gameObject->QueryTransform()->SetParent(parent->QueryTransform(), 0);
        return gameObject;
    };
    GameObject* root = withTransform("Root", nullptr);
    GameObject* busy = withTransform("Busy", root);
    GameObject* sibling = withTransform("Sibling", root);
    GameObject* first = withTransform("First", busy);
    GameObject* second = withTransform("Second", busy);
    const int32_t rootID = root->GetInstanceID();
    const int32_t siblingID = sibling->GetInstanceID();
    // First comes before Second under Busy, so the root is destroyed at a point where the pass
    // still has Second ahead of it.
    AddRecording<kRecordingComponentA>(*first)->onDeactivate = [root](RecordingComponent&, int) {
        DestroyObjectImmediateChecked(root);
    };
    LogRecorder log;
    // The pass starts at Busy and not at the root. The root itself is therefore free to be
    // destroyed, while Busy is not.
    busy->SetActive(false);
    EXPECT_EQ(InstanceIDMap::Lookup(rootID), nullptr);
    EXPECT_EQ(InstanceIDMap::Lookup(siblingID), nullptr);
    Transform* kept = busy->QueryTransform();
    // Busy must not keep a pointer to the parent that was freed.
    EXPECT_EQ(kept->GetParent(), nullptr);
    ASSERT_EQ(kept->GetChildCount(), 2);
    EXPECT_EQ(kept->GetChild(0), first->QueryTransform());
    EXPECT_EQ(kept->GetChild(1), second->QueryTransform());
    // The pass went on after the handler returned and reached Second, which shows that the kept
    // subtree stayed intact under it.
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(log.HasReport("Cannot destroy GameObject while it is being activated or deactivated."));
    const int32_t secondID = second->GetInstanceID();
    // The protection ends with the pass. The same subtree can now be destroyed as usual, and
    // Second goes with it.
    DestroyObjectImmediateChecked(busy);
    EXPECT_EQ(InstanceIDMap::Lookup(secondID), nullptr);
}
}
