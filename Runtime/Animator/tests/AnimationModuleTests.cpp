// The animation module's record and the class hooks it enters for both animation subsystems.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationModule.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

// The class and module tables are global, so both are emptied first and again at the end. In
// between, the one recorder is pointed at the animation module, the static registration is run,
// and the classes are then registered one by one to see which bases come with them.
TEST(AnimationModule, TheStaticModuleTableEntersTheClassHooksOfItsClasses)
{
    ForgetAllClassesForTests();
    ResetStaticModulesForTests();
    SetStaticModuleRecorder(kAnimationModule, RegisterAnimationModule);
    RegisterStaticModuleClasses();
    // Taking the recorder out again keeps a later registration in the same process from entering
    // this module's hooks.
    SetStaticModuleRecorder(kAnimationModule, nullptr);
    ASSERT_EQ(int(kStaticModuleCount), GetStaticModuleCount()) << "one record per module";
    EXPECT_EQ(&RegisterAnimationClasses, GetStaticModule(kAnimationModule).registerClasses);
    // The count is one past the override controller's class ID, not the number of hooks, of which
    // the module enters eight.
    EXPECT_EQ(AnimatorOverrideController::kClassID + 1, GetClassRegistrationHookCount()) << "the module's hooks are entered";
    RegisterClass_Object();
    RegisterClass_AnimationClip();
    EXPECT_TRUE(Object::IsClassIDRegistered(Motion::kClassID)) << "the clip registers its base first";
    EXPECT_TRUE(Object::IsClassIDRegistered(AnimationClip::kClassID));
    RegisterClass_Avatar();
    EXPECT_TRUE(Object::IsClassIDRegistered(NamedObject::kClassID)) << "the avatar registers its base first";
    EXPECT_TRUE(Object::IsClassIDRegistered(Avatar::kClassID));
    RegisterClass_AnimatorController();
    EXPECT_TRUE(Object::IsClassIDRegistered(RuntimeAnimatorController::kClassID))
        << "the controller registers its base first";
    RegisterClass_AnimatorOverrideController();
    EXPECT_EQ("AnimatorOverrideController", Object::ClassIDToString(AnimatorOverrideController::kClassID));
    EXPECT_EQ(nullptr, Object::Produce(RuntimeAnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault))
        << "the base is abstract";
    ResetStaticModulesForTests();
    ForgetAllClassesForTests();
}

TEST(AnimationModule, TheClassHooksAreEnteredInTheModulesOrder)
{
    // Entering a hook for an ID that has one logs the ID: hooks made first make the order visible.
    ForgetAllClassesForTests();
    // The sequence is not ascending, so hooks entered in the order of their IDs would fail here.
    const int order[] = {111, 74, 93, 91, 95, 90, 207, 221};
    for (int classID : order)
        AddClassRegistrationHook(classID, [] {}, nullptr, nullptr, nullptr);
    // Capturing starts after the first hooks are made, so the eight messages all come from
    // RegisterAnimationClasses.
    LogCapture log;
    RegisterAnimationClasses();
    const std::vector<std::string> messages = log.GetMessages();
    // An assertion, because the loop below indexes the messages up to 7.
    ASSERT_EQ(8u, messages.size());
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NE(std::string::npos, messages[i].find("ClassID: " + std::to_string(order[i]) + " is already registered"))
            << messages[i];
    ForgetAllClassesForTests();
}
