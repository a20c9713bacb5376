/*
 * Checks and stores sprite geometry, measures the sprite's box and forwards outline requests.
 * GenerateOutline copies the sprite's fields into a request and leaves the tracing to
 * GenerateSpriteOutline. GetSpriteBounds works from the same rect, offset and pixels per unit.
 */
#include "Runtime/Textures/Sprite.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/SpriteOutline.h"
#include "Runtime/Textures/Texture2D.h"

IMPLEMENT_OBJECT_SERIALIZE(Sprite)

Sprite::Sprite(MemoryLabel label) : NamedObject(label)
{
    m_RenderData.vertices.set_memory_label(label);
    m_RenderData.indices.set_memory_label(label);
}

bool Sprite::SetGeometry(const SpriteVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount)
{
    // All indices are checked before the first assign, so a refused call leaves the old geometry
    // whole. With 4 vertices, index 3 passes and 4 is refused.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
        {
            ErrorStringObject("Sprite indices must address its vertices", this);
            return false;
        }
    m_RenderData.vertices.assign(vertices, vertices + vertexCount);
    m_RenderData.indices.assign(indices, indices + indexCount);
    return true;
}

void Sprite::GenerateOutline(float detail, uint8_t alphaTolerance, bool holeDetection, OutlinePaths& paths,
                             int extrude) const
{
    SpriteOutlineRequest request;
    request.pixelsPerUnit = m_PixelsPerUnit;
    request.rect = m_Rect;
    request.offset = m_Offset;
    request.detail = detail;
    request.alphaTolerance = alphaTolerance;
    request.holeDetection = holeDetection;
    // An extrude of 0 is passed on as it is, and GenerateSpriteOutline counts it as 1.
    request.extrude = extrude < 0 ? m_Extrude : uint32_t(extrude);
    request.mode = kOutlineSimplifyCollapse;
    GenerateSpriteOutline(PPtr<Texture2D>(m_RenderData.texture.GetInstanceID()), request, &paths,
                          nullptr, nullptr, nullptr, nullptr);
}

const SpriteRenderData& GetSpriteRenderData(const Sprite& sprite)
{
    return sprite.GetRenderData();
}

AABB GetSpriteBounds(const Sprite& sprite, float x, float y)
{
    const float ppu = sprite.GetPixelsPerUnit();
    const Vector2f& offset = sprite.GetOffset();
    const Rectf& rect = sprite.GetRect();
    // The second vector is a half size: a 64 x 32 rect at 100 pixels per unit gives (0.32, 0.16,
    // 0.1).
    return AABB(Vector3f(x - offset.x / ppu, y - offset.y / ppu, 0.0f),
                Vector3f(rect.width / (2.0f * ppu), rect.height / (2.0f * ppu), 0.1f));
}

void RegisterClass_Sprite()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Sprite::kClassID, NamedObject::kClassID, "Sprite", sizeof(Sprite),
                          CreateObjectOfClass<Sprite>, false);
}
