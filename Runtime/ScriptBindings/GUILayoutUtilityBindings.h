// The internal calls of the managed GUILayoutUtility: the windows' rectangles.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUILayoutUtilityBindings();
