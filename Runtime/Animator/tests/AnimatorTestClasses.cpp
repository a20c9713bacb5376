// The animator test program registers the real clip and motion classes in place of the object
// model's stand-ins for them, so that controllers bind real clips.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {
class AnimatorClassesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetTestClassRegistration(Motion::kClassID, RegisterClass_Motion);
        SetTestClassRegistration(AnimationClip::kClassID, RegisterClass_AnimationClip);
    }
};

const ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new AnimatorClassesEnvironment);
}
