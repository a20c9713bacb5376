// The internal calls of the managed Event: its native event record and the input event queue.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterEventBindings();
