// The internal calls of Material and Shader, and the Gizmos calls, which draw nothing in the player.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterMaterialInternalCalls();
