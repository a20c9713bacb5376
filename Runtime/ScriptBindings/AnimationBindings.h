// The internal calls of the managed Animation.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterAnimationBindings();
