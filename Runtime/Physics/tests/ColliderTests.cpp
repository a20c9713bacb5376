// Box colliders on static actors and the ray queries over them: the widget boxes of the event
// camera under a scaled root, layer masks, triggers, enabling and activation, pose upkeep in place,
// bad input, and the raycast interface's single and batched casts.
#include <string>
#include <thread>

#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Three flat widgets (200, 60, 0) under a root scaled by 0.0025, at z 0, 0.1 and 0.2.
class EventCameraSceneTest : public ColliderTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it registers the classes, builds the message tables and makes
        // the manager, all of which the objects created below rely on.
        ColliderTest::SetUp();
        GameObject* root = CreateGameObject("Root", "Transform", nullptr);
        // Only the root is recorded for TearDown. MakeCollider leaves parented objects out of the
        // list, so the widgets are not destroyed a second time on their own.
        m_GameObjects.push_back(root);
        m_Root = root->QueryTransform();
        m_Root->SetLocalScale(Vector3f(0.0025f, 0.0025f, 0.0025f));
        for (int i = 0; i < 3; ++i)
        {
            // MakeCollider sets the parent before the position, and SetPosition works in world
            // space, so the widgets really stand 0.1 apart. As a local offset, 0.1 would shrink to
            // 0.00025 under the root's scale.
            BoxCollider& widget = MakeBox("Widget", Vector3f(0.0f, 0.0f, 0.1f * float(i)), m_Root);
            widget.SetSize(Vector3f(200.0f, 60.0f, 0.0f));
            m_Widgets[i] = &widget;
        }
    }

    Transform* m_Root = nullptr;
    BoxCollider* m_Widgets[3] = {};
};

TEST_F(EventCameraSceneTest, FlatWidgetBoxesHaveScaledHalfExtentsAndAreHitOnTheirFaces)
{
    for (BoxCollider* widget : m_Widgets)
    {
        ASSERT_NE(nullptr, widget->GetShape());
        // The size is local and the shape's half extents are in world units: 200 * 0.0025 / 2 =
        // 0.25 and 60 * 0.0025 / 2 = 0.075. The zero depth stays exactly zero, so z needs no
        // tolerance.
        const Vector3f half = widget->GetShape()->isBox()->getDimensions();
        EXPECT_NEAR(0.25f, half.x, kTolerance);
        EXPECT_NEAR(0.075f, half.y, kTolerance);
        EXPECT_EQ(0.0f, half.z);
    }

    RaycastHit hit;
    // The point (0.2, -0.07) lies just inside the corner of the 0.25 by 0.075 half extents. The
    // ray starts at z -10, so the nearest widget, at z 0, is 10 away, and its normal points back
    // at the ray. At x 0.26 the ray passes just outside the edge.
    ASSERT_TRUE(Cast(AlongZ(0.2f, -0.07f), hit));
    EXPECT_EQ(m_Widgets[0], hit.collider);
    EXPECT_NEAR(10.0f, hit.distance, kTolerance);
    EXPECT_NEAR(0.2f, hit.point.x, kTolerance);
    EXPECT_NEAR(-1.0f, hit.normal.z, kTolerance);
    EXPECT_FALSE(Cast(AlongZ(0.26f, 0.0f), hit));

    // Hits are expected from near to far, at 10.0, 10.1 and 10.2, in the order the widgets were
    // made.
    const std::vector<RaycastHit>& all = m_Manager->RaycastAll(AlongZ(), INFINITY, kEveryLayer);
    ASSERT_EQ(3u, all.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_Widgets[i], all[i].collider);
        EXPECT_NEAR(10.0f + 0.1f * float(i), all[i].distance, kTolerance);
    }
}

TEST_F(EventCameraSceneTest, LayerMasksSelectTheLayersOfTheHitColliders)
{
    m_Widgets[1]->GetGameObject()->SetLayer(5);
    // The group is read straight after SetLayer, so the layer change has to reach the existing
    // shape at once.
    EXPECT_EQ(5, m_Widgets[1]->GetShape()->getGroup());
    // The middle widget is on layer 5 and the outer two are on layer 0. Bit 5 therefore finds one
    // hit, bit 0 finds two with the first widget closest, and an empty mask finds none.
    struct Case {
        uint32_t mask;
        size_t hits;
        Collider* closest;
    } cases[] = {
        {0u, 0, nullptr},
        {1u << 5, 1, m_Widgets[1]},
        {1u << 0, 2, m_Widgets[0]},
        {kEveryLayer, 3, m_Widgets[0]},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.hits, m_Manager->RaycastAll(AlongZ(), INFINITY, c.mask).size()) << c.mask;
        // Declared inside the loop so that no collider carries over from another case: after a
        // miss the collider is expected to be null.
        RaycastHit hit;
        EXPECT_EQ(c.closest != nullptr, Cast(AlongZ(), hit, c.mask)) << c.mask;
        EXPECT_EQ(c.closest, hit.collider) << c.mask;
    }
}

TEST_F(ColliderTest, MovingRotatingAndScalingUpdatesTheShapeInPlace)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    // Kept for the comparison at the end: every change below must alter this shape and not replace
    // it.
    NxShape* shape = box.GetShape();
    ASSERT_NE(nullptr, shape);
    Transform& transform = TransformOf(box);

    transform.SetPosition(Vector3f(5, 0, 0));
    RaycastHit hit;
    EXPECT_FALSE(Cast(AlongZ(0, 0), hit));
    ASSERT_TRUE(Cast(AlongZ(5, 0), hit));
    // The unit box reaches from z -0.5 to 0.5, so its front is 9.5 from the ray's start at z -10.
    EXPECT_NEAR(9.5f, hit.distance, kTolerance);

    // Scaled by 4 the half extent is 2, so the box spans x 3 to 7 and its front stands at z -2.
    // The ray at x 6.5 would have missed the unscaled box.
    transform.SetLocalScale(Vector3f(4, 4, 4));
    ASSERT_TRUE(Cast(AlongZ(6.5f, 0), hit));
    EXPECT_NEAR(8.0f, hit.distance, kTolerance);

    // A quarter turn about y: the box's x extent now lies along z.
    box.SetSize(Vector3f(2, 1, 1));
    transform.SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    ASSERT_TRUE(Cast(AlongZ(5, 0), hit));
    // Size 2 times scale 4 gives a half extent of 4 along the box's x, which now points along z.
    // The front is at z -4, 6 from the start.
    EXPECT_NEAR(6.0f, hit.distance, kTolerance);

    // The centre is local too: 1 times scale 4 lifts the box by 4, so it spans y 2 to 6. The ray
    // at y -1 would have hit before the move, when the span was -2 to 2.
    box.SetCenter(Vector3f(0, 1, 0));
    ASSERT_TRUE(Cast(AlongZ(5, 4), hit));
    EXPECT_FALSE(Cast(AlongZ(5, -1), hit));

    EXPECT_EQ(shape, box.GetShape());
}

TEST_F(ColliderTest, DisabledCollidersAndCollidersOfInactiveObjectsHaveNoShape)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    RaycastHit hit;
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_FALSE(Cast(AlongZ(), hit));
    box.SetEnabled(true);
    EXPECT_NE(nullptr, box.GetShape());
    EXPECT_TRUE(Cast(AlongZ(), hit));

    box.GetGameObject()->Deactivate(0);
    EXPECT_EQ(nullptr, box.GetShape());
    // Toggling the collider while its object is inactive must not make a shape. The flag ends up
    // true, so activating the object is enough to bring the shape back.
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(nullptr, box.GetShape());
    box.GetGameObject()->Activate();
    EXPECT_NE(nullptr, box.GetShape());
    EXPECT_TRUE(Cast(AlongZ(), hit));
}

TEST_F(ColliderTest, TriggersAreSkippedByRaysUnlessRaycastsHitTriggers)
{
    m_Manager->SetRaycastsHitTriggers(false);
    // The trigger stands in front of the solid box, so the closest hit alone tells whether the ray
    // skipped it.
    BoxCollider& trigger = MakeBox("Trigger", Vector3f(0, 0, 0));
    BoxCollider& solid = MakeBox("Solid", Vector3f(0, 0, 3));
    trigger.SetIsTrigger(true);
    // Only the trigger and exclusion bits are compared, so other flags on the shape don't matter
    // here.
    EXPECT_EQ(uint32_t(kShapeTriggerFlags | kShapeRaycastExclusionFlag),
              trigger.GetShape()->getFlags() & (kShapeTriggerFlags | kShapeRaycastExclusionFlag));
    RaycastHit hit;
    ASSERT_TRUE(Cast(AlongZ(), hit));
    EXPECT_EQ(&solid, hit.collider);

    trigger.SetIsTrigger(false);
    EXPECT_EQ(0u, trigger.GetShape()->getFlags() & (kShapeTriggerFlags | kShapeRaycastExclusionFlag));
    ASSERT_TRUE(Cast(AlongZ(), hit));
    EXPECT_EQ(&trigger, hit.collider);

    // The setting changes while the collider is not a trigger, and the SetIsTrigger call that
    // follows has to pick it up: the trigger bits are set, the exclusion bit is not.
    m_Manager->SetRaycastsHitTriggers(true);
    trigger.SetIsTrigger(true);
    EXPECT_EQ(uint32_t(kShapeTriggerFlags), trigger.GetShape()->getFlags() & (kShapeTriggerFlags | kShapeRaycastExclusionFlag));
    ASSERT_TRUE(Cast(AlongZ(), hit));
    EXPECT_EQ(&trigger, hit.collider);
}

TEST_F(ColliderTest, BadParametersLeaveTheColliderWithoutAShape)
{
    BoxCollider& box = MakeBox("Box", Vector3f(1, 2, 3));
    Transform& transform = TransformOf(box);
    {
        // The collider is disabled first so that the bad scale is met when enabling makes the
        // shape. The log capture starts just before that, which lets the test demand exactly one
        // message.
        box.SetEnabled(false);
        transform.SetLocalScale(Vector3f(INFINITY, 1, 1));
        LogCapture log;
        box.SetEnabled(true);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.",
                  log.GetMessages()[0]);
    }
    EXPECT_EQ(nullptr, box.GetShape());
    // Without a shape the bounds collapse to a point at the transform's position, with zero
    // extent, and the collider's own raycast misses even though the ray runs through that point.
    const AABB bounds = box.GetBounds();
    EXPECT_EQ(Vector3f(1, 2, 3), bounds.GetCenter());
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.GetExtent());
    RaycastHit hit;
    EXPECT_FALSE(box.Raycast(AlongZ(1, 2), INFINITY, hit));

    box.SetEnabled(false);
    // The scale is made valid again so that the position is the only bad value left; it is
    // reported with a different message.
    transform.SetLocalScale(Vector3f(1, 1, 1));
    transform.SetPosition(Vector3f(NAN, 0, 0));
    {
        LogCapture log;
        box.SetEnabled(true);
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Invalid parameter because it was infinity or nan.", log.GetMessages()[0]);
    }
    EXPECT_EQ(nullptr, box.GetShape());
}

TEST_F(ColliderTest, SizeResetNegativeValuesBoundsAndTheCollidersOwnRaycast)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    EXPECT_EQ(Vector3f(1, 1, 1), box.GetSize());
    EXPECT_EQ(Vector3f(0, 0, 0), box.GetCenter());
    // This box has not been added through MakeBox, so it lacks the reset that gives a size of 1
    // and still has size zero.
    BoxCollider& fresh = Make<BoxCollider>();
    EXPECT_EQ(Vector3f(0, 0, 0), fresh.GetSize());

    // Signs in size and scale drop out: |-2 * 1| / 2 = 1, |4 * -1| / 2 = 2 and |-6 * 1| / 2 = 3.
    box.SetSize(Vector3f(-2, 4, -6));
    TransformOf(box).SetLocalScale(Vector3f(1, -1, 1));
    EXPECT_EQ(Vector3f(1, 2, 3), box.GetWorldHalfExtents());
    EXPECT_EQ(Vector3f(1, 2, 3), box.GetShape()->isBox()->getDimensions());
    const AABB bounds = box.GetBounds();
    EXPECT_NEAR(1.0f, bounds.GetExtent().x, kTolerance);
    EXPECT_NEAR(3.0f, bounds.GetExtent().z, kTolerance);

    // The other box's front, at z -5.5, lies before this box's front at z -3. The collider's own
    // raycast ignores it and reports 7, a limit of 6 falls short of that, and the scene-wide cast
    // finds the other box first.
    BoxCollider& other = MakeBox("Other", Vector3f(0, 0, -5));
    RaycastHit hit;
    ASSERT_TRUE(box.Raycast(AlongZ(), INFINITY, hit));
    EXPECT_EQ(&box, hit.collider);
    EXPECT_NEAR(7.0f, hit.distance, kTolerance);
    EXPECT_FALSE(box.Raycast(AlongZ(), 6.0f, hit));
    ASSERT_TRUE(Cast(AlongZ(), hit));
    EXPECT_EQ(&other, hit.collider);
}

TEST_F(ColliderTest, TheRaycastInterfaceIsPublishedAndReportsInstanceIDs)
{
    PhysXRaycast raycast;
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    RaycastInterfaceHit hit;
    ASSERT_TRUE(raycast.Raycast(AlongZ(), INFINITY, kEveryLayer, hit));
    EXPECT_EQ(box.GetInstanceID(), hit.colliderInstanceID);
    // With no rigidbody attached, the collider's own ID also stands for the body.
    EXPECT_EQ(box.GetInstanceID(), hit.bodyInstanceID);
    EXPECT_NEAR(-0.5f, hit.point.z, kTolerance);
    EXPECT_FALSE(raycast.Raycast(AlongZ(), INFINITY, 0u, hit));
}

// A body built of child colliders is one body to the interface: both casts name the rigidbody
// whose actor holds the hit shape, not the child's collider.
TEST_F(ColliderTest, TheRaycastInterfaceNamesTheAttachedRigidbodyAsTheBody)
{
    GameObject* bodyObject = CreateGameObject("Body", "Transform", nullptr);
    m_GameObjects.push_back(bodyObject);
    bodyObject->QueryTransform()->SetPosition(Vector3f(0, 0, 0));
    // The rigidbody is in place before the child boxes are made, and the two ASSERTs below confirm
    // that both attached to it. Without that, the body IDs checked later would mean nothing.
    AddComponentsByName(*bodyObject, "Rigidbody", nullptr);
    Rigidbody& body = *bodyObject->QueryComponent<Rigidbody>();
    body.SetIsKinematic(true);
    BoxCollider& left = MakeBox("Left", Vector3f(-1, 0, 0), bodyObject->QueryTransform());
    BoxCollider& right = MakeBox("Right", Vector3f(1, 0, 0), bodyObject->QueryTransform());
    ASSERT_EQ(&body, left.GetRigidbody());
    ASSERT_EQ(&body, right.GetRigidbody());

    PhysXRaycast raycast;
    RaycastInterfaceHit hit;
    // The boxes span x -1.5 to -0.5 and 0.5 to 1.5, so a ray at x 1 can only meet the right one.
    ASSERT_TRUE(raycast.Raycast(AlongZ(1.0f), INFINITY, kEveryLayer, hit));
    EXPECT_EQ(right.GetInstanceID(), hit.colliderInstanceID);
    EXPECT_EQ(body.GetInstanceID(), hit.bodyInstanceID);

    const std::vector<RaycastSegment> segments = {{0, Vector3f(-1, 0, -2), Vector3f(-1, 0, 2)},
                                                  {0, Vector3f(1, 0, -2), Vector3f(1, 0, 2)}};
    std::vector<RaycastSegmentHit> hits;
    ASSERT_EQ(2, raycast.BatchIntersect(segments, hits, kEveryLayer, false));
    EXPECT_EQ(left.GetInstanceID(), hits[0].hit.colliderInstanceID);
    EXPECT_EQ(right.GetInstanceID(), hits[1].hit.colliderInstanceID);
    for (const RaycastSegmentHit& entry : hits)
        EXPECT_EQ(body.GetInstanceID(), entry.hit.bodyInstanceID);
}

TEST_F(ColliderTest, BatchedCastsTestEveryCandidateBeyondTheInitialBufferAndSkipTriggers)
{
    // More boxes than the initial candidate buffer, one segment through each along z.
    const int boxCount = PhysXRaycast::kInitialCandidateCapacity + 44;
    std::vector<BoxCollider*> boxes;
    std::vector<RaycastSegment> segments;
    for (int i = 0; i < boxCount; ++i)
    {
        // Unit boxes spaced 2 apart leave gaps of 1, so each segment can cross only its own box,
        // entering at z -0.5.
        boxes.push_back(&MakeBox("Box", Vector3f(2.0f * float(i), 0, 0)));
        segments.push_back({i, Vector3f(2.0f * float(i), 0, -1), Vector3f(2.0f * float(i), 0, 1)});
    }
    // A segment that misses everything and one of zero length.
    segments.push_back({0, Vector3f(1, 0, -1), Vector3f(1, 0, 1)});
    // A segment with equal ends has no direction to cast along and must simply give no hit. The
    // one before it runs through the gap between the first two boxes.
    segments.push_back({0, Vector3f(0, 0, -1), Vector3f(0, 0, -1)});
    boxes[3]->SetIsTrigger(true);

    PhysXRaycast raycast;
    std::vector<RaycastSegmentHit> hits;
    // There are boxCount + 2 segments. The two added last hit nothing and the trigger box is
    // passed over, which leaves boxCount - 1 hits.
    ASSERT_EQ(boxCount - 1, raycast.BatchIntersect(segments, hits, kEveryLayer, false));
    ASSERT_EQ(size_t(boxCount - 1), hits.size());
    size_t next = 0;
    for (int i = 0; i < boxCount; ++i)
    {
        if (i == 3)
            continue;
        // Hits come in segment order with the misses left out, so the index must name the segment
        // and not the place in the result: after the skipped box, segment 4 is found in hits[3].
        EXPECT_EQ(uint32_t(i), hits[next].segmentIndex);
        EXPECT_EQ(boxes[size_t(i)]->GetInstanceID(), hits[next].hit.colliderInstanceID);
        EXPECT_NEAR(-0.5f, hits[next].hit.point.z, kTolerance);
        ++next;
    }
    hits.clear();
    EXPECT_EQ(0, raycast.BatchIntersect(segments, hits, 0u, false));
}

// Particle systems cast their batches from worker threads: four threads casting the same batch at
// once, the first of them over colliders just made (whose bounds the scene has yet to gather), all
// get the hits one thread gets alone.
TEST_F(ColliderTest, BatchedCastsFromSeveralThreadsAtOnceAgreeWithOneAlone)
{
    std::vector<RaycastSegment> segments;
    for (int i = 0; i < 12; ++i)
    {
        MakeBox("Box", Vector3f(2.0f * float(i), 0, 0));
        // The offsets run from 0 to 0.4, inside the half extent of 0.5, so all 60 segments hit.
        for (int k = 0; k < 5; ++k)
            segments.push_back({i, Vector3f(2.0f * float(i) + 0.1f * float(k), 0, -1),
                                Vector3f(2.0f * float(i) + 0.1f * float(k), 0, 1)});
    }
    PhysXRaycast raycast;
    // Sized before the threads start and never resized, so the reference each thread captures
    // stays valid. Each thread writes only its own vector, while the raycast object and the
    // segments are shared.
    std::vector<std::vector<RaycastSegmentHit>> results(4);
    std::vector<std::thread> threads;
    for (std::vector<RaycastSegmentHit>& hits : results)
        threads.emplace_back([&raycast, &segments, &hits] {
            for (int round = 0; round < 20; ++round)
            {
                // Cleared for each round, so what is compared at the end is the result of the last
                // of the 20 rounds.
                hits.clear();
                raycast.BatchIntersect(segments, hits, kEveryLayer, false);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // The single cast runs after the threads have joined. Done earlier, it would already have made
    // the scene gather its bounds, and the threads would no longer meet colliders just made.
    std::vector<RaycastSegmentHit> alone;
    ASSERT_EQ(int(segments.size()), raycast.BatchIntersect(segments, alone, kEveryLayer, false));
    for (const std::vector<RaycastSegmentHit>& hits : results)
    {
        ASSERT_EQ(alone.size(), hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ(alone[i].segmentIndex, hits[i].segmentIndex);
            EXPECT_EQ(alone[i].hit.colliderInstanceID, hits[i].hit.colliderInstanceID);
            // The same segment against the same box must give the same point, so the comparison is
            // exact.
            EXPECT_EQ(alone[i].hit.point, hits[i].hit.point);
        }
    }
}

TEST_F(ColliderTest, TheColliderIsAnAbstractBaseOfTheBox)
{
    EXPECT_EQ(std::string("BoxCollider"), Object::ClassIDToString(BoxCollider::kClassID).c_str());
    EXPECT_TRUE(Object::IsDerivedFromClassID(BoxCollider::kClassID, Collider::kClassID));
    // An abstract class can be named as a base but not produced: the request gives null and no
    // object.
    EXPECT_EQ(nullptr, Object::Produce(Collider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST_F(ColliderTest, TheBoxSerializesTheColliderFieldsThenSizeAndCentre)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    TypeTree tree;
    GenerateTypeTree(box, tree);
    EXPECT_EQ("BoxCollider", tree.type);
    EXPECT_EQ(2, tree.version);
    // Rows are matched to the children by position, so the table fixes the order of the fields as
    // well as their names, types and flags.
    const struct {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    } rows[] = {{"m_GameObject", "PPtr<GameObject>", kObjectModelLinkMetaFlags},
                {"m_Material", "PPtr<PhysicMaterial>", 0x800},
                {"m_IsTrigger", "bool", 0x800},
                {"m_Enabled", "bool", 0x101},
                {"m_Size", "Vector3f", 0x800 | kMetaValueTypeNode},
                {"m_Center", "Vector3f", kMetaValueTypeNode}};
    // The counts must agree first, because the loop runs over the children and indexes the table
    // with the same number.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].name, tree.children[i]->name);
        EXPECT_EQ(rows[i].type, tree.children[i]->type);
        // The two alignment bits are masked out of the comparison for all rows, and the table
        // leaves them out. The one that is required, on m_Enabled, is checked by itself after the
        // loop.
        EXPECT_EQ(rows[i].metaFlags, tree.children[i]->metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
    }
    EXPECT_NE(0u, tree.children[3]->metaFlags & kMetaAlignBytes);
}

TEST_F(ColliderTest, PhysicsShutDownWithdrawsTheRaycastInterfaceAndCollidersForgetTheirShapes)
{
    EXPECT_NE(nullptr, RecordingHost::PublishedRaycast());
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    ASSERT_NE(nullptr, box.GetShape());
    // The box object outlives the physics, so its shape pointer must be null afterwards and not
    // point at something already released.
    CleanupPhysics();
    EXPECT_EQ(nullptr, RecordingHost::PublishedRaycast());
    EXPECT_EQ(nullptr, box.GetShape());
    // Enabling would normally make a shape; with physics shut down it must leave the collider
    // without one.
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(nullptr, box.GetShape());
    // Physics is started again because TearDown still has the box's game object to destroy and
    // then calls Stop.
    InitializePhysics();
}

}  // namespace
