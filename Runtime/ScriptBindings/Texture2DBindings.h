// The internal calls of Texture2D.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterTexture2DBindings();
