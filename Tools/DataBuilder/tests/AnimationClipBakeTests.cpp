// Animation clips baked from a scene description: their curves, events and muscle clip come back
// as described and write the same bytes again; fields may be named as clips stored them before.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Bakes animation clips from description text and checks the loaded clip against it. Bake turns
// text into a built file and then a clip, which the tests inspect through its getters. The first
// test also writes the clip to memory, reads it into a second object and writes that again, so a
// field lost or changed on reading shows up as differing bytes. The second covers a clip described
// with an older field name.
class AnimationClipBakeTest : public DataBuilderClassesTest {
protected:
    // The clip has to be object 1 of "sharedassets0.assets", because that is the ID looked up at
    // the end. Parse and build failures are recorded with their message but do not stop the
    // helper, so callers check the returned pointer for null first.
    AnimationClip* Bake(const char* text)
    {
        SceneDescription description;
        std::string error;
        EXPECT_TRUE(ParseSceneDescription(text, description, error)) << error;
        {
            // The inner block ends the builder's life before Restart, so no builder is alive when
            // the clip is loaded.
            DataBuilder builder;
            EXPECT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
        }
        Restart();
        return PPtr<AnimationClip>(IDOf("sharedassets0.assets", 1));
    }
};

const char* const kLegacyClip = R"(
file "sharedassets0.assets"
  object 1 AnimationClip
    m_Name = "Bounce"
    m_SampleRate = 30
    m_WrapMode = 2
    m_RotationCurves = [{curve: {m_Curve: [
                            {time: 0, value: {x: 0, y: 0, z: 0, w: 1}},
                            {time: 0.35, value: {x: 0, y: 0.70710677, z: 0, w: 0.70710677},
                             inSlope: {x: 0, y: 0.1, z: 0, w: -0.1}, outSlope: {x: 0, y: 0.1, z: 0, w: -0.1}}]},
                         path: "Body/Arm"}]
    m_PositionCurves = [{curve: {m_Curve: [{time: 0, value: {x: 1, y: 2, z: 3}}], m_PostInfinity: 1}, path: ""}]
    m_FloatCurves = [{curve: {m_Curve: [{time: 0, value: 1}, {time: 1.25, value: 0}]},
                      attribute: "m_Alpha", path: "Body", classID: 114}]
    m_Events = [{time: 0.5, functionName: "Step", data: "left", intParameter: 3}]
)";
}

TEST_F(AnimationClipBakeTest, ALegacyClipComesBackAsDescribedAndWritesTheSameBytes)
{
    LogCapture log;
    AnimationClip* clip = Bake(kLegacyClip);
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(std::vector<std::string>(), log.GetMessages());
    EXPECT_STREQ("Bounce", clip->GetName());
    EXPECT_EQ(2, clip->GetWrapMode());
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
    const AnimationCurveQuaternion& rotation = clip->GetRotationCurves()[0].curve;
    EXPECT_EQ("Body/Arm", clip->GetRotationCurves()[0].path);
    ASSERT_EQ(2, rotation.GetKeyCount());
    const float expected[4] = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    // memcmp asks for identical bits, where a float comparison would let 0.0 and -0.0 pass as
    // equal.
    EXPECT_EQ(0, std::memcmp(expected, &rotation.GetKey(1).value, sizeof(expected))) << "the keys bit for bit";
    EXPECT_EQ(0.35f, rotation.GetKey(1).time);
    EXPECT_EQ(kCurveWrapRepeat, clip->GetPositionCurves()[0].curve.GetStoredPostInfinity());
    ASSERT_EQ(1u, clip->GetFloatCurves().size());
    EXPECT_EQ("m_Alpha", clip->GetFloatCurves()[0].attribute);
    ASSERT_EQ(1u, clip->GetEvents().size());
    EXPECT_EQ("Step", clip->GetEvents()[0].functionName);
    EXPECT_EQ(3, clip->GetEvents()[0].intParameter);
    // The range spans the curves' keys: the earliest is at 0, and the last is the float curve's
    // key at 1.25, later than the rotation's 0.35. The event at 0.5 lies inside and can not show
    // whether events count.
    EXPECT_EQ(std::make_pair(0.0f, 1.25f), clip->GetRange());
    EXPECT_EQ(nullptr, clip->GetMuscleClip()) << "a legacy clip reserves no muscle clip";

    dynamic_array<uint8_t> first;
    WriteObjectToVector(*clip, first);
    AnimationClip* copy = static_cast<AnimationClip*>(
        Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The second object starts with defaults, so whatever the second write holds beyond them came
    // from the first bytes.
    ReadObjectFromVector(*copy, first);
    dynamic_array<uint8_t> second;
    WriteObjectToVector(*copy, second);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()), std::vector<uint8_t>(second.begin(), second.end()));
    DestroySingleObject(copy);
}

TEST_F(AnimationClipBakeTest, AFieldNamedAsClipsStoredItBeforeSetsTheCurrentField)
{
    AnimationClip* clip = Bake(R"(
file "sharedassets0.assets"
  object 1 AnimationClip
    m_UseCompression = true
    m_ScaleCurves = [{curve: {m_Curve: [{time: 0, value: {x: 1, y: 1, z: 1}}]}, path: "Body"}]
)");
    ASSERT_NE(nullptr, clip);
    EXPECT_TRUE(clip->IsCompressed());
    EXPECT_EQ(1u, clip->GetScaleCurves().size());
}
