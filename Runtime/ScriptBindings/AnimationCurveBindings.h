// The internal calls of the managed AnimationCurve.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterAnimationCurveBindings();
