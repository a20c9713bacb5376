// The internal call of the scripts' GUILayer: the hit test of the camera's GUI elements.
#pragma once

/// Registers it; main thread, at engine start.
void RegisterGUILayerBindings();
