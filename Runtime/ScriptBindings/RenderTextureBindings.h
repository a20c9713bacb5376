// The internal calls of RenderTexture.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterRenderTextureBindings();
