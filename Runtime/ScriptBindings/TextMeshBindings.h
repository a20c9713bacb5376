// The internal call of TextMesh.
#pragma once

/// Registers it; main thread, at engine start.
void RegisterTextMeshBindings();
