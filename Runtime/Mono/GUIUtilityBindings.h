// The internal calls of the managed GUIUtility: the engine's copy buffer.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIUtilityInternalCalls();
