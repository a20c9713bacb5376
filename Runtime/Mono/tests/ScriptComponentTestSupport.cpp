// The script-component fixture.
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

// Brings up the scripting runtime and the object model for each test, builds game objects that
// carry scripts, and takes everything down again. SetUp depends on its order: one-time process
// initialization, then bindings and class registration, class hooks, handler tables and at last a
// delayed-call manager. TearDown destroys the objects first, while classes and message registry
// still exist, then the manager, and runs the cleanup hooks last but for the registry. The
// delayed-call manager is shared file state, valid from SetUp to TearDown, and RunFrame relies on
// it.
void DestroyObjectForScriptTests(Object* object);

namespace {
DelayedCallManager* s_DelayedCalls = nullptr;
}

void ScriptComponentTest::SetUp()
{
    // The test framework calls SetUp before each test, but the memory manager and the runtime
    // initializers must run once per process. The static flag is shared by all suites built on
    // this fixture.
    static bool s_RuntimeInitialized = false;
    if (!s_RuntimeInitialized)
    {
        s_RuntimeInitialized = true;
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    GetFixtureMonoManager();
    InstallScriptBindings();
    RegisterMonoClasses();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    // The class-ID table now sees the script and text asset classes.
    GetFixtureMonoManager().BuildClassIDTable();
    s_DelayedCalls = static_cast<DelayedCallManager*>(
        Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Made by hand and then entered in the context, so TearDown has to take it out again.
    SetManagerInContext(ManagerContext::kDelayedCallManager, s_DelayedCalls);
    // The trace lives in a managed static and outlasts a test, so whatever the previous teardown
    // recorded is dropped here.
    TakeTrace();
}

void ScriptComponentTest::TearDown()
{
    dynamic_array<Object*> objects;
    Object::FindObjectsOfClass(GameObject::kClassID, &objects, false);
    for (Object* object : objects)
        DestroyObjectForScriptTests(object);
    // FindObjectsOfClass appends, as the two searches below share one list. Without clearing, the
    // loop would destroy the game objects a second time.
    objects.clear();
    // Searched only after the game objects are gone, so behaviours destroyed along with them are
    // not listed.
    Object::FindObjectsOfClass(MonoBehaviour::kClassID, &objects, false);
    Object::FindObjectsOfClass(TextAsset::kClassID, &objects, false);
    for (Object* object : objects)
        DestroyObjectForScriptTests(object);
    // Taken out of the context before it is destroyed, so the context is not left with a dangling
    // pointer.
    SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
    DestroyObjectForScriptTests(s_DelayedCalls);
    s_DelayedCalls = nullptr;
    CallClassCleanupHooks();
    DestroyMessageRegistry();
}

// Makes a new asset on each call, even when the class already has one.
MonoScript* ScriptComponentTest::NewScript(const char* className, int executionOrder)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->SetName(className);
    script->Init("", className, "MonoTestFixtures", "MonoTestFixtures.dll", false);
    script->SetExecutionOrder(executionOrder);
    // Comes last, when the name, class and execution order are set.
    script->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return script;
}

MonoBehaviour* ScriptComponentTest::NewScriptedObject(const char* className, bool active, bool enabled)
{
    GameObject* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetName(className);
    gameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScript(PPtr<MonoScript>(NewScript(className)));
    // Set before attaching and activating, so the script is already disabled when its object
    // becomes active.
    if (!enabled)
        behaviour->SetEnabled(false);
    gameObject->AddComponentInternal(behaviour);
    // An object left inactive can still be given more components or a parent before the caller
    // activates it.
    if (active)
        gameObject->Activate();
    return behaviour;
}

std::string ScriptComponentTest::TakeTrace()
{
    ScriptingObjectPtr text = CallStaticMethodByName(GetFixtureClass("ScriptTrace"), "Take");
    // The converted text is a temporary; returning it through c_str() copies it into the
    // std::string before it goes away.
    return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
}

void ScriptComponentTest::RunFrame()
{
    // Each list is updated exactly once per call, so a test gets one FixedUpdate per frame
    // regardless of elapsed time.
    s_DelayedCalls->Update(kRunAtFrameStart);
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

void ScriptComponentTest::Destroy(Object* object)
{
    DestroyObjectForScriptTests(object);
}
