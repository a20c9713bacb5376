// The internal calls of the managed GUIClip: the clip stack of the current GUI state.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIClipBindings();
