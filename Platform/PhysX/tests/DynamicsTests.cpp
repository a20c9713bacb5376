// The kit's dynamics: bodies falling, resting and sleeping; reproducible stacks; body flags and
// kinematic moves; the touching pairs and trigger overlaps the reports receive, with their
// contact streams; groups that do not collide; continuous detection of fast bodies; and no memory
// left once the SDK is released.
#include <cstring>
#include <vector>

#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxMeshDesc.h"
#include "Platform/PhysX/NxUserReports.h"
#include "Platform/PhysX/tests/KitTestSupport.h"

namespace {

// Drives a scene step by step and checks the body poses, sleep state and reports that come back.
// The fixture registers one recorder as both the contact and the trigger report, Step runs a whole
// simulate-and-fetch cycle, and a test then reads what the recorder gathered. The recorder does
// not empty itself, so a test clears it when it wants the reports of a single step. The continuous
// detection cases reuse this fixture with a table of settings. The memory test at the end makes
// its own SDK, because it has to release that SDK and then read the allocator.
struct RecordedContact {
    NxActor* actors[2];
    // A bit mask: one report can carry several NX_NOTIFY bits at once, as a touch that starts and
    // ends within one step does.
    uint32_t events;
    // A copy of the pair's contact words, so that a test can walk them after the callback has
    // returned without relying on how long the pair's own buffer lives.
    std::vector<uint32_t> stream;
};

struct RecordedTrigger {
    NxShape* trigger;
    NxShape* other;
    uint32_t status;
};

// Appends each callback to a list in the order of arrival. The entries hold plain pointers to
// actors and shapes, so they must be read before those objects are released.
class Recorder : public NxUserContactReport, public NxUserTriggerReport {
public:
    void onContactNotify(NxContactPair& pair, uint32_t events) override
    {
        // The stream's size is used as a number of elements, not bytes: the two pointers form the
        // range that the vector copies.
        contacts.push_back({{pair.actors[0], pair.actors[1]}, events, {pair.stream, pair.stream + pair.streamSize}});
    }
    void onTrigger(NxShape& trigger, NxShape& other, uint32_t status) override
    {
        triggers.push_back({&trigger, &other, status});
    }
    std::vector<RecordedContact> contacts;
    std::vector<RecordedTrigger> triggers;
};

class DynamicsTest : public KitTest {
protected:
    // The base set-up has to run first, since the scene configured here comes from it.
    void SetUp() override
    {
        KitTest::SetUp();
        // With the variable method the time passed to simulate is taken as one step, up to 1 s,
        // rather than cut into fixed substeps. Tests can therefore expect one round of reports for
        // each Step.
        scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
        scene->setUserContactReport(&recorder);
        scene->setUserTriggerReport(&recorder);
        // Every event for groups 0 and 0, as the engine asks for scripts that handle all three.
        scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
    }

    /// A static box of the half extents at the position.
    NxActor* StaticBox(const Vector3f& half, const Vector3f& position, uint32_t shapeFlags = NX_SF_DEFAULT)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        box.shapeFlags = shapeFlags;
        NxShape* shape = AddStatic(box, NxPose::FromQuaternion(Quaternionf::identity, position));
        // A failed creation comes back as null, which a test can assert on before it uses the
        // actor.
        return shape != nullptr ? &shape->getActor() : nullptr;
    }

    /// A dynamic box of mass 1 (unit inertia from its shape) at the position.
    NxActor* DynamicBox(const Vector3f& half, const Vector3f& position, uint32_t bodyFlags = 0, NxScene* in = nullptr)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        NxBodyDesc body;
        body.mass = 1.0f;
        // Added to the description's default flags rather than replacing them.
        body.flags |= bodyFlags;
        NxActorDesc desc;
        desc.globalPose.position = position;
        desc.body = &body;
        desc.shapes.push_back(&box);
        // The description only points to the local body and box, so both have to live until this
        // call has returned.
        NxActor* actor = (in != nullptr ? in : scene)->createActor(desc);
        if (actor != nullptr)
            actor->updateMassFromShapes(0.0f, 1.0f);
        // Null when the scene refused the description; the mass is set from the shapes only on an
        // actor that exists.
        return actor;
    }

    // Runs one complete cycle on the given scene, or on the fixture's own when none is given. The
    // order matters: fetchResults, told to block, ends the step that simulate began, so when Step
    // returns the poses are current and the recorder can be read.
    void Step(float seconds = kStep, NxScene* in = nullptr)
    {
        NxScene& target = in != nullptr ? *in : *scene;
        target.simulate(seconds);
        target.flushStream();
        target.fetchResults(NX_RIGID_BODY_FINISHED, true);
    }

    Recorder recorder;
};

TEST_F(DynamicsTest, ABoxDroppedOntoAnotherRestsOnItsTopAndSleeps)
{
    // The half height of 0.5 around y = -0.5 puts the top face at y = 0, so the falling box should
    // come to rest with its centre at 0.5.
    StaticBox(Vector3f(2, 0.5f, 2), Vector3f(0, -0.5f, 0));
    NxActor* box = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 3, 0));
    ASSERT_NE(nullptr, box);
    // Stays -1 until the box is first seen asleep, which also ends the loop. A box that never
    // sleeps leaves it at -1 after 150 steps and fails the assertion below.
    int stepsToSleep = -1;
    for (int step = 0; step < 150 && stepsToSleep < 0; ++step)
    {
        Step();
        if (box->isSleeping())
            stepsToSleep = step + 1;
    }
    ASSERT_GT(stepsToSleep, 0) << "asleep within 3 s";
    EXPECT_NEAR(0.5f, box->getGlobalPosition().y, 0.02f);
    EXPECT_NEAR(0.0f, box->getGlobalPosition().x, 0.02f);
    // Compared exactly: a sleeping body must have no velocity at all, not merely a small one.
    EXPECT_EQ(Vector3f(), box->getLinearVelocity());
    // Asleep it stays where it is; a wake-up lets it simulate again.
    const Vector3f rest = box->getGlobalPosition();
    Step();
    EXPECT_EQ(rest, box->getGlobalPosition());
    // A velocity change ignores the mass: the box leaves at about 50 m/s, which is roughly 1 m in
    // a 0.02 s step, so the 0.5 m asked for below leaves room for gravity.
    box->addForce(Vector3f(0, 50, 0), NX_VELOCITY_CHANGE);
    EXPECT_FALSE(box->isSleeping());
    Step();
    EXPECT_GT(box->getGlobalPosition().y, rest.y + 0.5f);
}

TEST_F(DynamicsTest, AScenesDynamicsWaitForItsFirstActor)
{
    // Taken after the set-up, so that what the SDK and the scene allocated for themselves does not
    // count.
    const size_t before = allocator.allocations;
    for (int step = 0; step < 5; ++step)
        Step();
    EXPECT_EQ(before, allocator.allocations) << "stepping an empty scene allocates nothing";
    NxActor* box = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 3, 0));
    ASSERT_NE(nullptr, box);
    for (int step = 0; step < 10; ++step)
        Step();
    // Under a gravity of 9.81 m/s², ten steps of 0.02 s drop a body by about 0.2 m, from 3 to
    // roughly 2.8, which is clearly below the limit.
    EXPECT_LT(box->getGlobalPosition().y, 2.9f) << "a body added after empty steps falls";
}

TEST_F(DynamicsTest, TwoRunsOfAStackEndBitIdentical)
{
    // Builds, steps and releases a scene of its own, so the second run starts from the same
    // description and the same order of creation as the first and inherits no bodies or contacts
    // from it.
    auto run = [&]() {
        NxSceneDesc desc;
        desc.gravity = Vector3f(0, -9.81f, 0);
        NxScene* stackScene = sdk->createScene(desc);
        NxBoxShapeDesc ground;
        ground.dimensions = Vector3f(5, 0.5f, 5);
        NxActorDesc groundDesc;
        groundDesc.globalPose.position = Vector3f(0, -0.5f, 0);
        groundDesc.shapes.push_back(&ground);
        stackScene->createActor(groundDesc);
        std::vector<NxActor*> boxes;
        // The boxes are 1 m high but 1.05 m apart, so they start with gaps of 5 cm and land on one
        // another. Each also sits 1 cm further along x than the one below, up to 9 cm for the
        // tenth, so the stack is not perfectly symmetric.
        for (int i = 0; i < 10; ++i)
            boxes.push_back(DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.01f * i, 0.5f + 1.05f * i, 0), 0, stackScene));
        for (int step = 0; step < 120; ++step)
            Step(kStep, stackScene);
        // The poses are copied out before the scene is released, because the actors go with it.
        std::vector<NxPose> poses;
        for (NxActor* box : boxes)
            poses.push_back(box->getGlobalPose());
        sdk->releaseScene(*stackScene);
        return poses;
    };
    const std::vector<NxPose> first = run();
    const std::vector<NxPose> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes instead of values within a tolerance, so a difference in the last bit of one
    // coordinate fails.
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(NxPose)));
    // A standing stack has its tenth box near 0.5 + 9 = 9.5. This check keeps two identical
    // collapses from passing.
    EXPECT_GT(first.back().position.y, 5.0f) << "the stack still stands";
}

TEST_F(DynamicsTest, BodyFlagsTurnOffGravityAndFreezeAxes)
{
    NxActor* floating = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 5, 0), NX_BF_DISABLE_GRAVITY);
    NxActor* frozen = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(10, 5, 0), NX_BF_FROZEN_POS_Y);
    // Only y is frozen, so the sideways motion must survive: 25 steps of 0.02 s at 1 m/s carry the
    // body from 10 to 10.5.
    frozen->setLinearVelocity(Vector3f(1, 0, 0));
    for (int step = 0; step < 25; ++step)
        Step();
    // Exact, since nothing acts on this body: without gravity or contacts its height must not
    // change by a single bit.
    EXPECT_EQ(5.0f, floating->getGlobalPosition().y);
    EXPECT_NEAR(5.0f, frozen->getGlobalPosition().y, 1e-5f);
    EXPECT_NEAR(10.5f, frozen->getGlobalPosition().x, 1e-3f);
}

TEST_F(DynamicsTest, KinematicBodiesReachTheirTargetsAndPushOthers)
{
    // The faces start 0.2 m apart: the mover's is at 0.5 and the other box's at 1.2 - 0.5 = 0.7.
    // The mover closes that gap at the fourth target and pushes from then on.
    NxActor* mover = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0, 0), NX_BF_KINEMATIC | NX_BF_DISABLE_GRAVITY);
    NxActor* pushed = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1.2f, 0, 0), NX_BF_DISABLE_GRAVITY);
    for (int step = 1; step <= 20; ++step)
    {
        // The target is computed from the step number instead of being summed up, so the exact
        // comparison below repeats the same expression and sees no accumulated rounding.
        mover->moveGlobalPosition(Vector3f(0.05f * step, 0, 0));
        Step();
        EXPECT_EQ(Vector3f(0.05f * step, 0, 0), mover->getGlobalPosition());
    }
    // The mover ends at x = 1 with its face at 1.5, so a box that was pushed along has its centre
    // near 2. The limit of 1.5 only asks that it clearly left 1.2.
    EXPECT_GT(pushed->getGlobalPosition().x, 1.5f);
    mover->addForce(Vector3f(0, 100, 0));
    Step();
    EXPECT_EQ(0.0f, mover->getGlobalPosition().y) << "forces do not move a kinematic body";
}

/// The stream's points as (normal, point) pairs, walking the layout of NxContactPair.
std::vector<std::pair<Vector3f, Vector3f>> StreamPoints(const std::vector<uint32_t>& stream)
{
    // Reads with at() throughout, so a count that leads past the end of the stream throws and
    // fails the test instead of reading foreign memory.
    std::vector<std::pair<Vector3f, Vector3f>> result;
    // Copies the bits of a word into a float; a plain conversion would turn the bit pattern into a
    // number of the same integer value.
    auto asFloat = [](uint32_t word) {
        float value;
        std::memcpy(&value, &word, sizeof(value));
        return value;
    };
    size_t at = 0;
    const uint32_t shapePairs = stream.at(at++);
    for (uint32_t pair = 0; pair < shapePairs; ++pair)
    {
        // Skips the four words that open each shape pair, which these tests do not need.
        at += 4;
        // Only the low 16 bits hold the number of patches, so the upper half has to be masked off
        // before it serves as a loop bound.
        const uint32_t patches = stream.at(at++) & 0xFFFF;
        for (uint32_t patch = 0; patch < patches; ++patch)
        {
            Vector3f normal(asFloat(stream.at(at)), asFloat(stream.at(at + 1)), asFloat(stream.at(at + 2)));
            at += 3;
            const uint32_t count = stream.at(at++);
            // Each point takes four words: its three coordinates and one more that is stepped over
            // here.
            for (uint32_t i = 0; i < count; ++i, at += 4)
                result.push_back({normal, Vector3f(asFloat(stream.at(at)), asFloat(stream.at(at + 1)), asFloat(stream.at(at + 2)))});
        }
    }
    // The walk must end exactly at the last word. One shape pair with one patch of four points,
    // for example, takes 1 + 4 + 1 + 3 + 1 + 4 * 4 = 26 words.
    EXPECT_EQ(stream.size(), at);
    return result;
}

TEST_F(DynamicsTest, TouchingPairsReportStartPersistAndEndWithTheirContacts)
{
    // The ground is made before the box on purpose: the check of the actors' order below depends
    // on it.
    NxActor* ground = StaticBox(Vector3f(2, 0.5f, 2), Vector3f(0, -0.5f, 0));
    NxActor* box = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0.6f, 0));
    std::vector<uint32_t> events;
    for (int step = 0; step < 20; ++step)
    {
        // Cleared before the step, so the last entry read below belongs to this step and not to an
        // earlier one.
        recorder.contacts.clear();
        Step();
        for (const RecordedContact& contact : recorder.contacts)
            events.push_back(contact.events);
        if (!recorder.contacts.empty())
        {
            const RecordedContact& contact = recorder.contacts.back();
            EXPECT_EQ(ground, contact.actors[0]) << "the older actor first";
            EXPECT_EQ(box, contact.actors[1]);
            for (const auto& point : StreamPoints(contact.stream))
            {
                // The first actor is the ground beneath the box, so the normal points down; the
                // points themselves lie near the ground's top at y = 0.
                EXPECT_NEAR(-1.0f, point.first.y, 1e-3f) << "the normal points toward the first actor";
                EXPECT_NEAR(0.0f, point.second.y, 0.03f);
            }
        }
    }
    // The box starts 0.1 m above the ground, so the early steps may report nothing. What counts is
    // that the first report is a start and the second a persisting touch.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_START_TOUCH), events.front());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_TOUCH), events[1]);

    // Time standing still, a 0 s step still reports the touching pair.
    recorder.contacts.clear();
    // Makes sure the box is awake for the step of no length, whatever state the 20 steps before
    // left it in.
    box->wakeUp();
    Step(0.0f);
    ASSERT_EQ(1u, recorder.contacts.size());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_TOUCH), recorder.contacts[0].events);

    recorder.contacts.clear();
    // Moves the box far out of reach in one go, so the next step has to report the lost touch, and
    // report it once.
    box->setGlobalPosition(Vector3f(0, 5, 0));
    Step();
    ASSERT_EQ(1u, recorder.contacts.size());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_END_TOUCH), recorder.contacts[0].events);
}

TEST_F(DynamicsTest, ASlidingContactPersists)
{
    StaticBox(Vector3f(20, 0.5f, 2), Vector3f(0, -0.5f, 0));
    NxActor* box = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0.5f, 0));
    std::vector<uint32_t> events;
    for (int step = 0; step < 10; ++step)
    {
        // Friction would slow the box, so its speed along x is set again before each step. The
        // vertical speed is kept, which leaves gravity and the contact to work as usual.
        box->setLinearVelocity(Vector3f(5, box->getLinearVelocity().y, 0));
        Step();
        for (const RecordedContact& contact : recorder.contacts)
            events.push_back(contact.events);
        recorder.contacts.clear();
    }
    // The box starts exactly on the ground, so each of the ten steps must give one report. An end
    // followed by a new start while sliding would show up in the events or in their number.
    ASSERT_EQ(10u, events.size());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_START_TOUCH), events[0]);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(uint32_t(NX_NOTIFY_ON_TOUCH), events[i]) << i;
    EXPECT_GT(box->getGlobalPosition().x, 0.5f);
}

TEST_F(DynamicsTest, ATouchWithinOneStepStartsAndEndsInOneReport)
{
    NxMaterialDesc bouncy;
    bouncy.restitution = 1.0f;
    // Taking the larger restitution keeps the full bounce in the combined value for the pair.
    bouncy.restitutionCombineMode = NX_CM_MAX;
    NxMaterial* material = scene->createMaterial(bouncy);
    NxActor* wall = StaticBox(Vector3f(0.5f, 2, 2), Vector3f(0, 0, 0));
    wall->getShapes()[0]->setMaterial(material->getMaterialIndex());
    // The ball's face starts at -0.76 + 0.25 = -0.51, 1 cm from the wall's face at -0.5. At 20 m/s
    // it covers 0.4 m a step, so it meets the wall and flies off again within the first one.
    NxActor* ball = DynamicBox(Vector3f(0.25f, 0.25f, 0.25f), Vector3f(-0.76f, 0, 0), NX_BF_DISABLE_GRAVITY);
    ball->getShapes()[0]->setMaterial(material->getMaterialIndex());
    ball->setLinearVelocity(Vector3f(20, 0, 0));
    std::vector<uint32_t> events;
    for (int step = 0; step < 5; ++step)
    {
        Step();
        for (const RecordedContact& contact : recorder.contacts)
            events.push_back(contact.events);
        recorder.contacts.clear();
    }
    // One report for all five steps, with both bits set: the end must not arrive as a second
    // report in the following step.
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH), events[0]);
    EXPECT_LT(ball->getLinearVelocity().x, 0.0f) << "it bounced";
}

TEST_F(DynamicsTest, PairFlagsChooseTheEventsAndGroupsThatDoNotCollidePassThrough)
{
    // Replaces the mask from the set-up, so persisting and ending touches no longer call the
    // recorder.
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH);
    StaticBox(Vector3f(2, 0.5f, 2), Vector3f(0, -0.5f, 0));
    NxActor* box = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0, 0.55f, 0));
    for (int step = 0; step < 10; ++step)
        Step();
    // The recorder was not cleared during the ten steps, so this counts the whole run: further
    // steps in contact add nothing.
    ASSERT_EQ(1u, recorder.contacts.size());
    EXPECT_EQ(uint32_t(NX_NOTIFY_ON_START_TOUCH), recorder.contacts[0].events);

    NxActor* ghost = DynamicBox(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(5, 0.55f, 0));
    ghost->getShapes()[0]->setGroup(3);
    scene->getActors()[0]->getShapes()[0]->setGroup(4);
    scene->setGroupCollisionFlag(3, 4, false);
    for (int step = 0; step < 20; ++step)
        Step();
    EXPECT_LT(ghost->getGlobalPosition().y, 0.0f) << "it fell through the ground";
    // Switching off groups 3 and 4 must leave other pairs alone: this box is still in group 0 and
    // stays on the ground, although the ground is now in group 4.
    EXPECT_GT(box->getGlobalPosition().y, 0.4f);
}

TEST_F(DynamicsTest, TriggersReportEnterStayAndLeave)
{
    NxActor* zone = StaticBox(Vector3f(1, 1, 1), Vector3f(0, 0, 0), NX_SF_DEFAULT | NX_TRIGGER_ENABLE);
    NxActor* box = DynamicBox(Vector3f(0.25f, 0.25f, 0.25f), Vector3f(0, 2, 0));
    std::vector<uint32_t> statuses;
    for (int step = 0; step < 60; ++step)
    {
        Step();
        for (const RecordedTrigger& trigger : recorder.triggers)
        {
            EXPECT_EQ(zone->getShapes()[0], trigger.trigger);
            EXPECT_EQ(box->getShapes()[0], trigger.other);
            // Consecutive repeats are dropped, since the box stays inside for a number of steps
            // that the test does not want to fix. What remains is the order of the changes.
            if (statuses.empty() || statuses.back() != trigger.status)
                statuses.push_back(trigger.status);
        }
        recorder.triggers.clear();
    }
    const std::vector<uint32_t> expected = {NX_TRIGGER_STATUS_ENTER, NX_TRIGGER_STATUS_STAY, NX_TRIGGER_STATUS_LEAVE};
    EXPECT_EQ(expected, statuses);
    // The zone ends at y = -1, so below -1.5 the box, 0.25 in half size, is wholly out of it on
    // the far side.
    EXPECT_LT(box->getGlobalPosition().y, -1.5f) << "triggers do not hold bodies up";
}

// A box of half size 0.25 thrown along x at 100 m/s (2 m a step) at a wall 0.04 thick five metres
// on: discrete steps carry it through; a skeleton (the box at half size) swept while continuous
// detection is on stops it at the wall. A moving wall stops only a shape that asks for
// dynamic-dynamic detection, and groups that do not collide pass.
struct ContinuousCase {
    // Also becomes the name of the generated test, so it has to be unique in the table and made of
    // characters that a test name allows.
    const char* name;
    bool continuousDetection;
    bool skeleton;
    bool movingWall;
    // Added to the default flags of the thrown box's shape, not the wall's.
    uint32_t shapeFlags;
    bool wallGroupCollides;
    // The expected result: held in front of the wall, or well past it.
    bool stopped;
};

class ContinuousDetectionTest : public DynamicsTest, public ::testing::WithParamInterface<ContinuousCase> {
protected:
    // Scales the test cube by twice the wanted half size, which fits a cube of half size 0.5: for
    // 0.125 the factor is 0.25.
    NxCCDSkeleton* HalfBoxSkeleton(float half)
    {
        CubeMesh cube;
        std::vector<Vector3f> points;
        for (const Vector3f& point : cube.points)
            points.push_back(point * (2.0f * half));
        std::vector<uint32_t> triangles(cube.indices.begin(), cube.indices.end());
        NxSimpleTriangleMesh mesh;
        mesh.numVertices = uint32_t(points.size());
        mesh.numTriangles = uint32_t(triangles.size() / 3);
        mesh.pointStrideBytes = sizeof(Vector3f);
        mesh.triangleStrideBytes = 3 * sizeof(uint32_t);
        // The mesh description only points into the local vectors, so they must stay alive and
        // unchanged until the skeleton has been made.
        mesh.points = points.data();
        mesh.triangles = triangles.data();
        return sdk->createCCDSkeleton(mesh);
    }
};

TEST_P(ContinuousDetectionTest, ASweptSkeletonStopsAFastBodyAtAThinWall)
{
    const ContinuousCase& c = GetParam();
    // Set in both directions, so that a case without continuous detection does not depend on the
    // parameter's default.
    sdk->setParameter(NX_CONTINUOUS_CD, c.continuousDetection ? 1.0f : 0.0f);
    NxActor* wall = c.movingWall ? DynamicBox(Vector3f(0.02f, 2, 2), Vector3f(5, 0, 0), NX_BF_DISABLE_GRAVITY)
                                 : StaticBox(Vector3f(0.02f, 2, 2), Vector3f(5, 0, 0));
    ASSERT_NE(nullptr, wall);
    // The thrown box stays in group 0, so the flag for the pair 0 and 1 alone decides whether the
    // two collide.
    wall->getShapes()[0]->setGroup(1);
    scene->setGroupCollisionFlag(0, 1, c.wallGroupCollides);
    // Heavy enough to hold its place: taking up all the momentum of 1 kg at 100 m/s gives 1000 kg
    // only about 0.1 m/s, or 2 cm in the whole run.
    if (c.movingWall)
        wall->setMass(1000.0f);

    NxBoxShapeDesc box;
    box.dimensions = Vector3f(0.25f, 0.25f, 0.25f);
    box.shapeFlags |= c.shapeFlags;
    if (c.skeleton)
        box.ccdSkeleton = HalfBoxSkeleton(0.125f);
    NxBodyDesc body;
    body.mass = 1.0f;
    body.flags |= NX_BF_DISABLE_GRAVITY;
    body.linearVelocity = Vector3f(100, 0, 0);
    NxActorDesc desc;
    desc.body = &body;
    desc.shapes.push_back(&box);
    NxActor* thrown = scene->createActor(desc);
    ASSERT_NE(nullptr, thrown);
    thrown->updateMassFromShapes(0.0f, 1.0f);
    thrown->setLinearVelocity(Vector3f(100, 0, 0));

    // Unhindered, the box covers 20 m in ten steps. Its centre stands at 4 and then at 6, so it
    // spans 3.75 to 4.25 and next 5.75 to 6.25, and the wall from 4.98 to 5.02 lies between the
    // two without ever being overlapped.
    for (int step = 0; step < 10; ++step)
        Step();
    // Read after the steps, because a dynamic wall may have been pushed a little.
    const float wallX = wall->getGlobalPosition().x;
    if (c.stopped)
    {
        EXPECT_LT(thrown->getGlobalPosition().x, wallX) << c.name;
        EXPECT_GT(thrown->getGlobalPosition().x, wallX - 1.0f) << c.name << ": held at the wall";
    }
    else
        EXPECT_GT(thrown->getGlobalPosition().x, wallX + 5.0f) << c.name;
    EXPECT_TRUE(output.errors.empty());
}

// The third row is the plain case that stops. The two rows before it each take away one condition,
// the parameter or the skeleton, and the fourth takes away the collision of the groups. The last
// two differ only in the shape flag.
const ContinuousCase kContinuousCases[] = {
    {"discrete", false, true, false, 0, true, false},
    {"noSkeleton", true, false, false, 0, true, false},
    {"staticWall", true, true, false, 0, true, true},
    {"staticWallOtherGroup", true, true, false, 0, false, false},
    {"movingWall", true, true, true, 0, true, false},
    {"movingWallDynamicDynamic", true, true, true, NX_SF_DYNAMIC_DYNAMIC_CCD, true, true},
};

INSTANTIATE_TEST_SUITE_P(Sweeps, ContinuousDetectionTest, ::testing::ValuesIn(kContinuousCases),
                         [](const ::testing::TestParamInfo<ContinuousCase>& info) { return info.param.name; });

TEST(DynamicsMemoryTest, NothingIsLeftOnceTheSDKIsReleased)
{
    // Declared before the SDK is made and used after its release, so both helpers outlive
    // everything that points to them.
    CountingAllocator allocator;
    RecordingOutputStream output;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output);
    ASSERT_NE(nullptr, sdk);
    NxScene* scene = nullptr;
    NxActor* actor = nullptr;
    {
        // The descriptions' lists come from the SDK's allocator too: they go before the count.
        NxSceneDesc desc;
        desc.gravity = Vector3f(0, -9.81f, 0);
        scene = sdk->createScene(desc);
        NxBoxShapeDesc box;
        box.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
        NxActorDesc ground;
        ground.shapes.push_back(&box);
        scene->createActor(ground);
        NxBodyDesc body;
        body.mass = 1.0f;
        NxActorDesc falling;
        falling.globalPose.position = Vector3f(0, 2, 0);
        falling.body = &body;
        falling.shapes.push_back(&box);
        actor = scene->createActor(falling);
        // The faces start 1 m apart, and one second of falling is enough to close that, so memory
        // for contacts is part of what is measured too.
        for (int step = 0; step < 50; ++step)
        {
            scene->simulate(kStep);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }
    // Counts the allocations made so far, as opposed to the bytes still held, which are checked
    // after the release. It shows that the final zero is not merely the result of an allocator
    // nobody used.
    const size_t afterSteps = allocator.allocations;
    // Only the falling actor is released by hand; the ground and the scene are left for the SDK's
    // release to clean up.
    scene->releaseActor(*actor);
    sdk->release();
    EXPECT_GT(afterSteps, 20u) << "the dynamics allocate through the kit's allocator";
    EXPECT_EQ(0u, allocator.liveBytes);
}

}  // namespace
