// The internal calls of the managed AnimationClip.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterAnimationClipBindings();
