// The animation module: one statically linked engine module whose registration function enters
// the class hooks of both animation subsystems' classes in their fixed order.
#pragma once

/// Appends the module's record to the engine's module table.
void RegisterAnimationModule();
/// Enters the class hooks: Animation (111), AnimationClip (74), RuntimeAnimatorController (93,
/// register only), AnimatorController (91), Animator (95), Avatar (90, register only), Motion (207,
/// register only), then AnimatorOverrideController (221).
void RegisterAnimationClasses();
