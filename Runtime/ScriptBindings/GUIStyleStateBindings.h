// The internal calls of the managed GUIStyleState.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIStyleStateBindings();
