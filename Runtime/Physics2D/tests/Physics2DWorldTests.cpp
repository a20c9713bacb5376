// The 2D world and its manager: the patched library's run-time tunables and pair handling, the
// contact filter, the fixed step's write-back and the per-frame interpolation.
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"

namespace {
// Brings an angle into the range from -pi to pi, so 7.0 becomes about 0.717. A body's angle can
// grow past a full turn while an Euler angle read from a quaternion does not, so the two are
// compared only after wrapping.
float WrappedAngle(float radians)
{
    return std::atan2(std::sin(radians), std::cos(radians));
}
}  // namespace

TEST_F(Physics2DTest, StartUpPublishesTheManagerAndBothLoopHooks)
{
    EXPECT_EQ(GetPhysics2DManager(), TestClock2D::Published());
    EXPECT_NE(nullptr, TestClock2D::Hooks().fixedUpdate);
    EXPECT_NE(nullptr, TestClock2D::Hooks().afterFixedSteps);
    ASSERT_NE(nullptr, GetPhysics2DGroundBody());
    EXPECT_EQ(b2_staticBody, GetPhysics2DGroundBody()->GetType());
    EXPECT_FLOAT_EQ(-9.81f, World().GetGravity().y);
}

TEST_F(Physics2DTest, TheTranslationLimitPerStepIsTheSettingsSpeed)
{
    // The limit counts units per step, not per second. At 500 units per second and a step of 0.02
    // the body would move 10: a limit of 100 leaves that alone, a limit of 2 cuts it to 2.
    const struct {
        float maxTranslationSpeed, expectedDistance;
    } cases[] = {{100.0f, 10.0f}, {2.0f, 2.0f}};
    for (const auto& row : cases)
    {
        m_Settings->SetMaxTranslationSpeed(row.maxTranslationSpeed);
        m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        Rigidbody2D& body = MakeBody("fast", Vector3f(0, 0, 0));
        body.SetGravityScale(0.0f);
        body.GetBody()->SetLinearVelocity(b2Vec2(500.0f, 0.0f));
        Step();
        EXPECT_NEAR(row.expectedDistance, TransformOf(body).GetPosition().x, kTolerance2D) << row.maxTranslationSpeed;
    }
}

TEST_F(Physics2DTest, KinematicTriggerOverAStaticColliderReachesTheFilterAndReportsATrigger)
{
    Rigidbody2D& kinematic = MakeBody("sensor", Vector3f(0, 0, 0));
    kinematic.SetIsKinematic(true);
    CircleCollider2D& sensor = AddCircle(*kinematic.GetGameObject(), 1.0f, true);
    CircleCollider2D& ground = AddCircle(MakeObject("ground", Vector3f(0.5f, 0, 0)), 1.0f);
    // The stock library drops a pair without a dynamic body before it asks the contact filter, so
    // a count that rises during the step shows that this pair got as far as the filter.
    const int callsBefore = GetContactFilter2D().GetCallCount();
    Step();
    EXPECT_GT(GetContactFilter2D().GetCallCount(), callsBefore);
    const Collision2D* pair = GetCollisionListener2D().FindPair(&sensor, &ground);
    ASSERT_NE(nullptr, pair);
    EXPECT_TRUE(pair->trigger);
    EXPECT_TRUE(pair->reported);
    EXPECT_EQ(kCollision2DStaying, pair->state);
}

TEST_F(Physics2DTest, PairsWithoutADynamicBodyTouchOnlyThroughATrigger)
{
    const struct {
        bool firstKinematic, secondHasBody, secondKinematic, trigger, touches;
    } cases[] = {
        {true, false, false, false, false},  // kinematic solid over a ground collider
        {true, true, true, false, false},    // two kinematic solids
        {true, true, true, true, true},      // two kinematic bodies, one trigger
        {false, false, false, false, true},  // a dynamic body over a ground collider
    };
    for (const auto& row : cases)
    {
        Rigidbody2D& first = MakeBody("first", Vector3f(0, 0, 0));
        first.SetGravityScale(0.0f);
        first.SetIsKinematic(row.firstKinematic);
        CircleCollider2D& a = AddCircle(*first.GetGameObject(), 1.0f, row.trigger);
        GameObject& other = MakeObject("second", Vector3f(0.5f, 0, 0), row.secondHasBody ? "Rigidbody2D" : nullptr);
        if (row.secondHasBody)
            other.QueryComponent<Rigidbody2D>()->SetIsKinematic(row.secondKinematic);
        CircleCollider2D& b = AddCircle(other, 1.0f);
        Step();
        EXPECT_EQ(row.touches, GetCollisionListener2D().FindPair(&a, &b) != nullptr)
            << row.firstKinematic << row.secondHasBody << row.secondKinematic << row.trigger;
        // Both objects go before the next row, whose circles are made at the same places and would
        // overlap them. m_GameObjects holds plain pointers, so it is emptied as well; the
        // tear-down works from the instance IDs.
        DestroyObjectImmediateChecked(first.GetGameObject());
        DestroyObjectImmediateChecked(&other);
        m_GameObjects.clear();
    }
}

TEST_F(Physics2DTest, GroundCollidersNeverTouchEachOther)
{
    // Both fixtures sit on the one ground body, and the library never pairs fixtures of the same
    // body, so even a trigger reports nothing here.
    CircleCollider2D& a = AddCircle(MakeObject("a", Vector3f(0, 0, 0)), 1.0f, true);
    CircleCollider2D& b = AddCircle(MakeObject("b", Vector3f(0.5f, 0, 0)), 1.0f);
    Step();
    EXPECT_EQ(nullptr, GetCollisionListener2D().FindPair(&a, &b));
    EXPECT_EQ(GetPhysics2DGroundBody(), a.GetFixtures()[0]->GetBody());
}

TEST_F(Physics2DTest, IgnoredLayersDoNotTouch)
{
    m_Settings->IgnoreLayerCollision(8, 9, true);
    Rigidbody2D& body = MakeBody("falling", Vector3f(0, 0, 0));
    body.GetGameObject()->SetLayer(8);
    CircleCollider2D& a = AddCircle(*body.GetGameObject(), 1.0f);
    GameObject& floor = MakeObject("floor", Vector3f(0.5f, 0, 0));
    floor.SetLayer(9);
    CircleCollider2D& b = AddCircle(floor, 1.0f);
    Step();
    EXPECT_EQ(nullptr, GetCollisionListener2D().FindPair(&a, &b));

    m_Settings->IgnoreLayerCollision(8, 9, false);
    // The library seeks new pairs only for proxies that left their margin or were touched, and the
    // body fell just 0.004 or so in the first step. OnLayersChanged on one of the two colliders
    // has the rejected pair considered again.
    a.OnLayersChanged();
    Step();
    EXPECT_NE(nullptr, GetCollisionListener2D().FindPair(&a, &b));
}

TEST_F(Physics2DTest, WriteBackPutsParentsFirstAndKeepsDepthAndTilt)
{
    Rigidbody2D& parent = MakeBody("parent", Vector3f(0, 10, 0));
    Rigidbody2D& child = MakeBody("child", Vector3f(1, 10, 0), 0.0f, &TransformOf(parent));
    // Opposite velocities make a wrong order visible. In one step the child's body goes from 1 to
    // 1.06 and the parent's moves by -0.04; if the child were written first, the parent's write
    // would drag it back to 1.02.
    child.GetBody()->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    parent.GetBody()->SetLinearVelocity(b2Vec2(-2.0f, 0.0f));
    EXPECT_EQ(1, GetPhysics2DManager()->GetDepthList(1).Count());
    Step();
    const b2Vec2 childBody = child.GetBody()->GetPosition();
    EXPECT_NEAR(childBody.x, TransformOf(child).GetPosition().x, kTolerance2D);
    EXPECT_NEAR(childBody.y, TransformOf(child).GetPosition().y, kTolerance2D);
    EXPECT_NEAR(parent.GetBody()->GetPosition().x, TransformOf(parent).GetPosition().x, kTolerance2D);

    Transform& tilted = TransformOf(MakeBody("tilted", Vector3f(4, 0, 5)));
    // A 2D body knows only x, y and the turn about z, so the write-back has to keep the depth of 5
    // and the tilts of 0.5 and 0.3 that the transform already has.
    tilted.SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.3f, 0.0f)));
    Rigidbody2D& spinning = *tilted.GetGameObject()->QueryComponent<Rigidbody2D>();
    spinning.GetBody()->SetAngularVelocity(10.0f);
    Step();
    Vector3f euler;
    QuaternionToEuler(tilted.GetRotation(), euler);
    EXPECT_FLOAT_EQ(5.0f, tilted.GetPosition().z);
    EXPECT_NEAR(0.5f, euler.x, kTolerance2D);
    EXPECT_NEAR(0.3f, euler.y, kTolerance2D);
    EXPECT_NEAR(WrappedAngle(spinning.GetBody()->GetAngle()), WrappedAngle(euler.z), kTolerance2D);
}

TEST_F(Physics2DTest, DeepBodiesShareTheLastDepthList)
{
    Transform* parent = nullptr;
    // Builds a chain of 66 transforms, which gives the body's object 66 ancestors. A depth beyond
    // the last list is counted in that list. Only the first level is recorded as a root; the
    // others go with it.
    for (int depth = 0; depth < 66; ++depth)
        parent = MakeObject("level", Vector3f(0, 0, 0), nullptr, parent).QueryTransform();
    MakeBody("deep", Vector3f(0, 0, 0), 0.0f, parent);
    EXPECT_EQ(1, GetPhysics2DManager()->GetDepthList(kPhysics2DDepthLists - 1).Count());
}

TEST_F(Physics2DTest, SleepingBodiesAreNotWrittenBack)
{
    Rigidbody2D& body = MakeBody("sleeper", Vector3f(0, 0, 0));
    body.GetBody()->SetAwake(false);
    // Moving the transform without notification leaves the sleeping body at the origin, so a
    // write-back would show as a jump from 3,3 to 0,0.
    TransformOf(body).SetPositionWithoutNotification(Vector3f(3, 3, 0));
    Step();
    EXPECT_EQ(Vector3f(3, 3, 0), TransformOf(body).GetPosition());
    EXPECT_FALSE(body.GetBody()->IsAwake());
}

TEST_F(Physics2DTest, ABodyForcedToNaNIsResetToTheOriginSilently)
{
    Rigidbody2D& body = MakeBody("lost", Vector3f(2, 2, 7));
    // The velocity is set so that its reset to 0 can be seen. The log capture starts after the NaN
    // is in place and counts only what the step itself reports.
    body.GetBody()->SetLinearVelocity(b2Vec2(1.0f, 1.0f));
    body.GetBody()->SetTransform(b2Vec2(NAN, 0.0f), 0.0f);
    LogCapture log;
    Step();
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(Vector3f(0, 0, 7), TransformOf(body).GetPosition());
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_FLOAT_EQ(0.0f, body.GetBody()->GetAngle());
}

TEST_F(Physics2DTest, InterpolationWritesThePosesBetweenOrBeyondTheSteps)
{
    // At 10 units per second each step adds 0.2, so after two steps the last two poses are 0.2 and
    // 0.4. Interpolation runs between them: half a step gives 0.3, and two steps stop at 0.4.
    // Extrapolation goes on from the latest pose: 0.4 + 0.5 * 0.2 = 0.5.
    const struct {
        int mode;
        double elapsedSteps;
        float expectedX;
    } cases[] = {{kRigidbody2DInterpolate, 0.0, 0.2f},
                 {kRigidbody2DInterpolate, 0.5, 0.3f},
                 {kRigidbody2DInterpolate, 2.0, 0.4f},
                 {kRigidbody2DExtrapolate, 0.5, 0.5f}};
    for (const auto& row : cases)
    {
        Rigidbody2D& body = MakeBody("smooth", Vector3f(0, 0, 1));
        body.SetGravityScale(0.0f);
        body.SetInterpolate(row.mode);
        body.GetBody()->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
        Step(2);
        // This has to follow Step, which sets the frame time to the last fixed time and would wipe
        // out the elapsed part.
        TestClock2D::FrameTime() = TestClock2D::LastFixedTime() + row.elapsedSteps * TestClock2D::FixedStep();
        GetPhysics2DManager()->DynamicUpdate();
        EXPECT_NEAR(row.expectedX, TransformOf(body).GetPosition().x, kTolerance2D) << row.mode << " " << row.elapsedSteps;
        EXPECT_FLOAT_EQ(1.0f, TransformOf(body).GetPosition().z);
        // The smoothed pose is for the transform only; if it moved the body too, the simulation
        // would go on from 0.3 instead of 0.4.
        EXPECT_NEAR(0.4f, body.GetBody()->GetPosition().x, kTolerance2D) << "the own write leaves the body";
        DestroyObjectImmediateChecked(body.GetGameObject());
        m_GameObjects.clear();
    }
}
