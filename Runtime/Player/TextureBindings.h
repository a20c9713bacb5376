// The internal calls of Texture, Texture2D and RenderTexture.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterTextureInternalCalls();
