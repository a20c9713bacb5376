// The renderer of the interactive cloth on its game object (class 161, renderer kind 3): it pulls
// the cloth's simulated vertices into a vertex buffer of its own when the kit has written new
// data, keeps its bounds on the cloth's world-space vertices (its world matrix is the identity),
// and pauses the cloth while no camera sees it. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Renderers/Renderer.h"

class InteractiveCloth;
class VBO;

class ClothRenderer : public Renderer {
public:
    typedef Renderer Super;
    enum { kClassID = 161 };

    explicit ClothRenderer(MemoryLabel label);
    /// Deletes the vertex buffer through the device.
    ~ClothRenderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The renderer's fields, then "m_PauseWhenNotVisible" (no alignment after it).
    DECLARE_OBJECT_SERIALIZE()

    /// Makes the vertex buffer: stream 0 rewritten often, dynamic indices.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Only m_PauseWhenNotVisible (true).
    void Reset() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    /// The identity world matrix; the bounds are the cloth's, pulled first while they are stale.
    void UpdateTransformInfo() override;
    /// Draws the cloth's render triangles with the channels the pass reads that the cloth has;
    /// uploads first when the kit wrote new data, other channels are asked for or the device
    /// lost the buffer's vertices.
    void Render(int subsetIndex, const VertexChannelBindings& bindings) override;

    /// The cloth's new data into the render buffers (the written count back to 0), then the bounds.
    void UpdateClothData();
    void UpdateBounds();
    /// Writes the requested channels the cloth has into the buffer, with its render indices.
    void UpdateVertexBuffer(uint32_t requestedChannels);

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    /// Takes effect at the next visibility change: a cloth this renderer paused stays paused until
    /// the renderer becomes visible again.
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    bool IsPausedByRenderer() const { return m_PausedByRenderer; }
    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }
    /// The channels the last upload was asked for that the cloth lacks.
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVBO() const { return m_VBO; }

private:
    InteractiveCloth* GetCloth() const;

    VBO* m_VBO = nullptr;
    uint32_t m_UploadedChannels = 0;
    uint32_t m_MissingChannels = 0;
    AABB m_ClothBounds;
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByRenderer = false;
    /// The cloth data must be pulled before the transform information is used.
    bool m_ClothBoundsDirty = true;
};

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

/// Registers class 161, the renderer base first when needed.
void RegisterClass_ClothRenderer();
