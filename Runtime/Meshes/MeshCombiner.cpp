/*
 * Appends the vertices and triangles of several meshes to one destination in two passes over the
 * same instance list. CombineMeshVertices first sizes the destination to the total count and the
 * union of the channels in use, then copies each mesh behind the previous one, filling in defaults
 * for channels a mesh lacks. CombineMeshIndices then shifts each instance's triangles by the
 * number of vertices placed before it. The passes share no table of offsets: they agree because
 * both go through the list in order and skip instances by the same IsValid test. Vertices must
 * come first, since SetIndices checks indices against the destination's vertex count.
 */
#include "Runtime/Meshes/MeshCombiner.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {
const float kScaleTolerance = 1e-5f;
/// A 16-bit index addresses this many vertices.
const uint32_t kMaxCombinedVertices = 65536;

// Decides for both passes which instances take part. If one pass skipped an instance the other
// kept, the running base of the instances after it would point at another mesh's vertices.
bool IsValid(const CombineInstance& instance)
{
    return instance.mesh != nullptr && instance.mesh->GetVertexData().GetDataPtr() != nullptr &&
           instance.subMeshIndex >= 0 && instance.subMeshIndex < instance.mesh->GetSubMeshCount();
}

bool IsIdentityScaleOffset(const Vector4f& so)
{
    return so.x == 1.0f && so.y == 1.0f && so.z == 0.0f && so.w == 0.0f;
}

struct NormalTransform {
    Matrix3x3f matrix;
    bool renormalize = false;
};

// Picks the cheapest matrix that keeps unit normals at unit length. Under a uniform scale of 2 the
// upper 3x3 is multiplied by 0.5, leaving a pure rotation, so no normal needs a square root later.
// A non-uniform scale such as (2, 1, 1) needs the inverse transpose, here (0.5, 1, 1), to keep
// normals perpendicular to their surface; that changes their length, hence renormalize.
NormalTransform MakeNormalTransform(const Matrix4x4f& transform)
{
    NormalTransform result;
    float uniformScale = 1.0f;
    const ScaleClass scale = transform.ClassifyScale(kScaleTolerance, uniformScale);
    result.matrix = Matrix3x3f(transform);
    if (scale == kNonUniformScale) {
        result.matrix.InvertTranspose();
        result.renormalize = true;
    } else {
        // A uniform scale of 0 has no inverse, so the matrix is then left as it is.
        const float inverse = scale == kUniformScale && uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result.matrix.Get(row, column) *= inverse;
    }
    return result;
}

Vector3f TransformNormal(const NormalTransform& t, const Vector3f& n)
{
    const Vector3f v = t.matrix.MultiplyVector3(n);
    if (!t.renormalize)
        return v;
    const float length = Magnitude(v);
    // A vector that collapsed to zero length is returned as it is, which avoids dividing by 0.
    return length > 0.0f ? v / length : v;
}

// Only the sign matters to the caller: a scale of (-1, 1, 1) gives -1 and mirrors, while (-1, -1,
// 1) gives 1, a plain rotation that keeps the winding.
float UpperDeterminant(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}
}

void CombineMeshes(const CombineInstances& instances, Mesh& destination, bool mergeSubMeshes, bool useMatrices)
{
    if (!destination.GetIsReadable()) {
        ErrorString(
            FormatString("Cannot combine into mesh that does not allow access: %s", destination.GetName()).c_str());
        return;
    }
    for (size_t i = 0; i < instances.size(); ++i) {
        const CombineInstance& instance = instances[i];
        // Null meshes and bad sub-mesh indices only warn, because the later passes skip them. An
        // unreadable mesh, or the destination among the inputs, stops the whole call while the
        // destination is still unchanged.
        if (instance.mesh == nullptr) {
            WarningString(FormatString("Combine mesh instance %zu is null.", i).c_str());
            continue;
        }
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            WarningString(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                       instance.mesh->GetName())
                              .c_str());
        if (!instance.mesh->GetIsReadable()) {
            ErrorString(
                FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()).c_str());
            return;
        }
        // The destination is cleared before the inputs are read, so as an input it would lose its
        // vertices before they could be copied.
        if (instance.mesh == &destination) {
            ErrorString(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                     destination.GetName())
                            .c_str());
            return;
        }
    }
    // A copy, because CombineMeshVertices clears the destination before it sets this name again.
    const EngineString name = destination.GetName();
    if (!CombineMeshVertices(instances, name.c_str(), destination, useMatrices))
        return;
    CombineMeshIndices(instances, destination, mergeSubMeshes, false);
    destination.RecalculateBounds();
    destination.UpdateStreamLayout();
}

bool CombineMeshVertices(const CombineInstances& instances, const char* destinationName, Mesh& destination,
                         bool useMatrices)
{
    uint32_t vertexCount = 0;
    uint32_t channels = kShaderChannelVertexMask;
    bool skinned = false;
    uint32_t bindPoseCount = 0;
    for (const CombineInstance& instance : instances) {
        if (!IsValid(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        // Each instance brings all vertices of its mesh, not just those its sub-mesh uses: a mesh
        // of 100 vertices listed twice for two sub-meshes takes 200. The total may reach 65535;
        // 65536 is refused.
        vertexCount += mesh.GetVertexCount();
        const uint32_t available = mesh.GetAvailableChannels();
        // One input with a channel is enough to give it to the whole destination; the copy loops
        // below supply defaults for the others.
        channels |= available & (kShaderChannelNormalMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask |
                                 kShaderChannelTangentMask | kShaderChannelTexCoord1Mask);
        // A lightmap rectangle needs a second uv set to be written to, even when no input has one.
        if (!IsIdentityScaleOffset(instance.lightmapScaleOffset))
            channels |= kShaderChannelTexCoord1Mask;
        if (!mesh.GetSkin().empty() && !mesh.GetBindPoses().empty())
            skinned = true;
        bindPoseCount += uint32_t(mesh.GetBindPoses().size());
    }
    // The combined mesh is drawn with 16-bit indices.
    if (vertexCount >= kMaxCombinedVertices) {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return false;
    }

    destination.Clear(true);
    destination.SetName(destinationName);
    // Blank weights of the final size stand in while the vertices are resized and copied; the real
    // ones replace them at the end, when the bones of all inputs are known.
    if (skinned) {
        const std::vector<BoneInfluence> zero(vertexCount);
        destination.SetBoneWeights(zero.data(), vertexCount);
    } else {
        destination.SetBoneWeights(nullptr, 0);
    }
    destination.ResizeVertices(vertexCount, channels);
    destination.ConvertColorsToDeviceOrder();

    const bool transformNormals = channels & (kShaderChannelNormalMask | kShaderChannelTangentMask);
    uint32_t base = 0;
    std::vector<BoneInfluence> skin;
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> boneHashes;
    if (skinned) {
        skin.assign(vertexCount, BoneInfluence());
        bindPoses.reserve(bindPoseCount);
        boneHashes.reserve(bindPoseCount);
    }
    for (const CombineInstance& instance : instances) {
        if (!IsValid(instance))
            continue;
        Mesh& mesh = *instance.mesh;
        const uint32_t n = mesh.GetVertexCount();
        const NormalTransform normal = transformNormals && useMatrices ? MakeNormalTransform(instance.transform)
                                                                        : NormalTransform();

        StrideIterator<Vector3f> positions = mesh.GetVertexBegin();
        StrideIterator<Vector3f> outPositions = destination.GetVertexBegin();
        for (uint32_t i = 0; i < n; ++i)
            outPositions[base + i] = useMatrices ? instance.transform.MultiplyPoint3(positions[i]) : positions[i];

        if (channels & kShaderChannelNormalMask) {
            StrideIterator<Vector3f> normals = mesh.GetNormalBegin();
            StrideIterator<Vector3f> out = destination.GetNormalBegin();
            // Vertices of a mesh without normals point straight up, and are not turned by the
            // transform.
            for (uint32_t i = 0; i < n; ++i)
                out[base + i] = normals.IsNull() ? Vector3f(0, 1, 0)
                                                 : (useMatrices ? TransformNormal(normal, normals[i]) : normals[i]);
        }
        if (channels & kShaderChannelTangentMask) {
            StrideIterator<Vector4f> tangents = mesh.GetTangentBegin();
            StrideIterator<Vector4f> out = destination.GetTangentBegin();
            for (uint32_t i = 0; i < n; ++i) {
                if (tangents.IsNull()) {
                    out[base + i] = Vector4f(1, 0, 0, 1);
                    continue;
                }
                const Vector4f t = tangents[i];
                const Vector3f xyz
                    = useMatrices ? TransformNormal(normal, Vector3f(t.x, t.y, t.z)) : Vector3f(t.x, t.y, t.z);
                // Only xyz is a direction; w is carried over unchanged.
                out[base + i] = Vector4f(xyz.x, xyz.y, xyz.z, t.w);
            }
        }
        if (channels & kShaderChannelTexCoord0Mask) {
            StrideIterator<Vector2f> uv = mesh.GetUvBegin(0);
            StrideIterator<Vector2f> out = destination.GetUvBegin(0);
            for (uint32_t i = 0; i < n; ++i)
                out[base + i] = uv.IsNull() ? Vector2f(0, 0) : uv[i];
        }
        if (channels & kShaderChannelTexCoord1Mask) {
            StrideIterator<Vector2f> uv = mesh.GetUvBegin(1);
            // A mesh without a second uv set lends its first one, so the scale and offset still
            // have coordinates to work on. With neither set the result is (0, 0).
            if (uv.IsNull())
                uv = mesh.GetUvBegin(0);
            StrideIterator<Vector2f> out = destination.GetUvBegin(1);
            const Vector4f& so = instance.lightmapScaleOffset;
            const bool identity = IsIdentityScaleOffset(so);
            for (uint32_t i = 0; i < n; ++i) {
                if (uv.IsNull()) {
                    out[base + i] = Vector2f(0, 0);
                    continue;
                }
                const Vector2f v = uv[i];
                // With a scale of (0.5, 0.5) and an offset of (0.25, 0), the uv (1, 1) lands at
                // (0.75, 0.5).
                out[base + i] = identity ? v : Vector2f(v.x * so.x + so.z, v.y * so.y + so.w);
            }
        }
        if (channels & kShaderChannelColorMask) {
            StrideIterator<ColorRGBA32> colors = mesh.GetColorBegin();
            StrideIterator<ColorRGBA32> out = destination.GetColorBegin();
            for (uint32_t i = 0; i < n; ++i)
                out[base + i] = colors.IsNull() ? ColorRGBA32(255, 255, 255, 255) : colors[i];
        }
        if (skinned) {
            // Bind poses are appended mesh by mesh, so bone indices move by the number already
            // there: after a mesh with 20 poses, bone 3 of the next one becomes 23. Vertices of a
            // mesh whose influences don't match its vertex count keep the default BoneInfluence.
            const uint32_t boneOffset = uint32_t(bindPoses.size());
            const dynamic_array<BoneInfluence>& influences = mesh.GetSkin();
            if (influences.size() == n) {
                for (uint32_t i = 0; i < n; ++i) {
                    BoneInfluence moved = influences[i];
                    for (int32_t& bone : moved.boneIndex)
                        bone += int32_t(boneOffset);
                    skin[base + i] = moved;
                }
            }
            const dynamic_array<Matrix4x4f>& poses = mesh.GetBindPoses();
            bindPoses.insert(bindPoses.end(), poses.begin(), poses.end());
            dynamic_array<uint32_t>& hashes = mesh.GetBoneNameHashes();
            // Hashes must stay parallel to the bind poses, one per pose. A mesh without a matching
            // set gets zeros, otherwise the hashes of later meshes would slide onto the wrong
            // bones.
            if (hashes.size() == poses.size())
                boneHashes.insert(boneHashes.end(), hashes.begin(), hashes.end());
            else
                boneHashes.insert(boneHashes.end(), poses.size(), 0u);
        }
        base += n;
    }
    if (skinned) {
        destination.SetBoneWeights(skin.data(), vertexCount);
        destination.SetBindPoses(bindPoses.data(), uint32_t(bindPoses.size()));
        destination.GetBoneNameHashes().assign(boneHashes.begin(), boneHashes.end());
        // A mesh holds a single root bone hash, so the first non-null input supplies it.
        for (const CombineInstance& instance : instances)
            if (instance.mesh != nullptr) {
                destination.SetRootBoneNameHash(instance.mesh->GetRootBoneNameHash());
                break;
            }
    }
    destination.SetChannelsDirty(channels, false);
    return true;
}

int AppendInstanceIndices(std::vector<uint16_t>& output, const CombineInstance& instance, bool useVertexOffsets,
                          int& runningVertexOffset)
{
    if (!IsValid(instance))
        return 0;
    // The running offset advances even when the caller's own offset is used. Meshes of 100 and 50
    // vertices get the bases 0 and 100, and the next one 150.
    const int base = useVertexOffsets ? instance.vertexOffset : runningVertexOffset;
    runningVertexOffset += int(instance.mesh->GetVertexCount());
    std::vector<uint32_t> triangles;
    // Strips and quads arrive here already turned into triangle lists. Reversing a list such as 0
    // 1 2 3 4 5 gives 5 4 3 2 1 0: every triangle changes its winding, and the triangles also
    // change places.
    instance.mesh->GetTriangles(triangles, instance.subMeshIndex);
    // A mirroring transform flips every triangle: the list is written backwards.
    if (UpperDeterminant(instance.transform) < 0.0f)
        std::reverse(triangles.begin(), triangles.end());
    // The narrowing loses nothing when the bases follow a successful CombineMeshVertices, which
    // keeps the vertex total below 65536.
    for (uint32_t index : triangles)
        output.push_back(uint16_t(index + uint32_t(base)));
    return int(triangles.size());
}

void CombineMeshIndices(const CombineInstances& instances, Mesh& destination, bool mergeSubMeshes,
                        bool useVertexOffsets)
{
    int runningOffset = 0;
    std::vector<uint16_t> indices;
    if (mergeSubMeshes) {
        destination.SetSubMeshCount(1);
        for (const CombineInstance& instance : instances)
            if (instance.mesh != nullptr)
                AppendInstanceIndices(indices, instance, useVertexOffsets, runningOffset);
        destination.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                               Mesh::kIndices16Bit | Mesh::kIndicesMarkCollisionStale);
        return;
    }
    // Sub-mesh i always belongs to instance i. A null instance keeps its slot and gets no indices,
    // so the numbers of the later ones don't shift.
    destination.SetSubMeshCount(uint32_t(instances.size()));
    for (size_t i = 0; i < instances.size(); ++i) {
        if (instances[i].mesh == nullptr)
            continue;
        indices.clear();
        AppendInstanceIndices(indices, instances[i], useVertexOffsets, runningOffset);
        destination.SetIndices(indices.data(), uint32_t(indices.size()), int(i), kPrimitiveTriangles,
                               Mesh::kIndices16Bit | Mesh::kIndicesMarkCollisionStale);
    }
}
