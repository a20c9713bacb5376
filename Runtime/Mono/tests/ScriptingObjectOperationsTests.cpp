// Destroy from scripts, script objects made with CreateInstance or new, and the two find modes.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

// Drives the script-facing object operations through static methods of the managed class
// ObjectChecks and then compares what the scripts traced with the state of the native objects.
// TakeTrace returns the trace and empties it, so each check sees only the calls since the last
// one. Destruction has two stages: the destroy call disables behaviours at once, and
// RunDelayedDestruction later removes the objects. The search tests count matches by type in both
// modes, and the expected numbers depend on exactly which objects were made before.
class ScriptingObjectOperationsTest : public ScriptComponentTest {
protected:
    ScriptingObjectPtr Call(const char* method, void* argument = nullptr)
    {
        void* arguments[1] = {argument};
        return CallStaticMethodByName(GetFixtureClass("ObjectChecks"), method, arguments);
    }
    int Count(const char* method, ScriptingClassPtr klass)
    {
        // The managed method has to return a boxed int; a null result cannot be unboxed.
        return *static_cast<int*>(mono_object_unbox(Call(method, GetSystemTypeOfClass(klass))));
    }
    // Builds the object inactive, adds the Transform and links it to the parent before activating,
    // so the script wakes inside the finished hierarchy. A parent must have a Transform itself, as
    // those made here do; null makes a root.
    MonoBehaviour* NewChild(const char* className, MonoBehaviour* parent)
    {
        MonoBehaviour* behaviour = NewScriptedObject(className, false);
        Transform* transform = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->GetGameObject()->AddComponentInternal(transform);
        if (parent != nullptr)
            transform->SetParent(parent->GetGameObject()->QueryTransform());
        behaviour->GetGameObject()->Activate();
        return behaviour;
    }
    void RunDelayedDestruction()
    {
        static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))->Update(kRunInFrame);
    }
};

TEST_F(ScriptingObjectOperationsTest, DestroyWithoutDelayStopsEveryBehaviourOfTheHierarchyAtOnce)
{
    MonoBehaviour* root = NewChild("TraceScript", nullptr);
    MonoBehaviour* child = NewChild("TraceScript", root);
    MonoBehaviour* grandchild = NewChild("TraceScript", child);
    RunFrame();
    // Throws away the calls from waking and the first frame, so that only the effects of the
    // destroy remain.
    TakeTrace();
    // Taken now because root must not be touched once the delayed pass has removed it.
    const int rootObjectID = root->GetGameObject()->GetInstanceID();
    Call("DestroyNow", GetScriptingWrapperForObject(root->GetGameObject()));
    EXPECT_FALSE(root->GetEnabled());
    EXPECT_FALSE(child->GetEnabled());
    EXPECT_FALSE(grandchild->GetEnabled());
    // The rest of the frame: none of them is updated any more.
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    // One OnDisable per level and no update calls, although both managers have just run.
    EXPECT_EQ("OnDisable;OnDisable;OnDisable;", TakeTrace());
    EXPECT_NE(nullptr, InstanceIDMap::Lookup(rootObjectID));
    RunDelayedDestruction();
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(rootObjectID));
}

TEST_F(ScriptingObjectOperationsTest, ScriptObjectsWakeWhenCreatedAndNewWarnsButWorks)
{
    ScriptingObjectPtr created = Call("MakeWithCreateInstance");
    ASSERT_NE(nullptr, created);
    EXPECT_NE(0, GetInstanceIDFromScriptingWrapper(created));
    EXPECT_EQ("Asset Awake;Asset OnEnable;", TakeTrace());

    ConsoleCapture capture;
    ScriptingObjectPtr made = Call("MakeWithNew");
    EXPECT_EQ(1, capture.Count("MonoTestFixtures.TraceAsset must be instantiated using the ScriptableObject.CreateInstance "
                               "method instead of new TraceAsset."))
        << capture.Get();
    MonoBehaviour* native = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(made));
    ASSERT_NE(nullptr, native);
    // The link has to hold both ways: the wrapper leads to the native object, and that object
    // leads back to the same wrapper.
    EXPECT_EQ(made, native->GetInstance());
    EXPECT_EQ(kScriptKindScriptableObject, native->GetScriptKind());
    EXPECT_EQ("Asset Awake;Asset OnEnable;", TakeTrace());
    Destroy(native);
    EXPECT_EQ("Asset OnDisable;Asset OnDestroy;", TakeTrace());
}

TEST_F(ScriptingObjectOperationsTest, SceneSearchSkipsInactiveHiddenAndStoredObjectsAndTheFullSearchDoesNot)
{
    NewScriptedObject("TraceScript");
    NewScriptedObject("TraceScript", false);
    Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* stored = Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    stored->SetIsPersistent(true);
    Object* hidden = Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    hidden->SetHideFlags(4);
    Call("MakeWithCreateInstance");

    EXPECT_EQ(1, Count("CountActive", GetFixtureClass("TraceScript")));
    EXPECT_EQ(2, Count("CountAll", GetFixtureClass("TraceScript")));
    // Text assets include the two scripts' assets (class 115 derives from 49).
    EXPECT_EQ(3, Count("CountActive", GetFixtureClass("TextAsset", true)));
    // The three from the scene search plus the stored and the hidden text asset.
    EXPECT_EQ(5, Count("CountAll", GetFixtureClass("TextAsset", true)));
    // Script objects count as scene objects; a search by a script base takes only its kind.
    EXPECT_EQ(1, Count("CountActive", GetFixtureClass("TraceAsset")));
    // The active TraceScript is not counted here, nor the TraceAsset in the MonoBehaviour search
    // below, though both are scripted objects.
    EXPECT_EQ(1, Count("CountActive", GetFixtureClass("ScriptableObject", true)));
    EXPECT_EQ(1, Count("CountActive", GetFixtureClass("MonoBehaviour", true)));
}

TEST_F(ScriptingObjectOperationsTest, FindingATypeThatIsNoEngineObjectFails)
{
    ConsoleCapture capture;
    // A wrong type gives null and an error, not an empty result, and a null type has its own
    // message.
    EXPECT_EQ(nullptr, FindAllObjectsOfType(GetSystemTypeOfClass(GetFixtureClass("PlainClass")), kFindAnyObject));
    EXPECT_TRUE(capture.Contains("FindAllObjectsOfType: The type has to be derived from OrvelEngine.Object. Type is PlainClass."))
        << capture.Get();
    EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, kFindAnyObject));
    EXPECT_TRUE(capture.Contains("FindAllObjectsOfType: Invalid Type"));
}
