// The cloth renderer: uploads of the cloth's render vertices, bounds, drawing and pausing.
#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Renderers/MeshDrawing.h"

namespace {

// UpdateVertexBuffer takes these channels as present without comparing array sizes. Colours
// qualify because it sizes the colour array to the positions before it uses this mask.
const uint32_t kAlwaysAvailableChannels = kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelColorMask;

// Copies the bytes of one value and moves the cursor just past it, so successive calls pack a
// vertex without gaps. memcpy keeps this valid when the cursor is not aligned for T.
template <class T>
void WriteValue(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

}  // namespace

ClothRenderer::ClothRenderer(MemoryLabel label) : Renderer(kRendererCloth, label) {}

ClothRenderer::~ClothRenderer()
{
    // The renderer owns the buffer, but only the device can delete it. With no device left, the
    // pointer is simply dropped.
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDevice())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

void ClothRenderer::Reset()
{
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A repeated awake keeps the existing buffer. Without a device m_VBO stays null, and the
    // upload and draw paths return early on that.
    if (m_VBO == nullptr)
        if (GfxDevice* device = GetGfxDevice())
            m_VBO = device->CreateVBO();
    if (m_VBO != nullptr) {
        m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(true);
    }
    // With no channel recorded as uploaded, the next Render that requests any channel fills the
    // buffer.
    m_UploadedChannels = 0;
    m_MissingChannels = 0;
}

// Looked up on every call and never cached, so callers must handle null, which means no game
// object or no cloth on it.
InteractiveCloth* ClothRenderer::GetCloth() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<InteractiveCloth>() : nullptr;
}

void ClothRenderer::UpdateClothData()
{
    InteractiveCloth* cloth = GetCloth();
    // Returning here leaves m_ClothBoundsDirty set, so UpdateTransformInfo tries again on its next
    // call.
    if (cloth == nullptr)
        return;
    cloth->UpdateMeshFromSimulation();
    // Render reads this count as its new-data signal. Once it is 0, later draws reuse the uploaded
    // vertices until the kit writes again.
    cloth->ClearWrittenVertexCount();
    UpdateBounds();
}

void ClothRenderer::UpdateBounds()
{
    InteractiveCloth* cloth = GetCloth();
    const uint32_t V = cloth != nullptr ? cloth->GetVertexCount() : 0;
    if (V > 0) {
        // Every drawn vertex counts: with a retained weld map the render vertices (RV of them)
        // are not the first V.
        const dynamic_array<Vector3f>& positions = cloth->GetActivePositions();
        // The larger count is taken, then limited to the array. With V = 100, RV = 110 and 120
        // positions, 110 are visited; with only 105 positions, 105 are.
        const size_t count = std::min<size_t>(positions.size(), std::max(V, cloth->GetRenderVertexCount()));
        MinMaxAABB box;
        for (size_t i = 0; i < count; ++i)
            box.Encapsulate(positions[i]);
        // The box stays empty when no position was visited, and the default bounds are used then.
        m_ClothBounds = box.IsEmpty() ? AABB() : AABB(box.GetCenter(), box.GetExtent());
    } else {
        m_ClothBounds = AABB();
    }
    BoundsChanged();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateVertexBuffer(uint32_t requestedChannels)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    cloth->MatchColorsToActivePositions();
    const dynamic_array<Vector3f>& positions = cloth->GetActivePositions();
    const dynamic_array<Vector3f>& normals = cloth->GetActiveNormals();
    const size_t positionCount = positions.size();

    // An optional attribute counts as available only if it has exactly one entry per active
    // position, since the write loop indexes all arrays with the same i. With 100 positions and 80
    // tangents, a requested tangent channel ends up in m_MissingChannels.
    uint32_t available = kAlwaysAvailableChannels;
    if (cloth->GetUV0().size() == positionCount)
        available |= kShaderChannelTexCoord0Mask;
    if (cloth->GetUV1().size() == positionCount)
        available |= kShaderChannelTexCoord1Mask;
    if (cloth->GetTangents().size() == positionCount)
        available |= kShaderChannelTangentMask;
    m_MissingChannels = requestedChannels & ~available;
    const uint32_t upload = requestedChannels & available;

    // Render vertices past the buffers (a torn count the receive buffers cannot hold) are not written.
    const int RV = int(std::min<size_t>(cloth->GetRenderVertexCount(), positionCount));
    VertexBufferData layout;
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if ((upload & (1u << channel)) == 0)
            continue;
        ChannelInfo& info = layout.channels[channel];
        info.stream = 0;
        // Each channel starts where the previous one ended: if position and normal take 12 bytes
        // each, colour starts at 24. Offset and stride are stored in one byte, so the sum of the
        // channel sizes must stay below 256.
        info.offset = uint8_t(stride);
        info.format = uint8_t(GetDefaultChannelFormat(channel));
        info.dimension = uint8_t(GetDefaultChannelDimension(channel));
        stride += GetDefaultChannelByteSize(channel);
    }
    layout.streams[0].channelMask = upload;
    layout.streams[0].stride = uint8_t(stride);
    layout.vertexCount = RV;

    m_VBO->SetStreamMode(0, kStreamModeReadable);
    m_VBO->UpdateVertexData(layout);
    VertexStreamData stream;
    if (!m_VBO->MapStream(stream, 0))
        return;
    // The loop writes vertices back to back and skips no padding, so the mapped stride must match
    // exactly, and a stream with fewer than RV vertices would be overrun.
    if (stream.buffer != nullptr && stream.stride == stride && stream.vertexCount >= RV) {
        uint8_t* out = stream.buffer;
        for (int i = 0; i < RV; ++i) {
            // The order of these writes must follow the ascending channel order that gave the
            // offsets above. A new channel needs its place in both.
            if (upload & kShaderChannelVertexMask)
                WriteValue(out, positions[size_t(i)]);
            if (upload & kShaderChannelNormalMask)
                WriteValue(out, normals[size_t(i)]);
            if (upload & kShaderChannelColorMask)
                WriteValue(out, cloth->GetColors()[size_t(i)]);
            if (upload & kShaderChannelTexCoord0Mask)
                WriteValue(out, cloth->GetUV0()[size_t(i)]);
            if (upload & kShaderChannelTexCoord1Mask)
                WriteValue(out, cloth->GetUV1()[size_t(i)]);
            if (upload & kShaderChannelTangentMask)
                WriteValue(out, cloth->GetTangents()[size_t(i)]);
        }
    }
    m_VBO->UnmapStream(0);
    // Replaced rather than merged, because the buffer now holds just this set. Uploading position
    // and colour after position and normal drops the normals, and a later pass that needs them
    // uploads again.
    m_UploadedChannels = upload;

    IndexBufferData indices;
    indices.indices = cloth->GetActiveIndices().data();
    indices.count = int(std::min<size_t>(cloth->GetRenderIndexCount(), cloth->GetActiveIndices().size()));
    indices.topologyMask = 1u << kPrimitiveTriangles;
    m_VBO->UpdateIndexData(indices);
}

void ClothRenderer::Render(int, const VertexChannelBindings& bindings)
{
    InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    if (cloth->GetVertexCount() == 0 && cloth->GetWrittenVertexCount() == 0)
        return;
    const uint32_t requested = bindings.sourceMask;
    // Read before UpdateClothData, which sets the count to 0.
    const bool newData = cloth->GetWrittenVertexCount() != 0;
    if ((requested & ~m_UploadedChannels) != 0 || newData || m_VBO->IsVertexBufferLost()) {
        // The pull comes first because it refreshes the active arrays that UpdateVertexBuffer
        // copies. For a lost buffer or an extra channel alone, the current arrays are uploaded
        // again.
        if (newData)
            UpdateClothData();
        UpdateVertexBuffer(requested);
    }
    if (m_CustomProperties != nullptr)
        ApplyMaterialPropertyList(*m_CustomProperties);
    // The uploaded indices are the RI render indices (with a retained weld map they are not the
    // cloth's I simulation indices), so those are what is drawn.
    const int indexCount = int(std::min<size_t>(cloth->GetRenderIndexCount(), cloth->GetActiveIndices().size()));
    // The same limit as RV in UpdateVertexBuffer, so the draw's vertex range matches what was
    // uploaded.
    const int vertexCount = int(std::min<size_t>(cloth->GetRenderVertexCount(), cloth->GetActivePositions().size()));
    m_VBO->DrawVBO(bindings, 0, indexCount, kPrimitiveTriangles, 0, vertexCount);
}

void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = 0;
    // The flag starts true and UpdateBounds clears it, so this pull serves the first use;
    // afterwards Render refreshes the bounds along with new data.
    if (m_ClothBoundsDirty)
        UpdateClothData();
    info.worldAABB = m_ClothBounds;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // The cloth bounds are in world space, so they are brought back into the transform's space;
    // without a transform the world box is used as it is.
    info.localAABB =
        transform != nullptr ? TransformAABB(m_ClothBounds, transform->GetWorldToLocalMatrixNoScale()) : m_ClothBounds;
}

void ClothRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (!m_PauseWhenNotVisible)
        return;
    InteractiveCloth* cloth = GetCloth();
    // Paused once per spell out of sight, so that the visible call's single resume matches it.
    if (cloth != nullptr && !m_PausedByRenderer) {
        m_PausedByRenderer = true;
        cloth->SetPaused(true);
    }
}

void ClothRenderer::BecameVisible()
{
    Super::BecameVisible();
    // Tests what this renderer did, not m_PauseWhenNotVisible, so a cloth paused before the
    // setting was switched off is still resumed.
    if (!m_PausedByRenderer)
        return;
    // Cleared even if the cloth component is gone by now, so the next spell out of sight can pause
    // again.
    m_PausedByRenderer = false;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetPaused(false);
}

void RegisterClass_ClothRenderer()
{
    // The check lets classes register in any order without registering the base twice.
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(ClothRenderer::kClassID, Renderer::kClassID, "ClothRenderer", sizeof(ClothRenderer),
                          CreateObjectOfClass<ClothRenderer>, false);
}
