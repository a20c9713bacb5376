// Compression of a mesh into bit-packed streams and the checked rebuild from them.
#include "Runtime/Meshes/CompressedMesh.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Meshes/Mesh.h"

// Turns a mesh's vertex channels, triangles and skin into packed bit streams and builds them back.
// Compress reads float data, through a full-precision copy if needed, and fills the streams with
// bit sizes taken from the level. Normals and tangents keep x, y and the sign of z, and bone
// weights become small integers whose groups end when their running sum is full. Decompress checks
// the streams before it writes to the mesh. The writing and reading side of each stream share its
// layout, so they must change together.
MeshCompressionBits GetMeshCompressionBits(int level)
{
    switch (level)
    {
        case 1: return {20, 16, 8};
        case 2: return {16, 10, 8};
        case 3: return {10, 8, 6};
        default: return {0, 0, 0};
    }
}

namespace {

/// Appends the quantised weights and indices of one vertex; the stored weights sum to the step
/// count unless a fourth index carries the implied remainder.
void CompressInfluence(const BoneInfluence& influence, std::vector<uint32_t>& weights, std::vector<uint32_t>& indices)
{
    // The last slot with a nonzero weight sets how far to store; gaps before it go out as zeros.
    // Weights 0.5, 0, 0.5, 0 give 2 and are stored as 15, 0 and 16.
    int last = 0;
    for (int j = 3; j >= 1; --j)
        if (influence.weight[j] != 0.0f)
        {
            last = j;
            break;
        }
    // The do-while stores at least one weight even if all are zero, because the reader counts
    // vertices by finished groups. It stops once the total reaches 31, since the reader ends the
    // group there too.
    int k = 0;
    uint32_t total = 0;
    do
    {
        // The cast drops the fraction: 0.5 * 31 is 15.5 and becomes 15, so two halves total 30 and
        // leave 1 for the step below.
        const uint32_t q = uint32_t(influence.weight[k] * float(kSkinWeightSteps));
        weights.push_back(q);
        indices.push_back(uint32_t(influence.boneIndex[k]));
        total += q;
        ++k;
    } while (k <= last && k <= 2 && total < uint32_t(kSkinWeightSteps));

    // A group short of 31 must still be closed. With a fourth bone just its index is added, as the
    // reader takes the remainder for its weight: four weights of 0.25 store 7, 7, 7, and the
    // fourth returns as 10/31. Otherwise the last stored weight absorbs the remainder, so two
    // halves become 15 and 16.
    if (total <= kSkinWeightSteps - 1u)
    {
        if (last == 3)
            indices.push_back(uint32_t(influence.boneIndex[3]));
        else
            weights.back() += kSkinWeightSteps - total;
    }
}

/// Walks the weight and index streams; false when they run short, run past the vertex count or
/// leave values over.
bool DecompressInfluences(const std::vector<uint32_t>& weights, const std::vector<uint32_t>& indices,
                          uint32_t vertexCount, std::vector<BoneInfluence>& skin)
{
    skin.assign(vertexCount, BoneInfluence());
    // The two positions advance separately, because a vertex with an implied fourth weight uses
    // three weights but four indices.
    size_t w = 0;
    size_t b = 0;
    uint32_t vertex = 0;
    while (w < weights.size())
    {
        if (vertex >= vertexCount)
            return false;
        BoneInfluence& influence = skin[vertex];
        uint32_t sum = 0;
        for (int slot = 0;; ++slot)
        {
            // Checked before each read, since damaged data can end in the middle of a group.
            if (w >= weights.size() || b >= indices.size())
                return false;
            const uint32_t q = weights[w++];
            influence.weight[slot] = float(q / double(kSkinWeightSteps));
            influence.boneIndex[slot] = int32_t(indices[b++]);
            sum += q;
            // A full sum closes the vertex after one, two or three weights; slots not reached keep
            // their values from BoneInfluence().
            if (sum >= uint32_t(kSkinWeightSteps))
                break;
            // Slots 0 to 2 have stored weights. If the sum is still short after the third, a lone
            // index for slot 3 follows. The sum is below 31 at that point, so the unsigned
            // subtraction cannot wrap.
            if (slot + 1 < 3)
                continue;
            if (b >= indices.size())
                return false;
            influence.weight[3] = float((kSkinWeightSteps - sum) / double(kSkinWeightSteps));
            influence.boneIndex[3] = int32_t(indices[b++]);
            break;
        }
        ++vertex;
    }
    return vertex == vertexCount && b == indices.size();
}

/// Rebuilds unit vectors from their x, y and the sign of z; pairs outside the unit circle are
/// put on it with z 0.
Vector3f DecodeDirection(float x, float y, bool positiveZ)
{
    float z;
    // For a unit vector z squared is 1 - x * x - y * y: 0.6 and 0 leave 0.64, so z is 0.8. The
    // pair 0.8 and 0.8 leaves -0.28 and is scaled to about 0.707 each. The length exceeds 1 in
    // that branch, so the division never meets zero.
    const float rest = 1.0f - x * x - y * y;
    if (rest >= 0.0f)
        z = std::sqrt(rest);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positiveZ)
        z = -z;
    return Vector3f(x, y, z);
}

}  // namespace

// Starting from empty streams matters: a channel the mesh lacks leaves its stream empty, which
// Decompress reads as absent. Bind poses are not packed here, and with that stream empty
// Decompress keeps those the target mesh already has.
void CompressedMesh::Compress(const Mesh& mesh, int level)
{
    *this = CompressedMesh();
    const MeshCompressionBits bits = GetMeshCompressionBits(level);
    const uint32_t n = mesh.GetVertexCount();

    // The streams quantise floats: work on a full-precision copy when the mesh keeps other formats.
    VertexData fullPrecision;
    const VertexData* vertices = &mesh.GetVertexData();
    if (!vertices->FormatsMatch(kFullPrecisionChannelFormats))
    {
        // The copy is declared outside this block because `vertices` points at it for the rest of
        // the function.
        fullPrecision = *vertices;
        fullPrecision.Resize(n, vertices->GetChannelMask(), kPlainStreamLayout, kFullPrecisionChannelFormats);
        vertices = &fullPrecision;
    }

    if (vertices->HasChannel(kShaderChannelVertex))
        m_Vertices.PackFloats(vertices->GetChannelBegin(kShaderChannelVertex), 3,
                              vertices->GetChannelStride(kShaderChannelVertex), int(n), bits.positions, false);

    // The index buffer goes in as one run of 16-bit values; sub-mesh records are not part of the
    // streams.
    std::vector<uint16_t> indices(mesh.GetTotalIndexCount());
    if (!indices.empty())
        std::memcpy(indices.data(), mesh.GetIndexBuffer().data(), indices.size() * sizeof(uint16_t));
    m_Triangles.PackInts(indices.data(), uint32_t(indices.size()));

    const bool hasUV0 = vertices->HasChannel(kShaderChannelTexCoord0);
    const bool hasUV1 = vertices->HasChannel(kShaderChannelTexCoord1);
    // Both sets share one stream, n pairs of UV0 followed by n pairs of UV1. With 3 vertices UV1
    // starts at float 6, the 2 * n that Decompress starts from, and the item count of 4 * n tells
    // it that the second set exists.
    if (hasUV0 && hasUV1)
    {
        std::vector<float> uvs(size_t(n) * 4);
        StrideIterator<Vector2f> uv0 = vertices->MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        StrideIterator<Vector2f> uv1 = vertices->MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        for (uint32_t i = 0; i < n; ++i)
        {
            uvs[i * 2] = uv0[i].x;
            uvs[i * 2 + 1] = uv0[i].y;
            uvs[(n + i) * 2] = uv1[i].x;
            uvs[(n + i) * 2 + 1] = uv1[i].y;
        }
        m_UV.PackFloats(uvs.data(), 2, 8, int(n) * 2, bits.uvs, true);
    }
    else if (hasUV0)
        m_UV.PackFloats(vertices->GetChannelBegin(kShaderChannelTexCoord0), 2,
                        vertices->GetChannelStride(kShaderChannelTexCoord0), int(n), bits.uvs, true);
    else if (hasUV1)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                    "UVs will be dropped.");

    // Taking two floats per stride leaves z out, and its sign goes into a stream of its own.
    // Normals are expected to be unit length, because DecodeDirection returns length 1 whatever
    // went in.
    if (vertices->HasChannel(kShaderChannelNormal))
    {
        const int stride = vertices->GetChannelStride(kShaderChannelNormal);
        m_Normals.PackFloats(vertices->GetChannelBegin(kShaderChannelNormal), 2, stride, int(n), bits.directions, false);
        std::vector<uint32_t> signs(n);
        StrideIterator<Vector3f> normals = vertices->MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
            signs[i] = normals[i].z > 0.0f ? 1 : 0;
        m_NormalSigns.PackInts(signs.data(), n);
    }

    if (vertices->HasChannel(kShaderChannelTangent))
    {
        const int stride = vertices->GetChannelStride(kShaderChannelTangent);
        m_Tangents.PackFloats(vertices->GetChannelBegin(kShaderChannelTangent), 2, stride, int(n), bits.directions,
                              false);
        // Two signs per vertex, z at i * 2 and w at i * 2 + 1. The size of w is not kept: it comes
        // back as exactly 1 or -1.
        std::vector<uint32_t> signs(size_t(n) * 2);
        StrideIterator<Vector4f> tangents = vertices->MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            signs[i * 2] = tangents[i].z > 0.0f ? 1 : 0;
            signs[i * 2 + 1] = tangents[i].w > 0.0f ? 1 : 0;
        }
        m_TangentSigns.PackInts(signs.data(), n * 2);
    }

    if (vertices->HasChannel(kShaderChannelColor))
    {
        // The four bytes travel as one integer, and the mirrored copy in Decompress restores them
        // without regard to component order.
        std::vector<uint32_t> colours(n);
        StrideIterator<ColorRGBA32> source = vertices->MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(&colours[i], &source[i], sizeof(uint32_t));
        m_Colors.PackInts(colours.data(), n);
    }

    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        std::vector<uint32_t> weights;
        std::vector<uint32_t> boneIndices;
        for (const BoneInfluence& influence : skin)
            CompressInfluence(influence, weights, boneIndices);
        m_Weights.PackInts(weights.data(), uint32_t(weights.size()));
        m_BoneIndices.PackInts(boneIndices.data(), uint32_t(boneIndices.size()));
    }
}

// The last failing return stands before the first write to the mesh. A new check belongs in that
// first half too, or a failure would leave the mesh half rebuilt.
bool CompressedMesh::Decompress(Mesh& mesh) const
{
    if (!m_Vertices.IsValid() || !m_UV.IsValid() || !m_BindPoses.IsValid() || !m_Normals.IsValid() ||
        !m_Tangents.IsValid() || !m_Weights.IsValid() || !m_NormalSigns.IsValid() || !m_TangentSigns.IsValid() ||
        !m_BoneIndices.IsValid() || !m_Triangles.IsValid() || !m_Colors.IsValid())
        return false;
    // Limiting n here keeps 2 * n and 4 * n within 32 bits and bounds the arrays sized from it: 4
    // * 65536 is 262144.
    if (m_Vertices.GetNumItems() % 3 != 0 || m_Vertices.GetNumItems() / 3 > kMaxDecompressedVertexCount ||
        m_Triangles.GetNumItems() > kMaxDecompressedIndexCount || m_BindPoses.GetNumItems() % 16 != 0)
        return false;
    const uint32_t n = m_Vertices.GetNumItems() / 3;
    const uint32_t uvCount = m_UV.GetNumItems();
    // An empty stream passes as an absent channel; a present one must match the vertex count
    // exactly, as the loops below index it by vertex.
    if ((!m_UV.IsEmpty() && uvCount != 2 * n && uvCount != 4 * n) ||
        (!m_Normals.IsEmpty() && (m_Normals.GetNumItems() != 2 * n || m_NormalSigns.GetNumItems() != n)) ||
        (!m_Tangents.IsEmpty() && (m_Tangents.GetNumItems() != 2 * n || m_TangentSigns.GetNumItems() != 2 * n)) ||
        (!m_Colors.IsEmpty() && m_Colors.GetNumItems() != n))
        return false;

    std::vector<uint16_t> indices;
    std::vector<uint32_t> normalSigns, tangentSigns, colours, weights, boneIndices;
    // The x, y pairs go to local arrays first, because a full direction exists only once the sign
    // of z is joined to them.
    std::vector<float> normalPairs(m_Normals.IsEmpty() ? 0 : size_t(n) * 2);
    std::vector<float> tangentPairs(m_Tangents.IsEmpty() ? 0 : size_t(n) * 2);
    std::vector<BoneInfluence> skin;
    if (!m_Triangles.UnpackInts(indices) || !m_NormalSigns.UnpackInts(normalSigns) ||
        !m_TangentSigns.UnpackInts(tangentSigns) || !m_Colors.UnpackInts(colours) || !m_Weights.UnpackInts(weights) ||
        !m_BoneIndices.UnpackInts(boneIndices))
        return false;
    if (!normalPairs.empty() && !m_Normals.UnpackFloats(normalPairs.data(), 2, 8, 0, int(n)))
        return false;
    if (!tangentPairs.empty() && !m_Tangents.UnpackFloats(tangentPairs.data(), 2, 8, 0, int(n)))
        return false;
    if (!weights.empty() && !DecompressInfluences(weights, boneIndices, n, skin))
        return false;

    // Every stream is sound: rebuild the mesh.
    mesh.WaitForPendingFence();
    // The skin must be set before the vertex Resize below, since GetStreamLayout chooses by
    // whether m_Skin is empty. Empty weights leave `skin` empty and so remove the mesh's skin.
    mesh.m_Skin.assign(skin.begin(), skin.end());
    mesh.ClearSkinCaches();
    if (!m_BindPoses.IsEmpty())
    {
        mesh.m_BindPose.resize_initialized(m_BindPoses.GetNumItems() / 16);
        m_BindPoses.UnpackFloats(mesh.m_BindPose.data(), 16, sizeof(Matrix4x4f), 0, -1);
    }
    mesh.SetIndexBufferFromDecompression(indices);

    uint32_t channels = 0;
    if (!m_Vertices.IsEmpty())
        channels |= kShaderChannelVertexMask;
    if (!m_Normals.IsEmpty())
        channels |= kShaderChannelNormalMask;
    if (!m_Colors.IsEmpty())
        channels |= kShaderChannelColorMask;
    if (!m_UV.IsEmpty())
        channels |= kShaderChannelTexCoord0Mask;
    // The test for n matters: without vertices an empty UV stream has 0 items, which equals 4 * 0
    // and would add a UV1 channel.
    if (uvCount == 4 * n && n != 0)
        channels |= kShaderChannelTexCoord1Mask;
    if (!m_Tangents.IsEmpty())
        channels |= kShaderChannelTangentMask;
    // Decoded values are floats, written into full-precision channels (the mesh's own compressed
    // formats could not hold them); the after-load step lays them out in the mesh's formats.
    VertexData& vertices = mesh.m_VertexData;
    vertices.Resize(n, channels, mesh.GetStreamLayout(), kFullPrecisionChannelFormats);

    if (channels & kShaderChannelVertexMask)
        m_Vertices.UnpackFloats(vertices.GetChannelBegin(kShaderChannelVertex), 3,
                                vertices.GetChannelStride(kShaderChannelVertex), 0, int(n));
    if (channels & kShaderChannelTexCoord0Mask)
        m_UV.UnpackFloats(vertices.GetChannelBegin(kShaderChannelTexCoord0), 2,
                          vertices.GetChannelStride(kShaderChannelTexCoord0), 0, int(n));
    if (channels & kShaderChannelTexCoord1Mask)
        m_UV.UnpackFloats(vertices.GetChannelBegin(kShaderChannelTexCoord1), 2,
                          vertices.GetChannelStride(kShaderChannelTexCoord1), 2 * n, int(n));
    if (channels & kShaderChannelNormalMask)
    {
        StrideIterator<Vector3f> normals = vertices.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
            normals[i] = DecodeDirection(normalPairs[i * 2], normalPairs[i * 2 + 1], normalSigns[i] != 0);
    }
    if (channels & kShaderChannelTangentMask)
    {
        StrideIterator<Vector4f> tangents = vertices.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            const Vector3f xyz = DecodeDirection(tangentPairs[i * 2], tangentPairs[i * 2 + 1], tangentSigns[i * 2] != 0);
            tangents[i] = Vector4f(xyz, tangentSigns[i * 2 + 1] != 0 ? 1.0f : -1.0f);
        }
    }
    if (channels & kShaderChannelColorMask)
    {
        StrideIterator<ColorRGBA32> target = vertices.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(static_cast<void*>(&target[i]), &colours[i], sizeof(uint32_t));
    }
    return true;
}
