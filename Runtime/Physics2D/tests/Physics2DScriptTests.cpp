// Script components in scenes built here: the 2D collision and trigger messages counted by a C#
// script per step (enter once, stay every step, exit once), the managed collision each side
// receives, and scripts calling the 2D bindings.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/tests/ManagedLayoutTestSupport.h"
#include "Runtime/Mono/tests/TestScriptAssemblySupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collision2DScripting.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

// Checks what C# scripts receive from 2D physics and what their calls into it do. The fixture
// attaches counter scripts to game objects; a Step runs the simulation and sends the gathered
// contact pairs to the scripts, which add entries to a managed trace. Trace takes that text and
// empties it, so the order of Step and Trace decides which messages a check sees, and CountOf
// counts entries in it. Check runs a managed method that answers with an empty string on success.
// The script manager outlives a single test, so SetUp throws away any trace left over.
const char* const kScriptAssembly = "Physics2DTestScripts.dll";
const char* const kScriptNamespace = "Physics2DTestScripts";

/// The manager of [OrvelEngine.dll, "", Physics2DTestScripts.dll], made once with the runtime.
MonoManager& GetScriptManager()
{
    // The initializer runs on the first call only. Later tests share the manager and with it the
    // static state of the managed classes.
    static MonoManager* manager =
        MakeTestScriptAssemblyManager(ORVEL_TEST_DATA_DIR, kScriptAssembly);
    return *manager;
}

class Physics2DScriptTest : public Physics2DTest {
protected:
    void RegisterMoreClasses() override
    {
        // AddCounter creates script assets and script components, so both classes are registered
        // in addition to those of the base fixture.
        AddClassHook_MonoBehaviour();
        AddClassHook_MonoScript();
    }

    void SetUp() override
    {
        Physics2DTest::SetUp();
        GetScriptManager().BuildClassIDTable();
        // The converter makes the managed collision objects from the native pairs. It is set
        // globally, so TearDown has to clear it again.
        SetCollision2DMessageConverter(ConvertCollision2DMessage);
        // Without gravity, bodies move only by velocities the tests set and by contacts. The
        // sleeping test turns gravity on again for itself.
        m_Settings->SetGravity(Vector2f(0, 0));
        m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        Trace();
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so the converter is already gone while that runs.
        SetCollision2DMessageConverter(nullptr);
        Physics2DTest::TearDown();
    }

    /// A counter script (or another script class of the test assembly) on the game object.
    void AddCounter(GameObject& gameObject, const char* className = "ContactCounter")
    {
        // The reference points into the map: the first use of a name inserts a null, and the
        // assignment below fills that same entry. A class name thus gets one MonoScript per test,
        // however many objects use it.
        MonoScript*& script = m_Scripts[className];
        if (script == nullptr)
        {
            script = &Make<MonoScript>();
            InitTestScript(*script, className, kScriptNamespace, kScriptAssembly);
        }
        AttachScriptComponent(gameObject, *script);
    }

    /// A dynamic body with a counted circle of radius 0.5 at the position.
    Rigidbody2D& CountedBall(const char* name, const Vector3f& position, bool trigger = false)
    {
        Rigidbody2D& body = MakeBody(name, position);
        // A sleeping body can stop sending stay messages, which would upset the counts per step.
        body.SetSleepingMode(kRigidbody2DNeverSleep);
        AddCircle(*body.GetGameObject(), 0.5f, trigger);
        AddCounter(*body.GetGameObject());
        return body;
    }

    /// A counted ground box of the size at the position.
    BoxCollider2D& CountedGround(const char* name, const Vector3f& position, const Vector2f& size)
    {
        GameObject& gameObject = MakeObject(name, position, "BoxCollider2D");
        BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
        box.SetSize(size);
        box.Recreate(false);
        AddCounter(gameObject);
        return box;
    }

    static ScriptingClassPtr ScriptClass(const char* name)
    {
        return GetScriptManager().FindClassInLoadedAssemblies(name, kScriptNamespace);
    }

    /// What the scripts received since the last call.
    static std::string Trace()
    {
        ScriptingObjectPtr text = CallStaticMethodByName(ScriptClass("ContactTrace"), "Take");
        // The converted text is a temporary, but the returned string copies its characters before
        // the statement ends. A null result from the script becomes an empty string.
        return text != nullptr ? ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str() : "";
    }

    // Returns the complaint of the managed check, or an empty string if it passed. The arguments
    // are matched to the method's parameters by position.
    std::string Check(const char* method, void** arguments)
    {
        return CallChecksMethod(ScriptClass("Physics2DChecks"), method, arguments);
    }

    /// Whole trace entries of the receiver and kind, e.g. ("Ball", "CollisionStay").
    static int CountOf(const std::string& trace, const std::string& receiver, const std::string& kind)
    {
        const std::string needle = receiver + ":" + kind + "(";
        int count = 0;
        // A match counts only at the start of the text or after a semicolon, so looking for "Ball"
        // does not count an entry of "BigBall".
        for (size_t at = trace.find(needle); at != std::string::npos; at = trace.find(needle, at + 1))
            if (at == 0 || trace[at - 1] == ';')
                ++count;
        return count;
    }

    std::map<std::string, MonoScript*> m_Scripts;
};

TEST_F(Physics2DScriptTest, ATouchingPairEntersOnceStaysEachStepAndExitsOnce)
{
    // The ball reaches down to 0.45 - 0.5 = -0.05 and the top of the floor is at 0, so they touch
    // from the first step.
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.45f, 0));
    CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));

    Step();
    // The ball's collider and body share a game object: one message per contact, not two.
    const std::string enter = Trace();
    EXPECT_EQ(2, CountOf(enter, "Ball", "CollisionEnter") + CountOf(enter, "Floor", "CollisionEnter")) << enter;
    // The entry names the other object and its body, then the signs of the normal and of the
    // relative velocity. The floor has no body, hence "none", and the normal points up toward the
    // ball.
    EXPECT_NE(std::string::npos, enter.find("Ball:CollisionEnter(Floor,none,n0+,v00)")) << enter;
    EXPECT_NE(std::string::npos, enter.find("Floor:CollisionEnter(Ball,Ball,n0-,v00)")) << enter;
    Step(3);
    const std::string stays = Trace();
    EXPECT_EQ(3, CountOf(stays, "Ball", "CollisionStay")) << stays;
    EXPECT_EQ(3, CountOf(stays, "Floor", "CollisionStay")) << stays;
    EXPECT_EQ(std::string::npos, stays.find("Enter")) << stays;

    // Moving the transform takes the ball out of contact at once; the exit is sent by the next
    // step.
    TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
    Step();
    const std::string exit = Trace();
    EXPECT_EQ(1, CountOf(exit, "Ball", "CollisionExit")) << exit;
    EXPECT_EQ(1, CountOf(exit, "Floor", "CollisionExit")) << exit;
    Step(2);
    // Once the exit is sent the pair is gone, so further steps stay silent.
    EXPECT_EQ("", Trace());
}

TEST_F(Physics2DScriptTest, EachSideSeesTheOtherANormalTowardItselfAndItsOwnRelativeVelocity)
{
    // The centres are 1.2 apart and the radii add up to 1, which leaves a gap of 0.2 that closes
    // at 5 units a second.
    Rigidbody2D& left = CountedBall("Left", Vector3f(-0.6f, 0, 0));
    Rigidbody2D& right = CountedBall("Right", Vector3f(0.6f, 0, 0));
    left.GetBody()->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    right.GetBody()->SetLinearVelocity(b2Vec2(-1.0f, 0.0f));
    std::string trace;
    // Stops at the first step that sends anything, so the trace holds the enter messages without
    // later stays. The limit of ten keeps a missed contact from looping forever.
    for (int i = 0; i < 10 && trace.empty(); ++i)
    {
        Step();
        trace = Trace();
    }
    EXPECT_EQ(1, CountOf(trace, "Left", "CollisionEnter")) << trace;
    // The velocity is the receiver's own minus the other's: 4 - (-1) = 5 for Left and -1 - 4 = -5
    // for Right. The normals are mirrored in the same way, each pointing toward its receiver.
    EXPECT_NE(std::string::npos, trace.find("Left:CollisionEnter(Right,Right,n-0,v+0)")) << trace;
    EXPECT_NE(std::string::npos, trace.find("Right:CollisionEnter(Left,Left,n+0,v-0)")) << trace;
}

TEST_F(Physics2DScriptTest, ATriggerAndASolidColliderGiveOnlyTriggerMessagesWithTheOtherCollider)
{
    Rigidbody2D& ball = CountedBall("Ghost", Vector3f(0, 0.3f, 0), true);
    CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));
    Step(3);
    const std::string trace = Trace();
    // The bare word also matches enter, stay and exit, so this rules out every kind of collision
    // message.
    EXPECT_EQ(std::string::npos, trace.find("Collision")) << trace;
    EXPECT_EQ(1, CountOf(trace, "Ghost", "TriggerEnter")) << trace;
    EXPECT_NE(std::string::npos, trace.find("Ghost:TriggerEnter(Floor)")) << trace;
    EXPECT_NE(std::string::npos, trace.find("Floor:TriggerEnter(Ghost)")) << trace;
    // Three steps give one enter and two stays.
    EXPECT_EQ(2, CountOf(trace, "Floor", "TriggerStay")) << trace;
    TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
    Step();
    const std::string exit = Trace();
    // Each entry ends with a semicolon, so two of them mean the two exits below and nothing else.
    EXPECT_EQ(2, int(std::count(exit.begin(), exit.end(), ';'))) << exit;
    EXPECT_NE(std::string::npos, exit.find("Ghost:TriggerExit(Floor)")) << exit;
    EXPECT_NE(std::string::npos, exit.find("Floor:TriggerExit(Ghost)")) << exit;
}

TEST_F(Physics2DScriptTest, APairBegunAndEndedBetweenTwoDispatchesSendsNothing)
{
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.4f, 0), true);
    CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));
    // Two library steps without a dispatch between them: the contact begins in the first and
    // ends in the second.
    World().Step(0.02f, 8, 3);
    // Proves that the contact was recorded. Otherwise the empty trace at the end could simply mean
    // that nothing ever touched. The floor is found as the object made last.
    ASSERT_NE(nullptr, GetCollisionListener2D().FindPair(ball.GetGameObject()->QueryComponent<CircleCollider2D>(),
                                                          m_GameObjects.back()->QueryComponent<BoxCollider2D>()));
    // Moves the library body directly, so the contact ends inside the next library step.
    ball.GetBody()->SetTransform(b2Vec2(0.0f, 5.0f), 0.0f);
    World().Step(0.02f, 8, 3);
    Step();
    EXPECT_EQ("", Trace());
    // The dispatch must also forget such a pair, not just keep silent about it.
    EXPECT_TRUE(GetCollisionListener2D().GetPairs().empty());
}

TEST_F(Physics2DScriptTest, TwoFixturesOfOnePolygonGiveOneEnterAndOneExit)
{
    GameObject& ground = MakeObject("Steps", Vector3f(0, 0, 0), "PolygonCollider2D");
    PolygonCollider2D& polygon = *ground.QueryComponent<PolygonCollider2D>();
    // The second path needs its slot first, since setting a path at an index out of range is
    // refused.
    polygon.SetPathCount(2);
    const Vector2f left[] = {{-2, -1}, {-0.05f, -1}, {-0.05f, 0}, {-2, 0}};
    const Vector2f right[] = {{0.05f, -1}, {2, -1}, {2, 0}, {0.05f, 0}};
    polygon.SetPath(0, left, 4);
    polygon.SetPath(1, right, 4);
    ASSERT_EQ(2u, polygon.GetFixtures().size());
    AddCounter(ground);
    // The ball rests over a gap 0.1 wide. At x = 0.05 and x = -0.05 its edge is at about 0.49 -
    // 0.497 = -0.007, just below the top, so it touches both fixtures.
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.49f, 0));

    Step(2);
    const std::string touch = Trace();
    const Collision2D* pair = GetCollisionListener2D().FindPair(&polygon, ball.GetGameObject()->QueryComponent<CircleCollider2D>());
    ASSERT_NE(nullptr, pair) << touch;
    // The two library contacts are counted within one pair of colliders, and messages are sent per
    // pair. That is why two touching fixtures give a single enter.
    EXPECT_EQ(2, pair->contactCount);
    EXPECT_EQ(1, CountOf(touch, "Ball", "CollisionEnter")) << touch;
    EXPECT_EQ(1, CountOf(touch, "Steps", "CollisionEnter")) << touch;
    EXPECT_EQ(1, CountOf(touch, "Ball", "CollisionStay")) << touch;

    TransformOf(ball).SetPosition(Vector3f(0, 5, 0));
    Step();
    const std::string away = Trace();
    // Both contacts end in the same step, and the pair still sends one exit to each side.
    EXPECT_EQ(1, CountOf(away, "Ball", "CollisionExit")) << away;
    EXPECT_EQ(1, CountOf(away, "Steps", "CollisionExit")) << away;
}

TEST_F(Physics2DScriptTest, ARebuildThatKeepsContactsContinuesThePairAndATriggerChangeStartsAnew)
{
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.45f, 0));
    BoxCollider2D& floor = CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));
    Step();
    // Drops the enter messages, so the next trace holds only the step after the move.
    Trace();
    // Moving the floor rebuilds its fixtures keeping its contacts: the pair stays.
    TransformOf(floor).SetPosition(Vector3f(0.01f, -0.5f, 0));
    Step();
    const std::string moved = Trace();
    EXPECT_EQ(1, CountOf(moved, "Ball", "CollisionStay")) << moved;
    // An enter or exit here would mean that the rebuild had lost the pair and begun a new one.
    EXPECT_EQ(std::string::npos, moved.find("Enter")) << moved;
    EXPECT_EQ(std::string::npos, moved.find("Exit")) << moved;

    // A trigger change drops the pair without an exit; the next touch enters as a trigger pair.
    ball.GetGameObject()->QueryComponent<CircleCollider2D>()->SetIsTrigger(true);
    Step();
    const std::string changed = Trace();
    EXPECT_EQ(std::string::npos, changed.find("Collision")) << changed;
    EXPECT_EQ(1, CountOf(changed, "Ball", "TriggerEnter")) << changed;
}

TEST_F(Physics2DScriptTest, AColliderDisabledInsideAMessageStopsTheRestOfItsSendsUnlessTheSettingsSayOtherwise)
{
    for (bool deleteStopsCallbacks : {true, false})
    {
        m_Settings->SetDeleteStopsCallbacks(deleteStopsCallbacks);
        Rigidbody2D& left = MakeBody("Left", Vector3f(-0.45f, 0, 0));
        AddCircle(*left.GetGameObject(), 0.5f);
        // Both sides carry the script that disables the other's collider, so the result does not
        // depend on which side is told first.
        AddCounter(*left.GetGameObject(), "DisableOtherOnEnter");
        Rigidbody2D& right = MakeBody("Right", Vector3f(0.45f, 0, 0));
        AddCircle(*right.GetGameObject(), 0.5f);
        AddCounter(*right.GetGameObject(), "DisableOtherOnEnter");
        Step();
        const std::string trace = Trace();
        const int enters = CountOf(trace, "Left", "CollisionEnter") + CountOf(trace, "Right", "CollisionEnter");
        // With the setting on, the first receiver disables the other collider and the second
        // message is not sent, which leaves 1. With it off both are sent. The sum is taken because
        // either side may be first.
        EXPECT_EQ(deleteStopsCallbacks ? 1 : 2, enters) << trace;
        DestroyObjectImmediateChecked(left.GetGameObject());
        DestroyObjectImmediateChecked(right.GetGameObject());
        // The destroyed objects must leave the list before the next pass makes new ones with the
        // same names.
        m_GameObjects.clear();
    }
}

TEST_F(Physics2DScriptTest, DisablingATouchingColliderDropsThePairWithoutAnExit)
{
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.45f, 0));
    CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));
    Step();
    Trace();
    // The pair is dropped at once and no exit follows, so a script cannot count on an exit for
    // each enter.
    ball.GetGameObject()->QueryComponent<CircleCollider2D>()->SetEnabled(false);
    Step(2);
    EXPECT_EQ("", Trace());
    ball.GetGameObject()->QueryComponent<CircleCollider2D>()->SetEnabled(true);
    Step();
    // The old pair is gone, so the same touch counts as new and sends an enter again instead of a
    // stay.
    EXPECT_EQ(1, CountOf(Trace(), "Ball", "CollisionEnter"));
}

TEST_F(Physics2DScriptTest, TwoSleepingBodiesStopStayingButASleeperOnTheGroundKeepsStaying)
{
    m_Settings->SetGravity(Vector2f(0, -9.81f));
    // The settings are woken again after the change of gravity, as in SetUp.
    m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    Rigidbody2D& ball = CountedBall("Ball", Vector3f(0, 0.5f, 0));
    // Overrides the never-sleep mode set by CountedBall, as this test needs the ball to fall
    // asleep.
    ball.SetSleepingMode(kRigidbody2DStartAwake);
    CountedGround("Floor", Vector3f(0, -0.5f, 0), Vector2f(10, 1));
    Step(200);
    // The stays counted below mean something only if the ball is really asleep.
    ASSERT_FALSE(ball.GetBody()->IsAwake());
    Trace();
    Step(3);
    // The floor has no body that could sleep, so the pair goes on sending a stay in each step
    // although the ball sleeps.
    EXPECT_EQ(3, CountOf(Trace(), "Ball", "CollisionStay"));

    // A body resting on a sleeping body: both asleep, the pair goes quiet.
    Rigidbody2D& top = CountedBall("Top", Vector3f(0, 1.5f, 0));
    top.SetSleepingMode(kRigidbody2DStartAwake);
    Step(200);
    ASSERT_FALSE(top.GetBody()->IsAwake());
    Trace();
    Step(3);
    const std::string quiet = Trace();
    EXPECT_EQ(0, CountOf(quiet, "Top", "CollisionStay")) << quiet;
    // Only the pair of two sleeping bodies goes quiet; the floor still gets its three stays from
    // the lower ball.
    EXPECT_EQ(3, CountOf(quiet, "Floor", "CollisionStay")) << quiet;
}

TEST_F(Physics2DScriptTest, ScriptsCastTheCameraRayIntoArraysOfEachLength)
{
    // One circle is on a body and two are on the ground, so the script sees hits both with and
    // without a rigidbody. The body is kinematic, so nothing pushes it.
    Rigidbody2D& body = MakeBody("one", Vector3f(0, 0, 1));
    body.SetIsKinematic(true);
    CircleCollider2D& one = AddCircle(*body.GetGameObject(), 1.0f);
    CircleCollider2D& two = AddCircle(MakeObject("two", Vector3f(0, 0, 2)), 1.0f);
    CircleCollider2D& three = AddCircle(MakeObject("three", Vector3f(0, 0, 3)), 1.0f);
    void* arguments[] = {GetScriptingWrapperForObject(&one), GetScriptingWrapperForObject(&two),
                         GetScriptingWrapperForObject(&three)};
    EXPECT_EQ("", Check("RayIntersectionFillsTheArrays", arguments));
}

TEST_F(Physics2DScriptTest, ScriptsSetTheTriggerFlagAndAMaterialThatWaitsForTheNextRebuild)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0), 0.5f);
    CircleCollider2D& onBody = *body.GetGameObject()->QueryComponent<CircleCollider2D>();
    CircleCollider2D& onGround = AddCircle(MakeObject("ground", Vector3f(5, 0, 0)), 0.5f);
    PhysicsMaterial2D& material = Make<PhysicsMaterial2D>();
    material.SetFriction(0.9f);
    // Read before the script runs, to show later that assigning the material alone leaves the
    // fixture as it was.
    const float before = onBody.GetFixtures()[0]->GetFriction();
    void* arguments[] = {GetScriptingWrapperForObject(&onBody), GetScriptingWrapperForObject(&onGround),
                         GetScriptingWrapperForObject(&body), GetScriptingWrapperForObject(&material)};
    EXPECT_EQ("", Check("ColliderProperties", arguments));
    EXPECT_TRUE(onGround.GetIsTrigger());
    // The trigger flag reaches the fixture without a rebuild being asked for here, unlike the
    // material.
    EXPECT_TRUE(onGround.GetFixtures()[0]->IsSensor());
    EXPECT_EQ(&material, static_cast<PhysicsMaterial2D*>(onBody.GetSharedMaterial()));
    // The component already refers to the new material, but the fixture keeps its old friction
    // until the rebuild below brings 0.9.
    EXPECT_FLOAT_EQ(before, onBody.GetFixtures()[0]->GetFriction());
    onBody.Recreate(true);
    EXPECT_FLOAT_EQ(0.9f, onBody.GetFixtures()[0]->GetFriction());
}

TEST_F(Physics2DScriptTest, ScriptsSetPolygonPathsAndBadIndicesThrowOrLog)
{
    GameObject& gameObject = MakeObject("polygon", Vector3f(0, 0, 0), "PolygonCollider2D");
    PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
    void* arguments[] = {GetScriptingWrapperForObject(&polygon)};
    LogCapture log;
    EXPECT_EQ("", Check("PolygonPaths", arguments));
    // These checks read the native side, to confirm that what the script set really arrived: one
    // path of three points.
    ASSERT_EQ(1, polygon.GetPoly().GetPathCount());
    EXPECT_EQ(3u, polygon.GetPoly().GetPath(0).size());
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1, 1)));
    // Exactly one of the script's bad calls logs this message.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Failed setting path. Index is out of bounds.", log.GetMessages()[0]);
    // The refused path must not cost the collider the shape it already had.
    EXPECT_FALSE(polygon.GetFixtures().empty());
}

TEST_F(Physics2DScriptTest, EveryCallOnADestroyedColliderRaisesTheEmptyNullReferenceException)
{
    GameObject& gameObject = MakeObject("polygon", Vector3f(0, 0, 0), "PolygonCollider2D");
    PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
    // The wrapper is fetched while the collider still exists, because the test needs a managed
    // object whose native side is gone.
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(&polygon);
    DestroyObjectImmediateChecked(&polygon);
    // The managed method takes two arguments, and the same dead wrapper serves as both.
    void* arguments[] = {wrapper, wrapper};
    EXPECT_EQ("", Check("DestroyedColliderRaises", arguments));
}

TEST_F(Physics2DScriptTest, TheManagedHitHasTheNativeLayout)
{
    // The size and the offset of each field are compared, so a field added, moved or resized on
    // one side alone fails here.
    ExpectManagedLayout(GetScriptManager().FindClassInLoadedAssemblies("RaycastHit2D", "OrvelEngine"), "RaycastHit2D",
                        sizeof(RaycastHit2D),
                        {{"m_Centroid", offsetof(RaycastHit2D, centroid)},
                         {"m_Point", offsetof(RaycastHit2D, point)},
                         {"m_Normal", offsetof(RaycastHit2D, normal)},
                         {"m_Distance", offsetof(RaycastHit2D, distance)},
                         {"m_Fraction", offsetof(RaycastHit2D, fraction)},
                         {"m_Collider", offsetof(RaycastHit2D, collider)}});
}

}  // namespace
