// Script components: the order of the lifecycle calls, disabled and throwing scripts, the
// signature checks of the method cache, engine messages with their arguments, the field name
// aliases and the shared caches.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Serialization/NameAliases.h"

#include <cstring>
#include <string>

// Builds objects carrying fixture scripts and compares the calls those scripts wrote to a shared
// trace with an expected string, so both the set of calls and their order count. Taking the trace
// also empties it: each expectation lists only what happened since the last one, and a bare
// TakeTrace() drops the calls made by the setup. RunFrame drives the fixed, normal and late update
// passes, while creating, enabling or destroying an object makes its calls at once. Console
// captures are opened before the object is created, because many reports come during creation.
TEST_F(ScriptComponentTest, EnabledScriptOnActiveObjectRunsAwakeEnableStartThenThePasses)
{
    NewScriptedObject("TraceScript");
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
    RunFrame();
    EXPECT_EQ("Start;FixedUpdate;Update;LateUpdate;", TakeTrace());
    RunFrame();
    EXPECT_EQ("FixedUpdate;Update;LateUpdate;", TakeTrace());
}

TEST_F(ScriptComponentTest, StartRunsBeforeTheFirstPassWithoutADelayedCallPass)
{
    NewScriptedObject("TraceScript");
    TakeTrace();
    // Runs the update pass alone, with nothing before it that could have made the pending Start
    // call. The pass has to make that call itself, ahead of Update.
    GetBehaviourManager().Update();
    EXPECT_EQ("Start;Update;", TakeTrace());
}

TEST_F(ScriptComponentTest, DisabledScriptGetsOnlyAwakeUntilEnabled)
{
    // The second argument is the object's active state, the third the behaviour's enabled state.
    // Awake follows the first only, so it runs here although the script is disabled.
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript", true, false);
    EXPECT_EQ("Awake;", TakeTrace());
    RunFrame();
    EXPECT_EQ("", TakeTrace());
    // OnEnable runs inside this call; Start waits for the next frame.
    behaviour->SetEnabled(true);
    EXPECT_EQ("OnEnable;", TakeTrace());
    RunFrame();
    EXPECT_EQ("Start;FixedUpdate;Update;LateUpdate;", TakeTrace());
}

TEST_F(ScriptComponentTest, InactiveObjectGetsNothingUntilActivated)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript", false);
    RunFrame();
    EXPECT_EQ("", TakeTrace());
    // Awake was held back with the rest, so activation brings Awake and OnEnable together.
    behaviour->GetGameObject()->Activate();
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
}

TEST_F(ScriptComponentTest, EnableThenDisableBeforeTheFirstFrameDefersStart)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    // OnEnable has already run, so OnDisable must follow although no frame has passed.
    behaviour->SetEnabled(false);
    EXPECT_EQ("Awake;OnEnable;OnDisable;", TakeTrace());
    RunFrame();
    EXPECT_EQ("", TakeTrace());
    // The pending Start was dropped, not counted as done; it runs in the first frame after the
    // script is enabled again.
    EXPECT_FALSE(behaviour->DidStart());
    behaviour->SetEnabled(true);
    RunFrame();
    EXPECT_EQ("OnEnable;Start;FixedUpdate;Update;LateUpdate;", TakeTrace());
}

TEST_F(ScriptComponentTest, AwakeThatThrowsDisablesTheBehaviour)
{
    // Must exist before the object does: Awake runs, and throws, inside NewScriptedObject.
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewScriptedObject("ThrowingAwakeScript");
    EXPECT_TRUE(capture.Contains("awake failed"));
    EXPECT_FALSE(behaviour->GetEnabled());
    // The failed Awake switches the behaviour off before OnEnable, yet OnDisable is still called.
    EXPECT_EQ("Awake;OnDisable;", TakeTrace());
    RunFrame();
    EXPECT_EQ("", TakeTrace());
    // Enabling by hand brings the script back without a second Awake.
    behaviour->SetEnabled(true);
    RunFrame();
    EXPECT_EQ("OnEnable;Start;Update;", TakeTrace());
}

TEST_F(ScriptComponentTest, UpdateThatThrowsIsLoggedAndKeepsBeingCalled)
{
    ConsoleCapture capture;
    MonoBehaviour* behaviour = NewScriptedObject("ThrowingUpdateScript");
    RunFrame();
    RunFrame();
    // Unlike a throw in Awake, one in Update leaves the behaviour enabled: two frames give two
    // calls and two log entries.
    EXPECT_EQ("Update;Update;", TakeTrace());
    EXPECT_EQ(2, capture.Count("update failed"));
    EXPECT_TRUE(behaviour->GetEnabled());
}

TEST_F(ScriptComponentTest, DestroyingAnActiveBehaviourDisablesThenDestroys)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    TakeTrace();
    // Fetched first, because the behaviour pointer must not be used once its object is destroyed.
    // The managed instance can still be asked whether its native side lives.
    ScriptingObjectPtr instance = behaviour->GetInstance();
    Destroy(behaviour->GetGameObject());
    EXPECT_EQ("OnDisable;OnDestroy;", TakeTrace());
    EXPECT_FALSE(IsScriptingObjectAlive(instance));
}

TEST_F(ScriptComponentTest, ScriptThatNeverWokeGetsNoDestroyCalls)
{
    // The object was never active, so Awake did not run, and OnDisable and OnDestroy are left out
    // as well.
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript", false);
    Destroy(behaviour->GetGameObject());
    EXPECT_EQ("", TakeTrace());
}

TEST_F(ScriptComponentTest, DerivedScriptUsesItsOwnUpdateAndInheritsTheRest)
{
    NewScriptedObject("DerivedTraceScript");
    EXPECT_EQ("Awake;OnEnable;", TakeTrace());
    RunFrame();
    EXPECT_EQ("Start;FixedUpdate;DerivedUpdate;LateUpdate;", TakeTrace());
}

TEST_F(ScriptComponentTest, WrongSignaturesAreReportedOnceAndNeverCalled)
{
    ConsoleCapture capture;
    MonoBehaviour* first = NewScriptedObject("WrongSignatureScript");
    // A second component of the same class: the checks belong to the class, so each report must
    // still appear once and not twice.
    NewScriptedObject("WrongSignatureScript");
    const struct {
        const char* text;
    } expected[] = {
        {"Script error (WrongSignatureScript): Update() can not take parameters."},
        {"Script error (WrongSignatureScript): LateUpdate() can not be a coroutine."},
        {"Script error (WrongSignatureScript): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored."},
        {"Script error: OnLevelWasLoaded\nThis message parameter has to be of type: \nThe message will be ignored."},
        {"Script error: OnApplicationPause\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
        {"Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored."},
    };
    for (const auto& row : expected)
        EXPECT_EQ(1, capture.Count(row.text)) << row.text << "\n" << capture.Get();
    // A refused method leaves its slot null, and that is what keeps the passes from calling it.
    EXPECT_EQ(nullptr, first->GetMethod(kUpdateSlot));
    EXPECT_EQ(nullptr, first->GetMethod(kLateUpdateSlot));
    EXPECT_EQ(nullptr, first->GetMethod(kStartSlot));
    // A Start that returns a coroutine is allowed. It gets a slot of its own while the plain Start
    // slot stays empty, so a caller has to look at both.
    EXPECT_NE(nullptr, first->GetMethod(kCoroutineStartSlot));
    EXPECT_FALSE(capture.Contains("Start() can not be a coroutine."));
    // Neither the refused Update nor LateUpdate runs; the coroutine Start of each script runs its
    // first step as a coroutine.
    TakeTrace();
    RunFrame();
    EXPECT_EQ("Start;Start;", TakeTrace());
    // A Start run as a coroutine counts as started too.
    EXPECT_TRUE(first->DidStart());
}

TEST_F(ScriptComponentTest, ScriptsOfOneClassShareOneCacheReleasedWithTheLast)
{
    MonoBehaviour* a = NewScriptedObject("TraceScript");
    MonoBehaviour* b = NewScriptedObject("TraceScript");
    ASSERT_NE(nullptr, a->GetScriptCache());
    EXPECT_EQ(a->GetScriptCache(), b->GetScriptCache());
    MonoScriptCache* cache = a->GetScriptCache();
    // Key and name are copied out now because the last lookup happens when the cache is gone and
    // can no longer be asked for them.
    const uint32_t key = cache->GetKey();
    const EngineString name = cache->GetClassName();
    EXPECT_EQ(cache, GetScriptingManager().FindScriptCache(key, name));
    dynamic_array<Object*> scripts;
    // Collects the script assets, which hold the cache as well as the behaviours do. The search is
    // by class ID, so it takes in every MonoScript it finds, not just those of TraceScript.
    Object::FindObjectsOfClass(MonoScript::kClassID, &scripts, false);
    Destroy(a->GetGameObject());
    Destroy(b->GetGameObject());
    // Both behaviours are gone, but the script assets still keep the cache registered.
    EXPECT_EQ(cache, GetScriptingManager().FindScriptCache(key, name));
    for (Object* script : scripts)
        Destroy(script);
    EXPECT_EQ(nullptr, GetScriptingManager().FindScriptCache(key, name));
}

TEST_F(ScriptComponentTest, UnusableClassesGetANegativeKindAndNoInstance)
{
    const struct {
        const char* className;
        int kind;
        const char* warning;
    } rows[] = {
        {"AbstractScript", kScriptKindAbstract, "The class named 'MonoTestFixtures.AbstractScript' is abstract. The script class can't be abstract!"},
        {"PlainClass", kScriptKindNotDerived, "The class named 'MonoTestFixtures.PlainClass' is not derived from MonoBehaviour or ScriptableObject!"},
        {"NoSuchClass", kScriptKindMissing, "The referenced script on this Behaviour is missing!"},
    };
    for (const auto& row : rows)
    {
        ConsoleCapture capture;
        MonoBehaviour* behaviour = NewScriptedObject(row.className);
        // The component itself is created even when its class cannot be used; the kind tells why
        // it has no instance.
        EXPECT_EQ(row.kind, behaviour->GetScriptKind()) << row.className;
        EXPECT_EQ(nullptr, behaviour->GetInstance()) << row.className;
        EXPECT_TRUE(capture.Contains(row.warning)) << capture.Get();
    }
    // Behaviours without an instance take part in a frame without any call being made.
    RunFrame();
    EXPECT_EQ("", TakeTrace());
}

TEST_F(ScriptComponentTest, EngineMessagesReachTheScriptWithTheirArgument)
{
    MonoBehaviour* behaviour = NewScriptedObject("TraceScript");
    TakeTrace();
    MessageData level(kMessageParameterInt, 3);
    behaviour->GetGameObject()->SendEngineMessage(kOnLevelWasLoaded, level);
    MessageData paused(kMessageParameterBool, 1);
    // The bool travels as the integer 1 and has to reach the script as True.
    behaviour->GetGameObject()->SendEngineMessage(kOnApplicationPause, paused);
    EXPECT_EQ("OnLevelWasLoaded 3;OnApplicationPause True;", TakeTrace());
}

// Turns a contact, here a C string, into a managed string passed as the message argument, so the
// trace shows which contact each collision message carried.
ScriptingObjectPtr NameTheContact(void* contact)
{
    return reinterpret_cast<ScriptingObjectPtr>(CreateScriptingStringFromUtf8(static_cast<const char*>(contact)));
}

// A float arrives as the same float; collision messages carry what the physics modules make of
// their contacts and reach no script without a module; a disabled behaviour misses only the
// messages whose options say so; the supported-message mask names the script's collisions.
TEST_F(ScriptComponentTest, EngineMessageArgumentsAndDisabledBehaviours)
{
    MonoBehaviour* behaviour = NewScriptedObject("MessageArgumentScript");
    GameObject& gameObject = *behaviour->GetGameObject();
    TakeTrace();
    const float force = 0.1f;
    int32_t bits;
    // The bit pattern is compared as an integer, so a float that was rounded or converted on the
    // way would show. 0.1f has the bits 0x3DCCCCCD, which gives "OnJointBreak 1036831949;".
    std::memcpy(&bits, &force, sizeof(bits));
    MessageData joint(kMessageParameterFloat, force);
    gameObject.SendEngineMessage(kOnJointBreak, joint);
    EXPECT_EQ("OnJointBreak " + std::to_string(bits) + ";", TakeTrace());

    char contact3D[] = "contact in 3D";
    char contact2D[] = "contact in 2D";
    MessageData collision(kMessageParameterCollision, static_cast<void*>(contact3D));
    MessageData collision2D(kMessageParameterCollision2D, static_cast<void*>(contact2D));
    gameObject.SendEngineMessage(kOnCollisionEnter, collision);
    gameObject.SendEngineMessage(kOnCollisionExit2D, collision2D);
    // No converter is set yet, so the collision messages are dropped and not delivered with a null
    // argument.
    EXPECT_EQ("", TakeTrace());
    SetCollisionMessageConverter(NameTheContact);
    SetCollision2DMessageConverter(NameTheContact);
    gameObject.SendEngineMessage(kOnCollisionEnter, collision);
    gameObject.SendEngineMessage(kOnCollisionExit2D, collision2D);
    // The converters are global. They are cleared before the next check so that later tests again
    // start without them.
    SetCollisionMessageConverter(nullptr);
    SetCollision2DMessageConverter(nullptr);
    EXPECT_EQ("OnCollisionEnter contact in 3D;OnCollisionExit2D contact in 2D;", TakeTrace());

    gameObject.SendEngineMessage(kOnPreRender);
    EXPECT_EQ("OnPreRender;", TakeTrace());
    behaviour->SetEnabled(false);
    // Drops whatever disabling the script added to the trace.
    TakeTrace();
    gameObject.SendEngineMessage(kOnPreRender);
    gameObject.SendEngineMessage(kOnBecameVisible);
    EXPECT_EQ("OnBecameVisible;", TakeTrace());

    // Exactly two bits are set, and they are read while the behaviour is disabled: the mask
    // depends on the script's methods, not on its enabled state.
    EXPECT_EQ(2 | 256, gameObject.GetSupportedMessages());
}

TEST_F(ScriptComponentTest, ClassInitialisationRegistersTheScriptFieldAliases)
{
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(nullptr, aliases);
    // Class and alias; the array below has the current names. The map is keyed by class and
    // current name and holds a set of aliases, so ("GUISkin", "m_CustomStyles") must contain
    // "customStyles".
    const std::pair<const char*, const char*> expected[] = {{"GUISkin", "customStyles"},
                                                            {"MonoBehaviour", "m_EditorClassIdentifier"}};
    const char* const current[] = {"m_CustomStyles", "m_ScriptingClassIdentifier"};
    for (size_t i = 0; i < 2; ++i) {
        auto found = aliases->find(std::make_pair(expected[i].first, current[i]));
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(aliases->end(), found) << current[i];
        EXPECT_EQ(1u, found->second.count(expected[i].second)) << current[i];
    }
}

TEST_F(ScriptComponentTest, ExecutionOrderOrdersTheUpdatePass)
{
    // Created first on purpose: in order of creation its Update would come first, so the expected
    // result can come only from the execution order.
    MonoBehaviour* late = NewScriptedObject("TraceScript");
    MonoBehaviour* early = NewScriptedObject("DerivedTraceScript");
    late->GetScript()->SetExecutionOrder(10);
    early->GetScript()->SetExecutionOrder(-10);
    // The orders were set when both scripts were already enabled. Switching each off and on enters
    // it again under its new order.
    late->SetEnabled(false);
    late->SetEnabled(true);
    early->SetEnabled(false);
    early->SetEnabled(true);
    // Gets the pending Start calls out of the way, so the pass below traces updates only: -10 runs
    // before 10.
    RunFrame();
    TakeTrace();
    GetBehaviourManager().Update();
    EXPECT_EQ("DerivedUpdate;Update;", TakeTrace());
}
