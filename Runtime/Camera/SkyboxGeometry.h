// The sky box: a cube centred on the camera, drawn after the opaque queue with a projection whose
// far plane lies at infinity, as six separately textured faces (a shader of exactly six passes)
// or as one cube whose texture coordinates are its positions (every pass of any other shader).
#pragma once

#include <functional>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/PPtr.h"

class Camera;
class GfxDevice;
class Material;
struct VertexChannelBindings;

enum { kSkyboxFaceCount = 6, kSkyboxFaceVertexCount = 4 };

struct SkyboxVertex {
    float x, y, z;
    float u, v;
};
/// The cube's 24 vertices, face by face.
extern const SkyboxVertex kSkyboxCube[kSkyboxFaceCount][kSkyboxFaceVertexCount];

/// Scale of 10 × far around the camera position.
Matrix4x4f CalculateSkyboxWorldMatrix(const Camera& camera);
/// The camera's projection with near 0.01 × near (identity when orthographic), then z mapped
/// so that the far plane lies at infinity.
Matrix4x4f CalculateSkyboxProjection(const Camera& camera);

/// Sets up pass i; the vertex channels to draw with, or null.
typedef std::function<const VertexChannelBindings*(int pass)> SkyboxPassSetup;
/// Draws the cube with the passes; the device's matrices are restored afterwards.
void DrawSkyboxGeometry(GfxDevice& device, const Camera& camera, int passCount, const SkyboxPassSetup& setup);
/// Draws the material's sky box for the camera; nothing without a material.
void RenderSkyboxGeometry(Material* material, const Camera& camera);
void RenderSkyboxMaterial(PPtr<Object> material, const Camera& camera);
