// The internal calls of the managed RectOffset.
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterRectOffsetBindings();
