// The mesh's path to the device: its vertex buffer created and refilled lazily at the first draw
// after a change (only ever widened in its channels), the after-load upload that lets
// non-readable meshes drop their CPU copies, and the colour byte-order bookkeeping.
#include "Runtime/Meshes/Mesh.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/MeshIDAllocator.h"

// Clearing the channel mask along with the pointer makes the next GetSharedVBO see every channel
// as missing and build a new buffer. Without a device the buffer is deleted directly.
void Mesh::DeleteVBO()
{
    if (m_VBO == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteVBO(m_VBO);
    else
        delete m_VBO;
    m_VBO = nullptr;
    m_VBOChannels = 0;
}

// Returns null when the mesh has no indices or no buffer could be created, so callers must check.
// A non-readable mesh that does not keep its vertices leaves before the dirty checks: a refill
// could find the index array empty, and UpdateVertexBuffer would then delete the buffer.
VBO* Mesh::GetSharedVBO(uint32_t wantedChannels)
{
    // A mask of 0 would pass the channel test below even with no buffer, and a clean mesh would
    // get null instead of a new buffer.
    if (wantedChannels == 0)
        wantedChannels = kShaderChannelVertexMask;
    // Its source data is gone: the buffer is all there is.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
        return m_VBO;
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
        m_VerticesDirty = true;
    // With channels 0b001 in the buffer and 0b011 wanted, the AND gives 0b001, so the buffer is
    // widened.
    if ((m_VBOChannels & wantedChannels) != wantedChannels || m_VerticesDirty || m_IndicesDirty)
        UpdateVertexBuffer(wantedChannels);
    return m_VBO;
}

void Mesh::UpdateVertexBuffer(uint32_t wantedChannels)
{
    // The channel mask drops to 0 here, so later requests keep coming back until the mesh has
    // indices.
    if (m_IndexBuffer.empty()) {
        DeleteVBO();
        return;
    }
    if (m_VBO == nullptr) {
        GfxDevice* device = GetGfxDevice();
        m_VBO = device != nullptr ? device->CreateVBO() : nullptr;
        if (m_VBO == nullptr)
            return;
        // A new buffer holds nothing yet.
        m_VBOChannels = 0;
        // Both uploads below must run for a new buffer, even if the mesh has not changed since an
        // earlier one was deleted.
        m_VerticesDirty = m_IndicesDirty = true;
    }
    // The union keeps what earlier users of the shared buffer asked for: 0b001 held and 0b100
    // wanted gives 0b101. As no bit is ever lost, a larger number in the next test means a channel
    // was added.
    const uint32_t channels = m_VBOChannels | wantedChannels;
    if (m_VerticesDirty || channels > m_VBOChannels) {
        if (m_IsDynamic)
            m_VBO->SetStreamMode(0, kStreamModeDynamic);
        VertexBufferData data;
        GetVertexBufferData(data, channels);
        m_VBO->UpdateVertexData(data);
    }
    if (m_IndicesDirty) {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData data;
        GetIndexBufferData(data);
        m_VBO->UpdateIndexData(data);
    }
    // Reached only with a buffer in hand, so a failed creation is tried again at the next request.
    // The mask records requested channels, including ones the mesh lacks; otherwise those would
    // force an upload at every draw.
    m_VerticesDirty = m_IndicesDirty = false;
    m_VBOChannels = channels;
}

// Describes all channels and streams whatever is wanted; the mask only decides whether colours are
// added. The result points into the mesh's own vertex memory, so it must be used before that is
// resized or freed.
void Mesh::GetVertexBufferData(VertexBufferData& data, uint32_t wantedChannels)
{
    // Must come first: adding colours resizes the vertex data, which would make channel layouts
    // and pointers read earlier out of date.
    EnsureColorChannel(wantedChannels);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        data.channels[channel] = m_VertexData.GetChannel(channel);
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        data.streams[stream] = m_VertexData.GetStream(stream);
    // A mesh with uv0 but no uv1 offers its uv0 as uv1.
    const ChannelInfo& uv0 = data.channels[kShaderChannelTexCoord0];
    if (!data.channels[kShaderChannelTexCoord1].IsValid() && uv0.IsValid() && uv0.stream < kMaxVertexStreams) {
        // Only the description is copied, so both channels read the same bytes. The stream's mask
        // must name the extra channel too.
        data.channels[kShaderChannelTexCoord1] = uv0;
        data.streams[uv0.stream].channelMask |= kShaderChannelTexCoord1Mask;
    }
    data.buffer = m_VertexData.GetDataPtr();
    data.bufferSize = int(m_VertexData.GetDataSize());
    data.vertexCount = int(m_VertexData.GetVertexCount());
}

void Mesh::GetIndexBufferData(IndexBufferData& data) const
{
    data.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    // The array holds bytes, so 12 bytes count as 6 indices.
    data.count = int(m_IndexBuffer.size() / sizeof(uint16_t));
    data.topologyMask = 0;
    // Submeshes with topologies 0 and 2 give the mask 0b101. The range check keeps the shift
    // within 32 bits.
    for (const SubMesh& subMesh : m_SubMeshes)
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            data.topologyMask |= 1u << subMesh.topology;
}

// Fills a buffer owned by the caller and leaves m_VBO and the dirty flags alone, though the mesh
// itself may gain a colour channel on the way.
bool Mesh::CopyToVBO(uint32_t wantedChannels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    GetVertexBufferData(vertices, wantedChannels);
    vbo.UpdateVertexData(vertices);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    vbo.UpdateIndexData(indices);
    return true;
}

void Mesh::EnsureColorChannel(uint32_t wantedChannels)
{
    if (m_VertexData.GetDataPtr() == nullptr || !(wantedChannels & kShaderChannelColorMask) ||
        m_VertexData.HasChannel(kShaderChannelColor))
        return;
    const uint32_t count = GetVertexCount();
    ResizeVertices(count, GetAvailableChannels() | kShaderChannelColorMask);
    FillVertexDefaults(0, count, kShaderChannelColorMask);
}

void Mesh::ConvertColorsToDeviceOrder()
{
    const bool deviceOrder = GetGraphicsCaps().needsColorSwizzle;
    if (m_ColorsInDeviceOrder == deviceOrder)
        return;
    // Both orders are the same bytes here: each colour is written back as it is.
    if (m_VertexData.HasChannel(kShaderChannelColor) && m_VertexData.GetDataPtr() != nullptr) {
        StrideIterator<ColorRGBA32> colors = GetColorBegin();
        for (uint32_t i = 0; i < GetVertexCount(); ++i)
            colors[i] = ColorRGBA32(colors[i]);
    }
    m_ColorsInDeviceOrder = deviceOrder;
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    if (m_VertexData.GetDataPtr() != nullptr)
        ResizeVertices(GetVertexCount(), GetAvailableChannels());
    ConvertColorsToDeviceOrder();
    // Skinned meshes get their buffers from the skinning path.
    if (!m_Skin.empty())
        return;
    if (m_IsReadable) {
        UpdateVertexBuffer(GetAvailableChannels());
        return;
    }
    // Once the CPU copy goes, no colour channel can be added: add it now.
    UpdateVertexBuffer(GetAvailableChannels() | (m_KeepVertices ? 0u : uint32_t(kShaderChannelColorMask)));
    // CPU copies go only once the device buffer exists. A mesh without indices has a null m_VBO
    // here and keeps its data.
    if (!m_KeepVertices && m_VBO != nullptr && !m_VBO->HasNoVertexBuffer()) {
        m_VertexData.Deallocate();
        m_VBO->FreeCpuCopy();
    }
    if (!m_KeepIndices && m_VBO != nullptr && !m_VBO->HasNoIndexBuffer()) {
        dynamic_array<uint8_t> empty(kMemVertexData);
        m_IndexBuffer.swap(empty);
    }
}

void Mesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    m_CollisionCache.OnAwake(mode);
    Super::AwakeAfterLoad(mode);
    UploadMeshData(false);
    // An ID of 0 means none yet, so a mesh awakened again keeps the one it has.
    if (m_MeshID == 0)
        m_MeshID = AllocateMeshID();
}

void Mesh::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    m_CollisionCache.OnLoadedThreaded(*this, m_MeshUsageFlags);
}
