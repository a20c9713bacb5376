// The animation module: one statically linked engine module whose registration function enters
// the class hooks of the animation classes in their fixed order.
#pragma once

/// Appends the module's record to the engine's module table.
void RegisterAnimationModule();
/// Enters the class hooks: AnimationClip (74), then Motion (207, register only). The component
/// and controller classes take their places in the order as they are added.
void RegisterAnimationClasses();
