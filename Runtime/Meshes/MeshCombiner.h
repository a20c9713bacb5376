// Combining meshes: the vertices of several meshes, each with its transform, appended into one
// destination mesh, and one sub-mesh of each input contributing its triangles (merged into one
// sub-mesh or one sub-mesh per input). Main thread.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

#include <cstdint>
#include <vector>

class Mesh;

struct CombineInstance {
    CombineInstance() { transform.SetIdentity(); }

    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
    /// (x, y) scale and (z, w) offset of the lightmap uvs.
    Vector4f lightmapScaleOffset = Vector4f(1, 1, 0, 0);
    /// Start of this instance's vertices in the destination, when the caller asks for it.
    int vertexOffset = 0;
};

typedef std::vector<CombineInstance> CombineInstances;

/// Checks the inputs (errors stop before the destination is touched; null meshes and bad
/// sub-mesh indices are skipped with a warning), then combines vertices and indices.
void CombineMeshes(const CombineInstances& instances, Mesh& destination, bool mergeSubMeshes, bool useMatrices);
/// False (with an error, the destination untouched) when the total passes what 16-bit indices address.
bool CombineMeshVertices(const CombineInstances& instances, const char* destinationName, Mesh& destination,
                         bool useMatrices);
void CombineMeshIndices(const CombineInstances& instances, Mesh& destination, bool mergeSubMeshes,
                        bool useVertexOffsets);
/// Appends the instance's triangle indices moved by its base vertex (reversed under a mirroring
/// transform); returns how many were written, 0 for an invalid sub-mesh.
int AppendInstanceIndices(std::vector<uint16_t>& output, const CombineInstance& instance, bool useVertexOffsets,
                          int& runningVertexOffset);
