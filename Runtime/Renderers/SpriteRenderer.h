// The renderer of one sprite with a tint colour. Runs of sprite renderers are drawn by the sprite
// batching. Main thread only.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Renderers/Renderer.h"

class Sprite;

class SpriteRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = kSpriteRendererClassID };

    explicit SpriteRenderer(MemoryLabel label) : Renderer(kRendererSprite, label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void Reset() override;
    /// Also after its sprite was written behind its back (an animated reference): the bounds
    /// are those of the sprite it holds now.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    void UpdateLocalAABB() override;
    /// Sprites are drawn from their own vertices, so a non-uniform scale stays in the world matrix
    /// they are drawn with, alone and batched; their local bounds stay unscaled.
    bool KeepsScaleInWorldMatrix() const override { return true; }
    /// Draws the sprite alone with the device's current world matrix.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;

    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    void SetSprite(PPtr<Sprite> sprite);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBA m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
};

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
}

void RegisterClass_SpriteRenderer();
