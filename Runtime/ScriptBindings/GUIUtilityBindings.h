// The internal calls of the managed GUIUtility: the engine's copy buffer, the built-in skins and
// the windows' hold on the last event.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIUtilityBindings();
