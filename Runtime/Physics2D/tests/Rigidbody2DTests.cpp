// Rigidbody2D: the mass rule, the repair of its settings, the body's creation and destruction,
// the transform-to-body direction, the one-step angular velocity override and the animator's root
// motion.
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

TEST_F(Physics2DTest, MassIsTheSettingAndTriggersAddNothingToTheShape)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0));
    body.SetMass(3.0f);
    // This trigger sits at the body's origin. Had it counted, it would pull the centre of mass
    // away from x = 2.
    AddCircle(*body.GetGameObject(), 1.0f, true);
    CircleCollider2D& solid = AddCircle(*body.GetGameObject(), 0.5f);
    solid.SetCenter(Vector2f(2.0f, 0.0f));
    // The rebuild gives the fixture its new centre before the mass data is read.
    solid.Recreate(false);
    b2Body& b = *body.GetBody();
    EXPECT_FLOAT_EQ(3.0f, b.GetMass());
    EXPECT_NEAR(2.0f, b.GetLocalCenter().x, kTolerance2D);
    EXPECT_NEAR(0.0f, b.GetLocalCenter().y, kTolerance2D);
    // The library answers the inertia about the body origin: 0.5 m r² about the centre + m |c|².
    EXPECT_NEAR(0.5f * 3.0f * 0.25f + 3.0f * 4.0f, b.GetInertia(), 1e-3f);

    // Fixing the angle removes the disc's own 0.5 * 3 * 0.25 = 0.375, so the answer drops from
    // 12.375 to 12. The m |c|² part stays because the library adds it whenever the inertia is
    // asked for.
    body.SetFixedAngle(true);
    EXPECT_NEAR(3.0f * 4.0f, b.GetInertia(), 1e-3f) << "no rotational inertia of its own";
    EXPECT_FLOAT_EQ(3.0f, b.GetMass());
}

TEST_F(Physics2DTest, ABodyWithoutShapesHasItsMassAtItsOrigin)
{
    // The body stands away from the world origin, so a local centre of 0 cannot be confused with a
    // world position.
    Rigidbody2D& body = MakeBody("bare", Vector3f(1, 1, 0));
    // The setter raises 0 to the smallest mass, 0.0001, at once; no CheckConsistency is needed.
    body.SetMass(0.0f);
    EXPECT_FLOAT_EQ(0.0001f, body.GetBody()->GetMass());
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetLocalCenter().x);
    // With no shape to derive it from, the inertia is a plain 1 and does not follow the tiny mass.
    EXPECT_NEAR(1.0f, body.GetBody()->GetInertia(), kTolerance2D);
}

TEST_F(Physics2DTest, StoredSettingsOutOfRangeAreRepaired)
{
    // Detached, so that the copies do not join a game object.
    Rigidbody2D& body = Make<Rigidbody2D>();
    // Each row holds the stored values, then those expected after the repair. Numbers past a limit
    // are clamped, with gravity scale limited on both sides. A mass that is not a number becomes
    // 0.0001, and such drags or gravity scale become 0. Modes out of range return to 0, 1 and 0,
    // and the last row shows that the highest valid modes are kept.
    const struct {
        float mass, linearDrag, angularDrag, gravityScale;
        uint8_t interpolate, sleeping, detection;
        float keptMass, keptLinearDrag, keptAngularDrag, keptGravityScale;
        int keptInterpolate, keptSleeping, keptDetection;
    } cases[] = {
        {0.0f, -1.0f, 2e6f, 2e6f, 5, 3, 2, 0.0001f, 0.0f, 1e6f, 1e6f, 0, 1, 0},
        {NAN, NAN, NAN, -2e6f, 3, 7, 9, 0.0001f, 0.0f, 0.0f, -1e6f, 0, 1, 0},
        {2e6f, 0.5f, 0.5f, -0.5f, 2, 2, 1, 1e6f, 0.5f, 0.5f, -0.5f, 2, 2, 1},
    };
    for (const auto& row : cases)
    {
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(body, bytes);
        // The four floats and five bytes end the stream, padded to 4.
        uint8_t* tail = bytes.data() + bytes.size() - 24;
        const float floats[4] = {row.mass, row.linearDrag, row.angularDrag, row.gravityScale};
        std::memcpy(tail, floats, sizeof(floats));
        // The floats fill bytes 0 to 15 of the tail. Bytes 16 and 17 belong to two other settings
        // and keep what was written, so the three modes start at 18. A new serialized field at the
        // end of the body would shift these offsets.
        tail[18] = row.interpolate;
        tail[19] = row.sleeping;
        tail[20] = row.detection;
        Rigidbody2D& copy = Make<Rigidbody2D>();
        ReadObjectFromVector(copy, bytes);
        // The getters are read only after this explicit repair of the loaded values.
        copy.CheckConsistency();
        // A value that is not a number never compares equal, so the second row would fail if one
        // were left in place.
        EXPECT_FLOAT_EQ(row.keptMass, copy.GetMass());
        EXPECT_FLOAT_EQ(row.keptLinearDrag, copy.GetLinearDrag());
        EXPECT_FLOAT_EQ(row.keptAngularDrag, copy.GetAngularDrag());
        EXPECT_FLOAT_EQ(row.keptGravityScale, copy.GetGravityScale());
        EXPECT_EQ(row.keptInterpolate, copy.GetInterpolate());
        EXPECT_EQ(row.keptSleeping, copy.GetSleepingMode());
        EXPECT_EQ(row.keptDetection, copy.GetCollisionDetection());
    }
}

TEST_F(Physics2DTest, StartAsleepCreatesASleepingBodyThatATouchOnTheTransformWakes)
{
    Rigidbody2D& body = MakeBody("sleeper", Vector3f(0, 0, 0));
    body.SetSleepingMode(kRigidbody2DStartAsleep);
    // As a scene file wakes it: the body is made, the settings are not re-applied.
    body.DestroyBody();
    // This makes a new library body, so the pointer is fetched again through GetBody afterwards
    // rather than kept from before.
    body.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_NE(nullptr, body.GetBody());
    EXPECT_FALSE(body.GetBody()->IsAwake());
    // The position reaches the body at once, without a step, and waking is part of that.
    TransformOf(body).SetPosition(Vector3f(2, 3, 0));
    EXPECT_TRUE(body.GetBody()->IsAwake());
    EXPECT_FLOAT_EQ(2.0f, body.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(3.0f, body.GetBody()->GetPosition().y);
}

TEST_F(Physics2DTest, StartAsleepBodiesStayAsleepWhenTheirGameObjectBecomesActive)
{
    // Activation applies the settings again; their setters wake a body that existed, not the
    // one the activation has just made asleep. A falling body and a kinematic one, as a pool of
    // objects activated later has them.
    Rigidbody2D& falling = MakeBody("falling", Vector3f(0, 4, 0), 0.5f);
    Rigidbody2D& kinematic = MakeBody("kinematic", Vector3f(3, 4, 0), 0.5f);
    // Made kinematic while still active, so the activation below has to restore this setting as
    // well as the sleeping mode.
    kinematic.SetIsKinematic(true);
    for (Rigidbody2D* body : {&falling, &kinematic})
    {
        body->SetSleepingMode(kRigidbody2DStartAsleep);
        // Deactivation destroys the library body, so the one checked after SetActive(true) is new
        // and its sleep state comes from the activation alone.
        body->GetGameObject()->SetActive(false);
        ASSERT_EQ(nullptr, body->GetBody());
        body->GetGameObject()->SetActive(true);
        ASSERT_NE(nullptr, body->GetBody());
        EXPECT_FALSE(body->GetBody()->IsAwake()) << body->GetName();
    }
    // Only the falling body is checked after the steps, since a kinematic one would not fall even
    // if awake.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(4.0f, TransformOf(falling).GetPosition().y) << "asleep, it does not fall";

    // A body that starts awake is made awake, and falls.
    Rigidbody2D& awake = MakeBody("awake", Vector3f(-3, 4, 0), 0.5f);
    // The same cycle with the sleeping mode left alone shows that activation does not put every
    // body to sleep.
    awake.GetGameObject()->SetActive(false);
    awake.GetGameObject()->SetActive(true);
    EXPECT_TRUE(awake.GetBody()->IsAwake());
    // A single step of gravity is enough to bring it below its start.
    Step();
    EXPECT_LT(TransformOf(awake).GetPosition().y, 4.0f);
}

TEST_F(Physics2DTest, MovingTheTransformOfAKinematicBodyTeleportsItAtOnce)
{
    Rigidbody2D& body = MakeBody("platform", Vector3f(0, 0, 0));
    body.SetIsKinematic(true);
    // The depth of 3 has no counterpart in the body; only x, y and the turn about z carry over. No
    // step runs before the checks.
    TransformOf(body).SetPosition(Vector3f(-4, 1, 3));
    // The angle is in radians, as the library's is, so 0.7 comes back unchanged.
    TransformOf(body).SetRotation(EulerToQuaternion(Vector3f(0, 0, 0.7f)));
    EXPECT_FLOAT_EQ(-4.0f, body.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, body.GetBody()->GetPosition().y);
    EXPECT_NEAR(0.7f, body.GetBody()->GetAngle(), kTolerance2D);
}

TEST_F(Physics2DTest, SwitchingToKinematicStopsTheBodyAndBackLeavesItAtRest)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0));
    body.SetGravityScale(0.0f);
    // The velocities are set on the library body directly, so the switch has to clear them there.
    body.GetBody()->SetLinearVelocity(b2Vec2(5.0f, 1.0f));
    body.GetBody()->SetAngularVelocity(2.0f);
    // The library's own change to kinematic keeps the velocities, and a kinematic body goes on
    // moving with them, so the switch must zero them itself.
    body.SetIsKinematic(true);
    EXPECT_EQ(b2_kinematicBody, body.GetBody()->GetType());
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetAngularVelocity());
    body.SetIsKinematic(false);
    // Had the old velocity of 5 come back, this step of 0.02 would have moved the body by 0.1.
    Step();
    EXPECT_FLOAT_EQ(0.0f, TransformOf(body).GetPosition().x);
}

TEST_F(Physics2DTest, MoveRotationTurnsForOneStepThenRestoresVelocityAndDamping)
{
    Rigidbody2D& body = MakeBody("turner", Vector3f(0, 0, 0));
    body.SetGravityScale(0.0f);
    body.GetBody()->SetAngularVelocity(0.5f);
    // A turn of 0.5 within one step of 0.02 needs an angular velocity of 25. Damping is 0 for that
    // step, as it would slow the turn and leave it short. The library caps a step's turn at half
    // pi, so 0.5 can be reached in one.
    body.MoveRotation(0.5f);
    EXPECT_FLOAT_EQ(0.5f / 0.02f, body.GetBody()->GetAngularVelocity());
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetAngularDamping());
    Step();
    EXPECT_NEAR(0.5f, body.GetBody()->GetAngle(), 1e-3f);
    // The velocity held before the call and the damping of 0.05 return once the step is over; the
    // 25 does not carry on.
    EXPECT_FLOAT_EQ(0.5f, body.GetBody()->GetAngularVelocity());
    EXPECT_FLOAT_EQ(0.05f, body.GetBody()->GetAngularDamping());
}

TEST_F(Physics2DTest, ReparentingMovesTheBodyToTheListOfItsNewDepth)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0));
    GameObject& holder = MakeObject("holder", Vector3f(0, 0, 0));
    // Depth 0 is a transform without a parent, and each parent adds one.
    EXPECT_EQ(1, GetPhysics2DManager()->GetDepthList(0).Count());
    // The list changes on the reparenting itself, with no step between. Both counts are checked,
    // so a body left in the old list or entered in two is caught.
    TransformOf(body).SetParent(holder.QueryTransform());
    EXPECT_EQ(0, GetPhysics2DManager()->GetDepthList(0).Count());
    EXPECT_EQ(1, GetPhysics2DManager()->GetDepthList(1).Count());
}

TEST_F(Physics2DTest, DestroyingTheBodyMovesItsCollidersToTheGroundOrDropsThem)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0));
    CircleCollider2D& circle = AddCircle(*body.GetGameObject(), 1.0f);
    ASSERT_EQ(&body, circle.GetAttachedRigidbody());
    // Only the body component goes. The circle stays active and is rebuilt on the shared ground
    // body, which has no Rigidbody2D to report.
    DestroyObjectImmediateChecked(&body);
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_EQ(nullptr, circle.GetAttachedRigidbody());
    EXPECT_EQ(GetPhysics2DGroundBody(), circle.GetFixtures()[0]->GetBody());

    Rigidbody2D& second = MakeBody("second", Vector3f(0, 0, 0));
    CircleCollider2D& other = AddCircle(*second.GetGameObject(), 1.0f);
    // Here the whole object becomes inactive, its collider included, so the fixtures are dropped
    // instead of moving to the ground.
    second.GetGameObject()->SetActive(false);
    EXPECT_EQ(nullptr, second.GetBody());
    EXPECT_TRUE(other.GetFixtures().empty());
}

TEST_F(Physics2DTest, RootMotionMovesTheBodyAndIsHandledOnceAndFrameWithoutTimeGivesNoVelocity)
{
    const Quaternionf turned = EulerToQuaternion(Vector3f(0, 0, 0.5f));
    // The message carries a pointer to the record. The receiver marks that same record, so the
    // caller reads handled from it after the send.
    auto send = [](Rigidbody2D& body, AnimatorMoveRecord& record) {
        MessageData data(kMessageParameterNativeAnimatorMove, &record);
        body.GetGameObject()->SendEngineMessage(kOnAnimatorMoveBuiltin, data);
    };

    // A kinematic body is teleported by the delta and turned to the record's angle.
    Rigidbody2D& platform = MakeBody("platform", Vector3f(1, 2, 0));
    platform.SetIsKinematic(true);
    AnimatorMoveRecord record;
    // Added to the start at (1, 2) this gives (1.5, 1); the z of 3 is ignored.
    record.deltaPosition = Vector3f(0.5f, -1.0f, 3.0f);
    record.newRotation = turned;
    send(platform, record);
    EXPECT_EQ(1, record.handled);
    EXPECT_FLOAT_EQ(1.5f, platform.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, platform.GetBody()->GetPosition().y);
    EXPECT_NEAR(0.5f, platform.GetBody()->GetAngle(), kTolerance2D);
    // A record another receiver handled moves nothing.
    send(platform, record);
    // The flag is still set from the first send. Applying the record again would give x = 2.
    EXPECT_FLOAT_EQ(1.5f, platform.GetBody()->GetPosition().x);

    // A dynamic body takes the delta as a velocity over the frame time.
    Rigidbody2D& walker = MakeBody("walker", Vector3f(0, 0, 0));
    walker.SetGravityScale(0.0f);
    // An inverse of 50 is a frame of 0.02, so the delta (0.1, 0.02) becomes the velocity (5, 1).
    TestClock2D::InverseDeltaTime() = 50.0f;
    AnimatorMoveRecord step;
    step.deltaPosition = Vector3f(0.1f, 0.02f, 0.0f);
    step.newRotation = turned;
    send(walker, step);
    EXPECT_EQ(1, step.handled);
    EXPECT_FLOAT_EQ(5.0f, walker.GetBody()->GetLinearVelocity().x);
    EXPECT_FLOAT_EQ(1.0f, walker.GetBody()->GetLinearVelocity().y);
    // The rotation is reached as in MoveRotation, 0.5 over one step.
    EXPECT_FLOAT_EQ(0.5f / 0.02f, walker.GetBody()->GetAngularVelocity());

    // A frame without time leaves the body finite and still.
    TestClock2D::InverseDeltaTime() = 0.0f;
    // A new record is needed because step is already marked as handled.
    AnimatorMoveRecord still;
    still.deltaPosition = Vector3f(0.1f, 0.02f, 0.0f);
    still.newRotation = Quaternionf::identity;
    send(walker, still);
    EXPECT_EQ(1, still.handled);
    // The delta times an inverse of 0 gives 0, and this replaces the earlier velocity of 5 instead
    // of adding to it.
    EXPECT_EQ(0.0f, walker.GetBody()->GetLinearVelocity().x);
    // This is the walker's first step, so any drift in x would come from the frame without time.
    Step();
    EXPECT_TRUE(std::isfinite(walker.GetBody()->GetPosition().x));
    EXPECT_NEAR(0.0f, walker.GetBody()->GetPosition().x, kTolerance2D);

    // A gravity weight of 0 holds a falling body up for the step; 1 leaves gravity alone.
    for (float weight : {0.0f, 1.0f})
    {
        // Each weight gets a fresh body and record, so neither a velocity nor the handled flag
        // carries over. The inverse frame time is still 0 here, yet the gravity weight takes
        // effect.
        Rigidbody2D& faller = MakeBody("faller", Vector3f(0, 10, 0));
        AnimatorMoveRecord move;
        move.newRotation = Quaternionf::identity;
        move.gravityWeight = weight;
        send(faller, move);
        Step();
        if (weight == 0.0f)
            EXPECT_NEAR(0.0f, faller.GetBody()->GetLinearVelocity().y, kTolerance2D);
        else
            EXPECT_LT(faller.GetBody()->GetLinearVelocity().y, -0.1f);
    }
}
