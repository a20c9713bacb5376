// Animation components baked from a scene description: their clip list and settings come back as
// described, and a field named as older data stored it sets the current field.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

namespace {
// Bakes a small scene holding one Animation and two clips, then loads that component back after a
// restart, so the tests check what was stored in the file.
class AnimationBakeTest : public DataBuilderClassesTest {
protected:
    // The given lines land between object 3 and object 10, so they set fields of the Animation. A
    // failed expectation here doesn't stop the test, which is why callers check the pointer first.
    Animation* Bake(const std::string& fields)
    {
        const std::string text = R"(
file "sharedassets0.assets"
  object 1 GameObject
    m_Name = "Widget"
    m_Component = [{first: 4, second: ref(2)}, {first: 111, second: ref(3)}]
  object 2 Transform
    m_GameObject = ref(1)
  object 3 Animation
    m_GameObject = ref(1)
    m_Animation = ref(10)
    m_Animations = [ref(10), ref(11)]
)" + fields + R"(
  object 10 AnimationClip
    m_Name = "show"
  object 11 AnimationClip
    m_Name = "hide"
)";
        SceneDescription description;
        std::string error;
        EXPECT_TRUE(ParseSceneDescription(text.c_str(), description, error)) << error;
        {
            // The inner block destroys the builder before Restart runs.
            DataBuilder builder;
            EXPECT_TRUE(builder.Build(description, m_Folder)) << builder.GetError();
        }
        Restart();
        return PPtr<Animation>(IDOf("sharedassets0.assets", 3));
    }
};
}

TEST_F(AnimationBakeTest, TheClipListAndSettingsComeBackAsDescribed)
{
    Animation* animation = Bake("    m_WrapMode = 2\n    m_PlayAutomatically = false\n    m_CullingType = 1\n");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(2, animation->GetClipCount());
    EXPECT_EQ(IDOf("sharedassets0.assets", 10), animation->GetClip().GetInstanceID());
    // The second entry checks that the list keeps the order of the description.
    EXPECT_EQ(IDOf("sharedassets0.assets", 11), animation->GetClips()[1].GetInstanceID());
    EXPECT_EQ(2, animation->GetWrapMode());
    EXPECT_FALSE(animation->GetPlayAutomatically());
    // The description doesn't name this setting, so it keeps the class's own value.
    EXPECT_FALSE(animation->GetAnimatePhysics());
    EXPECT_EQ(int(Animation::kCullingBasedOnRenderers), animation->GetCullingType());
}

TEST_F(AnimationBakeTest, AFieldNamedAsAnimationsStoredItBeforeSetsTheCurrentField)
{
    // The older name has to reach GetAnimatePhysics; the test above shows false without it, so
    // true can only come from this line.
    Animation* animation = Bake("    m_PlayFixedFrameRate = true\n");
    ASSERT_NE(nullptr, animation);
    EXPECT_TRUE(animation->GetAnimatePhysics());
}
