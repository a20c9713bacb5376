// The sprite asset: its region of a texture in pixels, pivot offset and pixels per unit, the small
// triangle-list mesh of 20-byte vertices (position, uv) the sprite renderer draws, with the device
// fence of the last batch that read them, and the geometry helpers that read those fields.
// Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

#include <vector>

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

    /// Region of the texture in pixels.
    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    /// Pivot offset from the rect centre, in pixels.
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    float GetPixelsPerUnit() const { return m_PixelsPerUnit; }
    void SetPixelsPerUnit(float pixelsPerUnit) { m_PixelsPerUnit = pixelsPerUnit; }
    /// Default mask growth of outline requests, in pixels.
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    /// The outlines of the texture's alpha in the rect, in local units (mode 1 simplification);
    /// a negative extrude takes the sprite's own.
    void GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection,
                         std::vector<dynamic_array<Vector2f>>& paths, int extrude) const;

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
    Rectf m_Rect;
    Vector2f m_Offset;
    float m_PixelsPerUnit = 100.0f;
    uint32_t m_Extrude = 1;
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
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_PixelsPerUnit, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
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

const SpriteRenderData& GetSpriteRenderData(const Sprite& sprite);
/// The sprite's box when drawn at (x, y): centre (x, y) less the offset in units, extent half the
/// rect in units and 0.1 deep.
AABB GetSpriteBounds(const Sprite& sprite, float x, float y);

void RegisterClass_Sprite();
