// Capsule controllers: the descriptor test, resting on every kind of shape, walls that stop and
// slide, steps within and above the step offset, slopes beyond the limit (on boxes, and on a
// height field and a mesh of its triangles), active groups, the minimum distance, the hit report,
// and the manager's allocations.
#include <cmath>
#include <functional>
#include <vector>

#include "Platform/PhysX/CapsuleSweep.h"
#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxControllerManager.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/tests/KitTestSupport.h"
#include "Platform/PhysX/tests/SurfaceTestSupport.h"

namespace {

// Each test builds a small static scene, moves capsule controllers through it, and compares the
// end position, collision flags and recorded hits with values worked from the sizes below. The
// fixture sets up the SDK scene first and then a controller manager with an allocator of its own,
// and tears them down in the reverse order. Controllers made from the fixture's descriptor all
// write to one shared report, which keeps growing until a test clears it. The segment-to-hull test
// at the end calls the distance function directly and needs no scene.
const float kRadius = 0.5f;
// Height of the straight middle part only. The round caps add a radius at each end, so the capsule
// is 2.0 tall and its centre rests at 0.5 + 0.5 + 0.08 = 1.08.
const float kCylinder = 1.0f;
// Gap that a stopped controller keeps from what it met, so it shows up in the expected stop
// positions.
const float kSkin = 0.08f;
/// The centre's height above what a controller of these sizes rests on.
const double kRestHeight = 0.5 * kCylinder + kRadius + kSkin;
// The slope limit is given as a cosine: a 30 degree ramp (0.866) lies within it, a 60 degree one
// (0.5) does not.
const float kCos45 = 0.70710677f;
// One bit per shape group, so group g is active when bit 1 << g is set.
const uint32_t kEveryGroup = 0xFFFFFFFFu;

// Stores a copy of each hit so that a test can inspect it after the move returns. Shape hits and
// controller hits go to separate lists, and both last across moves and controllers until cleared.
class RecordingHitReport : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        hits.push_back(hit);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit& hit) override
    {
        controllerHits.push_back(hit);
        return NX_ACTION_NONE;
    }
    std::vector<NxControllerShapeHit> hits;
    std::vector<NxControllersHit> controllerHits;
};

// Tests may leave their controllers alive, because TearDown releases the manager and then expects
// its allocator to hold nothing.
class ControllerTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        manager = NxCreateControllerManager(&managerAllocator);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first: its byte count must reach zero here, and its controllers have
        // actors in the scene that the base fixture tears down afterwards.
        NxReleaseControllerManager(manager);
        EXPECT_EQ(managerAllocator.liveBytes, 0u);
        KitTest::TearDown();
    }

    // Valid settings shared by the tests; a test that needs a bad value changes the returned copy
    // before using it.
    NxCapsuleControllerDesc Desc(const Vector3f& position) const
    {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3(position.x, position.y, position.z);
        desc.radius = kRadius;
        desc.height = kCylinder;
        desc.skinWidth = kSkin;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = kCos45;
        desc.climbingMode = CLIMB_CONSTRAINED;
        desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
        // The cast is needed because this method is const while the descriptor takes a mutable
        // pointer. The report is a fixture member, so it outlives the controllers, which go in
        // TearDown.
        desc.callback = const_cast<RecordingHitReport*>(&report);
        return desc;
    }
    NxCapsuleController* Make(const Vector3f& position)
    {
        // The downcast holds because Desc always describes a capsule. A null result stays null,
        // which is why callers check it.
        return static_cast<NxCapsuleController*>(manager->createController(scene, Desc(position)));
    }

    /// A static box of half extents at the position, turned by angle (radians) about z.
    NxShape* Box(const Vector3f& halfExtents, const Vector3f& position, float angle = 0.0f, uint16_t group = 0)
    {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        // Quaternion for a turn about z, in x, y, z, w order, built from half the angle: 60
        // degrees gives z = sin 30 = 0.5 and w = cos 30 = 0.866.
        const Quaternionf turn(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle));
        return AddStatic(box, NxPose::FromQuaternion(turn, position));
    }
    /// The floor: a large box whose top is at y 0.
    NxShape* Floor() { return Box(Vector3f(20.0f, 0.5f, 20.0f), Vector3f(0.0f, -0.5f, 0.0f)); }

    // Narrows the double position to floats so that it can be compared with a Vector3f as a whole.
    static Vector3f Position(const NxController& controller)
    {
        const NxExtendedVec3& p = controller.getPosition();
        return Vector3f(float(p.x), float(p.y), float(p.z));
    }
    // Returns the collision flags of this one move. By default every group is active and no
    // distance is too short.
    static uint32_t Move(NxController& controller, const Vector3f& disp, uint32_t groups = kEveryGroup,
                         float minDist = 0.0f)
    {
        uint32_t flags = 0;
        controller.move(disp, groups, minDist, flags);
        return flags;
    }

    // Separate from the base fixture's allocator, so the manager's memory can be counted apart
    // from the SDK's.
    CountingAllocator managerAllocator;
    NxControllerManager* manager = nullptr;
    RecordingHitReport report;
};

TEST_F(ControllerTest, TheDescriptorTestRefusesNegativeSettingsAndSizesThatAreNotPositive)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of these lambdas captures anything.
        void (*change)(NxCapsuleControllerDesc&);
        bool valid;
    };
    // Zero is the boundary: it is accepted for the slope limit, skin and step offset, but refused
    // for the radius and height.
    const Case cases[] = {
        {"as made", [](NxCapsuleControllerDesc&) {}, true},
        {"zero slope limit, skin and step",
         [](NxCapsuleControllerDesc& d) { d.slopeLimit = d.skinWidth = d.stepOffset = 0.0f; }, true},
        {"negative slope limit", [](NxCapsuleControllerDesc& d) { d.slopeLimit = -0.1f; }, false},
        {"negative skin width", [](NxCapsuleControllerDesc& d) { d.skinWidth = -0.01f; }, false},
        {"negative step offset", [](NxCapsuleControllerDesc& d) { d.stepOffset = -1.0f; }, false},
        {"zero radius", [](NxCapsuleControllerDesc& d) { d.radius = 0.0f; }, false},
        {"negative radius", [](NxCapsuleControllerDesc& d) { d.radius = -1.0f; }, false},
        {"zero height", [](NxCapsuleControllerDesc& d) { d.height = 0.0f; }, false},
        {"position not a number", [](NxCapsuleControllerDesc& d) { d.position.y = NAN; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxCapsuleControllerDesc desc = Desc(Vector3f(0, 2, 0));
        c.change(desc);
        EXPECT_EQ(desc.isValid(), c.valid);
        // Counted afresh for each case, so that a refused descriptor can be shown to leave no
        // actor behind.
        const uint32_t actors = scene->getNbActors();
        NxController* controller = manager->createController(scene, desc);
        EXPECT_EQ(controller != nullptr, c.valid);
        EXPECT_EQ(scene->getNbActors(), actors + (c.valid ? 1u : 0u));
        if (controller != nullptr)
            manager->releaseController(*controller);
        // Holds for both outcomes: a released controller takes its actor with it, and a refused
        // one never added any.
        EXPECT_EQ(scene->getNbActors(), actors);
    }
    EXPECT_EQ(manager->createController(nullptr, Desc(Vector3f())), nullptr);
}

TEST_F(ControllerTest, TheActorIsKinematicWithOneCapsuleShapeThatFollowsTheController)
{
    NxCapsuleController* controller = Make(Vector3f(1, 2, 3));
    ASSERT_NE(controller, nullptr);
    NxActor* actor = controller->getActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(actor->isDynamic());
    EXPECT_TRUE(actor->readBodyFlag(NX_BF_KINEMATIC));
    ASSERT_EQ(actor->getNbShapes(), 1u);
    NxCapsuleShape* shape = actor->getShapes()[0]->isCapsule();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getRadius(), kRadius);
    EXPECT_EQ(shape->getHeight(), kCylinder);
    // The shape pointer fetched earlier is used again below, so the resize must change the
    // existing shape rather than replace it.
    EXPECT_TRUE(controller->setRadius(0.25f));
    // A refused height must leave the old one in place, as the check on the shape shows.
    EXPECT_FALSE(controller->setHeight(-1.0f));
    EXPECT_EQ(shape->getRadius(), 0.25f);
    EXPECT_EQ(shape->getHeight(), kCylinder);
    EXPECT_TRUE(controller->setPosition(NxExtendedVec3(4, 5, 6)));
    // The infinite position is refused, and the actor must still be at (4, 5, 6) from the call
    // before.
    EXPECT_FALSE(controller->setPosition(NxExtendedVec3(0, INFINITY, 0)));
    EXPECT_EQ(actor->getGlobalPosition(), Vector3f(4, 5, 6));
    EXPECT_EQ(manager->FindControllerOfActor(*actor), controller);
}

TEST_F(ControllerTest, AControllerComesToRestOnEveryKindOfShapeKeepingTheSkinWidth)
{
    // Each obstacle tops out at y 0 in its own group, under a controller of its own.
    NxSphereShapeDesc sphere;
    // Centred at y -1 with radius 1, its top is at 0.
    sphere.radius = 1.0f;
    sphere.group = 1;
    NxCapsuleShapeDesc capsule;
    // Centred at y -1, its top is at -1 + 0.5 + 0.5 = 0.
    capsule.radius = 0.5f;
    capsule.height = 1.0f;
    capsule.group = 2;
    NxPlaneShapeDesc plane;
    plane.normal = Vector3f(0, 1, 0);
    plane.d = 0.0f;
    // The plane is endless and runs under all the other lanes at the same height, so only its own
    // group keeps it out of their results.
    plane.group = 3;
    NxConvexShapeDesc convex;
    convex.meshData = CookCubeHull(*sdk);
    ASSERT_NE(convex.meshData, nullptr);
    convex.group = 4;
    const std::vector<Vector3f> quad = {Vector3f(-2, 0, -2), Vector3f(2, 0, -2), Vector3f(2, 0, 2), Vector3f(-2, 0, 2)};
    NxTriangleMeshShapeDesc mesh;
    // This index order makes both triangles face up: for 0, 2, 1 the edges (4, 0, 4) and (4, 0, 0)
    // have the cross product (0, 16, 0).
    mesh.meshData = CookTriangles(*sdk, quad, {0, 2, 1, 0, 3, 2});
    ASSERT_NE(mesh.meshData, nullptr);
    mesh.group = 5;

    struct Case {
        const char* name;
        NxShape* shape;
        uint16_t group;
    };
    const Case cases[] = {
        {"box", Box(Vector3f(1, 0.5f, 1), Vector3f(0, -0.5f, 0)), 0},
        {"sphere", AddStatic(sphere, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(10, -1, 0))), 1},
        {"capsule", AddStatic(capsule, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(20, -1, 0))), 2},
        {"plane", AddStatic(plane), 3},
        {"convex", AddStatic(convex, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(40, -0.5f, 0))), 4},
        {"triangle mesh", AddStatic(mesh, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(50, 0, 0))), 5},
    };
    // These must match the x positions given to the shapes above, in the same order. The plane has
    // no position, so 30 is simply a free lane.
    const float xs[] = {0, 10, 20, 30, 40, 50};
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.shape, nullptr);
        NxController* controller = Make(Vector3f(xs[i], 3, 0));
        ASSERT_NE(controller, nullptr);
        // The report is shared by all six controllers, so the hits of the previous lane must go
        // before the count below.
        report.hits.clear();
        // Only the bit of this lane's group is set. The 5 asked for is more than the 1.92
        // available, so the move must end in contact.
        EXPECT_EQ(Move(*controller, Vector3f(0, -5, 0), 1u << c.group), uint32_t(NXCC_COLLISION_DOWN));
        EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
        EXPECT_NEAR(controller->getPosition().x, xs[i], 1e-6);
        ASSERT_EQ(report.hits.size(), 1u);
        const NxControllerShapeHit& hit = report.hits[0];
        EXPECT_EQ(hit.shape, c.shape);
        EXPECT_EQ(hit.controller, controller);
        EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.worldPos.y, 0.0, 1e-4);
        EXPECT_NEAR(hit.worldPos.x, xs[i], 1e-3);
        EXPECT_EQ(hit.dir, Vector3f(0, -1, 0));
        // The length is the distance travelled up to the contact, 3 - 1.08 = 1.92, not the 5 that
        // was asked for.
        EXPECT_NEAR(hit.length, 3.0 - kRestHeight, 1e-4);
        // Standing there, a further move down meets the same shape at once and stays.
        report.hits.clear();
        EXPECT_EQ(Move(*controller, Vector3f(0, -1, 0), 1u << c.group), uint32_t(NXCC_COLLISION_DOWN));
        EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
        ASSERT_EQ(report.hits.size(), 1u);
        EXPECT_NEAR(report.hits[0].length, 0.0f, 1e-5f);
    }
}

TEST_F(ControllerTest, AWallStopsAMoveIntoItAndADiagonalMoveSlidesAlongIt)
{
    Floor();
    // Spans x 1 to 2, so the centre must stop at 1 - 0.5 - 0.08 = 0.42.
    NxShape* wall = Box(Vector3f(0.5f, 3, 10), Vector3f(1.5f, 3, 0));
    NxController* controller = Make(Vector3f(0, float(kRestHeight), 0));
    ASSERT_NE(controller, nullptr);
    const uint32_t flags = Move(*controller, Vector3f(2, 0, 0));
    // The move has no downward part, yet the down flag is expected too: a sideways move also has
    // to meet the floor it stands on.
    EXPECT_EQ(flags, uint32_t(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
    EXPECT_NEAR(controller->getPosition().x, 1.0 - kRadius - kSkin, 1e-4);
    EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
    bool wallHit = false;
    // Searches for the wall because the order of the hits is not part of what is tested; the count
    // below rules out repeats.
    for (const NxControllerShapeHit& hit : report.hits)
        if (hit.shape == wall) {
            wallHit = true;
            EXPECT_NEAR(hit.worldNormal.x, -1.0f, 1e-4f);
            EXPECT_NEAR(hit.worldPos.x, 1.0, 1e-4);
        }
    EXPECT_TRUE(wallHit);
    EXPECT_EQ(report.hits.size(), 2u) << "the wall and the floor, each once";

    // The controller already touches the wall, so the x part is lost while the whole z part must
    // remain, from 0 to 1.
    Move(*controller, Vector3f(1, 0, 1));
    EXPECT_NEAR(controller->getPosition().x, 1.0 - kRadius - kSkin, 1e-4);
    EXPECT_NEAR(controller->getPosition().z, 1.0, 1e-4);
    EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
}

TEST_F(ControllerTest, ACeilingStopsAMoveUpAndAnswersTheFlagAbove)
{
    // A ceiling whose underside is at y 3.
    Box(Vector3f(5, 0.5f, 5), Vector3f(0, 3.5f, 0));
    NxController* controller = Make(Vector3f(0, 0, 0));
    ASSERT_NE(controller, nullptr);
    // There is no floor in this scene, so the up flag must come alone. The centre stops 1.08 below
    // the ceiling, at 1.92.
    EXPECT_EQ(Move(*controller, Vector3f(0, 5, 0)), uint32_t(NXCC_COLLISION_UP));
    EXPECT_NEAR(controller->getPosition().y, 3.0 - kRestHeight, 1e-4);
    ASSERT_EQ(report.hits.size(), 1u);
    EXPECT_NEAR(report.hits[0].worldNormal.y, -1.0f, 1e-4f);
}

TEST_F(ControllerTest, StepsUpToTheStepOffsetAreClimbedAndHigherOnesStop)
{
    // One lane along +x per step, the step's near face at x 0.9.
    const struct {
        // The two heights lie on either side of the 0.3 step offset set in Desc.
        float height;
        bool climbed;
        float z;
    } cases[] = {{0.25f, true, 0.0f}, {0.4f, false, 10.0f}};
    Floor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Half the height is used for both the extent and the centre, which puts the bottom on the
        // floor and the top at c.height.
        Box(Vector3f(2, 0.5f * c.height, 2), Vector3f(2.9f, 0.5f * c.height, c.z));
        NxController* controller = Make(Vector3f(0, float(kRestHeight), c.z));
        ASSERT_NE(controller, nullptr);
        // Far enough to carry the centre past the face at 0.9, so a climbing capsule stands on the
        // flat top and not on its edge. Its height is then exactly 1.08 + 0.25 = 1.33.
        Move(*controller, Vector3f(1.2f, 0, 0));
        if (c.climbed) {
            EXPECT_NEAR(controller->getPosition().x, 1.2, 1e-4);
            EXPECT_NEAR(controller->getPosition().y, kRestHeight + c.height, 1e-4);
        } else {
            // Only an upper bound of 0.4, which leaves the skin out of the sum.
            EXPECT_LT(controller->getPosition().x, 0.9 - kRadius);
            EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
        }
    }
}

TEST_F(ControllerTest, ARampSteeperThanTheLimitIsNotClimbedAndAGentleOneIs)
{
    // One lane per ramp, its top face rising in +x from the floor at x 1.2.
    const struct {
        float degrees;
        bool climbed;
        float z;
    } cases[] = {{60.0f, false, 0.0f}, {30.0f, true, 10.0f}};
    Floor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float angle = c.degrees * 3.1415927f / 180.0f;
        // The centre lies half a thickness below the top face, measured along the face's normal
        // (-sin, cos), so that the face passes through x 1.2 at y 0. At 30 degrees the centre is
        // (1.45, -0.433).
        Box(Vector3f(4, 0.5f, 3), Vector3f(1.2f + 0.5f * std::sin(angle), -0.5f * std::cos(angle), c.z), angle);
        NxController* controller = Make(Vector3f(0, float(kRestHeight), c.z));
        ASSERT_NE(controller, nullptr);
        // Twenty moves add up to 2.0 along x, enough to reach well past the foot of the ramp, each
        // with a small pull down.
        for (int i = 0; i < 20; ++i)
            Move(*controller, Vector3f(0.1f, -0.05f, 0));
        // The rise must exceed 0.3, the step offset, so that a single step up cannot pass for
        // climbing the ramp.
        if (c.climbed)
            EXPECT_GT(controller->getPosition().y, kRestHeight + 0.3);
        else
            EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-3);
        // Without this, a controller that never moved would satisfy the steep case.
        EXPECT_GT(controller->getPosition().x, 0.5) << "it walked up to the ramp";
    }
}

/// A field of 1 m cells, 1 mm samples: flat up to row 6, then a lane (columns up to 10) rising
/// at 20 degrees to a plateau and a lane (columns from 11) rising at 60 degrees.
int16_t RampAndWall(uint32_t r, uint32_t c)
{
    // Rows run along x and columns along z. The clamp keeps the rows before 6 flat instead of
    // letting them sink below zero.
    const double run = std::max(0.0, double(r) - 6.0);
    // The gentle lane reaches its full 4 m at row 17, as 11 * tan 20 = 4.004; the steep one
    // reaches 6 m at row 10, as 4 * tan 60 = 6.93.
    const double rise = c <= 10 ? std::min(run * std::tan(20.0 * kPi / 180.0), 4.0)
                                : std::min(run * std::tan(60.0 * kPi / 180.0), 6.0);
    // Rounded to the nearest millimetre. The largest sample is 6000, which fits in 16 bits.
    return int16_t(std::lround(rise * 1000.0));
}

TEST_F(ControllerTest, OnAFieldAndOnAMeshOfItsTrianglesTheGentleRampIsClimbedAndTheSteepOneStops)
{
    // 25 rows and 23 columns of samples span 24 m by 22 m, so the whole walk to x 17 stays on the
    // field.
    const Samples samples(25, 23, RampAndWall, Checkered);
    NxHeightFieldShapeDesc fieldDesc;
    fieldDesc.heightField = sdk->createHeightField(samples.Desc());
    ASSERT_NE(fieldDesc.heightField, nullptr);
    // Turns the millimetre samples back into metres: 4000 becomes 4.0.
    fieldDesc.heightScale = 0.001f;
    NxShape* field = AddStatic(fieldDesc);
    ASSERT_NE(field, nullptr);
    // The mesh of the same triangles lies 100 m further along z.
    NxTriangleMeshShapeDesc meshDesc;
    // The triangles are read from the field's shape, so that shape has to exist before the mesh
    // can be cooked.
    meshDesc.meshData = CookFieldTriangles(*sdk, *field->isHeightField());
    ASSERT_NE(meshDesc.meshData, nullptr);
    NxShape* mesh = AddStatic(meshDesc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0, 0, 100)));
    ASSERT_NE(mesh, nullptr);

    // z 5 lies in the gentle lane (columns up to 10) and z 17 in the steep one; the mesh cases add
    // its 100 m offset.
    const struct {
        const char* name;
        NxShape* shape;
        float z;
        bool climbs;
    } cases[] = {{"field, 20 degrees", field, 5, true},
                 {"field, 60 degrees", field, 17, false},
                 {"mesh, 20 degrees", mesh, 105, true},
                 {"mesh, 60 degrees", mesh, 117, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxController* controller = Make(Vector3f(2, 3, c.z));
        ASSERT_NE(controller, nullptr);
        // Clears the earlier lanes' hits, which name other shapes and would fail the loop at the
        // end.
        report.hits.clear();
        // It falls onto the flat part and stands there.
        EXPECT_EQ(Move(*controller, Vector3f(0, -5, 0)), uint32_t(NXCC_COLLISION_DOWN));
        EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-3);
        ASSERT_FALSE(report.hits.empty());
        EXPECT_EQ(report.hits[0].shape, c.shape);
        // Then it walks along +x with gravity's pull.
        for (int i = 0; i < 150; ++i)
            Move(*controller, Vector3f(0.1f, -0.05f, 0));
        const NxExtendedVec3 at = controller->getPosition();
        EXPECT_NEAR(at.z, c.z, 0.05);
        if (c.climbs) {
            // 150 moves of 0.1 add up to 15 m, from x 2 to x 17, so little progress may be lost on
            // the way up.
            EXPECT_GT(at.x, 16.0) << "it walked up the ramp onto the plateau";
            EXPECT_NEAR(at.y, kRestHeight + 4.0, 0.05);
        } else {
            EXPECT_LT(at.x, 6.5) << "the wall stops it";
            // The bound is the 0.3 step offset plus 0.05 of tolerance.
            EXPECT_LT(at.y, kRestHeight + 0.35) << "it climbs no higher than its step offset";
        }
        // Covers the fall and all 150 moves, since the report was not cleared in between.
        for (const NxControllerShapeHit& hit : report.hits)
            EXPECT_EQ(hit.shape, c.shape);
    }
}

TEST_F(ControllerTest, AStaticShapeMovedResizedOrAddedIsMetWhereItIsNow)
{
    // Each lane's box is elsewhere for a first move down, then a change puts it under the
    // controller: the scene's tree of static bounds must follow.
    const struct {
        const char* name;
        // Needs std::function rather than a function pointer because the last case captures the
        // fixture to add a box.
        std::function<void(NxShape& box, float z)> change;
    } cases[] = {
        {"actor moved", [](NxShape& box, float z) { box.getActor().setGlobalPosition(Vector3f(0, -0.5f, z)); }},
        {"shape moved", [](NxShape& box, float z) { box.setGlobalPosition(Vector3f(0, -0.5f, z)); }},
        {"shape resized", [](NxShape& box, float) { box.isBox()->setDimensions(Vector3f(1, 0.5f, 30)); }},
        {"shape added", [this](NxShape&, float z) { Box(Vector3f(1, 0.5f, 1), Vector3f(0, -0.5f, z)); }},
    };
    float z = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lanes are 100 m apart so that the box resized to a half extent of 30 cannot reach the
        // next one.
        z += 100.0f;
        // Starts 20 m away along z. The resize case leaves it there and stretches it to cover z -
        // 10 to z + 50, which includes the controller.
        NxShape* box = Box(Vector3f(1, 0.5f, 1), Vector3f(0, -0.5f, z + 20.0f));
        NxController* controller = Make(Vector3f(0, 3, z));
        ASSERT_NE(controller, nullptr);
        // This move ends at y 2, which leaves 0.92 to fall once the box is in place.
        EXPECT_EQ(Move(*controller, Vector3f(0, -1, 0)), 0u) << "nothing under it yet";
        c.change(*box, z);
        EXPECT_EQ(Move(*controller, Vector3f(0, -5, 0)), uint32_t(NXCC_COLLISION_DOWN));
        EXPECT_NEAR(controller->getPosition().y, kRestHeight, 1e-4);
    }
}

TEST_F(ControllerTest, ShapesOutsideTheActiveGroupsAndTriggersArePassed)
{
    Floor();
    // A wall of group 7 on x 1..2 and a trigger on x -2..-1.
    Box(Vector3f(0.5f, 3, 10), Vector3f(1.5f, 3, 0), 0.0f, 7);
    NxBoxShapeDesc trigger;
    trigger.dimensions = Vector3f(0.5f, 3, 10);
    // Added to the default flags rather than replacing them.
    trigger.shapeFlags |= NX_TRIGGER_ENABLE;
    AddStatic(trigger, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(-1.5f, 3, 0)));
    NxController* controller = Make(Vector3f(0, float(kRestHeight), 0));
    ASSERT_NE(controller, nullptr);
    Move(*controller, Vector3f(-3, 0, 0));
    EXPECT_NEAR(controller->getPosition().x, -3.0, 1e-4) << "the trigger is passed";
    // Goes from x -3 to 3, back through the trigger and then through the wall, with only bit 7
    // cleared from the mask.
    Move(*controller, Vector3f(6, 0, 0), kEveryGroup & ~(1u << 7));
    EXPECT_NEAR(controller->getPosition().x, 3.0, 1e-4) << "group 7 is not active";
    // The previous move left the controller beyond the wall, so it now meets the far face at x 2
    // and stops at 2 + 0.5 + 0.08 = 2.58.
    Move(*controller, Vector3f(-3, 0, 0));
    EXPECT_NEAR(controller->getPosition().x, 2.0 + kRadius + kSkin, 1e-4) << "group 7 stops it when active";
}

TEST_F(ControllerTest, MovesShorterThanTheMinimumDistanceAreSkipped)
{
    Floor();
    NxController* controller = Make(Vector3f(0, 2, 0));
    ASSERT_NE(controller, nullptr);
    // Both parts, 0.05 sideways and 0.05 down, are below the minimum of 0.1, so nothing is swept
    // and no flag is set.
    EXPECT_EQ(Move(*controller, Vector3f(0.05f, -0.05f, 0), kEveryGroup, 0.1f), 0u);
    // An exact comparison is right here, because a skipped move must not touch the position at
    // all.
    EXPECT_EQ(Position(*controller), Vector3f(0, 2, 0));
    EXPECT_TRUE(report.hits.empty());
    // The minimum applies to each part by itself: 0.5 down is carried out, 0.05 sideways is
    // dropped. The end at y 1.5 is still clear of the floor.
    Move(*controller, Vector3f(0.05f, -0.5f, 0), kEveryGroup, 0.1f);
    EXPECT_NEAR(controller->getPosition().y, 1.5, 1e-5) << "only the sideways part was too short";
    EXPECT_NEAR(controller->getPosition().x, 0.0, 1e-6);
}

TEST_F(ControllerTest, ControllersMeetEachOtherAndReportItAsAControllerHit)
{
    NxController* first = Make(Vector3f(0, 2, 0));
    NxController* second = Make(Vector3f(3, 2, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Move(*first, Vector3f(5, 0, 0));
    // Two radii but only one skin width separate the centres: 3 - 1 - 0.08 = 1.92.
    EXPECT_NEAR(first->getPosition().x, 3.0 - 2.0 * kRadius - kSkin, 1e-4);
    // The other controller's actor has a capsule shape too, but meeting it must not also count as
    // a shape hit.
    EXPECT_TRUE(report.hits.empty());
    ASSERT_EQ(report.controllerHits.size(), 1u);
    EXPECT_EQ(report.controllerHits[0].other, second);
    // With its collision off, the second controller no longer blocks, and the first passes through
    // it for the full 5, from 1.92 to 6.92.
    second->setCollision(false);
    Move(*first, Vector3f(5, 0, 0));
    EXPECT_NEAR(first->getPosition().x, 3.0 - 2.0 * kRadius - kSkin + 5.0, 1e-4);
}

TEST_F(ControllerTest, TheManagerAllocatesOnlyThroughItsAllocatorAndReleasesEverything)
{
    // Taken before any controller exists, as the baseline for what their actors use from the SDK's
    // allocator.
    const size_t sdkBytes = allocator.liveBytes;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Make(Vector3f(float(i) * 3.0f, 2, 0)), nullptr);
    EXPECT_GT(managerAllocator.allocations, 3u);
    EXPECT_EQ(manager->getNbControllers(), 3u);
    // Counted while the three controllers are alive, so the purge must lower it by exactly three.
    const uint32_t actors = scene->getNbActors();
    manager->purgeControllers();
    EXPECT_EQ(manager->getNbControllers(), 0u);
    EXPECT_EQ(scene->getNbActors(), actors - 3);
    // Allows up to 64 bytes above the baseline to stay in use after the purge.
    EXPECT_LE(allocator.liveBytes, sdkBytes + 64) << "the actors went back to the SDK";
}

TEST(CapsuleSweepGeometry, SegmentToHullDistancesAreExact)
{
    using nxkit::Vec3d;
    // The corners of a cube from -1 to 1 on each axis, so the expected distances can be worked by
    // hand: a point at (2, 2) in x and y is sqrt(2) from the edge at (1, 1).
    const Vec3d cube[8] = {Vec3d(-1, -1, -1), Vec3d(1, -1, -1), Vec3d(-1, 1, -1), Vec3d(1, 1, -1),
                           Vec3d(-1, -1, 1),  Vec3d(1, -1, 1),  Vec3d(-1, 1, 1),  Vec3d(1, 1, 1)};
    // The cases differ in where the nearest points lie: on a face, an edge or a corner, and at an
    // end or in the middle of the segment. The last has equal ends, so a segment of zero length
    // must work as well.
    const struct {
        const char* name;
        Vec3d a0, a1;
        double distance;
    } cases[] = {
        {"above a face", Vec3d(-0.5, 3, 0), Vec3d(0.5, 3, 0), 2.0},
        {"beside an edge", Vec3d(2, 2, -5), Vec3d(2, 2, 5), std::sqrt(2.0)},
        {"toward a corner", Vec3d(2, 2, 2), Vec3d(3, 3, 3), std::sqrt(3.0)},
        {"crossing over a face", Vec3d(-5, 1.5, 0.2), Vec3d(5, 1.5, 0.2), 0.5},
        {"a point", Vec3d(0, 0, 4), Vec3d(0, 0, 4), 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = 0.0;
        Vec3d onSegment, onHull;
        ASSERT_TRUE(nxkit::SegmentHullDistance(c.a0, c.a1, cube, 8, distance, onSegment, onHull));
        EXPECT_NEAR(distance, c.distance, 1e-9);
        // Tests the two returned points by their gap and not by their place, because a segment
        // parallel to a face has many equally near pairs.
        const Vec3d gap = onSegment - onHull;
        EXPECT_NEAR(std::sqrt(Dot(gap, gap)), c.distance, 1e-9);
    }
    double distance;
    Vec3d onSegment, onHull;
    // Both ends are outside the cube, on opposite sides, so the overlap can only be found along
    // the segment and not by testing its ends. The outputs are not checked when the answer is
    // false.
    EXPECT_FALSE(nxkit::SegmentHullDistance(Vec3d(-5, 0, 0), Vec3d(5, 0, 0), cube, 8, distance, onSegment, onHull))
        << "a segment through the cube overlaps it";
}

}  // namespace
