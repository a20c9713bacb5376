/*
 * Draws a camera-centred cube under its own world and projection matrices, which replace the
 * device's for the length of the call. The pass count picks the path: exactly six passes send one
 * face at a time through the dynamic vertex buffer, and other counts send the whole cube through
 * immediate mode once per pass. Both paths read the same vertex table, and the caller's setup
 * callback readies a pass before that pass is drawn.
 */
#include "Runtime/Camera/SkyboxGeometry.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
const float kSkyboxNearScale = 0.01f;
const float kSkyboxScale = 10.0f;
// With these two factors a point at view z = -near gets clip z = near * (0.99999899 - 1.999999),
// about -near, and w = near, so its depth is -1. As the distance grows, z / w approaches
// 0.99999899, which stays just inside the limit of 1, so the huge cube is not clipped at the far
// end.
const float kInfiniteFarZ = -0.99999899f;
const float kInfiniteFarW = -1.999999f;
const uint32_t kSkyboxChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
}

// The first index is also the pass index in the six-pass path, so the order of the faces (+z, -z,
// +x, -x, +y, -y) decides which pass textures which side.
const SkyboxVertex kSkyboxCube[kSkyboxFaceCount][kSkyboxFaceVertexCount] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

Matrix4x4f CalculateSkyboxWorldMatrix(const Camera& camera)
{
    const float scale = kSkyboxScale * camera.GetFar();
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    const Vector3f position = camera.GetPosition();
    // The translation goes into the fourth column, after the scale, so it is not scaled itself.
    // With far = 1000 the cube reaches 10000 units from the camera in each axis direction.
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    return world;
}

Matrix4x4f CalculateSkyboxProjection(const Camera& camera)
{
    const float nearPlane = kSkyboxNearScale * camera.GetNear();
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.CalculateProjectionWithNear(nearPlane);
    projection.Get(2, 2) = kInfiniteFarZ;
    projection.Get(2, 3) = kInfiniteFarW * nearPlane;
    // Makes w grow with the distance in front of the camera, which the depth mapping above relies
    // on.
    projection.Get(3, 2) = -1.0f;
    return projection;
}

void DrawSkyboxGeometry(GfxDevice& device, const Camera& camera, int passCount, const SkyboxPassSetup& setup)
{
    DeviceMVPMatricesState savedMatrices(device);
    device.SetWorldMatrix(CalculateSkyboxWorldMatrix(camera));
    device.SetProjectionMatrix(CalculateSkyboxProjection(camera));

    if (passCount == kSkyboxFaceCount)
    {
        DynamicVBO* vbo = device.GetDynamicVBO();
        if (vbo == nullptr)
            return;
        for (int face = 0; face < kSkyboxFaceCount; ++face)
        {
            // The devices write both chunk pointers, the indices' too when none are asked for.
            void* vertices = nullptr;
            void* noIndices = nullptr;
            if (!vbo->GetChunk(kSkyboxChannels, kSkyboxFaceVertexCount, 0, kDrawQuads, &vertices, &noIndices))
                continue;
            // Copies 4 vertices of 5 floats as they lie in memory, so SkyboxVertex must keep its
            // position first and its texture coordinate second, in step with kSkyboxChannels.
            std::memcpy(vertices, kSkyboxCube[face], sizeof(kSkyboxCube[face]));
            vbo->ReleaseChunk(kSkyboxFaceVertexCount, 0);
            // The chunk is filled and released before setup runs. A null result skips this face
            // only, and the loop goes on with the next one.
            if (const VertexChannelBindings* channels = setup(face))
                vbo->DrawChunk(*channels);
        }
        return;
    }
    for (int pass = 0; pass < passCount; ++pass)
    {
        // The returned channels are not needed here, because immediate mode supplies its own
        // vertices.
        setup(pass);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& face : kSkyboxCube)
            for (const SkyboxVertex& vertex : face)
            {
                // The texture coordinate comes before the position, since in immediate mode the
                // position call completes the vertex with the attributes set so far.
                device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
                device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
            }
        device.ImmediateEnd();
    }
}
