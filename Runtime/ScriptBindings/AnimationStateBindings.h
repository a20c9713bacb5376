// The internal calls of the managed AnimationState.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterAnimationStateBindings();
