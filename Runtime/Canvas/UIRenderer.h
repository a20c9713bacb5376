// The component that carries one user-interface element's geometry, tint, material and texture,
// and writes every change straight into its entries of the nearest canvas's render list. Main
// thread only.
#pragma once

#include "Runtime/Canvas/CanvasRenderData.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ObjectSerialize.h"

class Material;
class Texture;

/// Attach modes of UIRenderer::AttachToCanvas.
enum UIAttachMode { kUIAttachElement = 0, kUIAttachMask = 1, kUIAttachUnmask = 2 };

/// The canvas module's canvas component reports its render list through this accessor.
typedef CanvasRenderData* (*CanvasRenderDataAccessor)(Component& canvas);
void SetCanvasRenderDataAccessor(CanvasRenderDataAccessor accessor);
/// The render list of a canvas component; null without an accessor.
CanvasRenderData* GetCanvasRenderData(Component& canvas);

/// The rectangle (x and y) that the bounds cover once moved by the matrix.
Rectf ComputeUIEntryRect(const Vector3f& boundsMin, const Vector3f& boundsMax, const Matrix4x4f& matrix);

class UIRenderer : public Component {
public:
    typedef Component Super;
    enum { kClassID = kUIRendererClassID };

    explicit UIRenderer(MemoryLabel label) : Component(label) {}
    ~UIRenderer() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE()

    /// Copies the vertices; a count that is not whole quads is trimmed to whole quads.
    void SetVertices(const UIVertex* vertices, int count);
    void SetColor(ColorRGBA32 color);
    void SetMaterialAndTexture(Material* material, Texture* texture);
    void SetIsMask(bool isMask);

    /// Attaches a link to the canvas's render list when the canvas is this renderer's own;
    /// returns the renderer's canvas.
    Component* AttachToCanvas(Component& canvas, int mode);
    /// The first canvas component on the game object or its ancestors, nearest first.
    Component* FindCanvas() const;

    void OnTransformChanged(int flags);

    ColorRGBA32 GetColor() const { return m_Color; }
    int GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    int32_t GetMaterialID() const { return m_Material; }
    int32_t GetMaskMaterialID() const { return m_MaskMaterial; }
    int32_t GetUnmaskMaterialID() const { return m_UnmaskMaterial; }
    int32_t GetTextureID() const { return m_Texture; }
    bool IsMask() const { return m_IsMask; }
    const UIRenderLink& GetMainLink() const { return m_MainLink; }
    const UIRenderLink& GetUnmaskLink() const { return m_UnmaskLink; }

private:
    enum RefreshParts {
        kRefreshVariant = 1,
        kRefreshMaterial = 2,
        kRefreshColor = 4,
        kRefreshVertices = 8,
        kRefreshMatrix = 16,
        kRefreshBounds = 32,
        kRefreshRect = 64,
        kRefreshAll = 127
    };
    void Refresh(int parts);
    void RefreshEntry(UIRenderLink& link, bool unmask, int parts);
    void DestroyMaterialCopies();
    void ReleaseVertices();

    ColorRGBA32 m_Color{255, 255, 255, 255};
    UIVertex* m_Vertices = nullptr;
    int32_t m_VertexCount = 0;
    int32_t m_Material = 0;
    int32_t m_MaskMaterial = 0;
    int32_t m_UnmaskMaterial = 0;
    int32_t m_Texture = 0;
    bool m_IsMask = false;
    UIRenderLink m_MainLink;
    UIRenderLink m_UnmaskLink;
};

template <class TransferFunction>
void UIRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_UIRenderer();
void InitializeClass_UIRenderer();
