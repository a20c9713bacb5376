/*
 * Turns a particle system into drawn geometry, either one quad per particle or copies of cached
 * meshes. DrawParticleSystem picks the particle store, sorts it, gets colours and sizes, fills one
 * ParticleRenderRecord per draw and hands it to the quad or mesh path. Quad positions are built in
 * view space while their normals stay in world space; mesh vertices stay in the particles' own
 * space and leave the transform to the device. Render values are indexed by particle, so sorting
 * and value generation must happen in the right order. Both paths split their output into chunks
 * of the device's shared dynamic buffer.
 */
#include "Runtime/Particles/ParticleVertexGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleRenderValues.h"
#include "Runtime/Particles/ParticleSorting.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace {

// One over the square root of two. The billboard corner directions, such as (-1, 1, 0), are that
// root long, and this brings their normals back to unit length.
const float kBillboardCornerScale = 0.70710677f;
// 45 degrees in radians. Added to the rotation, it puts the axis modes' corner directions on the
// diagonals between their two axes.
const float kQuarterTurn = 0.7853982f;
const float kAxisEpsilon = 1e-5f;
const uint32_t kMeshChoiceRandom = 0xbc524e5fu;

// Vectors no longer than the epsilon give zero, so a degenerate axis pair yields a zero normal
// instead of a division by almost nothing.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kAxisEpsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

/// The frame of a sheet position and the frame after it, which the quad blends towards. The next
/// frame does not wrap: after the sheet's last frame it addresses the row below the sheet, which a
/// repeating texture shows as the first row (a looping animation blends back to its start).
struct SheetFrame {
    float uLeft, vBottom, nuLeft, nvBottom, blend;
};

// The sheet position is a fraction of the whole sheet, and rows count down from the top of the
// texture. On a 4 by 2 sheet, position 0.4 gives x = 3.2: frame 3 at u 0.75, v 0.5, the next frame
// 4 at u 0, v 0, and a blend of 0.2. tilesX must be at least 1, as it divides here.
SheetFrame FrameOf(const ParticleRenderRecord& record, float sheetIndex)
{
    const float x = record.tileCount * sheetIndex;
    // Truncated; negative positions give frame 0. Positions past what the counter holds (damaged
    // data) stay at its top instead of converting out of range.
    const float kLargestFrame = 4294967040.0f;
    // The range test comes before the conversion because converting a float outside the range of
    // uint32_t is undefined in C++. The limit is the largest float below 2 to the power 32.
    const uint32_t frame = x > 0.0f ? (x < kLargestFrame ? uint32_t(x) : uint32_t(kLargestFrame)) : 0u;
    const uint32_t next = frame + 1;
    const uint32_t tilesX = uint32_t(record.tilesX);
    SheetFrame out;
    out.blend = x - float(frame);
    out.uLeft = float(frame % tilesX) * record.invTilesX;
    out.vBottom = (1.0f - record.invTilesY) - float(frame / tilesX) * record.invTilesY;
    out.nuLeft = float(next % tilesX) * record.invTilesX;
    out.nvBottom = (1.0f - record.invTilesY) - float(next / tilesX) * record.invTilesY;
    return out;
}

/// The texture coordinates of the four corners: the whole texture without a sheet, else the
/// particle's frame with the next frame and the blend in the tangents.
void WriteQuadUVs(const ParticleRenderRecord& record, const ParticleRenderValues& values, size_t i,
                  ParticleQuadVertex* quad)
{
    // Corners run top left, top right, bottom right, bottom left, and each generator must emit its
    // positions in that same order. Without a sheet the tangent repeats the uv with blend 0, so
    // blending towards the "next frame" changes nothing.
    if (!record.hasSheetIndex || values.sheetIndex == nullptr)
    {
        static const float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int c = 0; c < 4; ++c)
        {
            quad[c].uv = Vector2f(kCorners[c][0], kCorners[c][1]);
            quad[c].tangent = Vector4f(kCorners[c][0], kCorners[c][1], 0.0f, 0.0f);
        }
        return;
    }
    const SheetFrame f = FrameOf(record, values.sheetIndex[i]);
    const float uRight = f.uLeft + record.invTilesX, vTop = f.vBottom + record.invTilesY;
    const float nuRight = f.nuLeft + record.invTilesX, nvTop = f.nvBottom + record.invTilesY;
    quad[0].uv = Vector2f(f.uLeft, vTop);
    quad[0].tangent = Vector4f(f.nuLeft, nvTop, f.blend, 0.0f);
    quad[1].uv = Vector2f(uRight, vTop);
    quad[1].tangent = Vector4f(nuRight, nvTop, f.blend, 0.0f);
    quad[2].uv = Vector2f(uRight, f.vBottom);
    quad[2].tangent = Vector4f(nuRight, f.nvBottom, f.blend, 0.0f);
    quad[3].uv = Vector2f(f.uLeft, f.vBottom);
    quad[3].tangent = Vector4f(f.nuLeft, f.nvBottom, f.blend, 0.0f);
}

/// Corners P + h D1, P + h D2, P - h D1, P - h D2 with their normals, of the billboard and axis modes.
void WriteDiagonalQuad(const ParticleRenderRecord& record, const Matrix3x3f& IV, const Vector3f& P, float h,
                       const Vector3f& D1, const Vector3f& D2, ColorRGBA32 color, ParticleQuadVertex* quad)
{
    const Vector3f n1 = record.normalCornerScale * IV.MultiplyVector3(D1);
    const Vector3f n2 = record.normalCornerScale * IV.MultiplyVector3(D2);
    quad[0].position = P + h * D1;
    quad[1].position = P + h * D2;
    quad[2].position = P - h * D1;
    quad[3].position = P - h * D2;
    quad[0].normal = record.normalBase + n1;
    quad[1].normal = record.normalBase + n2;
    quad[2].normal = record.normalBase - n1;
    quad[3].normal = record.normalBase - n2;
    for (int c = 0; c < 4; ++c)
        quad[c].color = color;
}

/// The particle's drawn size: its value, limited to a share of the view's width at its depth.
float LimitedSize(const ParticleRenderRecord& record, const ParticleRenderValues& values, size_t i, float viewZ)
{
    return std::min(values.sizes[i], record.maxSizeConstant + record.maxSizeDepthFactor * viewZ);
}

// M takes particles to view space, where the screen plane is x and y, so a rotation is a plain 2D
// turn. At rotation 0 the directions are (-1, 1) and (1, 1), and a size of 2 gives h = 1 and a
// square of side 2.
void GenerateBillboardQuads(const ParticleRenderRecord& record, const Matrix4x4f& M, const Matrix3x3f& IV,
                            const ParticleSystemParticles& particles, const ParticleRenderValues& values,
                            ParticleQuadVertex* out, size_t begin, size_t count)
{
    // i indexes the particle arrays from begin, while out starts at the chunk's own first vertex;
    // the two must advance together.
    for (size_t i = begin; i < begin + count; ++i, out += 4)
    {
        const Vector3f P = M.MultiplyPoint3(particles.position[i]);
        const float h = LimitedSize(record, values, i, P.z) * 0.5f;
        const float c = std::cos(particles.rotation[i]), s = std::sin(particles.rotation[i]);
        WriteDiagonalQuad(record, IV, P, h, Vector3f(s - c, s + c, 0.0f), Vector3f(s + c, c - s, 0.0f),
                          values.colors[i], out);
        WriteQuadUVs(record, values, i, out);
    }
}

void GenerateAxisQuads(const ParticleRenderRecord& record, const Matrix4x4f& M, const Matrix3x3f& IV,
                       const ParticleSystemParticles& particles, const ParticleRenderValues& values,
                       ParticleQuadVertex* out, size_t begin, size_t count)
{
    for (size_t i = begin; i < begin + count; ++i, out += 4)
    {
        const Vector3f P = M.MultiplyPoint3(particles.position[i]);
        const float h = LimitedSize(record, values, i, P.z) * 0.5f;
        // With the 45 degrees added, rotation 0 gives D1 = 0.707 (B + A) and D2 = 0.707 (B - A).
        // For perpendicular unit axes these have length one, which is why normalCornerScale
        // carries no extra factor in the axis modes.
        const float theta = particles.rotation[i] + kQuarterTurn;
        const float c = std::cos(theta), s = std::sin(theta);
        WriteDiagonalQuad(record, IV, P, h, record.axisB * s + record.axisA * c, record.axisB * c - record.axisA * s,
                          values.colors[i], out);
        WriteQuadUVs(record, values, i, out);
    }
}

// Each quad runs from the particle's position P to a tail point Q, with its width along S. The u
// coordinate goes from P to Q and v goes across the streak. Width uses the limited size, but the
// tail's length uses the particle's full size.
void GenerateStretchedQuads(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                            const Matrix4x4f& M, const Matrix3x3f& IV, const ParticleSystemParticles& particles,
                            const ParticleRenderValues& values, ParticleQuadVertex* out, size_t begin, size_t count)
{
    const float velocityScale = renderer.GetVelocityScale();
    const float lengthScale = renderer.GetLengthScale();
    const Vector3f cameraVelocity = renderer.GetCameraVelocityScale() * record.cameraVelocity;
    for (size_t i = begin; i < begin + count; ++i, out += 4)
    {
        const Vector3f P = M.MultiplyPoint3(particles.position[i]);
        const float h = LimitedSize(record, values, i, P.z) * 0.5f;
        // Both velocities are in view space before the subtraction: M turns the particle's, and
        // the record already holds the camera's turned by the view matrix.
        const Vector3f v = M.MultiplyVector3(particles.velocity[i] + particles.animatedVelocity[i]) - cameraVelocity;
        Vector3f Q = P;
        Vector3f S(1.0f, 0.0f, 0.0f);
        const float speedSquared = SqrMagnitude(v);
        // The squared speed is compared, so the cut lies at a speed of about 0.003. Below it Q
        // stays at P and the quad has no area, but its four vertices are still written because the
        // chunk was sized for them.
        if (speedSquared > kAxisEpsilon)
        {
            // The tail trails behind the particle along -v; the quad's width lies across the
            // streak as the camera sees it.
            Q = P - v * (velocityScale + lengthScale * values.sizes[i] / std::sqrt(speedSquared));
            // The eye is the origin of view space, so this cross product is perpendicular to the
            // plane through the eye and the streak. Dropping its z keeps the width parallel to the
            // screen. A streak pointing straight at the eye gives zero, and the quad collapses to
            // a line.
            const Vector3f X = Cross(Q, P);
            const float across = std::sqrt(X.x * X.x + X.y * X.y);
            S = across > 0.0f ? Vector3f(X.x / across, X.y / across, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
        }
        const Vector3f o = h * S;
        const Vector3f n = record.normalCornerScale * IV.MultiplyVector3(S);
        out[0].position = P + o;
        out[1].position = Q + o;
        out[2].position = Q - o;
        out[3].position = P - o;
        out[0].normal = out[1].normal = record.normalBase + n;
        out[2].normal = out[3].normal = record.normalBase - n;
        for (int c = 0; c < 4; ++c)
            out[c].color = values.colors[i];
        WriteQuadUVs(record, values, i, out);
    }
}

/// One cached mesh as the mesh path reads it; absent channels read a default with stride 0.
struct ParticleMeshSource {
    uint32_t vertexCount = 0;
    StrideIterator<Vector3f> positions;
    StrideIterator<Vector3f> normals;
    StrideIterator<Vector4f> tangents;
    StrideIterator<ColorRGBA32> colors;
    StrideIterator<Vector2f> uvs;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
};

template <class T>
StrideIterator<T> ChannelOrDefault(StrideIterator<T> channel, const T& fallback)
{
    return channel.IsNull() ? StrideIterator<T>(const_cast<T*>(&fallback), 0) : channel;
}

/// The meshes of the record's slots in front of the first empty or unusable one.
int CollectParticleMeshes(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                          ParticleMeshSource (&meshes)[ParticleSystemRenderer::kMaxMeshes])
{
    // Static, because the iterators returned through meshes still point at these after the
    // function ends.
    static const Vector3f kNoNormal(0.0f, 0.0f, 0.0f);
    static const Vector4f kNoTangent(0.0f, 0.0f, 0.0f, 0.0f);
    static const ColorRGBA32 kWhite(255, 255, 255, 255);
    static const Vector2f kNoUV(0.0f, 0.0f);
    int count = 0;
    // Stopping at the first gap keeps the filled entries at 0 to count - 1, which MeshOfParticle
    // relies on. The index pointers are borrowed from the renderer's cache through the record, so
    // that cache must not change during the draw.
    for (int j = 0; j < ParticleSystemRenderer::kMaxMeshes && record.meshIndexCounts[j] != 0; ++j)
    {
        const Mesh* mesh = renderer.GetCachedMesh(j);
        if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetVertexBegin().IsNull())
            break;
        ParticleMeshSource& source = meshes[count++];
        source.vertexCount = mesh->GetVertexCount();
        source.positions = mesh->GetVertexBegin();
        source.normals = ChannelOrDefault(mesh->GetNormalBegin(), kNoNormal);
        source.tangents = ChannelOrDefault(mesh->GetTangentBegin(), kNoTangent);
        source.colors = ChannelOrDefault(mesh->GetColorBegin(), kWhite);
        source.uvs = ChannelOrDefault(mesh->GetUvBegin(0), kNoUV);
        source.indices = record.meshIndices[j];
        source.indexCount = record.meshIndexCounts[j];
    }
    return count;
}

/// The mesh a particle shows: chosen by its seed, the same every frame.
int MeshOfParticle(const ParticleSystemParticles& particles, size_t i, int meshCount)
{
    const float r = ParticleRandomFloat(particles.randomSeed[i], kMeshChoiceRandom);
    for (int j = 0; j < meshCount; ++j)
        if (float(j) / float(meshCount) <= r && r <= float(j + 1) / float(meshCount))
            return j;
    return 0;
}

/// Writes one mesh's vertices for one particle in the chunk's layout: position, the normal when
/// asked for, colour, uv, the tangent when asked for.
template <bool kNormals, bool kTangents>
uint8_t* CopyMeshVertices(const ParticleMeshSource& mesh, ColorRGBA32 color, const Vector3f& position,
                          const Matrix3x3f& R, float size, uint8_t* out)
{
    for (uint32_t v = 0; v < mesh.vertexCount; ++v)
    {
        // Scale, then rotate, then move: the mesh turns about its own origin, and its size does
        // not affect the particle's position. The result is still in particle space.
        const Vector3f p = position + R.MultiplyVector3(mesh.positions[v] * size);
        std::memcpy(out, &p, sizeof(p));
        out += sizeof(p);
        if (kNormals)
        {
            const Vector3f n = R.MultiplyVector3(mesh.normals[v]);
            std::memcpy(out, &n, sizeof(n));
            out += sizeof(n);
        }
        // The write order has to match the channel mask given to GetChunk. A channel added here
        // must be added to that mask too, or the following fields shift.
        const ColorRGBA32 c = ScaleColor32(color, mesh.colors[v]);
        std::memcpy(out, &c, sizeof(c));
        out += sizeof(c);
        const Vector2f uv = mesh.uvs[v];
        std::memcpy(out, &uv, sizeof(uv));
        out += sizeof(uv);
        if (kTangents)
        {
            const Vector4f& t = mesh.tangents[v];
            // Only the direction is rotated; w is carried over unchanged.
            const Vector4f rotated(R.MultiplyVector3(Vector3f(t.x, t.y, t.z)), t.w);
            std::memcpy(out, &rotated, sizeof(rotated));
            out += sizeof(rotated);
        }
    }
    return out;
}

/// The rotation of mesh particle i: its angle about its axis ((0, 1, 0) without a usable one).
Matrix3x3f MeshParticleRotation(const ParticleSystemParticles& particles, size_t i)
{
    Vector3f axis(0.0f, 1.0f, 0.0f);
    if (particles.usesAxisOfRotation)
    {
        const Vector3f& a = particles.axisOfRotation[i];
        const float length = Magnitude(a);
        if (length > kAxisEpsilon)
            axis = a / length;
    }
    // A quaternion holds the sine and cosine of half the angle. A half turn about y has half = 90
    // degrees and gives (0, 1, 0, 0). The axis must be of unit length, otherwise the quaternion is
    // not and the matrix would no longer be a pure rotation.
    const float half = particles.rotation[i] * 0.5f;
    const float s = std::sin(half);
    Matrix3x3f R;
    QuaternionToMatrix(Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)), R);
    return R;
}

void DrawMeshParticles(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                       const ParticleSystemParticles& particles, const ParticleRenderValues& values,
                       const Matrix4x4f& L, const VertexChannelBindings& channels)
{
    ParticleMeshSource meshes[ParticleSystemRenderer::kMaxMeshes];
    const int meshCount = CollectParticleMeshes(record, renderer, meshes);
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (meshCount == 0 || vbo == nullptr)
        return;
    const uint32_t normalBit = 1u << kShaderChannelNormal, tangentBit = 1u << kShaderChannelTangent;
    uint32_t need = channels.sourceMask & (normalBit | tangentBit);
    // Tangents bring normals with them because the copy is used in three layouts only, and none
    // has tangents without normals.
    if (need & tangentBit)
        need |= normalBit;
    const uint32_t chunkChannels = need | (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                   (1u << kShaderChannelTexCoord0);
    const size_t n = particles.size();
    size_t first = 0;
    // Each pass makes one chunk in two steps: count the particles that fit, then write exactly
    // those. If the vertex limit were 1000 and the meshes had 400 vertices, two would join (800)
    // and the third would open the next chunk. Letting the first one join regardless guarantees
    // that end moves past first, so the loop ends.
    while (first < n)
    {
        // A particle joins while its mesh still fits, so no chunk passes what its 16-bit indices
        // address; the first particle of a chunk joins in any case.
        int vertexTotal = 0, indexTotal = 0;
        size_t end = first;
        for (; end < n; ++end)
        {
            const ParticleMeshSource& mesh = meshes[MeshOfParticle(particles, end, meshCount)];
            if (end > first && (vertexTotal + int(mesh.vertexCount) > kParticleMeshMaxChunkVertices ||
                                indexTotal + mesh.indexCount > kParticleMeshMaxChunkIndices))
                break;
            vertexTotal += int(mesh.vertexCount);
            indexTotal += mesh.indexCount;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!vbo->GetChunk(chunkChannels, vertexTotal, indexTotal, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
            return;
        uint8_t* vertexOut = static_cast<uint8_t*>(vertexMemory);
        uint16_t* indexOut = static_cast<uint16_t*>(indexMemory);
        uint32_t base = 0;
        for (size_t i = first; i < end; ++i)
        {
            const ParticleMeshSource& mesh = meshes[MeshOfParticle(particles, i, meshCount)];
            const Matrix3x3f R = MeshParticleRotation(particles, i);
            const Vector3f& position = particles.position[i];
            const float size = values.sizes[i];
            const ColorRGBA32 color = values.colors[i];
            if (need & tangentBit)
                vertexOut = CopyMeshVertices<true, true>(mesh, color, position, R, size, vertexOut);
            else if (need & normalBit)
                vertexOut = CopyMeshVertices<true, false>(mesh, color, position, R, size, vertexOut);
            else
                vertexOut = CopyMeshVertices<false, false>(mesh, color, position, R, size, vertexOut);
            // Mesh indices count from the mesh's own first vertex, so base shifts them past the
            // vertices already in the chunk. After one 24-vertex mesh, index 5 of the next
            // particle becomes 29.
            for (int k = 0; k < mesh.indexCount; ++k)
                *indexOut++ = uint16_t(mesh.indices[k] + base);
            base += mesh.vertexCount;
        }
        vbo->ReleaseChunk(vertexTotal, indexTotal);
        // The vertices are in particle space here, so the device needs the real view and L as
        // world matrix, unlike the quad path.
        device.SetViewMatrix(record.view);
        device.SetWorldMatrix(L);
        vbo->DrawChunk(channels);
        first = end;
    }
}

void DrawParticleQuads(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                       const Matrix4x4f& M, const Matrix3x3f& IV, const ParticleSystemParticles& particles,
                       const ParticleRenderValues& values, const VertexChannelBindings& channels, int mode)
{
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    const size_t n = particles.size();
    for (size_t start = 0; start < n; start += kParticleMaxQuadsPerChunk)
    {
        const size_t count = std::min<size_t>(n - start, kParticleMaxQuadsPerChunk);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->GetChunk(kParticleQuadChannels, int(count * 4), 0, kDrawQuads, &vertices, &indices))
            return;
        BuildParticleQuads(record, renderer, M, IV, particles, values, static_cast<ParticleQuadVertex*>(vertices),
                           start, count, mode);
        vbo->ReleaseChunk(int(count * 4), 0);
        // The quads are already in view space, and the camera's view would transform them a second
        // time. It is put back right after the draw, so the early return on a failed GetChunk also
        // leaves the device with the camera's view.
        device.SetViewMatrix(identity);
        vbo->DrawChunk(channels);
        device.SetViewMatrix(record.view);
    }
}

/// The particles drawn: the system's own store, or one that holds it with its children's.
class DrawnParticles {
public:
    DrawnParticles(ParticleSystem& system, size_t totalCount, bool withAxis) : m_Store(&system.GetParticles())
    {
        // With enough particles in the system's own store no copy is made, and Get() then hands
        // out the live particles: reordering them reorders the system itself. Otherwise the
        // combined store is only sized here, and CombineHierarchyParticles is called to fill it.
        // The reference from Get() is valid as long as this object lives.
        if (m_Store->size() >= totalCount)
            return;
        if (withAxis)
            m_Combined.SetUsesAxisOfRotation();
        m_Block = ORVEL_MALLOC(kMemParticles, totalCount * ParticleSystemParticles::kMaxBytesPerParticle);
        m_Combined.SetExternalBuffer(m_Block, totalCount);
        m_Combined.resize(totalCount);
        m_Store = &m_Combined;
    }
    /// The combined store's arrays borrow the block (or moved to memory of their own).
    ~DrawnParticles() { ORVEL_FREE(kMemParticles, m_Block); }
    bool IsCombined() const { return m_Store == &m_Combined; }
    ParticleSystemParticles& Get() { return *m_Store; }

private:
    ParticleSystemParticles m_Combined;
    ParticleSystemParticles* m_Store;
    void* m_Block = nullptr;
};

}  // namespace

void SetUpParticleRenderRecord(ParticleRenderRecord& record, const Camera& camera, const Matrix4x4f& view,
                               const Matrix3x3f& inverseViewRotation, const ParticleSystem& system,
                               const ParticleSystemRenderer& renderer, bool hasSheetIndex)
{
    const int mode = renderer.GetRenderMode();
    record.view = view;
    record.cameraVelocity = view.MultiplyVector3(camera.GetVelocity());
    record.renderer = &renderer;

    // The view's width at the far plane; the limit grows linearly with the depth.
    const float farPlane = camera.GetFar();
    const float limit = camera.GetFarPlaneWorldWidth() * renderer.GetMaxParticleSize();
    record.maxSizeConstant = camera.GetOrthographic() ? limit : 0.0f;
    // Negative because depths in front of the camera are negative in view space; LimitedSize
    // multiplies the two into a positive limit.
    record.maxSizeDepthFactor = camera.GetOrthographic() ? 0.0f : -limit / farPlane;

    for (int j = 0; j < ParticleSystemRenderer::kMaxMeshes; ++j)
    {
        const bool cached = renderer.GetCachedMesh(j) != nullptr;
        // Borrowed pointers: the record is valid only while the renderer keeps these index arrays
        // unchanged. A slot without a mesh gets count 0, which ends the scan in
        // CollectParticleMeshes.
        record.meshIndices[j] = cached ? renderer.GetCachedIndices(j).data() : nullptr;
        record.meshIndexCounts[j] = cached ? int32_t(renderer.GetCachedIndices(j).size()) : 0;
    }

    // Both tile counts must be at least 1, since they are divided by here and again in FrameOf.
    system.GetNumTiles(record.tilesX, record.tilesY);
    record.tileCount = float(record.tilesX * record.tilesY);
    record.invTilesX = 1.0f / float(record.tilesX);
    record.invTilesY = 1.0f / float(record.tilesY);

    if (mode == kParticleRenderVerticalBillboard)
    {
        const Vector3f w = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        const float length = std::sqrt(w.x * w.x + w.z * w.z);
        const Vector3f turned = length > kAxisEpsilon ? Vector3f(w.z, 0.0f, -w.x) / length : Vector3f(0.0f, 0.0f, 0.0f);
        record.axisA = view.MultiplyVector3(turned);
        record.axisB = view.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        // World -x and +z seen from the camera, so horizontal quads lie flat in the world; their
        // cross product is (0, 1, 0), a normal pointing up. The other modes that reach this branch
        // do not read the axes.
        record.axisA = view.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        record.axisB = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    }
    record.hasSheetIndex = hasSheetIndex;

    // The setting blends between two normals as an angle. At 0 the corner normals point outwards
    // along the quad (cosine 1, sine 0), at 1 they all equal the facing direction, and at 0.5 each
    // part has weight 0.707. The parts are perpendicular, so the sum keeps unit length.
    const float alpha = renderer.GetNormalDirection() * 90.0f * kDegreesToRadians;
    const bool axisMode = mode == kParticleRenderHorizontalBillboard || mode == kParticleRenderVerticalBillboard;
    record.normalCornerScale = (mode == kParticleRenderBillboard ? kBillboardCornerScale : 1.0f) * std::cos(alpha);
    // The facing part: the quad's own normal for the axis modes, else the camera's backward
    // direction, both in world space like the corner parts. The quad's normal is taken from its
    // axes turned back into the world: the cross product of the view-space axes would be a
    // view-space vector among world-space ones (wrong whenever the camera turns).
    const Matrix3x3f& IV = inverseViewRotation;
    const Vector3f facing = axisMode ? NormalizeOrZero(Cross(IV.MultiplyVector3(record.axisA), IV.MultiplyVector3(record.axisB)))
                                     : IV.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    record.normalBase = std::sin(alpha) * facing;
}

// Writes 4 * count vertices starting at out, for the particles from begin onwards. A mode outside
// the four listed writes nothing and leaves the memory as it was.
void BuildParticleQuads(const ParticleRenderRecord& record, const ParticleSystemRenderer& renderer,
                        const Matrix4x4f& M, const Matrix3x3f& IV, const ParticleSystemParticles& particles,
                        const ParticleRenderValues& values, ParticleQuadVertex* out, size_t begin, size_t count,
                        int mode)
{
    switch (mode)
    {
        case kParticleRenderBillboard:
            GenerateBillboardQuads(record, M, IV, particles, values, out, begin, count);
            break;
        case kParticleRenderStretch:
            GenerateStretchedQuads(record, renderer, M, IV, particles, values, out, begin, count);
            break;
        case kParticleRenderHorizontalBillboard:
        case kParticleRenderVerticalBillboard:
            GenerateAxisQuads(record, M, IV, particles, values, out, begin, count);
            break;
        default:
            break;
    }
}

void DrawParticleSystem(ParticleSystem& system, ParticleSystemRenderer& renderer,
                        const VertexChannelBindings& channels, ParticleQuadVertex* out, size_t totalCount)
{
    GfxDevice& device = *GetGfxDevice();
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    const int mode = renderer.GetRenderMode();
    const int sortMode = renderer.GetSortMode();
    if (camera == nullptr)
        return;
    // Read before anything is drawn, and kept in the record as the view to restore after each quad
    // chunk.
    const Matrix4x4f V = device.GetViewMatrix();
    const bool meshes = mode == kParticleRenderMesh;
    if (meshes)
        EnsureHierarchyAxisOfRotation(system);
    DrawnParticles drawn(system, totalCount, meshes);
    ParticleSystemParticles& particles = drawn.Get();
    const size_t n = particles.size();
    if (n == 0)
        return;

    Matrix4x4f L;
    L.SetIdentity();
    // Only a system drawn from its own store can need this matrix. Combined particles are treated
    // as world-space positions, so L stays the identity for them.
    if (!drawn.IsCombined() && system.GetMainSettings().moveWithTransform)
        L = system.GetLocalToWorldNoScale();
    ParticleRenderValues values(n);
    if (!drawn.IsCombined())
    {
        if (sortMode != kParticleSortNone)
        {
            Matrix4x4f VL;
            MultiplyMatrices3x4(V, L, VL);
            // Sorting moves the particles themselves, so it must come before UpdateRenderValues;
            // there are no values yet to carry along, hence the null. Done the other way round,
            // colours and sizes would belong to the wrong particles.
            SortParticlesForDrawing(VL, particles, sortMode, nullptr);
        }
        system.UpdateRenderValues(particles, values, 0, n);
    }
    else
    {
        // Here the values are produced together with the combined particles, so the sort that
        // follows receives them as well and keeps both in step.
        CombineHierarchyParticles(system, particles, values, meshes);
        if (sortMode != kParticleSortNone)
            SortParticlesForDrawing(V, particles, sortMode, &values);
    }

    Matrix3x3f IV(V);
    IV.Invert();
    ParticleRenderRecord record;
    SetUpParticleRenderRecord(record, *camera, V, IV, system, renderer, values.sheetIndex != nullptr);
    Matrix4x4f M = V;
    M *= L;
    if (meshes)
        DrawMeshParticles(record, renderer, particles, values, L, channels);
    else if (mode >= kParticleRenderBillboard && mode <= kParticleRenderVerticalBillboard)
    {
        // With a caller's buffer the quads are only written, not drawn, and it must hold four
        // vertices for each of the n particles. Mesh mode ignores the buffer.
        if (out != nullptr)
            BuildParticleQuads(record, renderer, M, IV, particles, values, out, 0, n, mode);
        else
            DrawParticleQuads(record, renderer, M, IV, particles, values, channels, mode);
    }
}
