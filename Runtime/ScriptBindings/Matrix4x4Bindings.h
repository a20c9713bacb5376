// The internal calls of the managed Matrix4x4: TRS.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterMatrix4x4Bindings();
