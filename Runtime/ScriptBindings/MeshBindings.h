// The internal calls of Mesh.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterMeshBindings();
