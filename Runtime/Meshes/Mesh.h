// Mesh: the geometry asset. Vertices in a VertexData, all indices as 16-bit values in one buffer
// divided into sub-meshes, and for skinning the bone weights, bind poses and blend shapes. Holds
// the native geometry operations and the serialized form "Mesh" (plain or compressed). Main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/MeshCollisionCache.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

/// 0 triangles, 1 triangle strip, 2 quads, 3 lines, 4 line strip, 5 points: the device's primitive types.
typedef GfxPrimitiveType MeshTopology;

struct SubMesh {
    /// Byte offset of the first index in the index buffer (always even).
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    /// The vertex range the indices use: minimum index, maximum - minimum + 1.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    /// Up to date whenever the sub-mesh is read through Mesh::GetSubMesh or the mesh is written.
    AABB localAABB;
    /// localAABB awaits a computation from the current indices and positions (not stored).
    bool boundsPending = false;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

/// A one-frame draw request that refers to a mesh and must hear of its deletion and bound changes.
class MeshIntermediateUser {
public:
    virtual ~MeshIntermediateUser() = default;
    virtual void OnMeshDeleted() = 0;
    virtual void OnMeshBoundsChanged() = 0;
};

enum MeshIntermediateNotification { kMeshIntermediateDeleted = 0, kMeshIntermediateBoundsChanged = 1 };

class VBO;
struct VertexBufferData;
struct IndexBufferData;

class Mesh : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kMeshClassID };
    enum { kSerializedVersion = 8 };

    explicit Mesh(MemoryLabel label);
    ~Mesh() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Answers as a texture does: a mesh is such an asset too.
    bool IsTexture() const override { return true; }
    /// Tells the users the mesh goes away ("OnDidModifyMeshDelete", intermediate users deleted),
    /// releases the collision meshes and the device buffer and gives the mesh number back.
    bool CleanupBeforeDelete() override;
    /// Forwards to the collision cache, then uploads the data and takes a mesh number.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// On the loading thread: cooks the collision data the usage flags ask for.
    void AwakeAfterLoadThreaded() override;

    // The device buffer.
    /// The buffer filled with at least the wanted channels (0: position); null without indices.
    VBO* GetSharedVBO(uint32_t wantedChannels);
    /// Creates, refills or (without indices) deletes the buffer.
    void UpdateVertexBuffer(uint32_t wantedChannels);
    void GetVertexBufferData(VertexBufferData& data, uint32_t wantedChannels);
    void GetIndexBufferData(IndexBufferData& data) const;
    /// Fills the caller's buffer with this mesh's vertices and indices; false without indices.
    bool CopyToVBO(uint32_t wantedChannels, VBO& vbo);
    /// Adds an opaque white colour channel when colour is wanted and the mesh has none.
    void EnsureColorChannel(uint32_t wantedChannels);
    /// The mesh is refilled often: its buffer streams are used dynamically. Never cleared.
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }
    /// Uploads now; with the flag the mesh becomes non-readable and drops the CPU copies its
    /// buffer does not need.
    void UploadMeshData(bool markNoLongerReadable);
    void ConvertColorsToDeviceOrder();
    uint32_t GetMeshID() const { return m_MeshID; }
    VBO* GetVBO() const { return m_VBO; }
    uint32_t GetVBOChannels() const { return m_VBOChannels; }

    // Script operations (they check their input, log and leave the mesh unchanged on failure).
    void SetVertices(const Vector3f* points, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    /// Set 0 or 1.
    void SetUV(int set, const Vector2f* uvs, uint32_t count);
    /// Each component clamped to 0..1 (NaN gives 0) and stored as a byte.
    void SetColors(const ColorRGBA* colors, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    /// The influences (the vertex count of them, or none), and the re-layout the skin needs.
    bool SetBoneWeightsChecked(const BoneInfluence* influences, uint32_t count);
    /// Moves the vertices into the stream layout the skin needs and fixes the colour order.
    void UpdateStreamLayout();
    /// Index options: 16-bit source, mark the collision cache stale, resize only, whole-mesh sub-mesh 0.
    enum SetIndicesOptions {
        kIndices16Bit = 1,
        kIndicesMarkCollisionStale = 4,
        kIndicesNoData = 8,
        kIndicesWholeMesh = 16
    };
    bool SetIndices(const void* indices, uint32_t count, int subMesh, MeshTopology topology, int options);
    bool SetTriangles(const uint32_t* indices, uint32_t count, int subMesh);
    /// Appends the sub-mesh's triangles (quads and strips converted); lines and points refused.
    void GetTriangles(std::vector<uint32_t>& output, int subMesh) const;
    /// Every sub-mesh's triangles in order (the output is cleared first).
    void GetTriangles(std::vector<uint32_t>& output) const;
    /// The raw indices widened to 32 bits.
    void GetIndices(std::vector<uint32_t>& output, int subMesh) const;
    void RecalculateNormals();
    /// The mesh filter's own mesh: the shared mesh when the owner owns it, else a copy
    /// (" Instance") or a fresh mesh owned by the owner.
    static Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner);
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // Collision meshes.
    MeshCollisionCache& GetCollisionCache() { return m_CollisionCache; }
    void* GetSharedTriangleMesh() { return m_CollisionCache.GetSharedTriangleMesh(*this); }
    void* GetSharedConvexMesh() { return m_CollisionCache.GetSharedConvexMesh(*this); }

    // Vertex storage.
    /// The skinned layout when the mesh has bone weights or blend-shape channels, else the plain one.
    const StreamLayout& GetStreamLayout() const;
    /// The compressed table of m_StreamCompression when the device takes half floats, else full precision.
    const ChannelFormatTable& GetChannelFormats() const;
    /// Returns the channels added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels);
    void FillVertexDefaults(uint32_t firstVertex, uint32_t count, uint32_t channels);
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    StrideIterator<Vector3f> GetVertexBegin() const { return m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex); }
    StrideIterator<Vector3f> GetNormalBegin() const { return m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal); }
    StrideIterator<ColorRGBA32> GetColorBegin() const { return m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor); }
    StrideIterator<Vector2f> GetUvBegin(int set) const
    {
        return m_VertexData.MakeStrideIterator<Vector2f>(set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1);
    }
    StrideIterator<Vector4f> GetTangentBegin() const { return m_VertexData.MakeStrideIterator<Vector4f>(kShaderChannelTangent); }
    /// Copy a channel out; nothing is written when the channel is absent.
    void ExtractVertexArray(Vector3f* destination) const;
    void ExtractUvArray(int set, Vector2f* destination) const;
    void ExtractColorArray(ColorRGBA32* destination) const;
    /// Each byte / 255.
    void ExtractColorArray(ColorRGBA* destination) const;

    // Indices and sub-meshes.
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    /// The sub-mesh with its bounds brought up to date first.
    const SubMesh& GetSubMesh(int index) const
    {
        if (m_SubMeshBoundsPending.load(std::memory_order_acquire))
            UpdatePendingSubMeshBounds();
        return m_SubMeshes[size_t(index)];
    }
    uint32_t GetTotalIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    /// Null when the index buffer is empty or the sub-mesh starts past its end.
    const uint16_t* GetSubMeshBuffer16(int subMesh) const;
    /// Replaces the sub-mesh's indices (16-bit or, truncated, 32-bit values; null source: only
    /// room is made) and moves the later sub-meshes.
    void ReplaceSubMeshIndices(int subMesh, uint32_t count, const uint16_t* indices16, const uint32_t* indices32,
                               MeshTopology topology);
    void SetSubMeshCount(uint32_t count);
    void RecalculateSubMeshVertexRange(int subMesh);
    uint32_t GetPrimitiveCount() const;

    // Bounds.
    /// The mesh's box at once; the sub-meshes' boxes when they are next read (GetSubMesh).
    void RecalculateBounds();
    /// At once.
    void RecalculateSubMeshBounds(int subMesh);
    void SetBounds(const AABB& aabb);
    const AABB& GetBounds() const { return m_LocalAABB; }

    // Change tracking.
    void SetChannelsDirty(uint32_t vertexChannels, bool indicesChanged);
    void NotifyObjectUsers(const MessageIdentifier& message);
    void NotifyIntermediateUsers(MeshIntermediateNotification kind);
    void AddObjectUser(UserListNode& user) { user.SetTarget(&m_ObjectUsers); }
    void AddIntermediateUser(MeshIntermediateUser& user);
    void RemoveIntermediateUser(MeshIntermediateUser& user);
    /// The fence guarding the jobs that read the mesh; every change waits for it first.
    void SetCurrentFence(uint32_t fence);
    void WaitForPendingFence();
    bool GetVerticesDirty() const { return m_VerticesDirty; }
    bool GetIndicesDirty() const { return m_IndicesDirty; }
    void ClearDirtyFlags() { m_VerticesDirty = m_IndicesDirty = false; }
    void Clear(bool keepVertexLayout);
    /// Clear(true) with these channels added to the kept layout: channels set one by one after the
    /// vertices then write straight into the block the vertices laid out, with nothing left waiting
    /// to be laid out at the first read (see VertexData).
    void ClearWithChannels(uint32_t addedChannels);

    // Skinning support.
    int GetMaxBoneIndex();
    /// 4: the bone weights; 2 and 1: the derived caches; null for other counts or without skin.
    const void* GetSkinInfluences(int bonesPerVertex);
    /// Per-bone boxes in bind-pose space, one per bind pose.
    const dynamic_array<MinMaxAABB>& GetCachedBonesAABB();
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Skin; }
    /// Copies count influences (the mesh's vertex count of them or none) and empties the caches.
    void SetBoneWeights(const BoneInfluence* influences, uint32_t count);
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
    void SetBindPoses(const Matrix4x4f* matrices, uint32_t count);
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }

    /// This mesh becomes a copy of source with positions, normals and tangents transformed.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Stored settings.
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t level) { m_StreamCompression = level; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    bool GetColorsInDeviceOrder() const { return m_ColorsInDeviceOrder; }

    /// Fields 1-16 of "Mesh" version 8; a compressed mesh travels in "m_CompressedMesh" unless the
    /// transfer copies a live object. Reading checks the geometry against itself (see Validate).
    DECLARE_OBJECT_SERIALIZE()

private:
    friend class CompressedMesh;

    /// After a read: derived caches emptied, names relabelled, and the geometry checked. Indices
    /// past the vertex count or sub-meshes outside the index buffer are reported and those
    /// sub-meshes emptied; skin and blend shapes that do not fit the vertices are reported and dropped.
    void AfterGeometryRead();
    bool IsSubMeshUsable(const SubMesh& subMesh) const;
    void ValidateSubMeshes();
    void ValidateSkinAndShapes();
    void ClearSkinCaches();
    void DeleteVBO();
    bool IsVertexSetterBlocked() const { return m_StreamCompression != 0; }
    /// Checks a channel array's size (the "out of bounds" message with the member's name) and
    /// adds or, for an empty array, removes the channel; false when nothing is to be copied.
    bool PrepareChannel(int channel, const void* data, uint32_t count, const char* member);
    void SetIndexBufferFromDecompression(const std::vector<uint16_t>& indices);
    /// Sub-mesh boxes are computed when read, not at each setter: a generated mesh sets its
    /// indices and positions several times in a row and is rarely asked for them at all.
    void MarkSubMeshBoundsPending(int subMesh);
    void UpdatePendingSubMeshBounds() const;

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshUsageFlags = 0;
    dynamic_array<uint8_t> m_IndexBuffer;
    dynamic_array<SubMesh> m_SubMeshes;
    /// Any sub-mesh's boundsPending is set; read from any thread, so atomic.
    mutable std::atomic<bool> m_SubMeshBoundsPending{false};
    dynamic_array<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    dynamic_array<MinMaxAABB> m_CachedBonesAABB;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_CachedSkin2;
    dynamic_array<int32_t> m_CachedSkin1;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB;
    UserList m_ObjectUsers;
    dynamic_array<MeshIntermediateUser*> m_IntermediateUsers;
    uint32_t m_CurrentFence = 0;
    bool m_HasFence = false;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_ColorsInDeviceOrder = false;
    VBO* m_VBO = nullptr;
    uint32_t m_VBOChannels = 0;
    bool m_IsDynamic = false;
    /// The creation flag text meshes would hand their buffer; no device here reads one, so the
    /// buffer is not given it.
    uint8_t m_VBOFlag = 0;
    uint32_t m_MeshID = 0;
    int32_t m_OwnerInstanceID = 0;
    MeshCollisionCache m_CollisionCache;
};

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSerializedVersion);
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
        return;
    else
    {
        // Colours have one byte order on both devices: neither side of a transfer passes over
        // them for the device order, and the device-order flag stays as it is.
        if (m_SubMeshBoundsPending.load(std::memory_order_acquire))
            UpdatePendingSubMeshBounds();
        transfer.Transfer(m_SubMeshes, "m_SubMeshes");
        transfer.Transfer(m_Shapes, "m_Shapes");
        transfer.Transfer(m_BindPose, "m_BindPose");
        transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
        transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
        transfer.Transfer(m_MeshCompression, "m_MeshCompression");
        transfer.Transfer(m_StreamCompression, "m_StreamCompression");
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_KeepVertices, "m_KeepVertices");
        transfer.Transfer(m_KeepIndices, "m_KeepIndices");
        transfer.Align();

        const bool plainGeometry = m_MeshCompression == 0 || transfer.IsCopyingLiveObject();
        if (plainGeometry)
        {
            transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
            transfer.Align();
            transfer.Transfer(m_Skin, "m_Skin");
            transfer.Transfer(m_VertexData, "m_VertexData");
            transfer.Align();
        }
        else
        {
            dynamic_array<uint8_t> indices(kMemTempAlloc);
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            VertexData vertices;
            transfer.Transfer(indices, "m_IndexBuffer");
            transfer.Align();
            transfer.Transfer(skin, "m_Skin");
            transfer.Transfer(vertices, "m_VertexData");
            transfer.Align();
        }
        transfer.Align();

        CompressedMesh compressed;
        if (transfer.IsWriting() && !plainGeometry)
            compressed.Compress(*this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh");
        bool geometryRead = true;
        if (transfer.IsReading() && !plainGeometry)
            geometryRead = compressed.Decompress(*this);

        transfer.Transfer(m_LocalAABB, "m_LocalAABB");
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
        if (transfer.IsReading())
        {
            if (!geometryRead)
            {
                ErrorStringObject("Mesh has damaged compressed data; it is left empty", this);
                Clear(false);
            }
            AfterGeometryRead();
        }
    }
}

/// Registers class 43 "Mesh" (NamedObject first when needed).
void RegisterClass_Mesh();

/// A new Mesh made from code under the label: a new instance ID, reset, then awoken in the mode;
/// no script wrapper is attached.
Mesh* NewMeshObject(AwakeFromLoadMode mode, MemoryLabel label);
