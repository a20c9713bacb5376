// The sprite asset as the sprite renderer draws it: a texture and a small triangle-list mesh of
// 20-byte vertices (position, uv), with the device fence of the last batch that read them.
// Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Texture2D;

struct SpriteVertex {
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(pos, "pos");
        transfer.Transfer(uv, "uv");
    }
};
static_assert(sizeof(SpriteVertex) == 20, "sprite vertices are packed position and uv");

/// What the sprite draws.
struct SpriteRenderData {
    PPtr<Object> texture;
    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
};

class Sprite : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kSpriteClassID };

    explicit Sprite(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    const SpriteRenderData& GetRenderData() const { return m_RenderData; }
    /// Replaces the geometry; indices must address the vertices (others are refused with an error).
    bool SetGeometry(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);
    void SetTexture(PPtr<Object> texture) { m_RenderData.texture = texture; }

    /// Marks the data as read by the batch of that fence (the device may still read them).
    void SetCurrentFence(uint32_t fence)
    {
        m_CurrentFence = fence;
        m_HasFence = true;
    }
    uint32_t GetCurrentFence() const { return m_CurrentFence; }
    bool HasFence() const { return m_HasFence; }

private:
    SpriteRenderData m_RenderData;
    uint32_t m_CurrentFence = 0;
    bool m_HasFence = false;
};

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderData.texture, "m_Texture");
    transfer.Transfer(m_RenderData.vertices, "m_Vertices");
    transfer.Transfer(m_RenderData.indices, "m_Indices");
    transfer.Align();
    if (transfer.IsReading())
    {
        for (uint16_t index : m_RenderData.indices)
            if (index >= m_RenderData.vertices.size())
            {
                ErrorStringObject("Sprite has indices outside its vertices; its geometry is dropped", this);
                m_RenderData.vertices.clear();
                m_RenderData.indices.clear();
                break;
            }
    }
}

void RegisterClass_Sprite();
