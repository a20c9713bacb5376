/*
 * Issues mesh draws on the graphics device at three levels that build on each other. The matrix
 * functions set the device's view and world matrices and call DrawMeshSubset, which looks up the
 * shared buffer for the shader's channels and passes it to DrawMeshSubsetVBO for the draw call.
 * The matrices are device state, so they are saved before and put back after the draws.
 */
#include "Runtime/Renderers/MeshDrawing.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

void DrawMeshSubsetVBO(VBO& vbo, const Mesh& mesh, const VertexChannelBindings& bindings, int subMeshIndex)
{
    // An empty mesh must leave here, since count - 1 below would wrap around.
    const int count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    const uint32_t last = uint32_t(count - 1);
    // As unsigned, -1 becomes the largest value, so one comparison covers both ends: with three
    // sub-meshes, -1 and 7 both draw sub-mesh 2.
    const SubMesh& sub = mesh.GetSubMesh(int(std::min(uint32_t(subMeshIndex), last)));
    vbo.DrawVBO(bindings, sub.firstByte, int(sub.indexCount), GfxPrimitiveType(sub.topology), int(sub.firstVertex),
                int(sub.vertexCount));
}

void DrawMeshSubset(const VertexChannelBindings& bindings, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(bindings.sourceMask))
        DrawMeshSubsetVBO(*vbo, mesh, bindings, subMeshIndex);
}

void DrawMeshWithMatrix(const VertexChannelBindings& bindings, Mesh& mesh, const Matrix4x4f& matrix,
                        int subMeshIndex, int transformType)
{
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // Without a current camera the view already on the device stays in use.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    device.SetWorldMatrixAndType(matrix, transformType);
    // Here -1 has to be caught before DrawMeshSubset, which would take it as the last sub-mesh.
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubset(bindings, mesh, i);
    }
    else
        DrawMeshSubset(bindings, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshWithMatrixUniformScale(const VertexChannelBindings& bindings, Mesh& mesh, const Matrix4x4f& matrix,
                                    int subMeshIndex)
{
    DrawMeshWithMatrix(bindings, mesh, matrix, subMeshIndex, 1);
}

void DrawMeshWithPositionRotation(const VertexChannelBindings& bindings, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subMeshIndex)
{
    Matrix4x4f matrix;
    // Unit scale: the matrix just rotates and moves.
    matrix.SetTRS(position, rotation, Vector3f(1.0f, 1.0f, 1.0f));
    DrawMeshWithMatrix(bindings, mesh, matrix, subMeshIndex, 0);
}

