/*
 * Keeps a renderer's local bounds in step with its sprite and draws it alone. Loading and
 * SetSprite report changed bounds, and UpdateLocalAABB works them out from the sprite's vertices.
 * Render wraps the renderer in a one-element batch, so single and batched sprites share the same
 * drawing code.
 */
#include "Runtime/Renderers/SpriteRenderer.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Renderers/SpriteBatching.h"

void SpriteRenderer::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void SpriteRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    BoundsChanged();
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    m_Sprite = sprite;
    BoundsChanged();
}

void SpriteRenderer::UpdateLocalAABB()
{
    AABB& bounds = m_TransformInfo.localAABB;
    // Cleared first, so a renderer without a sprite or vertices ends with the default box and not
    // the previous sprite's.
    bounds = AABB();
    Sprite* sprite = m_Sprite;
    if (sprite == nullptr || sprite->GetRenderData().vertices.empty())
        return;
    MinMaxAABB box;
    for (const SpriteVertex& vertex : sprite->GetRenderData().vertices)
        box.Encapsulate(vertex.pos);
    bounds = AABB(box.GetCenter(), box.GetExtent());
}

void SpriteRenderer::Render(int subsetIndex, const VertexChannelBindings& bindings)
{
    BatchInstance instance;
    instance.matrix = GetGfxDevice()->GetWorldMatrix();
    instance.renderer = this;
    instance.subsetIndex = subsetIndex;
    instance.transformType = 0;
    const int indexCount = GetSpriteIndexCount(*this);
    if (indexCount > 0)
        DrawSpriteBatch(&instance, 1, indexCount, GetSpriteVertexCount(*this), bindings);
}

void RegisterClass_SpriteRenderer()
{
    // The base class is registered before the class that names it as its parent.
    if (!Object::IsClassIDRegistered(Renderer::kClassID))
        RegisterClass_Renderer();
    Object::RegisterClass(SpriteRenderer::kClassID, Renderer::kClassID, "SpriteRenderer", sizeof(SpriteRenderer),
                          CreateObjectOfClass<SpriteRenderer>, false);
}
