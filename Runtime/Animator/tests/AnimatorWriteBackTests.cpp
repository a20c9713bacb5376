// Writing an animator's values into its scene: transform channels by slot with the root left to
// its own write and one notification, poses into bound and exposed transforms, the output pose
// from the slots, property writes notifying each component once per run, and change
// notifications that send no flag twice.
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AnimatorWriteBack.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Checks the write-back functions without an Animator: the tests fill binding tables, value arrays
// and poses by hand, call one function and read the result from real transforms, plain float
// fields or recorded messages. Constants come from the fixture's chained allocator through its
// builder. Messages gather in the shared Deliveries list, which NewTransform empties, so the
// transforms of a test have to exist before the write whose notifications it checks.
class AnimatorWriteBackTest : public GameObjectTest {
protected:
    void RegisterHandlers() override
    {
        // Only component type A is registered for the transform message, and NewTransform puts one
        // on its object; that is how a transform's notifications become visible.
        GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnTransformChanged, RecordMessage,
                                              kMessageParameterInt);
    }

    /// An active game object with a transform (below `parent`) and a recording component.
    Transform& NewTransform(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject = NewActiveGameObject(name);
        Transform* transform = static_cast<Transform*>(AddNewComponent(*gameObject, Transform::kClassID));
        AddRecording<kRecordingComponentA>(*gameObject);
        // Starts from the identity, so a channel that was not written can be told by its position
        // of 0 or scale of 1.
        transform->Reset();
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        // Setting up and parenting can raise messages of their own. Clearing comes last to drop
        // them, along with whatever was recorded before this call.
        Deliveries().clear();
        return *transform;
    }
    /// The transform-change flags each transform heard, "name flags;" in order.
    static std::string Notifications()
    {
        std::string text;
        // The flags are printed as one decimal mask, so 1|2|8 shows up as 11, and two messages to
        // one transform would give two entries. Other message types are passed over.
        for (const Delivery& delivery : Deliveries())
            if (delivery.messageID == kOnTransformChanged.GetMessageID())
                text += std::string(static_cast<Component*>(delivery.receiver)->GetName()) + " " +
                        std::to_string(delivery.data) + ";";
        return text;
    }
    /// A value array of the counts, in the fixture's allocator.
    ValueArray& Values(uint32_t floats, uint32_t ints, uint32_t positions, uint32_t rotations, uint32_t scales)
    {
        // Fills the five parts through one generic lambda. Elements are value-initialised, and a
        // part with count 0 gets a null data pointer, so a test may index only the parts it asked
        // for.
        ValueArray* values = m_Build.New<ValueArray>();
        auto part = [this](uint32_t count, auto& size, auto& data) {
            // The element type is taken from the pointer inside decltype, which is not evaluated,
            // so the pointer may still be null here.
            typedef typename std::remove_reference<decltype(*data.Get())>::type T;
            m_Build.Fill(size, data, std::vector<T>(count));
        };
        part(floats, values->m_FloatCount, values->m_FloatValues);
        part(ints, values->m_IntCount, values->m_IntValues);
        part(positions, values->m_PositionCount, values->m_PositionValues);
        part(rotations, values->m_QuaternionCount, values->m_QuaternionValues);
        part(scales, values->m_ScaleCount, values->m_ScaleValues);
        return *values;
    }
    static GenericBoundValue Bound(int32_t kind, Object* target, void* value = nullptr)
    {
        // The binding pointer is not set here; a record that goes through an IAnimationBinding
        // needs it assigned afterwards, as the reference records below do.
        GenericBoundValue bound;
        bound.kind = kind;
        bound.target = target;
        bound.value = value;
        return bound;
    }

    // Declared before the builder, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    plenwick::memory::ChainedAllocator m_Chain{1 << 14};
    ConstantBuilder m_Build{m_Chain};
};

// Compares component by component with gtest's tolerance of 4 units in the last place, which for
// an expected 0 is practically exact.
void ExpectVector(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
}

// Signs count: a quaternion and its negation describe the same rotation but do not compare equal
// here.
void ExpectRotation(const Quaternionf& expected, const Quaternionf& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << what;
}

/// Records the object references it is asked to write.
class ReferenceRecorder : public IAnimationBinding {
public:
    float GetFloat(const GenericBoundValue&) const override { return 0.0f; }
    void SetFloat(const GenericBoundValue&, float) const override {}
    // The one method with an effect. It ignores which record it was called for, so the order of
    // `written` is the order of the calls.
    void SetObjectReference(const GenericBoundValue&, int32_t instanceID) const override { written.push_back(instanceID); }
    int32_t GetObjectReference(const GenericBoundValue&) const override { return 0; }
    bool AttributeToBinding(const EngineString&, bool, GenericBinding&) const override { return false; }
    int Bind(Object&, const GenericBinding&, GenericBoundValue&) const override { return -1; }
    void PropertyPathToAttribute(EngineString&, Object&, const EngineString&) const override {}
    void BoundValueToPropertyPath(EngineString&, const GenericBoundValue&) const override {}
    // Mutable because the interface declares its write methods const.
    mutable std::vector<int32_t> written;
};
} // namespace

TEST_F(AnimatorWriteBackTest, ChannelsGoByTheirSlotsAndTheRootOnlyThroughItsOwnWrite)
{
    Transform& root = NewTransform("Root");
    Transform& child = NewTransform("Child", &root);
    // Positions: a binding without target, the child, the root. Rotations: the root, the child.
    // Scales: the child, the root.
    GenericBoundValue transforms[] = {Bound(kBindPosition, nullptr), Bound(kBindPosition, &child),
                                      Bound(kBindPosition, &root),   Bound(kBindRotation, &root),
                                      Bound(kBindRotation, &child),  Bound(kBindScale, &child),
                                      Bound(kBindScale, &root)};
    AnimatorGenericBindings bindings;
    bindings.transformCount = 7;
    bindings.transformBindings = transforms;
    // Root indices count within their own kind, not within the whole table. The root's position is
    // the third position record, hence 2; its rotation is the first rotation, hence 0; its scale
    // is the second scale, hence 1.
    bindings.rootPositionIndex = 2;
    bindings.rootRotationIndex = 0;
    bindings.rootScaleIndex = 1;
    ValueArray& values = Values(0, 0, 3, 2, 2);
    // A marker for the record without target. If that record did not use up a slot, the child
    // would receive 9, 9, 9 instead of 1, 2, 3.
    values.m_PositionValues.Get()[0] = Float4{9, 9, 9, 0};
    values.m_PositionValues.Get()[1] = Float4{1, 2, 3, 0};
    values.m_PositionValues.Get()[2] = Float4{4, 5, 6, 0};
    // Length 2, since 1.44 + 2.56 = 4, so the normalised rotation expected on the root is (0, 0.6,
    // 0, 0.8).
    values.m_QuaternionValues.Get()[0] = Float4{0, 1.2f, 0, 1.6f};
    values.m_QuaternionValues.Get()[1] = Float4{0, 0, 0, 2};
    values.m_ScaleValues.Get()[0] = Float4{2, 2, 2, 0};
    values.m_ScaleValues.Get()[1] = Float4{3, 3, 3, 0};

    // Passing the root makes the function leave out its three records, although they stand in the
    // table with targets and values.
    WriteTransformValues(bindings, values, &root);
    ExpectVector(Vector3f(1, 2, 3), child.GetLocalPosition(), "the unbound position took slot 0");
    ExpectRotation(Quaternionf(0, 0, 0, 1), child.GetLocalRotation(), "(0, 0, 0, 2) is written normalised");
    ExpectVector(Vector3f(2, 2, 2), child.GetLocalScale(), "child scale");
    ExpectVector(Vector3f(0, 0, 0), root.GetLocalPosition(), "the root is skipped");
    EXPECT_EQ("", Notifications()) << "the channels are written without notification";

    EXPECT_TRUE(HasRootTransformBindings(bindings));
    WriteRootTransformValues(bindings, values, root);
    ExpectVector(Vector3f(4, 5, 6), root.GetLocalPosition(), "root position");
    ExpectRotation(Quaternionf(0, 0.6f, 0, 0.8f), root.GetLocalRotation(), "root rotation");
    ExpectVector(Vector3f(3, 3, 3), root.GetLocalScale(), "root scale");
    EXPECT_EQ("Root 11;Child 11;", Notifications()) << "one notification of 1|2|8, which the child hears too";

    // Default-built bindings name no root slots, so there is nothing for a root write to do.
    AnimatorGenericBindings none;
    EXPECT_FALSE(HasRootTransformBindings(none));
}

TEST_F(AnimatorWriteBackTest, PosesGoToTheirTransformsAndTheOutputPoseComesFromTheSlots)
{
    Transform& root = NewTransform("Root");
    Transform& bone = NewTransform("Bone", &root);
    Transform& exposed = NewTransform("Exposed", &root);
    // Differs from the 7, 7, 7 that the pose holds for node 0, so a write to the root would show.
    root.SetLocalPosition(Vector3f(10, 0, 0));
    SkeletonPose& pose = *m_Build.MakePose(3);
    xform* x = pose.m_X.Get();
    x[0].t = Float4{7, 7, 7, 0};
    x[1].t = Float4{1, 2, 3, 0};
    x[1].q = Float4{0, 0, 0, 2};
    x[1].s = Float4{4, 4, 4, 0};
    // Node 2 has no transform; the write has to step over the null entry.
    Transform* nodes[] = {&root, &bone, nullptr};
    // The last number is the node whose pose is taken, here node 1.
    ExposedTransform exposedRecords[] = {{&exposed, -1, 1}};
    AvatarTransformBindings avatar;
    avatar.nodeCount = 3;
    avatar.nodeTransforms = nodes;
    avatar.exposedCount = 1;
    avatar.exposedTransforms = exposedRecords;

    WriteSkeletonPoseToTransforms(avatar, pose);
    ExpectVector(Vector3f(10, 0, 0), root.GetLocalPosition(), "node 0 is never written");
    ExpectVector(Vector3f(1, 2, 3), bone.GetLocalPosition(), "bone position");
    ExpectRotation(Quaternionf(0, 0, 0, 1), bone.GetLocalRotation(), "bone rotation");
    ExpectVector(Vector3f(1, 1, 1), bone.GetLocalScale(), "scale is not written");
    WriteGlobalPoseToExposedTransforms(avatar, pose);
    // Node 1 is at (1, 2, 3) in the pose, and this is compared with the world position. As the
    // parent sits at x = 10, the local x has to become -9; a local write would have put the
    // transform at 11.
    ExpectVector(Vector3f(1, 2, 3), exposed.GetPosition(), "the exposed transform takes its node's world pose");

    // Node 0 from the defaults, node 1 from position slot 1, node 2 a human node.
    const Skeleton& skeleton = *m_Build.MakeSkeleton({-1, 0, 1}, {0, 1, 2});
    // Default node i sits at (i, 0, 0), so taking the default replaces the 7 that node 0 still
    // holds from above.
    const SkeletonPose& defaults = *m_Build.MakePose(3);
    // A fresh entry has no slot for any channel. Node 0 stays that way, and node 1 gets a slot for
    // position alone, so its rotation must come from the defaults.
    SkeletonNodeValueIndices slots[3];
    slots[1].position = 1;
    // This slot holds zeros, so the 2 expected below shows that the human node did not read it.
    slots[2].position = 0;
    SkeletonNodeValueMap map;
    map.nodeCount = 3;
    map.nodes = slots;
    ValueArray& values = Values(0, 0, 2, 0, 0);
    values.m_PositionValues.Get()[1] = Float4{5, 6, 7, 0};
    // A negative entry marks a node outside the human; node 2 has entry 0 and so counts as human.
    const int32_t humanNodes[] = {-1, -1, 0};
    FillSkeletonPoseFromValues(skeleton, defaults, values, map, pose, humanNodes, 0);
    EXPECT_EQ(0.0f, x[0].t.x) << "the default pose";
    EXPECT_EQ(5.0f, x[1].t.x);
    EXPECT_EQ(6.0f, x[1].t.y);
    EXPECT_EQ(2.0f, x[2].t.x) << "a human node keeps its pose";
    // The pose held a w of 2 here from the first half of the test, so the 1 proves that the
    // default was copied.
    EXPECT_EQ(1.0f, x[1].q.w) << "a channel without slot takes the default";
}

TEST_F(AnimatorWriteBackTest, PropertyWritesNotifyEachComponentOncePerRun)
{
    GameObject* gameObject = NewActiveGameObject("Owner");
    RecordingComponent* a = AddRecording<kRecordingComponentA>(*gameObject);
    RecordingComponent* b = AddRecording<kRecordingComponentC>(*gameObject);
    struct Case {
        const char* targets;
        size_t awakesOfA;
        size_t awakesOfB;
    };
    // Letters name the target of successive records, and a component is woken once per unbroken
    // run. In "ABA" the B splits A's records, giving A two awakes and B one; in "AABB" both have
    // one run.
    const Case cases[] = {{"AA", 1, 0}, {"ABA", 2, 1}, {"AABB", 1, 1}, {"", 0, 0}};
    for (const Case& test : cases)
    {
        a->awakeModes.clear();
        b->awakeModes.clear();
        // Sized once and not resized, because the bindings hold pointers to its elements; the
        // longest case uses four of the eight.
        std::vector<float> fields(8, 0.0f);
        std::vector<GenericBoundValue> floats;
        for (const char* t = test.targets; *t != '\0'; ++t)
            floats.push_back(Bound(kGenericFloatField, *t == 'A' ? a : b, &fields[floats.size()]));
        // An unbound record between them is skipped.
        floats.push_back(Bound(kGenericUnbound, nullptr));
        AnimatorGenericBindings bindings;
        bindings.floatCount = uint32_t(floats.size());
        bindings.floatBindings = floats.data();
        ValueArray& values = Values(bindings.floatCount, 0, 0, 0, 0);
        // Values start at 1, so a field that was missed still reads 0 and fails the comparison.
        // The unbound record takes up a slot too.
        for (uint32_t i = 0; i < bindings.floatCount; ++i)
            values.m_FloatValues.Get()[i] = float(i + 1);
        ApplyFloatValues(bindings, values);
        EXPECT_EQ(test.awakesOfA, a->awakeModes.size()) << test.targets;
        EXPECT_EQ(test.awakesOfB, b->awakeModes.size()) << test.targets;
        for (int mode : a->awakeModes)
            EXPECT_EQ(16, mode);
        // Leaves out the last record, the unbound one, which has no field. Writing i + 1 on the
        // left also avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < floats.size(); ++i)
            EXPECT_EQ(float(i + 1), fields[i]) << test.targets << " " << i;
    }

    ReferenceRecorder recorder;
    GenericBoundValue references[] = {Bound(21, a), Bound(kGenericUnbound, nullptr), Bound(21, b)};
    // Bound leaves this unset, and the two bound records need it for their writes to reach the
    // recorder. The unbound one between them gets none.
    references[0].binding = &recorder;
    references[2].binding = &recorder;
    AnimatorGenericBindings bindings;
    bindings.intCount = 3;
    bindings.intBindings = references;
    ValueArray& values = Values(0, 3, 0, 0, 0);
    values.m_IntValues.Get()[0] = 40;
    // Belongs to the unbound record and must not be written. That 42 still reaches the last record
    // shows that slots follow the record index, not the number of writes.
    values.m_IntValues.Get()[1] = 41;
    values.m_IntValues.Get()[2] = 42;
    ApplyObjectReferenceValues(bindings, values);
    EXPECT_EQ((std::vector<int32_t>{40, 42}), recorder.written);
}

TEST_F(AnimatorWriteBackTest, ChangeNotificationsSendNoFlagTwice)
{
    Transform& root = NewTransform("Root");
    // The returned transform is not needed: the child is there to be heard in the notifications.
    NewTransform("Child", &root);
    struct Case {
        uint32_t generic;
        uint32_t avatar;
        bool childrenOnly;
        const char* heard;
    };
    // The flags of both sources are merged into one message: 3 with 3 gives 3, and 11 with 3 gives
    // 11, as 3 is already contained in 11. With no flags nothing is sent. The last row turns
    // childrenOnly off, so the root hears the message as well, before its child.
    const Case cases[] = {
        {3, 3, true, "Child 3;"},
        {0, 3, true, "Child 3;"},
        {11, 3, true, "Child 11;"},
        {0, 0, true, ""},
        {3, 0, false, "Root 3;Child 3;"},
    };
    for (const Case& test : cases)
    {
        AnimatorGenericBindings generic;
        generic.changedFlags = test.generic;
        AvatarTransformBindings avatar;
        avatar.changedFlags = test.avatar;
        // Deliveries add up across rows, so without this a row would also see the messages of the
        // rows before it.
        Deliveries().clear();
        SendGenericTransformChanged(root, generic, avatar, test.childrenOnly);
        EXPECT_EQ(test.heard, Notifications()) << test.generic << " " << test.avatar << " " << test.childrenOnly;
    }
}
