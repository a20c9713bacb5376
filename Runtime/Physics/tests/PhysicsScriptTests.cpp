// Scripts cast rays at colliders built here: a camera ray hitting the front box with the hit
// filled in, layer masks and zero directions, triggers and disabled colliders, the collider
// properties and its own raycast, the sphere's and capsule's properties, and the empty
// null-reference exception of destroyed colliders. Script components count the collision and
// trigger messages of scenes built here, and scripts reach rigidbodies.
#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>
#include <string>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxShapeTypes.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/tests/ManagedLayoutTestSupport.h"
#include "Runtime/Mono/tests/TestScriptAssemblySupport.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/CollisionScripting.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

/// The manager of [OrvelEngine.dll, "", PhysicsTestScripts.dll], made once with the runtime.
MonoManager& GetScriptManager()
{
    // A function-local static is made on the first call and kept for the process, so managed
    // static state, such as the contact trace, survives from one test to the next.
    static MonoManager* manager =
        MakeTestScriptAssemblyManager(ORVEL_TEST_DATA_DIR, "PhysicsTestScripts.dll");
    return *manager;
}

// Hands native objects to a method of the managed PhysicsChecks class as script wrappers and takes
// its answer as text for the test to compare. Several tests then look at the native side for what
// the script changed.
class PhysicsScriptTest : public ColliderTest {
protected:
    void SetUp() override
    {
        ColliderTest::SetUp();
        GetScriptManager().BuildClassIDTable();
        m_Front = &MakeBox("Front", Vector3f(0, 0, 0));
        // On one line along z with Front, so which of the two a ray along z reports tells whether
        // order and layer mask were respected.
        m_Back = &MakeBox("Back", Vector3f(0, 0, 3));
        m_Back->GetGameObject()->SetLayer(kBackLayer);
    }

    // The array carries no length and no types: its entries have to match the managed method's
    // parameters in number and order, objects as wrapper pointers and plain values by address.
    std::string Check(const char* method, void** arguments)
    {
        ScriptingClassPtr checks = GetScriptManager().FindClassInLoadedAssemblies("PhysicsChecks", "PhysicsTestScripts");
        EXPECT_NE(nullptr, checks);
        return CallChecksMethod(checks, method, arguments);
    }

    static const int kBackLayer = 5;
    BoxCollider* m_Front = nullptr;
    BoxCollider* m_Back = nullptr;
};

TEST_F(PhysicsScriptTest, ACameraRayHitsTheFrontBoxAndMasksSelectLayers)
{
    // The array holds void*, so the constant goes through a local whose address can be passed.
    int layer = kBackLayer;
    void* arguments[] = {GetScriptingWrapperForObject(m_Front), GetScriptingWrapperForObject(m_Back), &layer};
    EXPECT_EQ("", Check("CameraRayHitsTheBoxes", arguments));
}

TEST_F(PhysicsScriptTest, TriggersAreSkippedWhenRaycastsDoNotHitTriggersAndDisabledBoxesAreNotHit)
{
    m_Manager->SetRaycastsHitTriggers(false);
    void* arguments[] = {GetScriptingWrapperForObject(m_Front), GetScriptingWrapperForObject(m_Back)};
    EXPECT_EQ("", Check("TriggersAndDisabledColliders", arguments));
}

TEST_F(PhysicsScriptTest, PropertiesReadBackAndTheOwnRaycastReportsTheVeryCollider)
{
    void* arguments[] = {GetScriptingWrapperForObject(m_Front)};
    EXPECT_EQ("", Check("ColliderPropertiesAndOwnRaycast", arguments));
    // The script left this size behind, which shows that its writes reach the native collider and
    // not just the wrapper.
    EXPECT_EQ(Vector3f(2, 4, 6), m_Front->GetSize());
}

TEST_F(PhysicsScriptTest, EveryCallOnADestroyedColliderRaisesTheEmptyNullReferenceException)
{
    // Fetched while the collider is alive; m_Back dangles after the next line, and the wrapper is
    // what is left for the script to call on.
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(m_Back);
    DestroyObjectImmediateChecked(m_Back);
    void* arguments[] = {wrapper};
    EXPECT_EQ("", Check("DestroyedColliderRaises", arguments));
}

TEST_F(PhysicsScriptTest, SphereAndCapsulePropertiesReachTheirShapes)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(10, 0, 0));
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(20, 0, 0));
    void* arguments[] = {GetScriptingWrapperForObject(&sphere), GetScriptingWrapperForObject(&capsule)};
    EXPECT_EQ("", Check("SphereAndCapsuleProperties", arguments));
    // Asks the kit shape, not the collider's own field, so the script's radius has to have
    // travelled all the way down.
    EXPECT_EQ(2.0f, sphere.GetShape()->isSphere()->getRadius());
    EXPECT_EQ(0, capsule.GetDirection());
}

TEST_F(PhysicsScriptTest, CallsOnADestroyedSphereOrCapsuleRaiseTheEmptyNullReferenceException)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(10, 0, 0));
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(20, 0, 0));
    void* arguments[] = {GetScriptingWrapperForObject(&sphere), GetScriptingWrapperForObject(&capsule)};
    DestroyObjectImmediateChecked(&sphere);
    DestroyObjectImmediateChecked(&capsule);
    EXPECT_EQ("", Check("DestroyedSphereAndCapsuleRaise", arguments));
}

TEST_F(PhysicsScriptTest, TheManagedHitHasTheNativeLayout)
{
    // Native code and scripts share the struct byte for byte, so size and offsets have to agree; a
    // field added or moved on one side needs the same change on the other.
    ExpectManagedLayout(GetScriptManager().FindClassInLoadedAssemblies("RaycastHit", "OrvelEngine"), "RaycastHit",
                        sizeof(RaycastHit),
                        {{"m_Point", offsetof(RaycastHit, point)},
                         {"m_Normal", offsetof(RaycastHit, normal)},
                         {"m_FaceID", offsetof(RaycastHit, faceID)},
                         {"m_Distance", offsetof(RaycastHit, distance)},
                         {"m_UV", offsetof(RaycastHit, uv)},
                         {"m_Collider", offsetof(RaycastHit, collider)}});
}

TEST_F(PhysicsScriptTest, TheManagedContactPointHasTheNativeLayout)
{
    ExpectManagedLayout(GetScriptManager().FindClassInLoadedAssemblies("ContactPoint", "OrvelEngine"), "ContactPoint",
                        sizeof(ScriptingContactPoint),
                        {{"m_Point", offsetof(ScriptingContactPoint, point)},
                         {"m_Normal", offsetof(ScriptingContactPoint, normal)},
                         {"m_ThisCollider", offsetof(ScriptingContactPoint, thisCollider)},
                         {"m_OtherCollider", offsetof(ScriptingContactPoint, otherCollider)}});
    // Two vectors of 12 bytes and two references of 8: 24 + 16 = 40, a number for 64-bit builds.
    EXPECT_EQ(40u, sizeof(ScriptingContactPoint));
}

TEST_F(PhysicsScriptTest, EveryInternalCallOfThe3DPhysicsClassesIsBound)
{
    const std::vector<std::string> registered = GetRegisteredScriptingInternalCalls();
    const char* const names[] = {
        "OrvelEngine.Physics::INTERNAL_CALL_Internal_Raycast", "OrvelEngine.Physics::INTERNAL_CALL_RaycastAll",
        "OrvelEngine.Rigidbody::set_useGravity", "OrvelEngine.Rigidbody::set_isKinematic",
        "OrvelEngine.Collider::get_enabled", "OrvelEngine.Collider::set_enabled",
        "OrvelEngine.Collider::get_attachedRigidbody", "OrvelEngine.Collider::set_isTrigger",
        "OrvelEngine.Collider::set_material", "OrvelEngine.Collider::set_sharedMaterial",
        "OrvelEngine.Collider::INTERNAL_get_bounds", "OrvelEngine.Collider::INTERNAL_CALL_Internal_Raycast",
        "OrvelEngine.BoxCollider::INTERNAL_get_center", "OrvelEngine.BoxCollider::INTERNAL_set_center",
        "OrvelEngine.BoxCollider::INTERNAL_get_size", "OrvelEngine.BoxCollider::INTERNAL_set_size",
        "OrvelEngine.SphereCollider::INTERNAL_get_center", "OrvelEngine.SphereCollider::INTERNAL_set_center",
        "OrvelEngine.SphereCollider::get_radius", "OrvelEngine.SphereCollider::set_radius",
        "OrvelEngine.MeshCollider::get_sharedMesh", "OrvelEngine.MeshCollider::set_sharedMesh",
        "OrvelEngine.MeshCollider::set_convex", "OrvelEngine.CapsuleCollider::INTERNAL_get_center",
        "OrvelEngine.CapsuleCollider::INTERNAL_set_center", "OrvelEngine.CapsuleCollider::get_radius",
        "OrvelEngine.CapsuleCollider::set_radius", "OrvelEngine.CapsuleCollider::get_height",
        "OrvelEngine.CapsuleCollider::set_height", "OrvelEngine.CapsuleCollider::get_direction",
        "OrvelEngine.CapsuleCollider::set_direction"};
    // Guards the list itself: a lost comma would join two neighbouring literals into one and the
    // count would drop.
    EXPECT_EQ(31u, sizeof(names) / sizeof(names[0]));
    for (const char* name : names)
        EXPECT_NE(registered.end(), std::find(registered.begin(), registered.end(), name)) << name;
}

const char* const kScriptAssembly = "PhysicsTestScripts.dll";
const char* const kScriptNamespace = "PhysicsTestScripts";

// The record arrives untyped and the cast is unchecked, so the caller has to pass a Collision; a
// null record stays null for the script.
ScriptingObjectPtr ConvertCollisionForTests(void* record)
{
    return record != nullptr ? CollisionToScripting(*static_cast<const Collision*>(record)) : nullptr;
}

/// Scenes of bodies and colliders whose script components trace their collision and trigger messages.
class PhysicsContactScriptTest : public PhysicsScriptTest {
protected:
    void RegisterMoreClasses() override
    {
        // Without these two classes AddScript could make neither the script asset nor the
        // component that runs it.
        AddClassHook_MonoBehaviour();
        AddClassHook_MonoScript();
    }
    void SetUp() override
    {
        PhysicsScriptTest::SetUp();
        // The converter is set for the whole process and not for the fixture, hence the reset in
        // TearDown, which runs before the base class takes its part down.
        SetCollisionMessageConverter(ConvertCollisionForTests);
        // The ray-cast boxes of the fixture stay far away from the scenes here.
        TransformOf(*m_Front).SetPosition(Vector3f(100, 100, 100));
        TransformOf(*m_Back).SetPosition(Vector3f(-100, 100, 100));
        // Take empties the managed trace, so this call throws away what earlier tests left in it.
        Trace();
    }
    void TearDown() override
    {
        SetCollisionMessageConverter(nullptr);
        PhysicsScriptTest::TearDown();
    }

    void AddScript(GameObject& gameObject, const char* className = "ContactCounter")
    {
        // operator[] adds a null entry for a new class name, and the reference writes the new
        // script back into it; objects that use the same class in one test then share one
        // MonoScript.
        MonoScript*& script = m_Scripts[className];
        if (script == nullptr)
        {
            script = &Make<MonoScript>();
            InitTestScript(*script, className, kScriptNamespace, kScriptAssembly);
        }
        AttachScriptComponent(gameObject, *script);
    }

    Rigidbody& AddBody(Collider& collider)
    {
        AddComponentsByName(*collider.GetGameObject(), "Rigidbody", nullptr);
        return *collider.GetGameObject()->QueryComponent<Rigidbody>();
    }

    /// A counted static ground (4, 1, 4) topped at y 0 and a counted unit box resting on it.
    Rigidbody& GroundAndBox(const char* boxScript = "ContactCounter")
    {
        BoxCollider& ground = MakeBox("Ground", Vector3f(0, -0.5f, 0));
        ground.SetSize(Vector3f(4, 1, 4));
        AddScript(*ground.GetGameObject());
        // The two touch from the first step on, without a fall, which fixes the step counts the
        // tests expect.
        BoxCollider& box = MakeBox("Box", Vector3f(0, 0.5f, 0));
        Rigidbody& body = AddBody(box);
        AddScript(*box.GetGameObject(), boxScript);
        return body;
    }

    void Steps(int count, Rigidbody* keepAwake = nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            // A sleeping body reports no contacts, so a box at rest is woken before each step to
            // keep the stay messages coming.
            if (keepAwake != nullptr)
                keepAwake->GetActor()->wakeUp();
            m_Manager->FixedUpdate();
        }
    }

    static std::string Trace()
    {
        ScriptingClassPtr trace = GetScriptManager().FindClassInLoadedAssemblies("ContactTrace", kScriptNamespace);
        ScriptingObjectPtr text = CallStaticMethodByName(trace, "Take");
        // c_str() points into a temporary that lives until the return statement ends, long enough
        // for the copy into the returned string.
        return text != nullptr ? ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str() : "";
    }

    // Counts entries that begin with the given text, so the text may break off after the part of
    // interest. A match counts only at the very start or after a semicolon: in
    // "Box:Hit(;BigBox:Hit(;" the text "Box:Hit(" counts once.
    static int CountOf(const std::string& trace, const std::string& entry)
    {
        int count = 0;
        for (size_t at = trace.find(entry); at != std::string::npos; at = trace.find(entry, at + 1))
            if (at == 0 || trace[at - 1] == ';')
                ++count;
        return count;
    }

    std::map<std::string, MonoScript*> m_Scripts;
};

TEST_F(PhysicsContactScriptTest, BothSidesEnterOnceStayEveryStepAndExitOnceSeeingEachOther)
{
    Rigidbody& body = GroundAndBox();
    // Step 1 brings the enter and steps 2 to 10 the stays, which makes 9.
    Steps(10, &body);
    std::string trace = Trace();
    // The ground sees the box's body above it, the box sees the ground: normals and relative
    // velocities turn round between the sides.
    EXPECT_EQ(1, CountOf(trace, "Ground:CollisionEnter(Box,Box,n")) << trace;
    // The second part is none because the ground has no rigidbody, while the box above is named
    // both as body and as collider.
    EXPECT_EQ(1, CountOf(trace, "Box:CollisionEnter(Ground,none,n")) << trace;
    EXPECT_EQ(9, CountOf(trace, "Ground:CollisionStay(Box,Box,n")) << trace;
    EXPECT_EQ(9, CountOf(trace, "Box:CollisionStay(Ground,none,n")) << trace;
    EXPECT_EQ(std::string::npos, trace.find("is not mine")) << trace;
    EXPECT_NE(std::string::npos, trace.find("Box:CollisionStay(Ground,none,n0+")) << "the box's normal points up: " << trace;
    EXPECT_NE(std::string::npos, trace.find("Ground:CollisionStay(Box,Box,n0-")) << trace;

    // Sliding along +x: the box sees the ground move by -x, the ground sees the box move by +x.
    body.SetVelocity(Vector3f(3, 0, 0));
    Steps(1);
    trace = Trace();
    EXPECT_NE(std::string::npos, trace.find("Box:CollisionStay(Ground,none,n0+,v-)")) << trace;
    EXPECT_NE(std::string::npos, trace.find("Ground:CollisionStay(Box,Box,n0-,v+)")) << trace;

    // Lifts the box's underside 4.5 clear of the ground, so the next step finds no contact and
    // reports the end of it.
    body.SetPosition(Vector3f(0, 5, 0));
    Steps(1);
    trace = Trace();
    EXPECT_EQ(1, CountOf(trace, "Ground:CollisionExit(Box,Box")) << trace;
    EXPECT_EQ(1, CountOf(trace, "Box:CollisionExit(Ground,none")) << trace;
}

TEST_F(PhysicsContactScriptTest, AStayOnlyScriptGetsStays)
{
    Rigidbody& body = GroundAndBox("StayCounter");
    EXPECT_EQ(2, body.GetActor()->getGroup());
    // The first step is the enter, which this script does not hear, so 5 steps leave 4 stays.
    Steps(5, &body);
    const std::string trace = Trace();
    EXPECT_EQ(4, CountOf(trace, "Box:CollisionStay(Ground)")) << trace;
}

TEST_F(PhysicsContactScriptTest, ATouchWithinOneStepGivesEnterThenExit)
{
    PhysicMaterial& bouncy = MakeMaterial("Bouncy");
    bouncy.SetBounciness(1.0f);
    bouncy.SetBounceCombine(3);
    bouncy.AwakeAfterLoad(kDefaultAwakeFromLoad);
    BoxCollider& wall = MakeBox("Wall", Vector3f(0, 0, 0));
    wall.SetSize(Vector3f(1, 4, 4));
    wall.SetMaterial(PPtr<PhysicMaterial>(&bouncy));
    AddScript(*wall.GetGameObject());
    // The ball's face is at -1.01 + 0.25 = -0.76 and the wall's at -0.5. At speed 20 the gap of
    // 0.26 closes in 0.013 s, and full bounce without gravity sends the ball straight back.
    BoxCollider& ball = MakeBox("Ball", Vector3f(-1.01f, 0, 0));
    ball.SetSize(Vector3f(0.5f, 0.5f, 0.5f));
    ball.SetMaterial(PPtr<PhysicMaterial>(&bouncy));
    Rigidbody& body = AddBody(ball);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(20, 0, 0));
    Steps(5);
    // Compared whole: exactly one enter and one exit, no stay between them, and nothing from the
    // ball, which has no script.
    const std::string trace = Trace();
    // The ball came back: as the wall sees it, it moves by -x, its normal toward the wall by +x.
    EXPECT_EQ("Wall:CollisionEnter(Ball,Ball,n+0,v-);Wall:CollisionExit(Ball,Ball,n+0,v-);", trace);
}

TEST_F(PhysicsContactScriptTest, DestroyingFromAHandlerIsDeferredUntilTheDispatchEnds)
{
    BoxCollider& ground = MakeBox("Ground", Vector3f(0, -0.5f, 0));
    ground.SetSize(Vector3f(4, 1, 4));
    // This handler destroys the box while the box's own enter message may still be waiting in the
    // same dispatch; done at once, the box would be gone before it heard it.
    AddScript(*ground.GetGameObject(), "DestroyOtherOnEnter");
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0.5f, 0));
    AddBody(box);
    AddScript(*box.GetGameObject());
    Steps(1);
    const std::string trace = Trace();
    EXPECT_EQ(1, CountOf(trace, "Ground:CollisionEnter(Box)")) << trace;
    EXPECT_EQ(1, CountOf(trace, "Box:CollisionEnter(Ground")) << "the box still heard its message: " << trace;
}

TEST_F(PhysicsContactScriptTest, ScriptsReachRigidbodiesThroughCollidersAndHits)
{
    BoxCollider& ground = MakeBox("Ground", Vector3f(0, -0.5f, 0));
    ground.SetSize(Vector3f(40, 1, 4));
    BoxCollider& box = MakeBox("Box", Vector3f(10, 3, 0));
    Rigidbody& body = AddBody(box);
    void* arguments[] = {GetScriptingWrapperForObject(&body), GetScriptingWrapperForObject(&box),
                         GetScriptingWrapperForObject(&ground)};
    EXPECT_EQ("", Check("RigidbodyProperties", arguments));
    EXPECT_FALSE(body.GetUseGravity());
    EXPECT_TRUE(body.GetIsKinematic());
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_KINEMATIC));
    // The kit keeps gravity the other way round: useGravity false has to show up as the disable
    // flag being set.
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_DISABLE_GRAVITY));

    void* destroyedCollider[] = {GetScriptingWrapperForObject(&box)};
    EXPECT_EQ("", Check("ADestroyedColliderNamesNoBody", destroyedCollider));

    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(&body);
    DestroyObjectImmediateChecked(&body);
    void* destroyedBody[] = {wrapper};
    EXPECT_EQ("", Check("DestroyedRigidbodyRaises", destroyedBody));
}

/// A box hanging on a hinge to the world that a 1 N break force cannot hold.
HingeJoint& WeakHinge(Collider& box)
{
    AddComponentsByName(*box.GetGameObject(), "HingeJoint", nullptr);
    HingeJoint& hinge = *box.GetGameObject()->QueryComponent<HingeJoint>();
    hinge.SetAnchor(Vector3f(0, 1, 0));
    hinge.SetBreakForce(1.0f);
    // Anchor and break force come first, so that the kit joint is made with them. The box needs
    // its rigidbody by now, which both tests add before calling this.
    hinge.Create();
    return hinge;
}

TEST_F(PhysicsContactScriptTest, AJointBreakReachesScriptsOnceWithTheImpulseThenTheJointIsGone)
{
    BoxCollider& box = MakeBox("Hanging", Vector3f(10, 0, 0));
    AddBody(box);
    WeakHinge(box);
    AddScript(*box.GetGameObject(), "JointBreakCounter");
    // The joint exists before the first step, so the zero further down means that it broke and not
    // that it was never made.
    ASSERT_EQ(1u, GetMainScene()->getNbJoints());
    Steps(3);
    const std::string trace = Trace();
    EXPECT_EQ("Hanging:JointBreak(+,joint);", trace) << "heard while the joint was still there";
    EXPECT_EQ(nullptr, box.GetGameObject()->QueryComponent<HingeJoint>());
    EXPECT_EQ(0u, GetMainScene()->getNbJoints());
}

TEST_F(PhysicsContactScriptTest, AHandlerThatDestroysItsOwnJointTwiceIsClean)
{
    BoxCollider& box = MakeBox("Hanging", Vector3f(10, 0, 0));
    AddBody(box);
    WeakHinge(box);
    AddScript(*box.GetGameObject(), "DestroyJointOnBreak");
    Steps(3);
    EXPECT_EQ("Hanging:JointBreak(joint);", Trace());
    EXPECT_EQ(nullptr, box.GetGameObject()->QueryComponent<HingeJoint>());
    EXPECT_EQ(0u, GetMainScene()->getNbJoints());
    // The deferred destructions find nothing left to destroy.
    Steps(2);
    EXPECT_EQ("", Trace());
}

}  // namespace

namespace {

/// A character controller resting on a floor, a wall ahead of it along +x, and script components
/// that hear its hits.
class ControllerScriptTest : public PhysicsContactScriptTest {
protected:
    // The wall's near face is at x = 1 and it reaches from y = 0 to 6, so a move along +x and down
    // meets both wall and floor. A null name leaves the player without a script.
    CharacterController& Player(const char* script)
    {
        BoxCollider& floor = MakeBox("Floor", Vector3f(0, -0.5f, 0));
        floor.SetSize(Vector3f(40, 1, 40));
        BoxCollider& wall = MakeBox("Wall", Vector3f(1.5f, 3, 0));
        wall.SetSize(Vector3f(1, 6, 4));
        CharacterController& controller = MakeCollider<CharacterController>("Player", Vector3f(0, 1.08f, 0));
        if (script != nullptr)
            AddScript(*controller.GetGameObject(), script);
        return controller;
    }
};

TEST_F(ControllerScriptTest, EachTouchedShapeReachesTheHandlerOnceWithWhatTheMoveMet)
{
    CharacterController& controller = Player("ControllerHitRecorder");
    // One move meets wall and floor and returns a flag for each. The wall's entry says that 0.42
    // of the 2 asked for was travelled, so the player's centre stops 0.58 short of the face at x =
    // 1.
    EXPECT_EQ(controller.Move(Vector3f(2, -0.5f, 0)), 1 | 4);
    EXPECT_EQ("Player:Hit(Wall,n=-1.00,0.00,0.00,d=1.00,0.00,0.00,len=0.42,p=1.00,0.00);"
              "Player:Hit(Floor,n=0.00,1.00,0.00,d=0.00,-1.00,0.00,len=0.30,p=0.42,0.00);",
              Trace());
    // Delivery empties the record, so no hit is handed out again by the next move.
    EXPECT_TRUE(GetControllerHitReport().GetHits().empty());
}

TEST_F(ControllerScriptTest, HitsAreRecordedOnlyWhenAComponentHandlesTheMessage)
{
    CharacterController& controller = Player(nullptr);
    // A hit made by hand and fed straight to the report tests the recording apart from a real
    // move. It is dropped while no component listens and kept once the script is added.
    NxControllerShapeHit hit;
    hit.controller = controller.GetController();
    hit.shape = controller.GetShape();
    GetControllerHitReport().onShapeHit(hit);
    EXPECT_TRUE(GetControllerHitReport().GetHits().empty());
    controller.Move(Vector3f(2, -0.5f, 0));
    EXPECT_EQ("", Trace());
    AddScript(*controller.GetGameObject(), "ControllerHitRecorder");
    GetControllerHitReport().onShapeHit(hit);
    EXPECT_EQ(1u, GetControllerHitReport().GetHits().size());
    std::vector<ControllerHit> taken;
    GetControllerHitReport().TakeHits(taken);
    // The hit carried only kit pointers, so the report has traced them back to the collider.
    EXPECT_EQ(&controller, taken[0].collider);
}

TEST_F(ControllerScriptTest, AHandlerThatTakesTheControllerAwayStopsTheRemainingHitsAndTheTransformStays)
{
    for (const char* script : {"DisableControllerOnHit", "DeactivateOnHit"})
    {
        SCOPED_TRACE(script);
        CharacterController& controller = Player(script);
        const Vector3f start = TransformOf(controller).GetPosition();
        // The wall comes first and its handler takes the kit controller away, so delivery has to
        // stop there and the move must not write a position back.
        controller.Move(Vector3f(2, -0.5f, 0));
        EXPECT_EQ("Player:Hit(Wall);", Trace()) << "the floor's hit was not delivered";
        EXPECT_EQ(nullptr, controller.GetController());
        EXPECT_EQ(start, TransformOf(controller).GetPosition());
        // Without a kit controller Move does nothing and returns no flags.
        EXPECT_EQ(0, controller.Move(Vector3f(1, 0, 0)));
        // Out of the way, because the next round builds its player at the same spot.
        TransformOf(controller).SetPosition(Vector3f(0, 100, 50));
    }
}

TEST_F(ControllerScriptTest, DestroyingTheControllerAtOnceFromAHandlerIsRefusedAndTheMoveCompletes)
{
    CharacterController& controller = Player("DestroyControllerOnHit");
    LogCapture log;
    // The refusal is logged once for each hit, wall and floor, hence two messages, and the full
    // 0.42 still reaches the transform.
    controller.Move(Vector3f(2, -0.5f, 0));
    EXPECT_EQ("Player:Hit(Wall);Player:Hit(Floor);", Trace());
    EXPECT_EQ(2u, log.Count());
    ASSERT_NE(nullptr, controller.GetController());
    EXPECT_NEAR(0.42f, TransformOf(controller).GetPosition().x, 1e-4f);
}

TEST_F(ControllerScriptTest, TheManagedHitHasThePartsFieldOrder)
{
    MonoClass* klass = GetScriptManager().FindClassInLoadedAssemblies("ControllerColliderHit", "OrvelEngine");
    ASSERT_NE(nullptr, klass);
    std::vector<std::string> names;
    // mono_class_get_fields keeps its place in iterator: it has to start as null, and a null field
    // ends the loop.
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        names.push_back(mono_field_get_name(field));
    // Vectors compare in order, so two fields swapped in the managed class fail here even with all
    // the names present.
    const std::vector<std::string> expected = {"m_Controller", "m_Collider",   "m_Point", "m_Normal",
                                               "m_MoveDirection", "m_MoveLength", "m_Push"};
    EXPECT_EQ(expected, names);
}

}  // namespace
