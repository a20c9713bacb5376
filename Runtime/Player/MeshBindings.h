// The internal calls of Mesh and MeshFilter.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterMeshInternalCalls();
