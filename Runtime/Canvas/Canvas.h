// The canvas component: turns the UIRenderer components below it into drawn batches. It owns a
// render list and its batches, knows its parent canvas and its nested canvases, fits itself to
// the screen when it is a top-level overlay canvas, and draws either straight to the screen
// after the cameras (overlay) or as mesh draws queued for the cameras (camera mode). Nested
// canvases draw at the place of their placeholder among their parent's batches. A canvas's
// parent is the nearest canvas above it, enabled or not: below a disabled canvas a nested canvas
// stays in that canvas's children and is drawn again once it is enabled. A canvas that is
// destroyed hands its nested canvases to the next canvas above it (or the top-level list), so no
// canvas ever points at a gone parent. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Canvas/CanvasBatches.h"
#include "Runtime/Canvas/CanvasRenderData.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ObjectSerialize.h"
#include "Runtime/Objects/PPtrTransfer.h"

class Camera;

/// Render modes of a canvas; any other value is drawn by neither path.
enum CanvasRenderMode { kCanvasRenderOverlay = 0, kCanvasRenderCamera = 1 };

/// Meta flags of the serialized camera reference and of its two child nodes.
enum : uint32_t { kCanvasCameraMetaFlags = 0x800, kCanvasCameraChildMetaFlags = 1 };

/// The smallest screen scale of a top-level overlay canvas.
const float kMinCanvasScaleFactor = 0.001f;
/// A top-level canvas's z must move by more than this to change its place in the list.
const float kCanvasSortKeyTolerance = 0.0001f;
/// Sort key of a nested canvas that a gathering has not met.
const float kCanvasUnmetSortKey = -1.0f;

class Canvas : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kCanvasClassID };

    explicit Canvas(MemoryLabel label);
    ~Canvas() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void WillBeDestroyed() override;
    DECLARE_OBJECT_SERIALIZE()

    // Hierarchy and layout.
    /// Re-finds the parent canvas (the nearest canvas above, enabled or not) and moves this
    /// canvas between the top-level list and its parents' children.
    void UpdateParentCanvas();
    /// The render list's world-to-local matrix becomes the Transform's.
    void StoreWorldToLocal();
    /// Fits a top-level overlay canvas's rectangle to the screen (nested canvases are not
    /// fitted).
    void UpdateScreenLayout();
    void RemoveChild(Canvas* child);
    void OnTransformChanged(int flags);

    // Gathering and drawing.
    /// m_Alpha times the parent's effective alpha.
    float GetEffectiveAlpha() const;
    /// Regathers the render list when it is marked for it.
    void GatherRenderData();
    /// A placeholder entry of the nested canvas in this canvas's list (in this canvas's space).
    void FillNestedCanvasEntry(Canvas& nested, UIRenderEntry& entry) const;
    /// Gathers and rebuilds the batches as needed; true when there is a batch to draw.
    bool PrepareForDrawing();
    /// The same with the effective alpha and the top-level canvas already known (by a walk
    /// down the nesting).
    bool PrepareForDrawing(float alpha, const Canvas& root);
    /// Draws the batches in order, each nested canvas's (and its nested ones') in the place of
    /// its placeholder; walks the nesting on a stack of its own, however deep it is.
    void DrawOverlay();
    /// The screen's orthographic projection times the Transform's local-to-world matrix.
    const Matrix4x4f& GetOverlayProjection();
    void SetupOverlayMatrices();
    void DrawBatch(int batchIndex);
    /// Queues each batch as a one-frame mesh draw for the camera (none: every camera), the
    /// nested canvases' in the places of their placeholders, as DrawOverlay draws them.
    void QueueCameraDraws(Camera* camera);
    void QueueBatch(const Matrix4x4f& matrix, int batchIndex, int layer, Camera* camera, int sortIndex);

    // Fields.
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    float GetAlpha() const { return m_Alpha; }
    /// Stores the alpha (clamped to 0..1 by CheckConsistency).
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    bool GetNormals() const { return m_Normals; }
    void SetNormals(bool normals) { m_Normals = normals; }
    bool GetPositionUVs() const { return m_PositionUVs; }
    void SetPositionUVs(bool positionUVs) { m_PositionUVs = positionUVs; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float scale) { m_ScaleFactor = scale; }
    float GetSortKey() const { return m_SortKey; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const std::vector<Canvas*>& GetChildren() const { return m_Children; }
    CanvasRenderData& GetRenderList() { return m_RenderList; }
    const CanvasBatches& GetBatches() const { return m_Batches; }

private:
    /// The nearest canvas on the game objects above this one, enabled or not (one being
    /// destroyed excluded), or null.
    Canvas* FindParentCanvas() const;
    /// Moves this canvas under the parent (null: into the top-level list).
    void SetParentCanvas(Canvas* parent);
    /// Leaves the parent's children or the top-level list; the parent is marked for gathering.
    void LeaveParent();
    /// Hands the nested canvases on: each takes its nearest canvas above again when search is
    /// set, else goes to the top-level list.
    void HandOnChildren(bool search);
    /// Every enabled canvas below this game object takes its nearest canvas again.
    void ReclaimNestedCanvases();
    void MarkForGathering();
    Canvas* GetRootCanvas();

    int32_t m_RenderMode = kCanvasRenderCamera;
    /// Stored only: no drawing path consults it.
    PPtr<Object> m_Camera;
    float m_Alpha = 1.0f;
    bool m_Normals = false;
    bool m_PositionUVs = false;
    bool m_PixelPerfect = true;
    Matrix4x4f m_OverlayProjection;
    CanvasRenderData m_RenderList;
    CanvasBatches m_Batches;
    Canvas* m_ParentCanvas = nullptr;
    /// In the top-level list (while enabled without a parent).
    bool m_InRootList = false;
    /// Set once the canvas is being destroyed: it is no parent for anyone from then on.
    bool m_Destroying = false;
    float m_SortKey = 0.0f;
    float m_ScaleFactor = 1.0f;
    std::vector<Canvas*> m_Children;
};

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        transfer.Transfer(m_Camera, "m_Camera", kCanvasCameraMetaFlags);
        return;
    }
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.TransferWithTypeString(m_Camera, "m_Camera", "PPtr<Camera>", kCanvasCameraMetaFlags);
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_PositionUVs, "m_PositionUVs");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
}

void RegisterClass_Canvas();
void InitializeClass_Canvas();
void CleanupClass_Canvas();
