#include "Runtime/Animator/AnimationModule.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"

namespace {
void NoInternalCalls()
{
}
}

// The engine's class registration enters the hooks of Animation and Motion through this module
// alone: a hook entered twice would register its class twice.
void RegisterAnimationClasses()
{
    AddClassHook_Animation();
    AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
    AddClassHook_AnimatorController();
    RegisterClassID_Animator();
    AddClassRegistrationHook(Avatar::kClassID, RegisterClass_Avatar, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
    AddClassHook_AnimatorOverrideController();
}

void RegisterAnimationModule()
{
    RegisterModule(StaticModuleRecord{RegisterAnimationClasses, NoInternalCalls});
}
