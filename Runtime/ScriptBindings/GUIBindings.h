// The internal calls of the managed GUI: its controls, windows and colours, and the GUI
// renderer's materials and clip texture.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIBindings();
