// The internal calls of the managed Gradient: its record, evaluation and keys.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGradientBindings();
