// The internal calls of SkinnedMeshRenderer.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterSkinnedMeshRendererBindings();
