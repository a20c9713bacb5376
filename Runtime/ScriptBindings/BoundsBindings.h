// The internal calls of the managed Bounds: containment.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterBoundsBindings();
