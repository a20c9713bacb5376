// The internal calls of the managed AnimationEvent.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterAnimationEventBindings();
