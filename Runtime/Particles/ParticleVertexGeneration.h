// The vertices and draw calls of one particle system, or of a system merged with its children:
// quads built on the CPU in the camera's view space (facing the camera, stretched along the
// velocity, lying flat or standing upright), or one mesh per particle, written into the device's
// dynamic vertex buffer in chunks. Main thread, after the particle jobs were waited for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class ParticleSystem;
class ParticleSystemParticles;
class ParticleSystemRenderer;
struct ParticleRenderValues;
struct VertexChannelBindings;

/// One corner of a particle quad: the position in view space, the normal in world space (not
/// normalised), the colour, the uv of the sheet frame and, as the tangent, the uv of the next
/// frame with the blend towards it.
struct ParticleQuadVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleQuadVertex) == 52, "a quad vertex is the 52 bytes of its five channels");

enum {
    /// Vertex, normal, colour, texcoord 0 and tangent.
    kParticleQuadChannels = 0x2F,
    /// Quads of one draw call (four vertices each).
    kParticleMaxQuadsPerChunk = 5333,
    /// A mesh chunk's vertices stay within what 16-bit indices address.
    kParticleMeshMaxChunkVertices = 65535,
    kParticleMeshMaxChunkIndices = 32000
};

/// What one draw needs beside the particles.
struct ParticleRenderRecord {
    /// The device's view matrix when the draw starts.
    Matrix4x4f view;
    /// The camera's velocity in view space.
    Vector3f cameraVelocity;
    const ParticleSystemRenderer* renderer = nullptr;
    const uint16_t* meshIndices[4] = {};
    int32_t meshIndexCounts[4] = {};
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    /// The size limit at view depth z is maxSizeConstant + maxSizeDepthFactor * z.
    float maxSizeDepthFactor = 0.0f;
    float maxSizeConstant = 0.0f;
    float tileCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    /// The quad axes of the horizontal and vertical billboards, in view space.
    Vector3f axisA;
    Vector3f axisB;
    bool hasSheetIndex = false;
    /// The share of the corner direction in the normals.
    float normalCornerScale = 0.0f;
    /// The camera-facing part of the normals, in world space.
    Vector3f normalBase;
};

/// The record of a draw with the current camera, the view matrix V and the inverse of its
/// rotation part.
void SetUpParticleRenderRecord(ParticleRenderRecord& record, const Camera& camera, const Matrix4x4f& view,
                               const Matrix3x3f& inverseViewRotation, const ParticleSystem& system,
                               const ParticleSystemRenderer& renderer, bool hasSheetIndex);

/// Writes the quads of particles [begin, begin + count) for a quad render mode; M takes the
/// particles' space to view space, IV view directions to world directions.
void BuildParticleQuads(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                        const Matrix4x4f& M, const Matrix3x3f& IV, const ParticleSystemParticles& particles,
                        const ParticleRenderValues& values, ParticleQuadVertex* out, size_t begin, size_t count,
                        int mode);

/// Draws the system and the children that draw with it (totalCount particles together) with the
/// pass's channels; with `out` (a batch chunk) it writes their quads there instead and draws
/// nothing. Leaves the device's view matrix as it found it (mesh particles: the world matrix at
/// the particles' space).
void DrawParticleSystem(ParticleSystem& system, ParticleSystemRenderer& renderer,
                        const VertexChannelBindings& channels, ParticleQuadVertex* out, size_t totalCount);
