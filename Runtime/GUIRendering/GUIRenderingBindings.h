// The internal calls of the managed GUI class that hand out the GUI materials and make the clip
// texture.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIRenderingInternalCalls();
