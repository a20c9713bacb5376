// The native side of the mesh operations scripts call: vertex channel setters with their size
// checks, index setters and getters per sub-mesh and topology, normal recalculation and the mesh
// filter's per-object mesh. Every check logs an error and leaves the mesh unchanged.
#include "Runtime/Meshes/Mesh.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
/// A 16-bit index addresses this many vertices.
const uint32_t kMaxVertices = 65536;
// Indices per quad; GetTriangles turns each such group into two triangles.
const int kQuadCorners = 4;
const uint8_t kMaxColorByte = 255;

void ReportError(const char* message)
{
    ErrorString(message);
}

// Clamps to 0..1 and rounds to the nearest byte: the cast truncates, so 0.5 is added first. An
// input of 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
uint8_t ColorComponentToByte(float x)
{
    // NaN fails both comparisons and ends at 0.
    const float clamped = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
    return uint8_t(clamped * kMaxColorByte + 0.5f);
}
}

// Makes the channel ready to be filled and returns true only when the caller should copy its
// values. False covers two cases: empty input, which removes the channel from the mesh, and a
// count other than the vertex count, which is reported and changes nothing. The setters mark the
// mesh modified in both cases.
bool Mesh::PrepareChannel(int channel, const void* data, uint32_t count, const char* member)
{
    const uint32_t mask = 1u << channel;
    if (count == 0 || data == nullptr) {
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~mask);
        return false;
    }
    if (count != GetVertexCount()) {
        ReportError(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                 "Mesh.vertices array.",
                                 member)
                        .c_str());
        return false;
    }
    // The count equals the vertex count by now, so this resize adds the channel and keeps the
    // number of vertices.
    if (!m_VertexData.HasChannel(channel))
        ResizeVertices(count, GetAvailableChannels() | mask);
    return true;
}

namespace {
/// Into the channel's writer: a channel just added is written where it waits to be laid out.
template <class T>
void CopyIntoChannel(const T* values, uint32_t count, VertexData& data, int channel)
{
    StrideIterator<T> out = data.MakeChannelWriter<T>(channel);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = values[i];
}
}

// The one channel setter that may change the vertex count; the others must match it, so positions
// have to be set first. Shrinking is allowed only while no index refers to a removed vertex.
void Mesh::SetVertices(const Vector3f* points, uint32_t count)
{
    if (IsVertexSetterBlocked())
        return;
    // Jobs may still be reading the vertex data, so the wait has to come before anything is
    // resized or written.
    WaitForPendingFence();
    if (count >= kMaxVertices) {
        ReportError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const uint32_t previous = GetVertexCount();
    // The index buffer is stored as bytes but holds 16-bit indices for all sub-meshes. Going from
    // 4 vertices to 3 fails if any of them still uses index 3; growing can't break an index, so it
    // skips the scan.
    if (count < previous) {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        const size_t indexCount = m_IndexBuffer.size() / sizeof(uint16_t);
        if (std::any_of(indices, indices + indexCount, [count](uint16_t index) { return index >= count; })) {
            ReportError("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                        "referenced by the triangles array.");
            return;
        }
    }
    if (count != previous) {
        const uint32_t others = GetAvailableChannels() & ~uint32_t(kShaderChannelVertexMask);
        ResizeVertices(count, GetAvailableChannels() | kShaderChannelVertexMask);
        // Growing from 4 to 6 vertices leaves entries 4 and 5 of the other channels without a
        // value from the caller, so they get defaults. Positions are left out because they are
        // copied next.
        if (previous > 0 && count > previous && others != 0)
            FillVertexDefaults(previous, count - previous, others);
    }
    if (count > 0 && points != nullptr) {
        CopyIntoChannel(points, count, m_VertexData, kShaderChannelVertex);
    }
    SetChannelsDirty(kShaderChannelVertexMask, false);
    // Runs after the copy, since the bounds come from the new positions. Moving vertices without
    // changing their number doesn't request new bounds here.
    if (count != previous)
        RecalculateBounds();
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (IsVertexSetterBlocked())
        return;
    WaitForPendingFence();
    if (PrepareChannel(kShaderChannelNormal, normals, count, "normals")) {
        CopyIntoChannel(normals, count, m_VertexData, kShaderChannelNormal);
    }
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (IsVertexSetterBlocked())
        return;
    WaitForPendingFence();
    if (PrepareChannel(kShaderChannelTangent, tangents, count, "tangents")) {
        CopyIntoChannel(tangents, count, m_VertexData, kShaderChannelTangent);
    }
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetUV(int set, const Vector2f* uvs, uint32_t count)
{
    // Only sets 0 and 1 exist here; any other number is ignored without an error.
    if (IsVertexSetterBlocked() || (set != 0 && set != 1))
        return;
    WaitForPendingFence();
    const int channel = set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    if (PrepareChannel(channel, uvs, count, set == 0 ? "uv" : "uv2")) {
        CopyIntoChannel(uvs, count, m_VertexData, channel);
    }
    SetChannelsDirty(1u << channel, false);
}

void Mesh::SetColors(const ColorRGBA* colors, uint32_t count)
{
    if (IsVertexSetterBlocked())
        return;
    WaitForPendingFence();
    if (PrepareChannel(kShaderChannelColor, colors, count, "colors")) {
        StrideIterator<ColorRGBA32> out = m_VertexData.MakeChannelWriter<ColorRGBA32>(kShaderChannelColor);
        for (uint32_t i = 0; i < count; ++i)
            out[i] = ColorRGBA32(ColorComponentToByte(colors[i].r), ColorComponentToByte(colors[i].g),
                                 ColorComponentToByte(colors[i].b), ColorComponentToByte(colors[i].a));
    }
    m_ColorsInDeviceOrder = GetGraphicsCaps().needsColorSwizzle;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (IsVertexSetterBlocked())
        return;
    WaitForPendingFence();
    if (PrepareChannel(kShaderChannelColor, colors, count, "colors")) {
        CopyIntoChannel(colors, count, m_VertexData, kShaderChannelColor);
    }
    m_ColorsInDeviceOrder = GetGraphicsCaps().needsColorSwizzle;
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

// An empty input removes the skin; otherwise there must be one influence per vertex. Cached skin
// data is dropped first because it was derived from the old weights.
bool Mesh::SetBoneWeightsChecked(const BoneInfluence* influences, uint32_t count)
{
    WaitForPendingFence();
    ClearSkinCaches();
    if (count > 0) {
        if (count != GetVertexCount() || influences == nullptr) {
            ReportError("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                        "Mesh.vertices array.");
            return false;
        }
        m_Skin.assign(influences, influences + count);
        NotifyObjectUsers(kOnDidModifyMesh);
    } else {
        m_Skin.clear();
    }
    // Needed after both setting and clearing, so that the vertex streams are laid out again for a
    // mesh that has just gained or lost its skin.
    UpdateStreamLayout();
    return true;
}

// Resizes to the count and channels the mesh already has, so that only the arrangement of the
// streams can change, then brings the colours into device order.
void Mesh::UpdateStreamLayout()
{
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
    ConvertColorsToDeviceOrder();
}

// Replaces the indices of one sub-mesh. All checks, including the scan of every index, finish
// before ReplaceSubMeshIndices, so a rejected call leaves the old indices in place. The element
// size is taken from the options alone: the pointer must refer to 16-bit values with kIndices16Bit
// and to 32-bit values without it.
bool Mesh::SetIndices(const void* indices, uint32_t count, int subMesh, MeshTopology topology, int options)
{
    WaitForPendingFence();
    // With this option only the count and topology are used: the pointer may be null, the range
    // check is skipped and ReplaceSubMeshIndices receives no source.
    const bool noData = (options & kIndicesNoData) != 0;
    if (indices == nullptr && count > 0 && !noData) {
        ReportError("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        ReportError("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0) {
        ReportError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const bool sixteenBit = (options & kIndices16Bit) != 0;
    // At most one of the two pointers is set, and that tells ReplaceSubMeshIndices which width to
    // read.
    const uint16_t* indices16 = sixteenBit ? static_cast<const uint16_t*>(indices) : nullptr;
    const uint32_t* indices32 = sixteenBit ? nullptr : static_cast<const uint32_t*>(indices);
    if (!noData) {
        const uint32_t vertices = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = sixteenBit ? indices16[i] : indices32[i];
            if (index >= vertices) {
                ReportError("Failed setting triangles. Some indices are referencing out of bounds vertices.");
                return false;
            }
        }
    }
    ReplaceSubMeshIndices(subMesh, count, noData ? nullptr : indices16, noData ? nullptr : indices32, topology);
    // The first sub-mesh takes the full vertex range and the bounds the mesh already has, which
    // saves scanning the indices. Those mesh bounds must be up to date before the call.
    if (options & kIndicesWholeMesh) {
        SubMesh& first = m_SubMeshes[0];
        first.firstVertex = 0;
        first.vertexCount = GetVertexCount();
        first.localAABB = m_LocalAABB;
        first.boundsPending = false;
    } else {
        // The vertex range is computed at once from the new indices, while the bounds are only
        // marked as pending.
        RecalculateSubMeshVertexRange(subMesh);
        MarkSubMeshBoundsPending(subMesh);
        NotifyObjectUsers(kOnDidModifyMeshBounds);
        NotifyIntermediateUsers(kMeshIntermediateBoundsChanged);
    }
    // Physics meshes already built from the old triangles no longer match. Without this option
    // they stay in use.
    if (options & kIndicesMarkCollisionStale)
        m_CollisionCache.MarkStale();
    // No vertex channel changed, only the indices.
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, uint32_t count, int subMesh)
{
    return SetIndices(indices, count, subMesh, kPrimitiveTriangles, kIndicesMarkCollisionStale);
}

// Appends to the output without clearing it, which lets the overload below gather all sub-meshes
// in one list. Lines and points have no triangles and are reported as an error.
void Mesh::GetTriangles(std::vector<uint32_t>& output, int subMesh) const
{
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        ReportError("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    if (sub.topology == kPrimitiveLines || sub.topology == kPrimitiveLineStrip || sub.topology == kPrimitivePoints) {
        ReportError("Failed getting triangles. Submesh topology is lines or points.");
        return;
    }
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    if (indices == nullptr)
        return;
    // Sub-mesh ranges were checked when read; stay inside the buffer all the same.
    const uint32_t available = uint32_t((m_IndexBuffer.size() - sub.firstByte) / sizeof(uint16_t));
    // firstByte counts bytes and indexCount counts indices. In a 24-byte buffer, a sub-mesh
    // starting at byte 12 has at most 6 indices to read.
    const uint32_t count = std::min(sub.indexCount, available);
    if (sub.topology == kPrimitiveTriangleStrip) {
        StripToTriangleList(indices, int(count), output);
    } else if (sub.topology == kPrimitiveQuads) {
        // The quad 0 1 2 3 becomes the triangles 0 1 2 and 0 2 3, which share a diagonal and keep
        // the winding. Leftover indices are dropped: 10 indices give two quads, and the last 2 are
        // ignored.
        for (uint32_t q = 0; q + kQuadCorners <= count; q += kQuadCorners) {
            const uint16_t* quad = indices + q;
            output.insert(output.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
    } else {
        output.insert(output.end(), indices, indices + count);
    }
}

void Mesh::GetTriangles(std::vector<uint32_t>& output) const
{
    // Cleared once here, because each call below appends. A sub-mesh of lines or points logs its
    // error and adds nothing, and the loop goes on.
    output.clear();
    for (int subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        GetTriangles(output, subMesh);
}

// Unlike GetTriangles, this replaces the output and returns the indices as stored, so the caller
// has to know the topology to read them. The output is left empty on an error.
void Mesh::GetIndices(std::vector<uint32_t>& output, int subMesh) const
{
    output.clear();
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        ReportError("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    if (indices == nullptr)
        return;
    const SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    const uint32_t available = uint32_t((m_IndexBuffer.size() - sub.firstByte) / sizeof(uint16_t));
    output.assign(indices, indices + std::min(sub.indexCount, available));
}

// Gives each vertex the normalised sum of the normals of the faces that use it. Faces are smoothed
// together only through shared indices: two vertices at the same position keep separate normals,
// so a seam or hard edge stays visible.
void Mesh::RecalculateNormals()
{
    if (IsVertexSetterBlocked())
        return;
    WaitForPendingFence();
    const uint32_t count = GetVertexCount();
    if (count > 0) {
        if (!m_VertexData.HasChannel(kShaderChannelNormal))
            ResizeVertices(count, GetAvailableChannels() | kShaderChannelNormalMask);
        // The face sums gather in the normal channel itself.
        StrideIterator<Vector3f> normals = GetNormalBegin();
        // The sums start from zero; otherwise the old normals, or whatever a newly added channel
        // holds, would be mixed in.
        for (uint32_t i = 0; i < count; ++i)
            normals[i] = Vector3f::zero;
        StrideIterator<Vector3f> positions = GetVertexBegin();
        // Generic over the index type, since lists are read in place as 16-bit values while
        // GetTriangles returns 32-bit ones.
        auto addFaces = [&](const auto* triangles, size_t indexCount) {
            // The bound t + 2 drops an incomplete last triangle: with 8 indices, only the two
            // triangles starting at 0 and 3 are read.
            for (size_t t = 0; t + 2 < indexCount; t += 3) {
                const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
                if (i0 >= count || i1 >= count || i2 >= count)
                    continue;
                // Unnormalised, so that larger triangles weigh more.
                const Vector3f face = Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
                // The cross product is twice the triangle's area long: a right triangle with legs
                // of 2 adds a vector of length 4, one with legs of 1 adds length 1, so the first
                // counts four times as much.
                normals[i0] += face;
                normals[i1] += face;
                normals[i2] += face;
            }
        };
        // Triangle lists are read in place; any other sub-mesh goes through the triangle list
        // GetTriangles makes of the whole mesh.
        const bool lists = std::all_of(m_SubMeshes.begin(), m_SubMeshes.end(), [](const SubMesh& sub) {
            // A list whose count isn't a multiple of 3 also takes the slower way through
            // GetTriangles.
            return sub.topology == kPrimitiveTriangles && sub.indexCount % 3 == 0;
        });
        if (lists) {
            for (int subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh) {
                const uint16_t* indices = GetSubMeshBuffer16(subMesh);
                const SubMesh& sub = m_SubMeshes[size_t(subMesh)];
                if (indices != nullptr)
                    addFaces(indices, std::min<size_t>(sub.indexCount,
                                                       (m_IndexBuffer.size() - sub.firstByte) / sizeof(uint16_t)));
            }
        } else {
            std::vector<uint32_t> triangles;
            GetTriangles(triangles);
            addFaces(triangles.data(), triangles.size());
        }
        for (uint32_t i = 0; i < count; ++i) {
            const Vector3f sum = normals[i];
            const float length = Magnitude(sum);
            // A vertex that no face uses, or whose faces cancel out, has a sum of length 0 and
            // keeps a zero normal, which avoids a division by 0.
            normals[i] = length > 0.0f ? sum / length : Vector3f::zero;
        }
    }
    m_VerticesDirty = true;
    NotifyObjectUsers(kOnDidModifyMesh);
}

// Returns a mesh belonging to the owner alone. The owner's instance ID stored in the mesh is the
// test, so once the caller passes the returned mesh back in, later calls give the same one and
// make no further copy. A mesh with vertex data is copied; an existing mesh without any is reset
// and taken over in place, and null leads to a new empty mesh.
Mesh* Mesh::GetInstantiatedMesh(Mesh* mesh, Object& owner)
{
    if (mesh != nullptr && mesh->m_OwnerInstanceID == owner.GetInstanceID())
        return mesh;
    // Only reports; the mesh is still made and returned in edit mode.
    if (!IsPlayMode())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          &owner);
    if (mesh != nullptr && mesh->m_VertexData.GetDataPtr() != nullptr) {
        Mesh* copy = static_cast<Mesh*>(Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        CopySerialized(*mesh, *copy);
        // Name and owner are set after CopySerialized, so the copy's own values are the ones that
        // remain. A mesh named Cube yields "Cube Instance".
        copy->SetName((EngineString(mesh->GetName()) + " Instance").c_str());
        copy->m_OwnerInstanceID = owner.GetInstanceID();
        return copy;
    }
    Mesh* target
        = mesh != nullptr ? mesh : static_cast<Mesh*>(Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    target->Reset();
    target->SetName(owner.GetName());
    target->m_OwnerInstanceID = owner.GetInstanceID();
    // Comes last, when the reset mesh already has its name and owner.
    target->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return target;
}
