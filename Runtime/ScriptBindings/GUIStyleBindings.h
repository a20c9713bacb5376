// The internal calls of the managed GUIStyle: its native record's set-up, copy, clean-up and
// name, its fields, the default font, line height, draws and measurements, and the cursor flash.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIStyleBindings();
