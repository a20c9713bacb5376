// Rigidbodies over the kit's dynamics: falling, resting and sleeping; the write-back order; the
// colliders that join a body; kinematic and sleeping bodies moved through their transforms;
// constraints, mass and continuous detection; interpolation; constant forces and root motion; and
// the collision and trigger messages their game objects receive.
#include <string>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"

namespace {

/// Class ID of the recording component; not used by the program.
enum { kContactRecorderClassID = 97 };

/// Records the collision and trigger messages its game object receives; its scripts would handle
/// all three collision messages.
class ContactRecorder : public Component {
public:
    // Super and kClassID are what the class registration and the lookup by class ID build on;
    // GetClassID has to return the ID under which RegisterMoreClasses registers this class.
    typedef Component Super;
    enum { kClassID = kContactRecorderClassID };
    explicit ContactRecorder(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    int CollectSupportedMessages() override { return 3; }

    // One received message. A trigger message fills collider and leaves collision default; a
    // collision message does the reverse. The Collision is stored by value, so an entry does not
    // depend on the sender's record once the handler has returned. The collider and body pointers
    // inside it are still plain pointers.
    struct Entry {
        std::string message;
        Collider* collider;
        Collision collision;
    };
    // Stores the entry before running the hook, so a hook that looks at entries already finds the
    // message that triggered it. Trigger messages go through Triggered, which runs no hook.
    void Collided(const char* message, Collision* collision)
    {
        entries.push_back({message, nullptr, *collision});
        // The hook is empty unless a test sets it, and calling an empty std::function throws.
        if (onMessage)
            onMessage();
    }
    void Triggered(const char* message, Collider* collider) { entries.push_back({message, collider, Collision()}); }
    void OnCollisionEnter(Collision* c) { Collided("OnCollisionEnter", c); }
    void OnCollisionStay(Collision* c) { Collided("OnCollisionStay", c); }
    void OnCollisionExit(Collision* c) { Collided("OnCollisionExit", c); }
    void OnTriggerEnter(Collider* c) { Triggered("OnTriggerEnter", c); }
    void OnTriggerStay(Collider* c) { Triggered("OnTriggerStay", c); }
    void OnTriggerExit(Collider* c) { Triggered("OnTriggerExit", c); }

    int Count(const std::string& message) const
    {
        int count = 0;
        for (const Entry& entry : entries)
            count += entry.message == message ? 1 : 0;
        return count;
    }
    std::vector<std::string> Distinct() const
    {
        std::vector<std::string> result;
        for (const Entry& entry : entries)
            if (result.empty() || result.back() != entry.message)
                result.push_back(entry.message);
        return result;
    }

    std::vector<Entry> entries;
    // Lets a test run code from inside the delivery of a collision message, for example to look at
    // engine state that holds just for that time.
    std::function<void()> onMessage;
};

// Fixture shared by the tests below: it makes ContactRecorder known to the object and message
// systems, then offers helpers that add bodies and recorders to a collider's game object and
// advance the physics manager. Simulation runs only when a test asks for it, so state between two
// calls of Steps can be checked without anything moving.
class RigidbodyTest : public ColliderTest {
protected:
    void RegisterMoreClasses() override
    {
        // ContactRecorder is registered with Component as its base class, so Component goes first.
        RegisterClass_Component();
        Object::RegisterClass(kContactRecorderClassID, Component::kClassID, "ContactRecorder", sizeof(ContactRecorder),
                              CreateObjectOfClass<ContactRecorder>, false);
    }
    void RegisterMoreHandlers() override
    {
        // The collision handlers take a Collision pointer and name that parameter kind explicitly;
        // the trigger handlers take a Collider and rely on the default kind.
        RegisterMessageHandler<&ContactRecorder::OnCollisionEnter>(kOnCollisionEnter, kMessageParameterCollision);
        RegisterMessageHandler<&ContactRecorder::OnCollisionStay>(kOnCollisionStay, kMessageParameterCollision);
        RegisterMessageHandler<&ContactRecorder::OnCollisionExit>(kOnCollisionExit, kMessageParameterCollision);
        RegisterMessageHandler<&ContactRecorder::OnTriggerEnter>(kOnTriggerEnter);
        RegisterMessageHandler<&ContactRecorder::OnTriggerStay>(kOnTriggerStay);
        RegisterMessageHandler<&ContactRecorder::OnTriggerExit>(kOnTriggerExit);
    }

    Rigidbody& AddBody(Collider& collider) { return AddBody(*collider.GetGameObject()); }
    // Adds the body by class name, the way the recorder is added, and then looks it up. The result
    // is dereferenced unchecked, so the object must be able to take a Rigidbody.
    Rigidbody& AddBody(GameObject& gameObject)
    {
        AddComponentsByName(gameObject, "Rigidbody", nullptr);
        return *gameObject.QueryComponent<Rigidbody>();
    }
    ContactRecorder& AddRecorder(Collider& collider)
    {
        AddComponentsByName(*collider.GetGameObject(), "ContactRecorder", nullptr);
        // As a script component does once its script is known.
        collider.GetGameObject()->RefreshSupportedMessages();
        // The lookup goes by class ID, and that ID is registered for ContactRecorder, which is
        // what makes the downcast valid.
        return *static_cast<ContactRecorder*>(collider.GetGameObject()->QueryComponentOfClass(kContactRecorderClassID));
    }
    /// A static ground box of size (4, 1, 4) topped at y 0.
    BoxCollider& MakeGround()
    {
        // The box is 1 high and centred at y -0.5, so its top is at -0.5 + 0.5 = 0. A unit box
        // resting on it therefore has its centre at y 0.5, the height several tests rely on.
        BoxCollider& ground = MakeBox("Ground", Vector3f(0, -0.5f, 0));
        ground.SetSize(Vector3f(4, 1, 4));
        return ground;
    }
    // Each call of FixedUpdate is one fixed step of 0.02 s, so 50 steps are one simulated second.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }
};

TEST_F(RigidbodyTest, ADroppedBoxRestsOnTheGroundAndSleeps)
{
    MakeGround();
    BoxCollider& box = MakeBox("Box", Vector3f(0, 3, 0));
    Rigidbody& body = AddBody(box);
    ASSERT_NE(nullptr, body.GetActor());
    EXPECT_EQ(&body, box.GetRigidbody());
    int steps = 0;
    // The step limit keeps a body that never falls asleep from hanging the test: 150 steps of 0.02
    // s are 3 s, and running into the limit fails the check after the loop.
    while (!body.IsSleeping() && steps < 150)
    {
        m_Manager->FixedUpdate();
        ++steps;
    }
    EXPECT_LT(steps, 150) << "asleep within 3 s";
    // The ground's top is at 0 and the box is 1 high, so its centre settles at 0.5; the tolerance
    // leaves room for the small overlap or gap of a resting contact.
    EXPECT_NEAR(0.5f, TransformOf(box).GetPosition().y, 0.02f) << "the transform was written back";
}

TEST_F(RigidbodyTest, NestedBodiesAreWrittenBackParentsFirst)
{
    BoxCollider& parent = MakeBox("Parent", Vector3f(0, 5, 0));
    BoxCollider& child = MakeBox("Child", Vector3f(3, 5, 0), &TransformOf(parent));
    Rigidbody& parentBody = AddBody(parent);
    Rigidbody& childBody = AddBody(child);
    // The body without a body above it is in bucket 0 and the one nested under it in bucket 1. The
    // order matters because writing a parent's transform carries its children along: a child
    // written first would then be dragged off its actor's pose by the parent's fall.
    EXPECT_EQ(&parentBody.GetPhysicsBody(), m_Manager->GetRigidbodyBucket(0).First()->GetOwner());
    EXPECT_EQ(&childBody.GetPhysicsBody(), m_Manager->GetRigidbodyBucket(1).First()->GetOwner());
    Steps(10);
    // Both fell as bodies of their own: the child's written pose is its own actor's.
    EXPECT_NEAR(childBody.GetActor()->getGlobalPosition().y, TransformOf(child).GetPosition().y, 1e-4f);
    EXPECT_LT(TransformOf(parent).GetPosition().y, 5.0f);
}

TEST_F(RigidbodyTest, AChildColliderJoinsTheBodyAtItsPoseAndIsStaticAgainWithoutIt)
{
    BoxCollider& root = MakeBox("Root", Vector3f(1, 2, 3));
    TransformOf(root).SetLocalScale(Vector3f(2, 2, 2));
    SphereCollider& child = MakeCollider<SphereCollider>("Child", Vector3f(1, 2, 5), &TransformOf(root));
    Rigidbody& body = AddBody(root);
    ASSERT_EQ(&body, child.GetRigidbody());
    EXPECT_EQ(2u, body.GetActor()->getNbShapes());
    // In the body's unscaled frame the sphere sits 2 along z.
    EXPECT_NEAR(0.0f, Magnitude(child.GetShape()->getLocalPose().position - Vector3f(0, 0, 2)), kTolerance);

    // Both colliders lose the actor their shapes were on. They have to get shapes on static actors
    // in its place, or they would drop out of the scene together with the body.
    DestroyObjectImmediateChecked(&body);
    ASSERT_NE(nullptr, child.GetShape());
    EXPECT_EQ(nullptr, child.GetRigidbody());
    EXPECT_FALSE(child.GetShape()->getActor().isDynamic());
    RaycastHit hit;
    // The ray runs along z through x 1, y 2, the line on which both colliders sit, so a hit shows
    // that static geometry is back in the scene and can be queried.
    ASSERT_TRUE(Cast(NxRay(Vector3f(1, 2, -10), Vector3f(0, 0, 1)), hit));
}

TEST_F(RigidbodyTest, KinematicAndSleepingBodiesFollowTheirTransforms)
{
    BoxCollider& mover = MakeBox("Mover", Vector3f(0, 0, 0));
    Rigidbody& kinematic = AddBody(mover);
    kinematic.SetIsKinematic(true);
    TransformOf(mover).SetPosition(Vector3f(2, 0, 0));
    // The step gives the simulation the chance to carry the kinematic actor to the transform's
    // pose, and also to overwrite the transform if write-back still applied to it.
    Steps(1);
    EXPECT_EQ(Vector3f(2, 0, 0), kinematic.GetActor()->getGlobalPosition());
    EXPECT_EQ(Vector3f(2, 0, 0), TransformOf(mover).GetPosition()) << "no longer written from the actor";

    BoxCollider& sleeper = MakeBox("Sleeper", Vector3f(10, 0, 0));
    Rigidbody& sleeping = AddBody(sleeper);
    sleeping.GetActor()->putToSleep();
    m_Manager->SetTransformMessagesEnabled(false);
    TransformOf(sleeper).SetPosition(Vector3f(10, 4, 0));
    m_Manager->SetTransformMessagesEnabled(true);
    // No step runs between the move and this check, so the sleeping actor must have taken the new
    // pose without any simulation.
    EXPECT_EQ(Vector3f(10, 4, 0), sleeping.GetActor()->getGlobalPosition());
}

TEST_F(RigidbodyTest, ConstraintsMassAndTriggerOnlyBodies)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 10, 0));
    Rigidbody& body = AddBody(box);
    body.SetConstraints(4);
    body.GetActor()->putToSleep();
    // Going from 4 to 4 | 32 only adds a bit, so nothing that was held is released and the body
    // may stay asleep. Going on to 32 clears bit 4; a freed axis can let the body move again, so
    // it has to wake.
    body.SetConstraints(4 | 32);
    EXPECT_TRUE(body.IsSleeping()) << "adding a constraint does not wake";
    body.SetConstraints(32);
    EXPECT_FALSE(body.IsSleeping()) << "clearing one does";
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_ROT_Y));
    EXPECT_FALSE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_POS_Y));

    body.SetMass(0.0f);
    // A mass of zero is not stored as such: it is raised to a floor of 1e-7, and the getter
    // reports the raised value.
    EXPECT_EQ(1e-7f, body.GetMass());

    BoxCollider& zone = MakeBox("Zone", Vector3f(5, 0, 0));
    // Made a trigger before the body is added, so the actor has no solid shape from its first
    // moment. There is then no volume to derive mass properties from, and the body uses its set
    // mass, unit inertia and a centre of mass at its origin.
    zone.SetIsTrigger(true);
    Rigidbody& triggerBody = AddBody(zone);
    triggerBody.SetMass(3.0f);
    EXPECT_EQ(3.0f, triggerBody.GetActor()->getMass());
    EXPECT_EQ(Vector3f(1, 1, 1), triggerBody.GetActor()->getMassSpaceInertiaTensor());
    EXPECT_EQ(Vector3f(0, 0, 0), triggerBody.GetActor()->getCMassLocalPosition());

    // A child box 2 m along x carries the body's mass there; made a trigger (as a script sets
    // isTrigger) it no longer counts, and the body falls back to unit inertia at its origin.
    BoxCollider& hull = MakeBox("Hull", Vector3f(20, 0, 0));
    Rigidbody& hullBody = AddBody(hull);
    // Takes the hull's own box out of the mass computation. If it still counted, two equal boxes
    // at 20 and 22 would put the centre of mass at 1 along x and not at 2.
    hull.SetEnabled(false);
    BoxCollider& keel = MakeBox("Keel", Vector3f(22, 0, 0), &TransformOf(hull));
    ASSERT_EQ(&hullBody, keel.GetRigidbody());
    EXPECT_NEAR(2.0f, hullBody.GetActor()->getCMassLocalPosition().x, kTolerance);
    keel.SetIsTrigger(true);
    EXPECT_EQ(Vector3f(0, 0, 0), hullBody.GetActor()->getCMassLocalPosition());
    EXPECT_EQ(Vector3f(1, 1, 1), hullBody.GetActor()->getMassSpaceInertiaTensor());
    // Turning the trigger back into a solid collider must recompute the mass properties too, so
    // the fallback values do not stick.
    keel.SetIsTrigger(false);
    EXPECT_NEAR(2.0f, hullBody.GetActor()->getCMassLocalPosition().x, kTolerance);
}

TEST_F(RigidbodyTest, ContinuousDetectionGivesHalfSizeSkeletonsAndMeshCollidersMoveWithoutCooking)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    Rigidbody& body = AddBody(box);
    EXPECT_EQ(nullptr, box.GetShape()->getCCDSkeleton());
    // The shape is fetched from the collider again after each mode change, because a new mode
    // rebuilds the shapes and a pointer kept from before would dangle.
    body.SetCollisionDetectionMode(1);
    ASSERT_NE(nullptr, box.GetShape()->getCCDSkeleton());
    // One skeleton vertex for each corner of the box.
    EXPECT_EQ(8u, box.GetShape()->getCCDSkeleton()->getNbVertices());
    // Mode 1 gives the shape a skeleton but leaves the dynamic-dynamic flag clear; mode 2 sets it.
    // That flag is what separates the two continuous modes in the thin wall test.
    EXPECT_EQ(0u, box.GetShape()->getFlags() & NX_SF_DYNAMIC_DYNAMIC_CCD);
    body.SetCollisionDetectionMode(2);
    EXPECT_NE(0u, box.GetShape()->getFlags() & NX_SF_DYNAMIC_DYNAMIC_CCD);
    body.SetCollisionDetectionMode(0);
    EXPECT_EQ(nullptr, box.GetShape()->getCCDSkeleton());
    // Counted in the SDK, not on the shape: dropping the shape's reference is not enough, the
    // skeletons of the earlier modes must have been released as well.
    EXPECT_EQ(0u, GetPhysicsSDK()->getNbCCDSkeletons());

    Mesh& mesh = Make<Mesh>();
    const Vector3f corners[] = {Vector3f(-1, -1, 0), Vector3f(-1, 1, 0), Vector3f(1, -1, 0)};
    mesh.SetVertices(corners, 3);
    const uint32_t triangle[] = {0, 1, 2};
    mesh.SetSubMeshCount(1);
    ASSERT_TRUE(mesh.SetTriangles(triangle, 3, 0));
    BoxCollider& holder = MakeBox("Holder", Vector3f(10, 0, 0));
    Rigidbody& holderBody = AddBody(holder);
    MeshCollider& collider = MakeCollider<MeshCollider>("Mesh", Vector3f(10, 0, 0));
    TransformOf(collider).SetLocalScale(Vector3f(2, 2, 2));
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    // Read after the scale and the mesh are set, so the cooking those cause is part of the
    // baseline. The comparison at the end then covers just the change of parent and the change of
    // mode.
    const uint32_t cooks = NxGetCookedMeshCount();
    // A new parent alone (no scale change) moves the shape to the parent's body.
    TransformOf(collider).SetParent(&TransformOf(holder), Transform::kWorldPositionStays | Transform::kDisableTransformMessage);
    // SetParent was told to hold back its message, so the collider is notified by hand, with the
    // parent change as the one reason given.
    collider.TransformChanged(ChangeParent);
    // The mesh's object now belongs to the holder's hierarchy and no longer stands on its own in
    // the fixture's list. pop_back fits because it was the last object made; creating another one
    // before this point would remove the wrong entry.
    m_GameObjects.pop_back();
    EXPECT_EQ(&holderBody, collider.GetRigidbody());
    holderBody.SetCollisionDetectionMode(1);
    EXPECT_EQ(&holderBody, collider.GetRigidbody());
    EXPECT_EQ(nullptr, collider.GetShape()->getCCDSkeleton()) << "mesh colliders sweep no skeleton";
    EXPECT_EQ(cooks, NxGetCookedMeshCount()) << "moved to the body without cooking";
}

// A box of size 0.5 thrown at 100 m/s (2 m a fixed step) at a wall 0.04 thick: the discrete mode
// lets it through; the continuous modes stop it at the wall. A moving wall stops it only in the
// dynamic-dynamic mode (2).
TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall)
{
    struct Case {
        int mode;
        bool movingWall;
        bool stopped;
    };
    // In the discrete case the box moves 2 m a step and its centre is at 2, 4 and then 6. At 4 its
    // front is at 4.25, short of the wall at 4.98; at 6 its back is at 5.75, past 5.02. The two
    // never overlap at the end of a step, so no contact is found.
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {1, true, false}, {2, true, true}};
    // Each case gets a lane of its own 10 further along z, since the walls and boxes of earlier
    // cases stay in the scene. A wall reaches 2 to either side, so lanes do not touch.
    float z = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.movingWall ? ", moving wall" : ""));
        BoxCollider& wall = MakeBox("Wall", Vector3f(5, 0, z));
        wall.SetSize(Vector3f(0.04f, 4, 4));
        if (c.movingWall)
        {
            Rigidbody& wallBody = AddBody(wall);
            wallBody.SetUseGravity(false);
            // Without gravity the wall stays at its height, and the large mass keeps the hit from
            // pushing it far. The checks still measure from the wall's current position.
            wallBody.SetMass(1000.0f);
        }
        BoxCollider& box = MakeBox("Box", Vector3f(0, 0, z));
        box.SetSize(Vector3f(0.5f, 0.5f, 0.5f));
        Rigidbody& body = AddBody(box);
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(c.mode);
        body.SetVelocity(Vector3f(100, 0, 0));
        Steps(10);
        const float wallX = TransformOf(wall).GetPosition().x;
        const float x = TransformOf(box).GetPosition().x;
        if (c.stopped)
        {
            EXPECT_LT(x, wallX);
            // A box stopped at the near face has its centre about 4.98 - 0.25 = 4.73, within 1 of
            // the wall. The lower bound catches a box that was thrown back; one that passes freely
            // is near 20 after 10 steps.
            EXPECT_GT(x, wallX - 1.0f) << "held at the wall";
        }
        else
            EXPECT_GT(x, wallX + 5.0f);
        z += 10.0f;
    }
}

TEST_F(RigidbodyTest, InterpolationBlendsAndExtrapolationRunsAhead)
{
    // Static so that the captureless lambda below can read it while the test changes it between
    // calls.
    static double s_FrameTime = 0.0;
    PhysicsHost host = RecordingHost::Make();
    host.frameTime = [] { return s_FrameTime; };
    // With the last fixed step at time 0, a frame time of 0.01 lies half a step of 0.02 s after
    // it.
    host.lastFixedStepTime = [] { return 0.0; };
    SetPhysicsHost(host);
    for (int mode : {1, 2})
    {
        SCOPED_TRACE(mode);
        BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
        Rigidbody& body = AddBody(box);
        body.SetUseGravity(false);
        body.SetInterpolation(mode);
        body.SetVelocity(Vector3f(10, 0, 0));
        Steps(1);
        const float simulated = body.GetActor()->getGlobalPosition().x;
        ASSERT_NEAR(0.2f, simulated, 1e-3f);
        s_FrameTime = 0.01;
        m_Manager->Interpolate();
        // After one step at 10 m/s the body is at 0.2. Mode 1 blends from the previous pose:
        // halfway between 0 and 0.2 is 0.1. Mode 2 runs ahead by velocity times the time since the
        // step: 0.2 + 10 * 0.01 = 0.3.
        const float expected = mode == 1 ? 0.5f * simulated : simulated + 0.1f;
        EXPECT_NEAR(expected, TransformOf(box).GetPosition().x, 1e-3f);
        // The interpolated pose is for display. The simulated one must return to the transform, or
        // the blended position would be taken for a move made by the user.
        m_Manager->RestoreInterpolatedPoses();
        EXPECT_NEAR(simulated, TransformOf(box).GetPosition().x, 1e-5f);
        s_FrameTime = 0.0;
        // The next mode starts with a new box at the same place, so this one has to go first,
        // along with its entry at the end of the list.
        DestroyObjectImmediateChecked(box.GetGameObject());
        m_GameObjects.pop_back();
    }
}

TEST_F(RigidbodyTest, ANewInterpolatedBodyGoesToTheFrontOfTheManagersList)
{
    BoxCollider& first = MakeBox("First", Vector3f(0, 0, 0));
    Rigidbody& firstBody = AddBody(first);
    BoxCollider& second = MakeBox("Second", Vector3f(5, 0, 0));
    Rigidbody& secondBody = AddBody(second);
    firstBody.SetInterpolation(1);
    secondBody.SetInterpolation(2);
    // Both modes share one list, and the order depends on when interpolation was switched on: the
    // second body was set last and comes first.
    std::vector<const PhysicsBody*> order;
    for (const RigidbodyInterpolationNode* node : m_Manager->GetInterpolationList())
        order.push_back(node->body);
    ASSERT_EQ(2u, order.size());
    EXPECT_EQ(&secondBody.GetPhysicsBody(), order[0]);
    EXPECT_EQ(&firstBody.GetPhysicsBody(), order[1]);
}

TEST_F(RigidbodyTest, LoadingABodyLeavesItsCollidersShapesAlone)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    Rigidbody& body = AddBody(box);
    SphereCollider& sphere = MakeCollider<SphereCollider>("Child", Vector3f(0, 1, 0), &TransformOf(box));
    ASSERT_EQ(&body, sphere.GetRigidbody());
    // Shapes are compared by serial number and not by address, since a rebuilt shape could be
    // given the address of the one just freed.
    const uint32_t boxShape = box.GetShape()->serial, sphereShape = sphere.GetShape()->serial;
    // Woken as an instantiated copy is: the body's values are applied to the actor again.
    body.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(boxShape, box.GetShape()->serial) << "the same detection mode rebuilds nothing";
    EXPECT_EQ(sphereShape, sphere.GetShape()->serial);
    body.SetCollisionDetectionMode(1);
    EXPECT_NE(boxShape, box.GetShape()->serial) << "a new mode rebuilds them";
}

TEST_F(RigidbodyTest, ARotationMatrixTurnsADynamicBodyAtOnceAndAKinematicOneByAMove)
{
    // A quarter turn about y as a matrix: x goes to -z.
    Matrix3x3f quarter;
    // Get takes the row and then the column. Column 0 is the image of x and reads (0, 0, -1);
    // column 2 is the image of z and reads (1, 0, 0).
    quarter.Get(0, 2) = 1.0f;
    quarter.Get(1, 1) = 1.0f;
    quarter.Get(2, 0) = -1.0f;
    for (bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        // The first box stays in the scene, so the kinematic one is placed 5 away to keep them
        // from touching.
        BoxCollider& box = MakeBox(kinematic ? "Kinematic" : "Dynamic", Vector3f(kinematic ? 5.0f : 0.0f, 0, 0));
        Rigidbody& body = AddBody(box);
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        body.SetRotationMatrix(quarter);
        const Vector3f turned = body.GetActor()->getGlobalPose().Rotate(Vector3f(1, 0, 0));
        EXPECT_NEAR(0.0f, turned.x, 1e-6f);
        EXPECT_NEAR(-1.0f, turned.z, 1e-6f);
        // A kinematic body is moved toward its target during the step, so a target that missed the
        // rotation would show up here. The zero angular velocity afterwards shows that the turn
        // was set as a pose and left no spin behind.
        Steps(1);
        const Vector3f after = body.GetActor()->getGlobalPose().Rotate(Vector3f(1, 0, 0));
        EXPECT_NEAR(-1.0f, after.z, 1e-5f) << "still turned after the step (a kinematic one by its target)";
        EXPECT_NEAR(0.0f, Magnitude(body.GetAngularVelocity()), 1e-5f);
    }
}

TEST_F(RigidbodyTest, ConstantForcesNeedABodyAndPushOnlyADynamicOne)
{
    BoxCollider& lonely = MakeBox("Lonely", Vector3f(0, 0, 0));
    AddComponentsByName(*lonely.GetGameObject(), "ConstantForce", nullptr);
    ConstantForce* unattached = lonely.GetGameObject()->QueryComponent<ConstantForce>();
    ASSERT_NE(nullptr, unattached);
    // Adding it brought the rigidbody it requires; a forced removal leaves it without one.
    DestroyObjectImmediateChecked(lonely.GetGameObject()->QueryComponent<Rigidbody>(), true);
    ASSERT_EQ(nullptr, lonely.GetGameObject()->QueryComponent<Rigidbody>());
    {
        LogCapture log;
        // Called twice to show that the message is logged on each update and not just the first
        // time.
        unattached->FixedUpdate();
        unattached->FixedUpdate();
        ASSERT_EQ(2u, log.Count());
        EXPECT_EQ("ConstantForce requires a Rigidbody component, but non is present.", log.GetMessages()[0]);
    }
    for (bool kinematic : {false, true})
    {
        BoxCollider& box = MakeBox("Pushed", Vector3f(kinematic ? 20.0f : 10.0f, 0, 0));
        AddComponentsByName(*box.GetGameObject(), "ConstantForce", nullptr);
        Rigidbody& body = *box.GetGameObject()->QueryComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        ConstantForce* force = box.GetGameObject()->QueryComponent<ConstantForce>();
        force->SetForce(Vector3f(0, 10, 0));
        // Steps drives the physics manager alone, so the component's own update is called by hand,
        // and before the step, which is what turns the force into velocity. For a mass of 1, a
        // force of 10 over 0.02 s gives 0.2 m/s, above the 0.1 asked for.
        force->FixedUpdate();
        Steps(1);
        if (kinematic)
            EXPECT_EQ(0.0f, TransformOf(box).GetPosition().y);
        else
            EXPECT_GT(body.GetVelocity().y, 0.1f);
    }
}

TEST_F(RigidbodyTest, RootMotionWithFullGravityWeightKeepsTheVerticalVelocity)
{
    static float s_InverseDelta = 50.0f;
    PhysicsHost host = RecordingHost::Make();
    host.inverseDeltaTime = [] { return s_InverseDelta; };
    SetPhysicsHost(host);
    BoxCollider& box = MakeBox("Walker", Vector3f(0, 5, 0));
    Rigidbody& body = AddBody(box);
    body.SetVelocity(Vector3f(0, -3, 0));
    AnimatorMoveRecord record;
    // Velocity is the delta times the inverse frame time: 0.02 * 50 = 1 along x. Along y it would
    // be 0.5 * 50 = 25, but a gravity weight of 1 keeps the body's own -3.
    record.deltaPosition = Vector3f(0.02f, 0.5f, 0);
    record.newRotation = Quaternionf::identity;
    record.gravityWeight = 1.0f;
    // The message carries the record's address, so the handler can report back through handled.
    MessageData data(kMessageParameterNativeAnimatorMove, &record);
    box.GetGameObject()->SendEngineMessage(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(record.handled);
    EXPECT_NEAR(1.0f, body.GetVelocity().x, 1e-5f);
    EXPECT_NEAR(-3.0f, body.GetVelocity().y, 1e-5f) << "the vertical velocity is the body's own";

    // A frame without time: the time manager's guarded inverse is 1, so the velocity is the delta.
    s_InverseDelta = 1.0f;
    AnimatorMoveRecord still = record;
    // The copy carries the mark left by the first send, so it is cleared to start as a fresh
    // record. With a gravity weight of 0 the vertical delta counts in full: 0.5 * 1 = 0.5.
    still.handled = 0;
    still.gravityWeight = 0.0f;
    MessageData stillData(kMessageParameterNativeAnimatorMove, &still);
    box.GetGameObject()->SendEngineMessage(kOnAnimatorMoveBuiltin, stillData);
    EXPECT_TRUE(IsFinite(body.GetVelocity())) << "a frame without time gives no infinite velocity";
    EXPECT_NEAR(0.02f, body.GetVelocity().x, 1e-6f);
    EXPECT_NEAR(0.5f, body.GetVelocity().y, 1e-6f);
}

TEST_F(RigidbodyTest, CollisionsReachBothSidesOnceEnteredEveryStepAndOnceLeft)
{
    BoxCollider& ground = MakeGround();
    ContactRecorder& groundLog = AddRecorder(ground);
    // The underside of the box is at 0.5 - 0.5 = 0, level with the ground's top, so the pair
    // touches from the first step and the message counts below are exact.
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0.5f, 0));
    Rigidbody& body = AddBody(box);
    ContactRecorder& boxLog = AddRecorder(box);
    EXPECT_EQ(2, body.GetActor()->getGroup()) << "its scripts handle every collision message";
    EXPECT_EQ(2, ground.GetShape()->getActor().getGroup());
    // Kept awake: a body at rest falls asleep and its pairs go quiet until it wakes.
    for (int step = 0; step < 10; ++step)
    {
        body.GetActor()->wakeUp();
        Steps(1);
    }
    ASSERT_FALSE(groundLog.entries.empty());
    ASSERT_FALSE(boxLog.entries.empty());
    for (ContactRecorder* log : {&groundLog, &boxLog})
    {
        EXPECT_EQ(1, log->Count("OnCollisionEnter"));
        // Ten steps in all: the first gives the enter and the other nine a stay each. The step
        // with the enter does not add a stay of its own.
        EXPECT_EQ(9, log->Count("OnCollisionStay")) << "a stay every step after the first";
        EXPECT_EQ("OnCollisionEnter", log->entries.front().message);
    }
    // Each side sees the record from its side; the contacts name the colliders that touched.
    const Collision& seenByGround = groundLog.entries.back().collision;
    EXPECT_EQ(&body, seenByGround.rigidbodies[1]);
    EXPECT_EQ(&ground, seenByGround.colliders[0]);
    EXPECT_EQ(&box, seenByGround.colliders[1]);
    ASSERT_FALSE(seenByGround.contacts.empty());
    // The normal points down, from the box toward the ground.
    EXPECT_NEAR(-1.0f, seenByGround.contacts[0].normal.y, 1e-3f);

    // Moved well clear of the ground, so the next step finds the pair apart and reports the exit
    // to both sides.
    body.SetPosition(Vector3f(0, 5, 0));
    Steps(1);
    EXPECT_EQ(1, groundLog.Count("OnCollisionExit"));
    EXPECT_EQ(1, boxLog.Count("OnCollisionExit"));
}

TEST_F(RigidbodyTest, ABodyOfTwoCollidersNamesTheOneThatTouched)
{
    MakeGround();
    BoxCollider& top = MakeBox("Top", Vector3f(0, 3, 0));
    // The sphere's centre is at y 2.5, level with the underside of the box, so the sphere reaches
    // lower and lands first.
    SphereCollider& foot = MakeCollider<SphereCollider>("Foot", Vector3f(0, 2.5f, 0), &TransformOf(top));
    AddBody(top);
    ContactRecorder& log = AddRecorder(top);
    Steps(60);
    ASSERT_GE(log.Count("OnCollisionEnter"), 1);
    // The recorder sits on the falling body, yet the body's collider is at index 1, just as in the
    // record the ground received in the test above. Index 0 therefore does not mean the receiver.
    EXPECT_EQ(&foot, log.entries.front().collision.colliders[1]);
}

TEST_F(RigidbodyTest, ATriggerOnABodysChildReachesTheChildTheBodyAndTheOther)
{
    BoxCollider& post = MakeBox("Post", Vector3f(0, 0, 0));
    ContactRecorder& postLog = AddRecorder(post);
    BoxCollider& carrier = MakeBox("Carrier", Vector3f(0, 3, 0));
    // Kept small so that the sensor arrives first: the sensor's underside is at 1.5 and has 1 m to
    // fall to the post's top at 0.5, while the carrier's is at 2.9 and has 2.4 m. The first entry
    // in each log is then the trigger's.
    carrier.SetSize(Vector3f(0.2f, 0.2f, 0.2f));
    BoxCollider& sensor = MakeBox("Sensor", Vector3f(0, 2, 0), &TransformOf(carrier));
    sensor.SetIsTrigger(true);
    AddBody(carrier);
    ContactRecorder& carrierLog = AddRecorder(carrier);
    ContactRecorder& sensorLog = AddRecorder(sensor);
    Steps(40);
    ASSERT_GE(sensorLog.Count("OnTriggerEnter"), 1);
    EXPECT_EQ(&post, sensorLog.entries.front().collider);
    ASSERT_GE(carrierLog.Count("OnTriggerEnter"), 1);
    EXPECT_EQ(&post, carrierLog.entries.front().collider);
    ASSERT_GE(postLog.Count("OnTriggerEnter"), 1);
    // The post is told about the sensor, the collider that overlapped it, and not about the
    // carrier whose body the sensor belongs to.
    EXPECT_EQ(&sensor, postLog.entries.front().collider);
}

TEST_F(RigidbodyTest, TimeStandingStillStillReportsAndDestroyingFromAHandlerIsDeferred)
{
    BoxCollider& ground = MakeGround();
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0.5f, 0));
    AddBody(box);
    ContactRecorder& log = AddRecorder(box);
    Steps(5);
    // The enter and the stays of the settling steps are dropped, so the count below covers the
    // zero-time update alone. The body is then woken, because sleeping pairs report nothing.
    log.entries.clear();
    box.GetRigidbody()->GetActor()->wakeUp();
    m_Manager->ZeroTimeUpdate();
    EXPECT_EQ(1, log.Count("OnCollisionStay"));

    ContactRecorder& groundLog = AddRecorder(ground);
    groundLog.onMessage = [&]() {
        // While messages are delivered, immediate destruction is switched off, so a handler cannot
        // free an object the delivery still uses. After the step the flag must be off again.
        EXPECT_TRUE(GetDisableImmediateDestruction());
        groundLog.onMessage = nullptr;
    };
    Steps(1);
    EXPECT_FALSE(GetDisableImmediateDestruction());
}

}  // namespace

TEST_F(RigidbodyTest, ABodyAddedAboveAChainOf200000TakesTheColliderAtItsBottom)
{
    // The body asks every object below it to recreate its collider; one machine stack frame per
    // level overflowed here.
    const int depth = 200000;
    GameObject* top = CreateGameObject("Top", "Transform", nullptr);
    // Only the top goes into the fixture's list; the links and the box hang below it and belong to
    // its hierarchy.
    m_GameObjects.push_back(top);
    Transform* bottom = top->QueryTransform();
    // The loop adds 199999 links below the top, which makes 200000 transforms in the chain; the
    // box then sits one level further down.
    for (int i = 1; i < depth; ++i)
    {
        GameObject* link = CreateGameObject("Link", "Transform", nullptr);
        link->QueryTransform()->SetParent(bottom, 0);
        bottom = link->QueryTransform();
    }
    BoxCollider& box = MakeBox("Bottom", Vector3f(0, 3, 0), bottom);
    // With no body above it yet the collider starts out static, so the later check shows that
    // adding the body made it change sides.
    ASSERT_EQ(nullptr, box.GetRigidbody());
    Rigidbody& body = AddBody(*top);
    EXPECT_EQ(&body, box.GetRigidbody());
    // The links carry nothing but transforms, so the one shape on the actor must be the box's, and
    // it must be the collider's current shape, not one left from before the body.
    ASSERT_EQ(1u, body.GetActor()->getNbShapes());
    EXPECT_EQ(box.GetShape(), body.GetActor()->getShapes()[0]);
}
