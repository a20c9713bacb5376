// Mesh geometry operations: vertex re-layout and defaults, index buffer and sub-mesh editing,
// bounds, change notification, skin caches, transformed copies and the checks after a read.
#include "Runtime/Meshes/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/MeshIDAllocator.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransferFunctions.h"

// Keeps a mesh's vertices, 16-bit index buffer, sub-meshes, skin and blend shapes consistent
// through edits and tells dependents about changes. Edits wait for the pending fence before
// touching shared data; SetChannelsDirty then sets the dirty flags, drops outdated derived data
// and messages the object users. Sub-mesh boxes, bone boxes and reduced skins are computed on
// demand and kept until something clears them. Sub-meshes lie back to back in the index buffer,
// and the index edits rely on that. AfterGeometryRead repairs or drops loaded data whose indices
// do not fit.
IMPLEMENT_OBJECT_SERIALIZE(Mesh)

namespace {

// Below this length CopyTransformed writes a zero direction instead of dividing by a length near
// zero.
const float kMinimumNormalLength = 1e-5f;
/// Each of the two per-vertex box arrays lives on the stack below this many bytes.
const size_t kStackBoxBytes = 2000;

// The box is built from a centre and half sizes: -1 to 3 on an axis gives centre 1 and extent 2.
AABB BoxFromMinMax(const Vector3f& minimum, const Vector3f& maximum)
{
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

}  // namespace

Mesh::Mesh(MemoryLabel label)
    : NamedObject(label),
      m_IndexBuffer(kMemVertexData),
      m_SubMeshes(kMemGeometry),
      m_BindPose(kMemGeometry),
      m_BoneNameHashes(kMemGeometry),
      m_CachedBonesAABB(kMemGeometry),
      m_Skin(kMemGeometry),
      m_CachedSkin2(kMemGeometry),
      m_CachedSkin1(kMemGeometry),
      m_ObjectUsers(this, label),
      m_IntermediateUsers(kMemGeometry)
{
    // A new mesh has one empty sub-mesh, the same state Clear returns to, so sub-mesh 0 exists
    // from the start.
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    // However the mesh ends, its users hear of it first and its buffer, collision meshes and
    // number go back; a clean-up already done leaves nothing more to release.
    Mesh::CleanupBeforeDelete();
}

// Can run twice, by a direct call and again from the destructor. The fence comes first so that
// pending work is over before users let go and the buffers are released.
bool Mesh::CleanupBeforeDelete()
{
    WaitForPendingFence();
    NotifyObjectUsers(kOnDidModifyMeshDelete);
    NotifyIntermediateUsers(kMeshIntermediateDeleted);
    // With the list emptied, a second run calls no user that may be gone by then.
    m_IntermediateUsers.clear();
    m_CollisionCache.Release();
    DeleteVBO();
    FreeMeshID(m_MeshID);
    // Zeroed so that a second run does not hand the same number back again.
    m_MeshID = 0;
    return Super::CleanupBeforeDelete();
}

// The choice follows the skin and the blend-shape channels, so gaining or losing either can make
// the present streams stop fitting. ResizeVertices tests for this and lays the vertices out again
// even when the count is unchanged.
const StreamLayout& Mesh::GetStreamLayout() const
{
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? kSkinnedStreamLayout : kPlainStreamLayout;
}

// The compressed formats need half-float vertices from the device. Without them, or with a stream
// compression other than 1 or 2, the channels stay in full precision, so the same mesh can have
// different formats on different devices.
const ChannelFormatTable& Mesh::GetChannelFormats() const
{
    const bool halfFloats = GetGraphicsCaps().hasVertexHalfFloat;
    if (halfFloats && m_StreamCompression == 2)
        return kCompressedLevel2ChannelFormats;
    if (halfFloats && m_StreamCompression == 1)
        return kCompressedLevel1ChannelFormats;
    return kFullPrecisionChannelFormats;
}

// Returns the channels that were not there before, in the form FillVertexDefaults takes: going
// from positions and normals to positions and colours returns colours alone. When nothing has to
// change it returns 0 without waiting for the fence, so a caller about to write vertices must wait
// by itself.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels)
{
    const StreamLayout& layout = GetStreamLayout();
    const ChannelFormatTable& formats = GetChannelFormats();
    const uint32_t oldChannels = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channels == oldChannels && m_VertexData.StreamsFit(layout) &&
        m_VertexData.FormatsMatch(formats))
        return 0;
    WaitForPendingFence();
    m_VertexData.Resize(vertexCount, channels, layout, formats);
    // A skinned mesh keeps one influence per vertex. An unskinned one must stay empty, because a
    // filled m_Skin would switch it to the skinned layout.
    if (!m_Skin.empty())
        m_Skin.resize_initialized(vertexCount, BoneInfluence());
    return channels & ~oldChannels;
}

// The caller guarantees that the given channels exist and that first + count stays within the
// vertex count. Colours start as opaque white, the other channels as zero, except UV1.
void Mesh::FillVertexDefaults(uint32_t first, uint32_t count, uint32_t channels)
{
    if (channels & kShaderChannelVertexMask)
    {
        StrideIterator<Vector3f> it = GetVertexBegin();
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = Vector3f::zero;
    }
    if (channels & kShaderChannelNormalMask)
    {
        StrideIterator<Vector3f> it = GetNormalBegin();
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = Vector3f::zero;
    }
    if (channels & kShaderChannelColorMask)
    {
        StrideIterator<ColorRGBA32> it = GetColorBegin();
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = ColorRGBA32(255, 255, 255, 255);
    }
    if (channels & kShaderChannelTexCoord0Mask)
    {
        StrideIterator<Vector2f> it = GetUvBegin(0);
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = Vector2f(0.0f, 0.0f);
    }
    if (channels & kShaderChannelTangentMask)
    {
        StrideIterator<Vector4f> it = GetTangentBegin();
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // UV1 comes after UV0 because it copies it. If both are new, UV0 already holds its zeros; if
    // UV1 alone is new, it starts as a copy of the existing set.
    if (channels & kShaderChannelTexCoord1Mask)
    {
        StrideIterator<Vector2f> it = GetUvBegin(1);
        StrideIterator<Vector2f> uv0 = GetUvBegin(0);
        for (uint32_t i = 0; i < count; ++i)
            it[first + i] = uv0.IsNull() ? Vector2f(0.0f, 0.0f) : uv0[first + i];
    }
}

// The destination needs room for GetVertexCount() entries. Without the channel nothing is written,
// so the caller's array keeps its contents; the other extractors behave alike.
void Mesh::ExtractVertexArray(Vector3f* destination) const
{
    StrideIterator<Vector3f> it = GetVertexBegin();
    if (!it.IsNull())
        for (uint32_t i = 0; i < GetVertexCount(); ++i)
            destination[i] = it[i];
}

void Mesh::ExtractUvArray(int set, Vector2f* destination) const
{
    StrideIterator<Vector2f> it = GetUvBegin(set);
    if (!it.IsNull())
        for (uint32_t i = 0; i < GetVertexCount(); ++i)
            destination[i] = it[i];
}

void Mesh::ExtractColorArray(ColorRGBA32* destination) const
{
    StrideIterator<ColorRGBA32> it = GetColorBegin();
    if (!it.IsNull())
        for (uint32_t i = 0; i < GetVertexCount(); ++i)
            destination[i] = it[i];
}

// Bytes map to 0..1 through division by 255, so 51 becomes 0.2.
void Mesh::ExtractColorArray(ColorRGBA* destination) const
{
    StrideIterator<ColorRGBA32> it = GetColorBegin();
    if (!it.IsNull())
        for (uint32_t i = 0; i < GetVertexCount(); ++i)
            destination[i] = ColorRGBA(it[i].r / 255.0f, it[i].g / 255.0f, it[i].b / 255.0f, it[i].a / 255.0f);
}

// An empty sub-mesh at the end of the buffer also gives null, since its firstByte equals the
// buffer size. The sub-mesh number itself must be valid.
const uint16_t* Mesh::GetSubMeshBuffer16(int subMesh) const
{
    if (m_IndexBuffer.empty() || m_SubMeshes[size_t(subMesh)].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[size_t(subMesh)].firstByte);
}

// Splices the new indices into the shared buffer and shifts what follows. With sub-meshes of 6 and
// 3 indices, cutting the first to 3 moves the 6 tail bytes from offset 12 to 6, shrinks the buffer
// from 18 to 12 bytes and sets the second firstByte to 6. The source arrays must not point into
// m_IndexBuffer, which is moved before they are read. Vertex range and bounds are not updated
// here.
void Mesh::ReplaceSubMeshIndices(int subMesh, uint32_t count, const uint16_t* indices16, const uint32_t* indices32,
                                 MeshTopology topology)
{
    WaitForPendingFence();
    SubMesh& target = m_SubMeshes[size_t(subMesh)];
    const size_t begin = target.firstByte;
    const size_t oldBytes = size_t(target.indexCount) * 2;
    const size_t newBytes = size_t(count) * 2;
    if (newBytes <= oldBytes)
    {
        // An empty buffer has no storage at all: nothing to move.
        const size_t tail = m_IndexBuffer.size() - begin - oldBytes;
        if (tail != 0)
            std::memmove(m_IndexBuffer.data() + begin + newBytes, m_IndexBuffer.data() + begin + oldBytes, tail);
        m_IndexBuffer.resize_uninitialized(m_IndexBuffer.size() - (oldBytes - newBytes));
    }
    else
    {
        const size_t grow = newBytes - oldBytes;
        const size_t tail = m_IndexBuffer.size() - begin - oldBytes;
        // Growing must come before the tail is moved and shrinking after it, or tail bytes would
        // lie outside the buffer. The resize may move the storage, so the data pointer is fetched
        // afterwards.
        m_IndexBuffer.resize_uninitialized(m_IndexBuffer.size() + grow);
        uint8_t* data = m_IndexBuffer.data();
        std::memmove(data + begin + newBytes, data + begin + oldBytes, tail);
        std::memset(data + begin + oldBytes, 0, grow);
    }
    target.indexCount = count;
    target.topology = topology;
    // Earlier sub-meshes stay in place. Each later start is the previous start plus two bytes per
    // index, which holds because sub-meshes are packed in order.
    for (size_t s = size_t(subMesh) + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;

    // A 16-bit source takes precedence over a 32-bit one, whose values must be below 65536 to
    // survive the cast. With neither, old bytes remain and added ones are the zeros written above.
    uint16_t* out = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + begin);
    if (indices16 != nullptr && newBytes != 0)
        std::memcpy(out, indices16, newBytes);
    else if (indices32 != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            out[i] = uint16_t(indices32[i]);
}

// Dropping sub-meshes cuts the buffer at the first one removed, which relies on packed order: with
// starts 0, 12 and 18, a count of 1 keeps 12 bytes. Added sub-meshes are empty and all start at
// the end of the buffer.
void Mesh::SetSubMeshCount(uint32_t count)
{
    WaitForPendingFence();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        m_IndexBuffer.resize_uninitialized(m_SubMeshes[count].firstByte);
        m_SubMeshes.resize_uninitialized(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    while (m_SubMeshes.size() < count)
    {
        SubMesh added;
        added.firstByte = uint32_t(m_IndexBuffer.size());
        added.topology = 0;
        m_SubMeshes.push_back(added);
    }
    RecalculateBounds();
}

// The range spans the lowest to the highest index, including vertices in between that are not
// used: indices 4, 9 and 6 give firstVertex 4 and vertexCount 6.
void Mesh::RecalculateSubMeshVertexRange(int subMesh)
{
    SubMesh& target = m_SubMeshes[size_t(subMesh)];
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    if (target.indexCount == 0 || indices == nullptr)
    {
        target.firstVertex = 0;
        target.vertexCount = 0;
        return;
    }
    // Starts at the largest 16-bit value, so the first index always replaces or equals it.
    uint32_t minimum = 65535;
    uint32_t maximum = 0;
    for (uint32_t i = 0; i < target.indexCount; ++i)
    {
        minimum = std::min<uint32_t>(minimum, indices[i]);
        maximum = std::max<uint32_t>(maximum, indices[i]);
    }
    target.firstVertex = minimum;
    target.vertexCount = maximum - minimum + 1;
}

// Quads count as two triangles each, so 8 indices give 4, and a strip of 5 indices gives 3. The
// strip cases test n first because the unsigned subtraction would wrap for short ones.
uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        const uint32_t n = subMesh.indexCount;
        switch (subMesh.topology)
        {
            case kPrimitiveTriangles: total += n / 3; break;
            case kPrimitiveTriangleStrip: total += n >= 2 ? n - 2 : 0; break;
            case kPrimitiveQuads: total += (n / 4) * 2; break;
            case kPrimitiveLines: total += n / 2; break;
            case kPrimitiveLineStrip: total += n >= 1 ? n - 1 : 0; break;
            case kPrimitivePoints: total += n; break;
            default: break;
        }
    }
    return total;
}

// The box covers the base positions and each blend-shape vertex at its full delta, one delta at a
// time and not added up. Sub-mesh boxes are just marked here and computed when
// UpdatePendingSubMeshBounds runs.
void Mesh::RecalculateBounds()
{
    WaitForPendingFence();
    MinMaxAABB box;
    StrideIterator<Vector3f> positions = GetVertexBegin();
    const uint32_t n = positions.IsNull() ? 0 : GetVertexCount();
    for (uint32_t i = 0; i < n; ++i)
        box.Encapsulate(positions[i]);
    if (n != 0)
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
            if (shapeVertex.index < n)
                box.Encapsulate(positions[shapeVertex.index] + shapeVertex.vertex);
    // With no vertices the min/max box never received a point, so a zero box is stored in its
    // place.
    m_LocalAABB = n == 0 ? AABBZero : BoxFromMinMax(box.GetMin(), box.GetMax());
    for (int s = 0; s < GetSubMeshCount(); ++s)
        MarkSubMeshBoundsPending(s);
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    NotifyIntermediateUsers(kMeshIntermediateBoundsChanged);
}

// The sub-mesh's own flag is set before the release store, so a thread that sees the mesh-wide
// flag through the acquire load also sees which sub-meshes wait.
void Mesh::MarkSubMeshBoundsPending(int subMesh)
{
    m_SubMeshes[size_t(subMesh)].boundsPending = true;
    m_SubMeshBoundsPending.store(true, std::memory_order_release);
}

void Mesh::UpdatePendingSubMeshBounds() const
{
    // Readers on other threads (jobs) may come at once; the boxes are derived data, computed once.
    static std::mutex s_Lock;
    // The static lock is shared by all meshes and is not recursive, so nothing called while it is
    // held may come back into this function. The flag is tested under the lock, so a thread that
    // had to wait finds the work done.
    std::lock_guard<std::mutex> hold(s_Lock);
    if (!m_SubMeshBoundsPending.load(std::memory_order_acquire))
        return;
    // The cast lets a const reader fill in the boxes; just the box and the pending flag of each
    // sub-mesh change.
    Mesh& self = const_cast<Mesh&>(*this);
    for (int s = 0; s < GetSubMeshCount(); ++s)
        if (m_SubMeshes[size_t(s)].boundsPending)
            self.RecalculateSubMeshBounds(s);
    // Cleared last, so a thread that reads false with acquire ordering finds finished boxes.
    m_SubMeshBoundsPending.store(false, std::memory_order_release);
}

// Uses base positions alone, without the blend-shape deltas that RecalculateBounds adds.
void Mesh::RecalculateSubMeshBounds(int subMesh)
{
    SubMesh& target = m_SubMeshes[size_t(subMesh)];
    target.boundsPending = false;
    const uint16_t* indices = GetSubMeshBuffer16(subMesh);
    StrideIterator<Vector3f> positions = GetVertexBegin();
    if (target.indexCount == 0 || indices == nullptr || positions.IsNull())
    {
        target.localAABB = AABBZero;
        return;
    }
    // Over the raw channel: a sub-mesh of a shape's mesh is visited index by index at every
    // setter and bounds refresh.
    const uint8_t* base = static_cast<const uint8_t*>(positions.GetPointer());
    // Positions may be interleaved with other channels, so the step between them is the stride and
    // not sizeof(Vector3f).
    const size_t stride = size_t(positions.GetStride());
    const uint32_t vertexCount = GetVertexCount();
    MinMaxAABB box;
    for (uint32_t i = 0; i < target.indexCount; ++i)
    {
        const uint32_t index = indices[i];
        // Indices past the vertices are skipped rather than read. If that leaves no point at all,
        // the box is still empty and becomes the zero box below.
        if (index < vertexCount)
            box.Encapsulate(*reinterpret_cast<const Vector3f*>(base + index * stride));
    }
    target.localAABB = box.IsEmpty() ? AABBZero : BoxFromMinMax(box.GetMin(), box.GetMax());
}

// Replaces the box of the whole mesh and leaves the sub-mesh boxes as they are. A later
// RecalculateBounds overwrites it.
void Mesh::SetBounds(const AABB& aabb)
{
    WaitForPendingFence();
    m_LocalAABB = aabb;
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    NotifyIntermediateUsers(kMeshIntermediateBoundsChanged);
}

// The flags are only ever raised here. The per-bone boxes are built from the positions, so they go
// together with the collision meshes. The message is sent even when no channel is given.
void Mesh::SetChannelsDirty(uint32_t vertexChannels, bool indicesChanged)
{
    if (vertexChannels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Only a change of shape outdates the physics meshes: colours or uvs a script animates keep
    // the shared ones in use.
    if ((vertexChannels & kShaderChannelVertexMask) || indicesChanged)
    {
        m_CollisionCache.MarkStale();
        m_CachedBonesAABB.clear();
    }
    NotifyObjectUsers(kOnDidModifyMesh);
}

void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    // A user of several meshes learns which one changed.
    MessageData data(kMeshClassID, this);
    m_ObjectUsers.SendMessage(message, data);
}

void Mesh::NotifyIntermediateUsers(MeshIntermediateNotification kind)
{
    // A user may unregister itself while being told.
    for (size_t i = m_IntermediateUsers.size(); i-- > 0;)
    {
        // Walking down suits RemoveIntermediateUser, which moves the last entry into the gap: with
        // A, B, C, if B removes itself, C lands in slot 1, was already told, and A is next. This
        // test covers callbacks that remove several users.
        if (i >= m_IntermediateUsers.size())
            continue;
        MeshIntermediateUser* user = m_IntermediateUsers[i];
        if (kind == kMeshIntermediateDeleted)
            user->OnMeshDeleted();
        else
            user->OnMeshBoundsChanged();
    }
}

// The list holds plain pointers and does not own the users, so a user that ends before the mesh
// must remove itself. One added twice is told twice and needs two removals.
void Mesh::AddIntermediateUser(MeshIntermediateUser& user) { m_IntermediateUsers.push_back(&user); }

// Filling the gap with the last entry changes the order of the list. A user that is not listed is
// ignored.
void Mesh::RemoveIntermediateUser(MeshIntermediateUser& user)
{
    for (size_t i = 0; i < m_IntermediateUsers.size(); ++i)
        if (m_IntermediateUsers[i] == &user)
        {
            m_IntermediateUsers[i] = m_IntermediateUsers.back();
            m_IntermediateUsers.pop_back();
            return;
        }
}

// A newer fence replaces the one held, so WaitForPendingFence waits for the latest value set here.
void Mesh::SetCurrentFence(uint32_t fence)
{
    m_CurrentFence = fence;
    m_HasFence = true;
}

// Repeated calls cost one test until a new fence is set. Without a device the fence is dropped
// unwaited.
void Mesh::WaitForPendingFence()
{
    if (!m_HasFence)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitForFence(m_CurrentFence);
    m_HasFence = false;
}

// The caches are judged current by their size alone, so a new skin or pose set of equal size would
// keep old values unless this runs. A m_MaxBoneIndex of -1 means not yet computed.
void Mesh::ClearSkinCaches()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

// Empties geometry, skin and blend shapes but leaves the bind poses and m_LocalAABB alone.
// keepVertexLayout keeps the channel mask at zero vertices, which ClearWithChannels builds on.
void Mesh::Clear(bool keepVertexLayout)
{
    WaitForPendingFence();
    // Read before the vertex data goes, because SetChannelsDirty at the end must name the channels
    // that were lost.
    const uint32_t oldChannels = GetAvailableChannels();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() > 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, oldChannels);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCaches();
    m_ColorsInDeviceOrder = false;
    SetChannelsDirty(oldChannels, true);
}

// Channels are added while there are no vertices, so no defaults need filling. Bits outside the
// known channels are masked off.
void Mesh::ClearWithChannels(uint32_t addedChannels)
{
    Clear(true);
    const uint32_t channels = GetAvailableChannels() | (addedChannels & kShaderChannelAllMask);
    if (channels != GetAvailableChannels())
    {
        ResizeVertices(0, channels);
        SetChannelsDirty(channels, false);
    }
}

// Looks at all four slots, even those with zero weight, and keeps the result until
// ClearSkinCaches. A mesh without skin gives 0, not -1.
int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    m_MaxBoneIndex = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int i = 0; i < 4; ++i)
            m_MaxBoneIndex = std::max(m_MaxBoneIndex, int(influence.boneIndex[i]));
    return m_MaxBoneIndex;
}

// The element type behind the pointer depends on the argument: BoneInfluence for 4, BoneInfluence2
// for 2, bare bone indices for 1. It points into the mesh's own arrays, so it must not be kept
// across a skin change. Other counts, or no skin, give null.
const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
        case 4: return m_Skin.data();
        case 2:
            if (m_CachedSkin2.size() != m_Skin.size())
            {
                m_CachedSkin2.resize_uninitialized(m_Skin.size());
                for (size_t i = 0; i < m_Skin.size(); ++i)
                {
                    const BoneInfluence& in = m_Skin[i];
                    BoneInfluence2& out = m_CachedSkin2[i];
                    // The two kept weights are scaled to sum to 1: 0.5 and 0.3 out of 0.5, 0.3,
                    // 0.2 become 0.625 and 0.375.
                    const float sum = in.weight[0] + in.weight[1];
                    // Weights only in the last two slots would give 0 / 0: the first bone takes all.
                    const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
                    out.weight[0] = sum > 0.0f ? in.weight[0] * scale : 1.0f;
                    out.weight[1] = in.weight[1] * scale;
                    out.boneIndex[0] = in.boneIndex[0];
                    out.boneIndex[1] = in.boneIndex[1];
                }
            }
            return m_CachedSkin2.data();
        case 1:
            if (m_CachedSkin1.size() != m_Skin.size())
            {
                // One bone per vertex means slot 0, whatever its weight.
                m_CachedSkin1.resize_uninitialized(m_Skin.size());
                for (size_t i = 0; i < m_Skin.size(); ++i)
                    m_CachedSkin1[i] = m_Skin[i].boneIndex[0];
            }
            return m_CachedSkin1.data();
        default: return nullptr;
    }
}

// Builds one box per bind pose, in that bone's space, from the vertices the bone influences. A
// bone without any keeps its empty MinMaxAABB. A cache with as many boxes as bind poses counts as
// current, so changes of equal size must clear it.
const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesAABB()
{
    if (m_CachedBonesAABB.size() == m_BindPose.size())
        return m_CachedBonesAABB;
    m_CachedBonesAABB.clear();
    m_CachedBonesAABB.resize_initialized(m_BindPose.size(), MinMaxAABB());
    StrideIterator<Vector3f> positions = GetVertexBegin();
    // The smaller of both counts guards the loops when skin and vertices differ in length; without
    // a skin n is 0.
    const size_t n = positions.IsNull() ? 0 : std::min<size_t>(GetVertexCount(), m_Skin.size());
    const int boneCount = int(m_BindPose.size());
    auto extend = [&](const BoneInfluence& influence, const Vector3f& point) {
        for (int k = 0; k < 4; ++k)
        {
            const int bone = influence.boneIndex[k];
            // Slots with no weight are left out, as their bone index has no meaning for the box,
            // and the range test protects both array accesses.
            if (influence.weight[k] > 0.0f && bone >= 0 && bone < boneCount)
                m_CachedBonesAABB[size_t(bone)].Encapsulate(m_BindPose[size_t(bone)].MultiplyPoint3(point));
        }
    };
    if (m_Shapes.vertices.empty())
    {
        for (size_t v = 0; v < n; ++v)
            extend(m_Skin[v], positions[v]);
        return m_CachedBonesAABB;
    }

    // With a 12-byte Vector3f, 165 vertices come to 1995 bytes and use the stack, while 166 come
    // to 2007 and go to the heap. The stack arrays hold 166 entries, so the limit is reached in
    // time.
    const size_t bytes = n * sizeof(Vector3f) + 15;
    Vector3f stackLow[kStackBoxBytes / sizeof(Vector3f)];
    Vector3f stackHigh[kStackBoxBytes / sizeof(Vector3f)];
    dynamic_array<Vector3f> heapLow(kMemTempAlloc);
    dynamic_array<Vector3f> heapHigh(kMemTempAlloc);
    Vector3f* low = stackLow;
    Vector3f* high = stackHigh;
    if (bytes >= kStackBoxBytes)
    {
        heapLow.resize_uninitialized(n);
        heapHigh.resize_uninitialized(n);
        low = heapLow.data();
        high = heapHigh.data();
    }
    // Each vertex starts with its base position as both low and high; the shape vertices then
    // widen this range, each delta taken alone.
    for (size_t v = 0; v < n; ++v)
        low[v] = high[v] = positions[v];
    for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
    {
        if (shapeVertex.index >= n)
            continue;
        const Vector3f moved = positions[shapeVertex.index] + shapeVertex.vertex;
        low[shapeVertex.index] = Min(low[shapeVertex.index], moved);
        high[shapeVertex.index] = Max(high[shapeVertex.index], moved);
    }
    for (size_t v = 0; v < n; ++v)
    {
        extend(m_Skin[v], low[v]);
        extend(m_Skin[v], high[v]);
    }
    return m_CachedBonesAABB;
}

// The skin takes part in GetStreamLayout, so the first weights on a plain mesh make the next
// ResizeVertices lay the streams out again, even for the same count.
void Mesh::SetBoneWeights(const BoneInfluence* influences, uint32_t count)
{
    WaitForPendingFence();
    m_Skin.assign(influences, influences + count);
    ClearSkinCaches();
}

void Mesh::SetBindPoses(const Matrix4x4f* matrices, uint32_t count)
{
    // A skin job reads the bind poses too, and the per-bone boxes lie in bind-pose space: new
    // poses of the same count would otherwise keep the old boxes.
    WaitForPendingFence();
    m_BindPose.assign(matrices, matrices + count);
    m_CachedBonesAABB.clear();
}

// Positions go through the matrix, normals and tangents through its inverse transpose; indices,
// UVs, colours and boxes are copied. Bind poses and blend shapes of this mesh stay as they were.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    // A resize that changes nothing waits for no fence, and every channel is written below.
    WaitForPendingFence();
    const uint32_t n = source.GetVertexCount();
    const uint32_t channels = source.GetAvailableChannels();
    // Set before the resize, because the layout depends on whether there is a skin and
    // ResizeVertices matches the skin's length to n.
    m_Skin = source.m_Skin;
    ResizeVertices(n, channels);

    StrideIterator<Vector3f> inPositions = source.GetVertexBegin();
    StrideIterator<Vector3f> outPositions = GetVertexBegin();
    if (!inPositions.IsNull())
        for (uint32_t i = 0; i < n; ++i)
            outPositions[i] = matrix.MultiplyPoint3(inPositions[i]);

    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 halves
    // the normal's x: (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and about (0.447, 0.894, 0)
    // once normalised.
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    auto transformDirection = [&](const Vector3f& v) {
        const Vector3f t = normalMatrix.MultiplyVector3(v);
        const float length = Magnitude(t);
        return length < kMinimumNormalLength ? Vector3f::zero : t / length;
    };
    StrideIterator<Vector3f> inNormals = source.GetNormalBegin();
    StrideIterator<Vector3f> outNormals = GetNormalBegin();
    if (!inNormals.IsNull())
        for (uint32_t i = 0; i < n; ++i)
            outNormals[i] = transformDirection(inNormals[i]);
    StrideIterator<Vector4f> inTangents = source.GetTangentBegin();
    StrideIterator<Vector4f> outTangents = GetTangentBegin();
    if (!inTangents.IsNull())
        for (uint32_t i = 0; i < n; ++i)
        {
            // Only the direction is transformed; w is carried over unchanged.
            const Vector4f& t = inTangents[i];
            outTangents[i] = Vector4f(transformDirection(Vector3f(t.x, t.y, t.z)), t.w);
        }

    m_IndexBuffer = source.m_IndexBuffer;
    // The source's boxes as they are, not those of the transformed positions.
    source.UpdatePendingSubMeshBounds();
    // The source's pending boxes were settled just above, so the copied records hold finished ones
    // and this mesh's own flag can be cleared.
    m_SubMeshes = source.m_SubMeshes;
    m_SubMeshBoundsPending.store(false, std::memory_order_release);
    for (int set = 0; set < 2; ++set)
    {
        StrideIterator<Vector2f> in = source.GetUvBegin(set);
        StrideIterator<Vector2f> out = GetUvBegin(set);
        if (!in.IsNull())
            for (uint32_t i = 0; i < n; ++i)
                out[i] = in[i];
    }
    StrideIterator<ColorRGBA32> inColors = source.GetColorBegin();
    StrideIterator<ColorRGBA32> outColors = GetColorBegin();
    if (!inColors.IsNull())
        for (uint32_t i = 0; i < n; ++i)
            outColors[i] = inColors[i];
    // The colours were copied as raw values, so the flag describing their order has to come along.
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}

// Replaces the raw index bytes and leaves the sub-mesh records alone; their offsets must fit the
// new buffer, which ValidateSubMeshes tests.
void Mesh::SetIndexBufferFromDecompression(const std::vector<uint16_t>& indices)
{
    m_IndexBuffer.resize_uninitialized(indices.size() * sizeof(uint16_t));
    if (!indices.empty())
        std::memcpy(m_IndexBuffer.data(), indices.data(), m_IndexBuffer.size());
}

// Drops caches of the previous content and puts the channel names under this mesh's label before
// the checks. The checks need vertices, indices and bind poses in place, since they compare these
// with one another.
void Mesh::AfterGeometryRead()
{
    ClearSkinCaches();
    for (MeshBlendShapeChannel& channel : m_Shapes.channels)
        channel.name.Create(channel.name.c_str(), GetMemoryLabel());
    ValidateSubMeshes();
    ValidateSkinAndShapes();
}

// The end is computed in 64 bits: firstByte 4294967292 with 4 indices would wrap to 4 in 32 bits
// and seem to fit. An odd start is refused because the indices are read as 16-bit values.
bool Mesh::IsSubMeshUsable(const SubMesh& subMesh) const
{
    const uint64_t begin = subMesh.firstByte;
    const uint64_t end = begin + uint64_t(subMesh.indexCount) * 2;
    if ((begin & 1) != 0 || end > m_IndexBuffer.size())
        return false;
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + begin);
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
        if (indices[i] >= GetVertexCount())
            return false;
    return true;
}

// A sound set is left exactly as read. Otherwise the buffer is repacked while the number of
// sub-meshes stays the same, so each keeps its index.
void Mesh::ValidateSubMeshes()
{
    bool allUsable = true;
    for (const SubMesh& subMesh : m_SubMeshes)
        allUsable = allUsable && IsSubMeshUsable(subMesh);
    if (!allUsable)
    {
        // Keep the indices of the sound sub-meshes, packed in order; the others become empty.
        dynamic_array<uint8_t> kept(kMemVertexData);
        kept.reserve(m_IndexBuffer.size());
        for (size_t s = 0; s < m_SubMeshes.size(); ++s)
        {
            SubMesh& subMesh = m_SubMeshes[s];
            const size_t at = kept.size();
            // Tested against the old buffer, which stays in place until the swap after the loop.
            if (IsSubMeshUsable(subMesh))
            {
                const size_t bytes = size_t(subMesh.indexCount) * 2;
                kept.resize_uninitialized(at + bytes);
                if (bytes != 0)
                    std::memcpy(kept.data() + at, m_IndexBuffer.data() + subMesh.firstByte, bytes);
            }
            else
            {
                ErrorStringObject(FormatString("Mesh '%s': sub-mesh %d has indices outside its index buffer or past "
                                               "the vertex count; it is emptied",
                                               GetName(), int(s))
                                      .c_str(),
                                  this);
                subMesh = SubMesh();
            }
            // Written after the copy, which still needs the old offset. Emptied sub-meshes get the
            // running position too, so starts stay in order: sizes 12, 6 and 6 bytes with the
            // middle one bad give 0, 12 and 12.
            subMesh.firstByte = uint32_t(at);
        }
        m_IndexBuffer.swap(kept);
        SetChannelsDirty(0, true);
    }
    // Vertex ranges are derived data: recompute any that leaves the vertices.
    for (size_t s = 0; s < m_SubMeshes.size(); ++s)
        if (uint64_t(m_SubMeshes[s].firstVertex) + m_SubMeshes[s].vertexCount > GetVertexCount())
            RecalculateSubMeshVertexRange(int(s));
}

// The skin is kept or dropped as a whole, and so are the blend shapes; there is no repair of
// single entries.
void Mesh::ValidateSkinAndShapes()
{
    const uint32_t vertexCount = GetVertexCount();
    if (!m_Skin.empty())
    {
        bool usable = m_Skin.size() == vertexCount;
        // A mesh without bind poses has no upper limit for its bone indices; negative ones are
        // refused either way.
        const int boneCount = int(m_BindPose.size());
        for (size_t v = 0; v < m_Skin.size() && usable; ++v)
            for (int k = 0; k < 4; ++k)
                if (m_Skin[v].boneIndex[k] < 0 || (boneCount > 0 && m_Skin[v].boneIndex[k] >= boneCount))
                    usable = false;
        if (!usable)
        {
            ErrorStringObject(
                FormatString("Mesh '%s' has bone weights that do not match its vertices or bind poses; they are dropped",
                             GetName())
                    .c_str(),
                this);
            m_Skin.clear();
        }
    }

    // The checks follow the chain of references: shape vertices into mesh vertices, shapes into
    // runs of shape vertices, channels into runs of shapes. The sums are made in 64 bits so that
    // large starts and counts cannot wrap into range.
    bool shapesUsable = true;
    for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        shapesUsable = shapesUsable && shapeVertex.index < vertexCount;
    for (const MeshBlendShape& shape : m_Shapes.shapes)
        shapesUsable = shapesUsable && uint64_t(shape.firstVertex) + shape.vertexCount <= m_Shapes.vertices.size();
    for (const MeshBlendShapeChannel& channel : m_Shapes.channels)
        shapesUsable = shapesUsable && channel.frameIndex >= 0 && channel.frameCount >= 0 &&
                       int64_t(channel.frameIndex) + channel.frameCount <= int64_t(m_Shapes.shapes.size());
    if (!shapesUsable)
    {
        ErrorStringObject(
            FormatString("Mesh '%s' has blend shapes that do not match its vertices; they are dropped", GetName()).c_str(),
            this);
        m_Shapes.Clear();
    }
}

// The base class has to be registered before a class that names it as parent, so it is added first
// if no one has done so.
void RegisterClass_Mesh()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Mesh::kClassID, NamedObject::kClassID, "Mesh", sizeof(Mesh), CreateObjectOfClass<Mesh>, false);
}

// Returns null when the object cannot be produced. Reset runs before AwakeAfterLoad, so the awake
// step sees a mesh in its reset state.
Mesh* NewMeshObject(AwakeFromLoadMode mode, MemoryLabel label)
{
    Object* object = Object::Produce(Mesh::kClassID, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(object);
    mesh->Reset();
    mesh->AwakeAfterLoad(mode);
    return mesh;
}
