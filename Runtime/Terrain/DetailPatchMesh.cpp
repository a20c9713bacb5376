// Counting and generating the mesh of one detail patch for one render mode.
#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/PerlinNoise.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"

namespace {
/// Ordered dithering of the fractional part of count x density over neighbouring samples.
const uint8_t kDither[8][8] = {{1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32},
                               {9, 57, 5, 53, 12, 60, 8, 56},   {41, 25, 37, 21, 44, 28, 40, 24},
                               {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
                               {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22}};
const float kTwoPi = 6.283185f;

/// Objects standing on sample (row j, column k) for a count n.
uint32_t DitheredCount(uint32_t n, float density, int j, int k)
{
    // The dither term adds between 1/128 and 127/128 before truncation, so density 1 gives back
    // exactly n, and a fractional count is spread over an 8 x 8 block of samples. Three objects at
    // density 0.5 make 1.5: where the matrix holds 33 the sum is 2.008 and two stand there, where
    // it holds 32 it is 1.992 and one does.
    const float value = float(n) * density + (float(kDither[k % 8][j % 8]) - 0.5f) / 64.0f;
    // The test comes before the cast because converting a negative float to an unsigned integer is
    // undefined.
    return value > 0.0f ? uint32_t(value) : 0u;
}

/// healthy x t + dry x (1 - t), each channel clamped to 0..1 and rounded to a byte.
ColorRGBA32 BlendColor(const ColorRGBA& healthy, const ColorRGBA& dry, float t)
{
    // Nothing holds t to 0..1, so the clamp sits on the mixed channel; without it the cast to a
    // byte could go out of range.
    auto channel = [t](float h, float d) {
        return uint8_t(std::min(std::max(h * t + d * (1.0f - t), 0.0f), 1.0f) * 255.0f + 0.5f);
    };
    return ColorRGBA32(channel(healthy.r, dry.r), channel(healthy.g, dry.g), channel(healthy.b, dry.b),
                       channel(healthy.a, dry.a));
}

// The + 1 makes 255 the neutral factor while a shift replaces the division: 200 by 255 stays 200,
// 200 by 127 gives 100, and a factor of 0 gives 0.
uint8_t Modulate(uint8_t prototype, uint8_t object)
{
    return uint8_t((uint32_t(prototype) * (uint32_t(object) + 1)) >> 8);
}

// t is not clamped, so a t outside 0..1 yields a value beyond from or to.
float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}
}  // namespace

// Sizes the buffers for CreatePatchMesh, so both must use the same density. Both outputs are zero
// when the patch is missing or has nothing for the mode. The dithered counts are summed per layer
// and capped in whole objects, so an object is never cut in the middle of its vertices.
void DetailDatabase::CountPatchGeometry(int x, int y, int renderMode, float density, uint32_t& outVertices,
                                        uint32_t& outIndices) const
{
    outVertices = 0;
    outIndices = 0;
    const DetailPatch* patch = GetPatch(x, y);
    const int S = m_PatchSamples;
    if (patch == nullptr || S <= 0)
        return;
    const size_t samples = size_t(S) * size_t(S);
    for (size_t i = 0; i < patch->layerIndices.size(); ++i)
    {
        const size_t prototypeIndex = patch->layerIndices[i];
        // Layers past the counts or naming no prototype (damaged data) have no objects.
        if (prototypeIndex >= m_DetailPrototypes.size() || (i + 1) * samples > patch->numberOfObjects.size())
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[prototypeIndex];
        const uint32_t vertexCount = uint32_t(prototype.vertices.size());
        if (prototype.renderMode != renderMode || vertexCount == 0)
            continue;
        // The layers' counts lie back to back, S x S bytes each: with S = 16, layer 2 starts at
        // byte 512.
        const uint8_t* counts = patch->numberOfObjects.data() + i * samples;
        uint32_t total = 0;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
                if (const uint8_t n = counts[j * S + k])
                    total += DitheredCount(n, density, j, k);
        // With room for 10 vertices and 4 in each object, 2 objects are allowed. outVertices
        // therefore never passes the limit, and this unsigned subtraction cannot wrap for the next
        // layer.
        const uint32_t allowed = (kMaxDetailPatchVertices - outVertices) / vertexCount;
        const uint32_t objects = std::min(total, allowed);
        outVertices += objects * vertexCount;
        outIndices += objects * uint32_t(prototype.triangles.size());
    }
}

// Works in two passes: the count sets the capacity, then the objects are written one after
// another, sample by sample. Returns null when nothing is left to draw and also when no mesh
// object could be made; otherwise the mesh passes to the caller. Positions are relative to the
// terrain, not the world.
Mesh* DetailDatabase::CreatePatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode, float density)
{
    uint32_t vertexCapacity = 0, indexCapacity = 0;
    CountPatchGeometry(x, y, renderMode, density, vertexCapacity, indexCapacity);
    if (vertexCapacity == 0 || indexCapacity == 0)
        return nullptr;
    // Needs no null test, because a count above zero already proves that the patch exists and that
    // S is positive.
    const DetailPatch& patch = *GetPatch(x, y);
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const int P = m_PatchCount, S = m_PatchSamples;
    const size_t samples = size_t(S) * size_t(S);
    const float cell = 1.0f / float(P * S);
    const bool billboard = renderMode == kDetailBillboard;

    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc), uv1(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    // The slots start uninitialized, so later steps may read only as far as written and
    // writtenIndices, which can end below the capacity.
    positions.resize_uninitialized(vertexCapacity);
    normals.resize_uninitialized(vertexCapacity);
    colors.resize_uninitialized(vertexCapacity);
    uv0.resize_uninitialized(vertexCapacity);
    uv1.resize_uninitialized(vertexCapacity);
    if (billboard)
        tangents.resize_uninitialized(vertexCapacity);
    indices.resize_uninitialized(indexCapacity);

    uint32_t written = 0, writtenIndices = 0;
    float largestHeight = 0.0f, largestHalfWidth = 0.0f;
    for (size_t i = 0; i < patch.layerIndices.size(); ++i)
    {
        const size_t prototypeIndex = patch.layerIndices[i];
        if (prototypeIndex >= m_DetailPrototypes.size() || (i + 1) * samples > patch.numberOfObjects.size())
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[prototypeIndex];
        const uint32_t vertexCount = uint32_t(prototype.vertices.size());
        const uint32_t indexCount = uint32_t(prototype.triangles.size());
        if (prototype.renderMode != renderMode || vertexCount == 0)
            continue;
        const bool hasNormals = prototype.normals.size() == vertexCount;
        const uint8_t* counts = patch.numberOfObjects.data() + i * samples;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
            {
                uint32_t n = counts[j * S + k];
                if (n == 0)
                    continue;
                // This caps n before the density is applied, while the count capped the dithered
                // total. With room for 10 vertices, 4 in each object, n = 4 and density 0.5, n
                // drops to 2 and one object is placed, where the count allowed two.
                n = std::min(n, (kMaxDetailPatchVertices - written) / vertexCount);
                uint32_t objects = DitheredCount(n, density, j, k);
                // The counting pass capped whole layers, this one caps samples: near the vertex
                // limit the two can disagree, so nothing is written past what was counted and the
                // mesh keeps only what was written.
                objects = std::min(objects, (vertexCapacity - written) / vertexCount);
                // A prototype without triangles takes no index space, and the test keeps the
                // divisor from being zero.
                if (indexCount != 0)
                    objects = std::min(objects, (indexCapacity - writtenIndices) / indexCount);
                // Reseeding here makes a sample's layout depend on its patch, layer slot and
                // position, not on the order in which patches are built. Objects of one mode draw
                // equally many values, so a higher density keeps the earlier objects in place and
                // appends new ones. With P = 4, S = 16, patch (2, 1), i = 0, j = 3 and k = 5 the
                // seed is 6 x 1013 + 53 = 6131.
                m_Random.SetSeed(uint32_t((y * P + x) * 1013) + uint32_t((int(i) * S + j) * S + k));
                for (uint32_t object = 0; object < objects; ++object)
                {
                    const float r1 = m_Random.GetFloat(), r2 = m_Random.GetFloat();
                    // k runs along x and j along z, and r1 shifts the object by a share of one
                    // cell. With P = 4, S = 16, x = 2, k = 5 and r1 = 0.5, u is 0.5 + 5.5 / 64 =
                    // 0.586.
                    const float u = float(x) / float(P) + float(k) * cell + r1 * cell;
                    const float v = float(y) / float(P) + float(j) * cell + r2 * cell;
                    // The height query already returns scaled heights, so terrainSize.y plays no
                    // part.
                    const Vector3f p(u * terrainSize.x, heightmap.GetInterpolatedHeight(u, v), v * terrainSize.z);
                    // Maps noise of -0.69..0.793 onto 0..1. The same t drives colour, width and
                    // height, so objects close to the healthy colour are also close to their
                    // maximum size. Sampling at the terrain position lets the pattern run on
                    // across patch borders.
                    const float t =
                        (PerlinNoise(p.x * prototype.noiseSpread, p.z * prototype.noiseSpread) + 0.69f) / 1.483f;
                    const ColorRGBA32 tint = BlendColor(prototype.healthyColor, prototype.dryColor, t);
                    const float width = Lerp(prototype.minWidth, prototype.maxWidth, t);
                    const float height = Lerp(prototype.minHeight, prototype.maxHeight, t);
                    const uint32_t first = written;
                    if (billboard)
                    {
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        // A prototype of more than four vertices repeats the quad's corners.
                        const Vector2f corners[4] = {Vector2f(-0.5f * width, 0.0f), Vector2f(-0.5f * width, height),
                                                     Vector2f(0.5f * width, height), Vector2f(0.5f * width, 0.0f)};
                        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
                        {
                            // The quad's vertices all sit on the root point; each corner's offset
                            // travels in the tangent's x and y.
                            positions[first + vertex] = p;
                            const Vector2f& corner = corners[vertex % 4];
                            tangents[first + vertex] = Vector4f(corner.x, corner.y, 0.0f, 0.0f);
                            normals[first + vertex] = normal;
                        }
                        largestHeight = std::max(largestHeight, height);
                        largestHalfWidth = std::max(largestHalfWidth, 0.5f * width);
                    }
                    else
                    {
                        const float angle = m_Random.GetFloat() * kTwoPi;
                        // A turn about the vertical axis takes half the angle: a quarter turn
                        // gives (0, 0.707, 0, 0.707).
                        const Quaternionf rotation(0.0f, std::sin(0.5f * angle), 0.0f, std::cos(0.5f * angle));
                        Matrix4x4f matrix, turn;
                        // Width scales both horizontal axes and height the vertical one. Normals
                        // go through turn instead, which has no scale, so their length is kept.
                        matrix.SetTRS(p, rotation, Vector3f(width, height, width));
                        QuaternionToMatrix(rotation, turn);
                        // A texture quad has no normals of its own: it takes the terrain's.
                        const bool ownNormals = renderMode == kDetailVertexLit && hasNormals;
                        // Looked up once, since the object's vertices share it, and skipped when
                        // the prototype's own normals are used.
                        const Vector3f terrainNormal = ownNormals ? Vector3f() : heightmap.GetInterpolatedNormal(u, v);
                        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
                        {
                            positions[first + vertex] = matrix.MultiplyPoint3(prototype.vertices[vertex]);
                            normals[first + vertex] =
                                ownNormals ? turn.MultiplyVector3(prototype.normals[vertex]) : terrainNormal;
                        }
                    }
                    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
                    {
                        uv0[first + vertex] = prototype.uvs[vertex];
                        // One terrain coordinate serves the whole object, so a texture read
                        // through it gives the same value from root to tip.
                        uv1[first + vertex] = Vector2f(u, v);
                        const ColorRGBA32& c = prototype.colors[vertex];
                        colors[first + vertex] =
                            ColorRGBA32(Modulate(c.r, tint.r), Modulate(c.g, tint.g), Modulate(c.b, tint.b),
                                        Modulate(c.a, tint.a));
                    }
                    // Prototype indices count from the object's own first vertex: with first = 8
                    // the triangle 0, 1, 2 becomes 8, 9, 10. The cast relies on the vertex limit
                    // keeping these numbers within 16 bits.
                    for (uint32_t index = 0; index < indexCount; ++index)
                        indices[writtenIndices + index] = uint16_t(first + prototype.triangles[index]);
                    written += vertexCount;
                    writtenIndices += indexCount;
                }
            }
    }
    // The caps above can leave less than was counted, even nothing, so emptiness is tested again.
    if (written == 0 || writtenIndices == 0)
        return nullptr;

    Mesh* mesh = NewMeshObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kHideAndDontSaveHideFlags);
    mesh->SetVertices(positions.data(), written);
    mesh->SetNormals(normals.data(), written);
    mesh->SetColors32(colors.data(), written);
    mesh->SetUV(0, uv0.data(), written);
    mesh->SetUV(1, uv1.data(), written);
    if (billboard)
        mesh->SetTangents(tangents.data(), written);
    mesh->SetIndices(indices.data(), writtenIndices, 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
    // For billboards this box encloses only the root points, as the quads are still closed.
    mesh->RecalculateBounds();
    if (billboard)
    {
        // The quads are opened in the shader: the bounds take their largest size.
        AABB bounds = mesh->GetBounds();
        // With a largest height of 2 and half width of 0.5, the centre rises by 1 and the vertical
        // extent grows by 1, so the bottom stays and the top moves up by 2. The sides grow by the
        // larger value, 2.
        const float grow = std::max(largestHalfWidth, largestHeight);
        bounds.SetCenterAndExtent(bounds.GetCenter() + Vector3f(0.0f, 0.5f * largestHeight, 0.0f),
                                  bounds.GetExtent() + Vector3f(grow, 0.5f * largestHeight, grow));
        mesh->SetBounds(bounds);
    }
    return mesh;
}
