// The character controller: its serialized form and resets, the slope limit and refused
// descriptions as the kit sees them, the refused trigger flag, moves on floors, walls, steps and
// ramps with their flags and velocity, the transform following the centre, animator motion under
// gravity, and the transform moving the controller.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxController.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ControllerManager.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Physics/tests/TypeTreeGoldenSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

/// Resting on a floor, the default controller's centre is this high above it (half the height
/// plus the skin width).
const float kRestHeight = 1.08f;

struct Settings {
    float height = 2.0f;
    float radius = 0.5f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.0f;
    Vector3f center;
};

class CharacterControllerTest : public ColliderTest {
protected:
    CharacterController& MakeController(const Vector3f& position)
    {
        return MakeCollider<CharacterController>("Player", position);
    }

    /// Gives the controller the settings as a file would: the nine floats after the game object
    /// reference, read back and awoken.
    static void Load(CharacterController& controller, const Settings& s)
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(controller, bytes);
        const float values[9] = {s.height,    s.radius,          s.slopeLimit, s.stepOffset, s.skinWidth,
                                 s.minMoveDistance, s.center.x, s.center.y,   s.center.z};
        ASSERT_GE(bytes.size(), sizeof(values));
        std::memcpy(bytes.data() + bytes.size() - sizeof(values), values, sizeof(values));
        ReadObjectFromVector(controller, bytes);
        controller.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    }

    BoxCollider& Floor()
    {
        BoxCollider& floor = MakeBox("Floor", Vector3f(0, -0.5f, 0));
        floor.SetSize(Vector3f(40, 1, 40));
        return floor;
    }

    static Vector3f KitPosition(const CharacterController& controller)
    {
        const NxExtendedVec3& p = controller.GetController()->getPosition();
        return Vector3f(float(p.x), float(p.y), float(p.z));
    }

    static bool Animate(CharacterController& controller, AnimatorMoveRecord& record)
    {
        MessageData data(kMessageParameterNativeAnimatorMove, &record);
        controller.GetGameObject()->SendEngineMessage(kOnAnimatorMoveBuiltin, data);
        return record.handled != 0;
    }
};

TEST_F(CharacterControllerTest, TheSerializedFormIsVersionTwoWithNineFloatsAndNoEnabledFlag)
{
    CharacterController& controller = MakeController(Vector3f());
    ExpectTypeTreeMatchesGolden(controller);

    Settings settings;
    settings.center = Vector3f(0, 0.5f, 0);
    settings.minMoveDistance = 0.01f;
    Load(controller, settings);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(controller, bytes);
    EXPECT_EQ(bytes.size(), 8u + 9u * sizeof(float)) << "the game object reference and nine floats";
    // Nothing in the file tells a switched-off controller from one that is on: loaded, it is on.
    controller.SetEnabled(false);
    dynamic_array<uint8_t> disabledBytes;
    WriteObjectToVector(controller, disabledBytes);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), disabledBytes.begin(), disabledBytes.end()));
    CharacterController& copy = Make<CharacterController>();
    ReadObjectFromVector(copy, bytes);
    EXPECT_TRUE(copy.GetEnabled());
    EXPECT_EQ(copy.GetCenter(), Vector3f(0, 0.5f, 0));
    EXPECT_EQ(copy.GetMinMoveDistance(), 0.01f);
}

TEST_F(CharacterControllerTest, ResetAndTheRendererBoundsResetGiveTheirValues)
{
    CharacterController& fresh = Make<CharacterController>();
    fresh.Reset();
    EXPECT_EQ(fresh.GetMinMoveDistance(), 0.0f);
    EXPECT_EQ(fresh.GetSkinWidth(), 0.08f);
    EXPECT_EQ(fresh.GetSlopeLimit(), 45.0f);
    EXPECT_EQ(fresh.GetStepOffset(), 0.3f);
    EXPECT_EQ(fresh.GetHeight(), 2.0f);
    EXPECT_EQ(fresh.GetRadius(), 0.3f);
    EXPECT_EQ(fresh.GetCenter(), Vector3f(0, 0, 0));

    CharacterController& plain = MakeController(Vector3f(10, 0, 0));
    EXPECT_EQ(plain.GetRadius(), 0.5f) << "no renderer";
    EXPECT_EQ(plain.GetHeight(), 2.0f);

    PhysicsHost host = RecordingHost::Make();
    host.localAABBFromRenderer = [](GameObject&, AABB& bounds) {
        bounds = AABB(Vector3f(0.1f, 0.5f, 0.2f), Vector3f(0.3f, 0.8f, 0.4f));
        return true;
    };
    SetPhysicsHost(host);
    CharacterController& fitted = MakeController(Vector3f(20, 0, 0));
    EXPECT_FLOAT_EQ(fitted.GetRadius(), 0.6f) << "max(c.x + e.x, c.z + e.z)";
    EXPECT_FLOAT_EQ(fitted.GetHeight(), 2.6f) << "2 (c.y + e.y)";
    EXPECT_EQ(fitted.GetCenter(), Vector3f(0, 0, 0));
    NxCapsuleController* kit = static_cast<NxCapsuleController*>(fitted.GetController());
    ASSERT_NE(kit, nullptr);
    EXPECT_FLOAT_EQ(kit->getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(kit->getHeight(), 2.6f - 1.2f);
}

TEST_F(CharacterControllerTest, TheSlopeLimitReachesTheKitAsACosineClampedAtZero)
{
    const struct {
        float degrees;
        float kit;
    } cases[] = {{45.0f, 0.70710677f}, {90.0f, 0.0f}, {120.0f, 0.0f}, {0.0f, 1.0f}};
    CharacterController& controller = MakeController(Vector3f());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Settings settings;
        settings.slopeLimit = c.degrees;
        Load(controller, settings);
        ASSERT_NE(controller.GetController(), nullptr);
        EXPECT_NEAR(controller.GetController()->getSlopeLimit(), c.kit, 1e-7f);
        EXPECT_EQ(controller.GetController()->getSkinWidth(), 0.08f);
        EXPECT_EQ(controller.GetController()->getStepOffset(), 0.3f);
    }
}

TEST_F(CharacterControllerTest, ARefusedDescriptionLeavesNoControllerAndNoShapeWithOneError)
{
    CharacterController& controller = MakeController(Vector3f());
    ASSERT_NE(controller.GetShape(), nullptr);
    const uint32_t actors = GetMainScene()->getNbActors();
    const struct {
        const char* name;
        float skinWidth, stepOffset;
    } cases[] = {{"negative skin width", -0.1f, 0.3f}, {"negative step offset", 0.08f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.skinWidth = c.skinWidth;
        settings.stepOffset = c.stepOffset;
        LogCapture log;
        Load(controller, settings);
        EXPECT_EQ(controller.GetController(), nullptr);
        EXPECT_EQ(controller.GetShape(), nullptr);
        EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
        EXPECT_EQ(GetMainScene()->getNbActors(), actors - 1);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_NE(log.GetMessages()[0].find("illegal parameters"), std::string::npos);
    }
    // A radius below zero is not refused: the world size keeps it at the smallest radius.
    Settings tiny;
    tiny.radius = -1.0f;
    Load(controller, tiny);
    ASSERT_NE(controller.GetController(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<NxCapsuleController*>(controller.GetController())->getRadius(), 0.00001f);
    Load(controller, Settings());
    EXPECT_NE(controller.GetShape(), nullptr) << "the next re-creation tries again";
    EXPECT_EQ(controller.GetShape()->userData, &controller);
}

TEST_F(CharacterControllerTest, ATriggerIsRefusedWithAnError)
{
    CharacterController& controller = MakeController(Vector3f());
    LogCapture log;
    controller.SetIsTrigger(true);
    EXPECT_FALSE(controller.GetIsTrigger());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_NE(log.GetMessages()[0].find("A Character Controller cannot be a trigger."), std::string::npos);
    EXPECT_FALSE(controller.GetShape()->getFlag(NX_TRIGGER_ENABLE));
    controller.SetIsTrigger(false);
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(CharacterControllerTest, FloorsWallsAndStepsAnswerTheirFlagsAndStopWhereTheyShould)
{
    Floor();
    BoxCollider& wall = MakeBox("Wall", Vector3f(1.5f, 3, 0));
    wall.SetSize(Vector3f(1, 6, 4));
    CharacterController& controller = MakeController(Vector3f(0, 3, 0));
    ASSERT_NE(controller.GetController(), nullptr);
    EXPECT_EQ(controller.Move(Vector3f(0, -3, 0)), 4);
    EXPECT_EQ(controller.GetCollisionFlags(), 4);
    Transform& transform = TransformOf(controller);
    EXPECT_NEAR(transform.GetPosition().y, 1.0f, 0.08f + 1e-4f) << "resting within the skin width";
    EXPECT_EQ(controller.Move(Vector3f(0, -1, 0)), 4);
    EXPECT_NEAR(transform.GetPosition().y, kRestHeight, 1e-4f);

    EXPECT_EQ(controller.Move(Vector3f(2, 0, 0)) & 1, 1) << "the wall, at the side";
    EXPECT_NEAR(transform.GetPosition().x, 1.0f - 0.5f - 0.08f, 1e-4f);
    controller.Move(Vector3f(1, 0, 1));
    EXPECT_NEAR(transform.GetPosition().x, 1.0f - 0.5f - 0.08f, 1e-4f);
    EXPECT_NEAR(transform.GetPosition().z, 1.0f, 1e-4f) << "the diagonal slides along the wall";

    const struct {
        float height;
        float z;
        bool climbed;
    } steps[] = {{0.25f, 10.0f, true}, {0.4f, 20.0f, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.height);
        BoxCollider& box = MakeBox("Step", Vector3f(2.9f, 0.5f * step.height, step.z));
        box.SetSize(Vector3f(4, step.height, 4));
        TransformOf(controller).SetPosition(Vector3f(0, kRestHeight, step.z));
        controller.Move(Vector3f(1.2f, 0, 0));
        EXPECT_NEAR(transform.GetPosition().y, kRestHeight + (step.climbed ? step.height : 0.0f), 1e-4f);
        if (!step.climbed)
        {
            EXPECT_LT(transform.GetPosition().x, 0.9f);
        }
    }
}

TEST_F(CharacterControllerTest, ARampOfSixtyDegreesIsNotClimbedUnderTheDefaultLimit)
{
    Floor();
    const float angle = 60.0f * 3.1415927f / 180.0f;
    BoxCollider& ramp = MakeBox("Ramp", Vector3f(1.2f + 0.5f * std::sin(angle), -0.5f * std::cos(angle), 0));
    ramp.SetSize(Vector3f(8, 1, 6));
    TransformOf(ramp).SetRotation(Quaternionf(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle)));
    CharacterController& controller = MakeController(Vector3f(0, kRestHeight, 0));
    for (int i = 0; i < 20; ++i)
        controller.Move(Vector3f(0.1f, -0.05f, 0));
    EXPECT_NEAR(TransformOf(controller).GetPosition().y, kRestHeight, 1e-3f);
    EXPECT_GT(TransformOf(controller).GetPosition().x, 0.5f);
}

TEST_F(CharacterControllerTest, TheVelocityIsTheDisplacementTimesTheGuardedInverseDelta)
{
    static float s_InverseDelta = 50.0f;
    PhysicsHost host = RecordingHost::Make();
    host.inverseDeltaTime = [] { return s_InverseDelta; };
    SetPhysicsHost(host);
    CharacterController& controller = MakeController(Vector3f(0, 10, 0));
    controller.Move(Vector3f(0.2f, -0.1f, 0));
    EXPECT_NEAR(controller.GetVelocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(controller.GetVelocity().y, -5.0f, 1e-3f);
    // A frame without time: the time manager's inverse is 1, the velocity the displacement.
    s_InverseDelta = 1.0f;
    controller.Move(Vector3f(0.2f, -0.1f, 0));
    EXPECT_NEAR(controller.GetVelocity().x, 0.2f, 1e-5f);
    EXPECT_NEAR(controller.GetVelocity().y, -0.1f, 1e-5f);
}

TEST_F(CharacterControllerTest, TheTransformFollowsWithTheCentreOnTheNewPositionWithoutReplacingTheController)
{
    static float s_Delta = 0.02f;
    PhysicsHost host = RecordingHost::Make();
    host.deltaTime = [] { return s_Delta; };
    SetPhysicsHost(host);
    CharacterController& controller = MakeController(Vector3f(0, 10, 0));
    Settings settings;
    settings.center = Vector3f(0, 0.5f, 0);
    Load(controller, settings);
    Transform& transform = TransformOf(controller);
    EXPECT_NEAR(KitPosition(controller).y, 10.5f, 1e-5f);

    AnimatorMoveRecord fall;
    fall.gravityWeight = 1.0f;
    ASSERT_TRUE(Animate(controller, fall));
    ASSERT_LT(controller.GetVerticalSpeed(), 0.0f);
    const float speed = controller.GetVerticalSpeed();
    controller.Move(Vector3f(1, 0, 0));
    EXPECT_EQ(controller.GetVerticalSpeed(), speed) << "its own move does not re-place the controller";
    EXPECT_NEAR(transform.GetPosition().x, KitPosition(controller).x, 1e-5f);
    EXPECT_NEAR(transform.GetPosition().y, KitPosition(controller).y - 0.5f, 1e-5f);

    // Rotating leaves the controller alone; moving re-places it and stops the fall.
    transform.SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    EXPECT_EQ(controller.GetVerticalSpeed(), speed);
    transform.SetPosition(Vector3f(5, 20, 5));
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    EXPECT_NEAR(KitPosition(controller).x, 5.0f, 1e-5f);
    EXPECT_NEAR(KitPosition(controller).y, 20.5f, 1e-5f);
}

TEST_F(CharacterControllerTest, AnimatorMotionFallsUnderGravityByItsWeightAndStopsOnTheGround)
{
    static float s_Delta = 0.02f;
    PhysicsHost host = RecordingHost::Make();
    host.deltaTime = [] { return s_Delta; };
    SetPhysicsHost(host);
    Floor();
    CharacterController& controller = MakeController(Vector3f(0, 5, 0));
    Transform& transform = TransformOf(controller);
    const float g = m_Manager->GetGravity().y;
    ASSERT_LT(g, 0.0f);

    const Quaternionf turned(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    AnimatorMoveRecord record;
    record.deltaPosition = Vector3f(0.1f, 0.5f, 0);
    record.newRotation = turned;
    record.gravityWeight = 1.0f;
    float y = transform.GetPosition().y;
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        record.handled = 0;
        EXPECT_TRUE(Animate(controller, record));
        const float speed = g * s_Delta * float(frame);
        EXPECT_NEAR(controller.GetVerticalSpeed(), speed, 1e-5f);
        EXPECT_NEAR(transform.GetPosition().y, y + s_Delta * speed, 1e-5f) << "the record's own Y is ignored";
        y = transform.GetPosition().y;
    }
    EXPECT_NEAR(transform.GetRotation().y, turned.y, 1e-5f);
    EXPECT_NEAR(transform.GetPosition().x, 0.3f, 1e-5f);

    // Weight 0 follows the record's Y; a weight above 1 counts as 1.
    record.gravityWeight = 0.0f;
    record.handled = 0;
    Animate(controller, record);
    EXPECT_NEAR(transform.GetPosition().y, y + 0.5f, 1e-5f);

    // Grounded, the vertical speed is zeroed after every move, so gravity does not pile up.
    TransformOf(controller).SetPosition(Vector3f(0, kRestHeight + 0.001f, 0));
    record.gravityWeight = 7.0f;
    for (int frame = 0; frame < 3; ++frame) {
        record.handled = 0;
        Animate(controller, record);
    }
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    EXPECT_EQ(controller.GetCollisionFlags() & 4, 4);
    EXPECT_NEAR(transform.GetPosition().y, kRestHeight, 1e-4f);

    controller.SetEnabled(false);
    AnimatorMoveRecord ignored;
    EXPECT_FALSE(controller.ApplyAnimatorMotion(ignored));
    EXPECT_EQ(ignored.handled, 0);
}

TEST_F(CharacterControllerTest, TheControllerLivesWhileActiveAndEnabledAndPhysicsShutDownForgetsIt)
{
    CharacterController& controller = MakeController(Vector3f());
    ASSERT_NE(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetShape(), controller.GetController()->getActor()->getShapes()[0]);
    controller.SetEnabled(false);
    EXPECT_EQ(controller.GetController(), nullptr);
    controller.SetEnabled(true);
    ASSERT_NE(controller.GetController(), nullptr);
    controller.GetGameObject()->Deactivate(0);
    EXPECT_EQ(controller.GetController(), nullptr);
    controller.GetGameObject()->Activate();
    ASSERT_NE(controller.GetController(), nullptr);
    // The shape is in the main scene, so rays hit the controller.
    RaycastHit hit;
    EXPECT_TRUE(Cast(NxRay(Vector3f(0, 0, -10), Vector3f(0, 0, 1)), hit));
    EXPECT_EQ(hit.collider, &controller);

    // Bounds around the capsule; a scale change reaches the kit as the world radius and height.
    const AABB bounds = controller.GetBounds();
    EXPECT_EQ(bounds.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.GetExtent(), Vector3f(0.5f, 1.0f, 0.5f));
    TransformOf(controller).SetLocalScale(Vector3f(2, 3, 1));
    NxCapsuleController* kit = static_cast<NxCapsuleController*>(controller.GetController());
    EXPECT_FLOAT_EQ(kit->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(kit->getHeight(), 4.0f);
    EXPECT_EQ(controller.GetBounds().GetExtent(), Vector3f(1.0f, 3.0f, 1.0f));

    // The manager lives with the SDK; at shut-down the component forgets its controller.
    ASSERT_NE(GetControllerManager(), nullptr);
    CleanupPhysics();
    EXPECT_EQ(GetControllerManager(), nullptr);
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetShape(), nullptr);
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
}

TEST_F(CharacterControllerTest, TheControllerMeetsWhatTheScenesLayerRuleLetsItsLayerMeet)
{
    // Layers 0 and 8 meet by row 0, the lower one, which keeps them apart, although row 8 would
    // let them meet; layer 9 (the floor) meets layer 8 by row 8.
    BoxCollider& floor = Floor();
    floor.GetGameObject()->SetLayer(9);
    BoxCollider& wall = MakeBox("Wall", Vector3f(1.5f, 3, 0));
    wall.SetSize(Vector3f(1, 6, 4));
    CharacterController& controller = MakeController(Vector3f(0, kRestHeight, 0));
    controller.GetGameObject()->SetLayer(8);
    m_Manager->SetLayerCollisionMask(0, ~(1u << 8));
    m_Manager->SetLayerCollisionMask(8, 0xFFFFFFFFu);
    EXPECT_EQ(controller.GetActiveGroups() & ((1u << 0) | (1u << 8) | (1u << 9)), (1u << 8) | (1u << 9));
    EXPECT_EQ(controller.Move(Vector3f(3, 0, 0)), 4) << "the wall is passed, the floor still holds";
    EXPECT_NEAR(TransformOf(controller).GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(TransformOf(controller).GetPosition().y, kRestHeight, 1e-4f);

    m_Manager->SetLayerCollisionMask(0, 0xFFFFFFFFu);
    EXPECT_EQ(controller.Move(Vector3f(-3, 0, 0)) & 1, 1) << "with row 0 letting them meet, the wall stops it";
    EXPECT_NEAR(TransformOf(controller).GetPosition().x, 2.0f + 0.5f + 0.08f, 1e-4f);
}

}  // namespace
