// Animation clips: the cached range, SetCurve on transform and float properties with its
// messages, users and the clip-changed callback, clip destruction, range copies, and the order in
// which the module enters its class hooks.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Times are in seconds and values are plain floats, so a call such as Key(3, 1) reads as one point
// of a curve.
Keyframe Key(float time, float value)
{
    return Keyframe(time, value);
}

// Feeds the keys to AddKey one at a time in the order given; the callers list them by rising time.
AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

// Holds one call of the clip-changed callback. deliveriesBefore is the number of messages already
// recorded when it came, which lets a test prove that users were told before the callback.
struct CallbackCall {
    AnimationClip* clip;
    size_t deliveriesBefore;
};
// Kept at namespace scope because the callback is a free function with no access to the fixture.
// It outlives each test, so SetUp has to empty it.
std::vector<CallbackCall> s_CallbackCalls;

// Stores the pointer without following it, since the clip is null when the call reports a
// destruction. The list of states is ignored.
void RecordClipChange(AnimationClip* clip, List<AnimationState>&)
{
    s_CallbackCalls.push_back(CallbackCall{clip, Deliveries().size()});
}

class AnimationClipTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        s_CallbackCalls.clear();
        // Installed after the base set-up and the clear, so each test starts with an empty record.
        SetAnimationClipChangedCallback(RecordClipChange);
    }
    void TearDown() override
    {
        GameObjectTest::TearDown();
        // The recorder stays installed while the base class tears down, so a clip change in that
        // phase still lands in s_CallbackCalls; the next SetUp drops it.
        SetAnimationClipChangedCallback(nullptr);
    }
    void RegisterHandlers() override
    {
        // Routes the motion message for the recording component to RecordMessage. Without this
        // handler the users' side would leave nothing in Deliveries().
        GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnDidModifyMotion, RecordMessage, 0);
    }

    // Goes through the class registry by ID and then awakes the object. The cast is checked with
    // EXPECT because the ASSERT macros return void and can't be used in a function that returns a
    // value.
    AnimationClip* NewClip()
    {
        Object* clip = Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, dynamic_cast<AnimationClip*>(clip)) << "the real class is registered";
        clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return static_cast<AnimationClip*>(clip);
    }
    // The component is produced on its own, with no game object added here; it serves only as an
    // owner for a UserList and a receiver of messages.
    RecordingComponent* NewUser()
    {
        return static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    }
};
}

TEST_F(AnimationClipTest, RangeAndLength)
{
    AnimationClip* clip = NewClip();
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), clip->GetRange()) << "empty";
    EXPECT_EQ(1.0f, clip->GetLength());

    AnimationCurve keys = Curve({Key(1, 0), Key(3, 1)});
    clip->SetCurve("", 23, 0, "m_Color.r", &keys);
    EXPECT_EQ(std::make_pair(1.0f, 3.0f), clip->GetRange());
    // With keys at 1 and 3 the length is 3, not the span of 2.
    EXPECT_EQ(3.0f, clip->GetLength()) << "the stop time";

    AnimationClip* references = NewClip();
    references->SetSampleRate(30.0f);
    PPtrCurve sprites;
    sprites.keys = {{0.0f, 11}, {2.0f, 12}};
    references->GetPPtrCurves().push_back(sprites);
    // The keys were pushed straight into the vector, past SetCurve, so the clip has to be told
    // before its cached range is asked for.
    references->NotifyModified(false);
    // An object reference key lasts for one sample, so the range ends after the last key: 2 + 1/30
    // s here, and 2 + 1/60 s once the rate is 60.
    EXPECT_FLOAT_EQ(2.0f + 1.0f / 30.0f, references->GetRange().second);
    references->SetSampleRate(60.0f);
    EXPECT_FLOAT_EQ(2.0f + 1.0f / 60.0f, references->GetRange().second) << "a new rate resets the range";
}

TEST_F(AnimationClipTest, SetCurveOnTransformProperties)
{
    AnimationClip* clip = NewClip();
    AnimationCurve x = Curve({Key(0, 0.25f), Key(1, 0.5f)});
    // Naming a single component creates the whole quaternion curve, with a key at each time of the
    // float curve.
    clip->SetCurve("Arm", kTransformClassID, 0, "localRotation.x", &x);
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
    // Refers into the clip's own vector, so it must not be used after the removal further down.
    const AnimationCurveQuaternion& rotation = clip->GetRotationCurves()[0].curve;
    ASSERT_EQ(2, rotation.GetKeyCount());
    EXPECT_EQ(Quaternionf(0.5f, 0, 0, 0), rotation.GetKey(1).value) << "y, z and w at 0";

    LogCapture log;
    // The record for the path is made before the component is found invalid, which is why an empty
    // position curve remains beside the message.
    clip->SetCurve("Leg", kTransformClassID, 0, "m_LocalPosition.w", &x);
    ASSERT_EQ(std::vector<std::string>({"Can't assign curve because m_LocalPosition.w is not a valid Transform property."}),
              log.GetMessages());
    ASSERT_EQ(1u, clip->GetPositionCurves().size());
    EXPECT_EQ("Leg", clip->GetPositionCurves()[0].path);
    EXPECT_EQ(0, clip->GetPositionCurves()[0].curve.GetKeyCount()) << "an empty record stays";

    log.Clear();
    // A null curve asks for removal. Rotation is held as one quaternion curve, so a request for x
    // alone is refused, while the bare property name removes it all.
    clip->SetCurve("Arm", kTransformClassID, 0, "localRotation.x", nullptr);
    EXPECT_EQ(std::vector<std::string>({"Can't remove individual animation rotation curve localRotation.x you must remove "
                                        "the entire animation curve with m_LocalRotation."}),
              log.GetMessages());
    EXPECT_EQ(1u, clip->GetRotationCurves().size()) << "nothing removed";
    clip->SetCurve("Arm", kTransformClassID, 0, "localRotation", nullptr);
    EXPECT_TRUE(clip->GetRotationCurves().empty());

    log.Clear();
    clip->SetCurve("Arm", -1, 0, "value", &x);
    EXPECT_EQ(std::vector<std::string>({"Can't assign curve because the type does not inherit from Component."}), log.GetMessages());
}

TEST_F(AnimationClipTest, SetCurveOnFloatPropertiesAndNonLegacyClips)
{
    AnimationClip* clip = NewClip();
    AnimationCurve first = Curve({Key(0, 1)});
    AnimationCurve second = Curve({Key(0, 2), Key(4, 3)});
    clip->SetCurve("Body", 23, 0, "m_Color.a", &first);
    clip->SetCurve("Body", 23, 0, "m_Color.a", &second);
    // Path, class, property and script together form the address. Only the script differs here, 7
    // against 0, and that is enough for a second record.
    clip->SetCurve("Body", 23, 7, "m_Color.a", &first);
    ASSERT_EQ(2u, clip->GetFloatCurves().size()) << "same address replaced, other script appended";
    EXPECT_EQ(2, clip->GetFloatCurves()[0].curve.GetKeyCount());

    // The three calls above have already used the callback, so the check compares with this count
    // rather than with zero.
    const size_t callbacks = s_CallbackCalls.size();
    clip->SetCurve("Body", 23, 0, "m_Missing", nullptr);
    EXPECT_EQ(callbacks, s_CallbackCalls.size()) << "removing nothing notifies nothing";
    clip->SetCurve("Body", 23, 7, "m_Color.a", nullptr);
    EXPECT_EQ(1u, clip->GetFloatCurves().size());

    clip->SetAnimationType(AnimationClip::kGeneric);
    LogCapture log;
    // Both directions are refused on a generic clip, a removal and an assignment, each with the
    // same message, and the curves stay as they were: one float curve, no position curve.
    clip->SetCurve("Body", 23, 0, "m_Color.a", nullptr);
    clip->SetCurve("Arm", kTransformClassID, 0, "localPosition.x", &first);
    EXPECT_EQ(std::vector<std::string>(2, "Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips"),
              log.GetMessages());
    EXPECT_EQ(1u, clip->GetFloatCurves().size());
    EXPECT_TRUE(clip->GetPositionCurves().empty());

    clip->SetAnimationType(9);
    clip->CheckConsistency();
    EXPECT_EQ(AnimationClip::kLegacy, clip->GetAnimationType()) << "an unknown type is repaired";
}

TEST_F(AnimationClipTest, ModificationReachesUsersNewestFirstThenTheCallback)
{
    AnimationClip* clip = NewClip();
    RecordingComponent* older = NewUser();
    RecordingComponent* newer = NewUser();
    // The lists are the users' ends of the links. They live until the test ends and so can be
    // inspected after the clip is destroyed.
    UserList olderList(older, kMemDynamicArray), newerList(newer, kMemDynamicArray);
    clip->AddUser(olderList);
    {
        // A user that goes away first takes its link with it.
        UserList shortLived(NewUser(), kMemDynamicArray);
        clip->AddUser(shortLived);
    }
    clip->AddUser(newerList);
    // Cleared after the users are linked, so that the counts below come from ClearCurves alone.
    Deliveries().clear();
    s_CallbackCalls.clear();

    clip->ClearCurves();
    ASSERT_EQ(2u, Deliveries().size());
    EXPECT_EQ(newer, Deliveries()[0].receiver);
    EXPECT_EQ(older, Deliveries()[1].receiver);
    EXPECT_EQ(kOnDidModifyMotion.GetMessageID(), Deliveries()[0].messageID);
    ASSERT_EQ(1u, s_CallbackCalls.size());
    EXPECT_EQ(clip, s_CallbackCalls[0].clip);
    EXPECT_EQ(2u, s_CallbackCalls[0].deliveriesBefore) << "users hear first";

    // Nothing is cleared before this call: deliveries stay at 2 while the callback count goes from
    // 1 to 2.
    clip->EnsureQuaternionContinuity();
    EXPECT_EQ(2u, Deliveries().size()) << "continuity calls the callback only";
    EXPECT_EQ(2u, s_CallbackCalls.size());

    // Destroying the motion leaves no link behind on the users' side.
    Deliveries().clear();
    s_CallbackCalls.clear();
    DestroySingleObject(clip);
    EXPECT_EQ(0, olderList.GetLinkCount());
    EXPECT_EQ(0, newerList.GetLinkCount());
    ASSERT_EQ(1u, s_CallbackCalls.size());
    EXPECT_EQ(nullptr, s_CallbackCalls[0].clip) << "states lose the destroyed clip";
    // Destruction also sends one message to each of the two linked users.
    EXPECT_EQ(2u, Deliveries().size());
}

TEST_F(AnimationClipTest, CopyCurvesInRangeStartsAtZeroAndClamps)
{
    AnimationClip* source = NewClip();
    AnimationCurve ramp = Curve({Key(0, 0), Key(1, 1), Key(2, 0)});
    // Any mode other than clamp will do; it makes the clamp found on the copy a real change.
    ramp.SetPostInfinity(2);
    source->SetCurve("A", 23, 0, "m_Value", &ramp);
    source->SetCurve("A", kTransformClassID, 0, "localPosition.x", &ramp);
    AnimationCurve flat = Curve({Key(5, 1), Key(6, 1)});
    source->SetCurve("B", 23, 0, "m_Value", &flat);
    PPtrCurve sprites;
    sprites.keys = {{0.0f, 1}};
    source->GetPPtrCurves().push_back(sprites);

    AnimationClip* copy = NewClip();
    // The bounds are passed with the larger first. The result covers the one second between them,
    // moved so that its first key is at 0. The flat curve, with keys at 5 and 6, lies outside and
    // is dropped.
    AnimationClip::CopyCurvesInRange(*source, *copy, 2.0f, 1.0f, true);
    ASSERT_EQ(1u, copy->GetFloatCurves().size()) << "a curve outside the range is not copied";
    const FloatCurve& record = copy->GetFloatCurves()[0];
    EXPECT_EQ("m_Value", record.attribute);
    EXPECT_EQ(kCurveWrapClamp, record.curve.GetStoredPostInfinity());
    ASSERT_EQ(3, record.curve.GetKeyCount());
    EXPECT_EQ(0.0f, record.curve.GetKey(0).time);
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 60.0f, record.curve.GetKey(2).time) << "loop frame one sample after the end";
    EXPECT_EQ(1u, copy->GetPositionCurves().size());
    EXPECT_TRUE(copy->GetPPtrCurves().empty());
}
