// Height and normal queries, patch vertices and index strips of the height map (its physics
// height field is in HeightmapPhysics.cpp).
#include "Runtime/Terrain/Heightmap.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Terrain/PatchIndexCache.h"
#include "Runtime/Terrain/TerrainData.h"

namespace {
/// Deeper trees than this cannot number their patches in 32 bits.
constexpr int kMaxHeightmapLevels = 14;
}  // namespace

// Patches are numbered finest level first, and level i holds 4^(levels - i) of them. With levels =
// 3 that is 64, 16, 4 and 1, so level 2 starts at 80 and the single patch of level 3 is number 84.
int64_t Heightmap::PatchIndexBase(int levels, int level)
{
    int64_t base = 0;
    for (int i = 0; i < level; ++i)
        base += int64_t(1) << (2 * (levels - i));
    return base;
}

// Leaves m_Usable as it was, so CheckData has to run after the sizes change: the queries rely on
// its result.
void Heightmap::SetResolution(int width, int height, int levels, const Vector3f& scale)
{
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Scale = scale;
}

// Heights must match the sizes exactly, while the error and min/max arrays may be longer than
// needed. With m_Levels = 1 there are 4 + 1 = 5 patches, which takes at least 5 errors and 10
// min/max values. On failure the data stay in place and m_Usable alone turns the queries off.
bool Heightmap::CheckData(bool report)
{
    const int64_t samples = int64_t(m_Width) * int64_t(m_Height);
    const bool levelsValid = m_Levels >= 0 && m_Levels <= kMaxHeightmapLevels;
    // The base is computed only for a valid level count, as a huge one would shift too far. The
    // top level has one patch, so its base plus one is the number of patches in the tree.
    const int64_t patches = levelsValid ? PatchIndexBase(m_Levels, m_Levels) + 1 : 0;
    // A map without samples is an empty terrain, with or without patch data.
    const bool empty = samples == 0 && m_Heights.empty();
    m_Usable = m_Width >= 0 && m_Height >= 0 && levelsValid && int64_t(m_Heights.size()) == samples &&
               (empty || (int64_t(m_PrecomputedError.size()) >= patches &&
                          int64_t(m_MinMaxPatchHeights.size()) >= 2 * patches));
    if (!m_Usable && report)
    {
        const EngineString message = FormatString(
            "The height map of terrain data \"%s\" does not fit its sizes (%d heights for %d x %d samples, %d "
            "errors and %d min/max values for %d levels); the terrain is treated as empty.",
            m_Owner != nullptr ? m_Owner->GetName() : "", int(m_Heights.size()), int(m_Width), int(m_Height),
            int(m_PrecomputedError.size()), int(m_MinMaxPatchHeights.size()), int(m_Levels));
        ErrorStringObject(message.c_str(), m_Owner);
    }
    return m_Usable;
}

// Samples are stored in runs of m_Height: x picks the run and z the place in it, so with m_Height
// = 33 the sample (2, 5) is number 71. Coordinates off the grid take the nearest border sample.
// Without samples the upper clamp is -1, so callers first make sure there are heights.
int Heightmap::SampleIndex(int x, int z) const
{
    x = x < 0 ? 0 : (x > m_Width - 1 ? m_Width - 1 : x);
    z = z < 0 ? 0 : (z > m_Height - 1 ? m_Height - 1 : z);
    return z + x * m_Height;
}

float Heightmap::GetHeight(int x, int z) const
{
    // A map without samples can still pass CheckData, hence the second test.
    if (!m_Usable || m_Heights.empty())
        return 0.0f;
    return float(m_Heights[size_t(SampleIndex(x, z))]) * (m_Scale.y / kHeightmapFullHeight);
}

// Resolves x first, then z from whichever map that led to: (-1, -1) goes to the left terrain and
// on to that terrain's bottom neighbour. Where no neighbour resolves, the coordinate stays outside
// and the final GetHeight clamps it to the border.
float Heightmap::GetHeightAcrossNeighbours(int x, int z, const TerrainNeighbourLinks* neighbours) const
{
    const Heightmap* map = this;
    const TerrainNeighbourLinks* links = neighbours;
    // The neighbour's map on the side, moving the current record there; null when none resolves.
    auto step = [&links](int side) -> const Heightmap* {
        if (links == nullptr || links->sides[side] == nullptr)
            return nullptr;
        const TerrainNeighbourLinks* next = links->sides[side];
        TerrainData* data = next->terrainData;
        if (data == nullptr)
            return nullptr;
        // Without this, the z step would follow the links of the starting terrain instead of those
        // of the map just entered.
        links = next;
        return &data->GetHeightmap();
    };
    if (x < 0)
        if (const Heightmap* left = step(TerrainNeighbourLinks::kLeft))
        {
            map = left;
            // Adjacent terrains repeat their border samples, so the shift is one less than the
            // width: with 33 samples -1 becomes 31, the column beside the shared one.
            x += left->m_Width - 1;
        }
    if (x >= map->m_Width)
    {
        const Heightmap* behind = map;
        if (const Heightmap* right = step(TerrainNeighbourLinks::kRight))
        {
            map = right;
            // Here the width of the map being left counts: from 33 samples, 33 becomes 1, because
            // column 0 repeats the old column 32.
            x -= behind->m_Width - 1;
        }
    }
    if (z < 0)
        if (const Heightmap* bottom = step(TerrainNeighbourLinks::kBottom))
        {
            map = bottom;
            z += bottom->m_Height - 1;
        }
    if (z >= map->m_Height)
    {
        const Heightmap* behind = map;
        if (const Heightmap* top = step(TerrainNeighbourLinks::kTop))
        {
            map = top;
            z -= behind->m_Height - 1;
        }
    }
    return map->GetHeight(x, z);
}

// Each cell is split into two triangles along the diagonal from (0, 0) to (1, 1), and only the
// three samples of the triangle under the point are blended. With fx = 0.75, fz = 0.25, h00 = 0,
// h10 = 4 and h11 = 8 the result is 0 + 3 + 1 = 4.
float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    if (!m_Usable || m_Heights.empty())
        return 0.0f;
    float fx = u * float(m_Width - 1);
    float fz = v * float(m_Height - 1);
    // At u = 1 this is the last sample and fx is 0; the lookup one further is clamped back onto
    // it.
    const int ix = int(fx);
    const int iz = int(fz);
    fx -= float(ix);
    fz -= float(iz);
    const float h00 = GetHeight(ix, iz);
    const float h11 = GetHeight(ix + 1, iz + 1);
    // On the diagonal both formulas give the same height, so a tie may take either branch.
    if (fx > fz)
    {
        const float h10 = GetHeight(ix + 1, iz);
        return h00 + fx * (h10 - h00) + fz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iz + 1);
    return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

Vector3f Heightmap::GetSize() const
{
    if (!m_Usable)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // There is one cell fewer than samples: 33 samples spaced 2 apart span 64. The y size is the
    // full height range, not the highest sample.
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

namespace {
// The 1, 2, 1 weights over a distance of two cells give eight times the slope, which is why the
// upward part is 8 and its square 64. A slope of 1 along x makes gx = 8 and the normal (-0.707,
// 0.707, 0). The length is at least 8, so flat ground divides cleanly. H supplies the heights and
// decides what lies past the edge.
template <class HeightAt>
Vector3f SobelNormal(int x, int z, const Vector3f& scale, HeightAt&& H)
{
    const float gx = ((H(x + 1, z - 1) + 2.0f * H(x + 1, z) + H(x + 1, z + 1)) -
                      (H(x - 1, z - 1) + 2.0f * H(x - 1, z) + H(x - 1, z + 1))) /
                     scale.x;
    const float gz = ((H(x - 1, z + 1) + 2.0f * H(x, z + 1) + H(x + 1, z + 1)) -
                      (H(x - 1, z - 1) + 2.0f * H(x, z - 1) + H(x + 1, z - 1))) /
                     scale.z;
    const float length = std::sqrt(gx * gx + gz * gz + 64.0f);
    return Vector3f(-gx / length, 8.0f / length, -gz / length);
}
}  // namespace

// At the grid's edge the clamped lookup repeats the border sample, which halves an even slope
// measured across it.
Vector3f Heightmap::CalculateNormal(int x, int z) const
{
    return SobelNormal(x, z, m_Scale, [this](int sx, int sz) { return GetHeight(sx, sz); });
}

// Reading on into the neighbour gives both terrains the same normals along a shared border when
// their scales agree, so no lighting seam shows.
Vector3f Heightmap::CalculateNormalAcrossNeighbours(int x, int z, const TerrainNeighbourLinks* neighbours) const
{
    return SobelNormal(x, z, m_Scale,
                       [this, neighbours](int sx, int sz) { return GetHeightAcrossNeighbours(sx, sz, neighbours); });
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    float fx = u * float(m_Width - 1);
    float fz = v * float(m_Height - 1);
    const int ix = int(fx);
    const int iz = int(fz);
    fx -= float(ix);
    fz -= float(iz);
    const Vector3f bottom = CalculateNormal(ix, iz) * (1.0f - fx) + CalculateNormal(ix + 1, iz) * fx;
    const Vector3f top = CalculateNormal(ix, iz + 1) * (1.0f - fx) + CalculateNormal(ix + 1, iz + 1) * fx;
    const Vector3f blended = bottom * (1.0f - fz) + top * fz;
    // Blending shortens unit vectors, two at right angles mixed evenly down to 0.707, so the
    // result is brought back to length 1.
    const float length = std::sqrt(blended.x * blended.x + blended.y * blended.y + blended.z * blended.z);
    return length != 0.0f ? blended / length : blended;
}

// Returns -1 for a level outside the tree. x and y are not tested and must stay below 1 <<
// (m_Levels - level), or the number falls into another row or level. With m_Levels = 3, patch (2,
// 3) of level 1 is 64 + 2 + 3 x 4 = 78.
int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    if (level < 0 || level > m_Levels || m_Levels > kMaxHeightmapLevels)
        return -1;
    return int(PatchIndexBase(m_Levels, level)) + x + y * (1 << (m_Levels - level));
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    if (!m_Usable || index < 0 || size_t(index) >= m_PrecomputedError.size())
        return 0.0f;
    return m_PrecomputedError[size_t(index)];
}

AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    if (!m_Usable || index < 0 || size_t(2 * index + 1) >= m_MinMaxPatchHeights.size())
        return AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    // A patch covers twice as many cells per side with each level. Its y counts along the z axis,
    // and its stored min and max are fractions of m_Scale.y, unlike the raw height samples.
    const float span = float(kPatchCellsPerSide * (1 << level));
    const Vector3f low(m_Scale.x * span * float(x), m_Scale.y * m_MinMaxPatchHeights[size_t(2 * index)],
                       m_Scale.z * span * float(y));
    const Vector3f high(m_Scale.x * span * float(x + 1), m_Scale.y * m_MinMaxPatchHeights[size_t(2 * index + 1)],
                        m_Scale.z * span * float(y + 1));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void Heightmap::FillPatchVertices(PatchVertexStream positions, PatchVertexStream normals, PatchVertexStream uvs,
                                  int x, int y, int level, const TerrainNeighbourLinks* neighbours) const
{
    const int step = 1 << level;
    const float heightScale = m_Scale.y / kHeightmapFullHeight;
    // A single sample per side has no cell to divide by, so its coordinate stays 0.
    const float uScale = m_Width > 1 ? 1.0f / float(m_Width - 1) : 0.0f;
    const float vScale = m_Height > 1 ? 1.0f / float(m_Height - 1) : 0.0f;
    for (int j = 0; j < kPatchVerticesPerSide; ++j)
        for (int i = 0; i < kPatchVerticesPerSide; ++i)
        {
            const int vertex = kPatchVerticesPerSide * j + i;
            // The outer index j moves along x and i along z. At j = kPatchCellsPerSide this is the
            // column that patch x + 1 reads at j = 0, so patches of one level meet without a gap.
            const int sx = (kPatchCellsPerSide * x + j) * step;
            const int sz = (kPatchCellsPerSide * y + i) * step;
            // Clamped like GetHeight, so a patch beyond the grid reads its border samples.
            const float sample =
                m_Usable && !m_Heights.empty() ? float(m_Heights[size_t(SampleIndex(sx, sz))]) * heightScale : 0.0f;
            // Only the sample lookup is clamped, not the position, so a patch beyond the grid
            // continues flat at the border's height.
            const Vector3f position(float(sx) * m_Scale.x, sample, float(sz) * m_Scale.z);
            // The slope is taken between adjacent samples whatever the step, so a vertex keeps its
            // normal when the level changes.
            const Vector3f normal = CalculateNormalAcrossNeighbours(sx, sz, neighbours);
            const float uv[2] = {float(sx) * uScale, float(sz) * vScale};
            // The three streams may be interleaved in one buffer, so each write steps by its
            // stride in bytes.
            std::memcpy(positions.data + vertex * positions.stride, &position, sizeof(position));
            std::memcpy(normals.data + vertex * normals.stride, &normal, sizeof(normal));
            std::memcpy(uvs.data + vertex * uvs.stride, uv, sizeof(uv));
        }
}

void Heightmap::UpdatePatchMesh(VBO& vbo, PatchMeshRecord& record, int x, int y, int level,
                                const TerrainNeighbourLinks* neighbours) const
{
    VertexBufferData data;
    const int channels[3] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0};
    int stride = 0;
    for (int channel : channels)
    {
        ChannelInfo& info = data.channels[channel];
        info.stream = 0;
        info.offset = uint8_t(stride);
        info.format = uint8_t(GetDefaultChannelFormat(channel));
        info.dimension = uint8_t(GetDefaultChannelDimension(channel));
        stride += GetDefaultChannelByteSize(channel);
    }
    // The second texture coordinates are the first ones.
    data.channels[kShaderChannelTexCoord1] = data.channels[kShaderChannelTexCoord0];
    // Both texture coordinate channels are announced, though they share the same bytes and add
    // nothing to the stride.
    data.streams[0].channelMask =
        kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask | kShaderChannelTexCoord1Mask;
    data.streams[0].offset = 0;
    data.streams[0].stride = uint8_t(stride);

    const int bufferSize = kPatchVertexCount * stride;
    uint8_t* buffer = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemTempAlloc, size_t(bufferSize), 32));
    // On a failed allocation the vertex buffer and the record both keep their previous contents.
    if (buffer == nullptr)
        return;
    FillPatchVertices(PatchVertexStream{buffer + data.channels[kShaderChannelVertex].offset, stride},
                      PatchVertexStream{buffer + data.channels[kShaderChannelNormal].offset, stride},
                      PatchVertexStream{buffer + data.channels[kShaderChannelTexCoord0].offset, stride}, x, y, level,
                      neighbours);
    data.buffer = buffer;
    data.bufferSize = bufferSize;
    data.vertexCount = kPatchVertexCount;
    // The upload has to finish with the memory before returning, as the buffer is freed below.
    vbo.UpdateVertexData(data);
    record.vertexCount = kPatchVertexCount;
    record.bounds = GetPatchBounds(x, y, level);
    ORVEL_FREE(kMemTempAlloc, buffer);
}

// The strip depends on the stitch mask alone, so a change of stitching needs no new vertices. The
// indices belong to the cache and are not freed here.
void Heightmap::UpdatePatchIndices(VBO& vbo, PatchMeshRecord& record, int stitchMask) const
{
    int count = 0;
    const uint16_t* strip = GetPatchIndices(stitchMask, count);
    IndexBufferData data;
    data.indices = strip;
    data.count = count;
    data.topologyMask = 1u << kPrimitiveTriangleStrip;
    vbo.UpdateIndexData(data);
    record.indexCount = count;
    record.primitiveType = kPrimitiveTriangleStrip;
}
