// The internal calls of the managed GUISettings.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUISettingsBindings();
