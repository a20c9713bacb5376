// The internal calls of Texture.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterTextureBindings();
