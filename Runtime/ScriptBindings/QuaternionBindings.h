// The internal calls of the managed Quaternion: its constructions and conversions.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterQuaternionBindings();
