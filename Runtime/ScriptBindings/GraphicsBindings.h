// The internal call of Graphics: DrawTexture.
#pragma once

/// Registers it; main thread, at engine start.
void RegisterGraphicsBindings();
