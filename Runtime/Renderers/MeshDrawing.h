// Drawing one sub-mesh of a mesh through its device buffer, with or without a matrix of its own.
// Used by the mesh renderer, the batch renderer and the one-frame mesh draw requests.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
// ApplyMaterialPropertyList, used with these draws, comes with the property list.
#include "Runtime/Shaders/MaterialPropertyList.h"

class Mesh;
class VBO;
struct VertexChannelBindings;

/// Draws sub-mesh `subMeshIndex` from the buffer; indices past the last (and -1) draw the last.
void DrawMeshSubsetVBO(VBO& vbo, const Mesh& mesh, const VertexChannelBindings& bindings, int subMeshIndex);
/// Draws the sub-mesh from the mesh's shared buffer for the bindings' channels; nothing without one.
void DrawMeshSubset(const VertexChannelBindings& bindings, Mesh& mesh, int subMeshIndex);
/// Draws with the matrix as the object matrix (and the current camera's view); -1 draws every
/// sub-mesh. The device's view and world matrices are restored afterwards.
void DrawMeshWithMatrix(const VertexChannelBindings& bindings, Mesh& mesh, const Matrix4x4f& matrix,
                        int subMeshIndex, int transformType);
void DrawMeshWithMatrixUniformScale(const VertexChannelBindings& bindings, Mesh& mesh, const Matrix4x4f& matrix,
                                    int subMeshIndex);
void DrawMeshWithPositionRotation(const VertexChannelBindings& bindings, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subMeshIndex);
