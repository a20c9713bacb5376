// The internal calls of MeshFilter.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterMeshFilterBindings();
