// The component that gives a user-interface object a rectangle inside its parent's rectangle and
// drives the x and y of its Transform's local position (the pivot point). Main thread only.
#pragma once

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ObjectSerialize.h"

class Transform;

/// Meta flags of each serialized vector.
enum : uint32_t { kRectTransformVectorMetaFlags = 0x200000 };

/// The canvas module's bit in a Transform change notification.
enum : int { kTransformChangeFromRect = 0x40 };

/// Result bits of UpdateRect.
enum RectUpdateResult {
    kRectMovedTransform = 1,
    kRectChangedRect = 2
};

class RectTransform : public Component {
public:
    typedef Component Super;
    enum { kClassID = kRectTransformClassID };

    explicit RectTransform(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    /// Beside a sprite renderer: the sprite's size in units and the pivot of its bounds, or size
    /// (1, 1) when the renderer has no sprite.
    void ResetToDefaults() override;
    void Deactivate(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    /// The rectangle in the parent's space.
    Rectf CalculateRect(Transform& transform);
    /// Refreshes the Transform's local position and the cached rectangle; RectUpdateResult bits.
    int UpdateRect(Transform& transform);
    /// Updates this rectangle, the child rectangles that need it, and announces the change.
    void UpdateRectAndNotify();
    /// Updates the rectangles below the transform, descending only where a size changed.
    static void UpdateChildRects(Transform& transform);
    /// The cached rectangle, computed first while it is all zero.
    const Rectf& GetRect();
    const Rectf& GetCachedRect() const { return m_Rect; }

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetPosition() const { return m_Position; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Field setters store only; the caller runs UpdateRectAndNotify.
    void SetAnchorMin(const Vector2f& value) { m_AnchorMin = value; }
    void SetAnchorMax(const Vector2f& value) { m_AnchorMax = value; }
    void SetPosition(const Vector2f& value) { m_Position = value; }
    void SetSizeDelta(const Vector2f& value) { m_SizeDelta = value; }
    void SetPivot(const Vector2f& value) { m_Pivot = value; }

    /// Re-parenting: saves the rectangle before the parent changes and keeps size and world
    /// position after it.
    void BeforeReparent(Rectf& savedRect);
    void AfterReparent(const Vector3f& savedWorldPosition, const Rectf& savedRect);
    void OnTransformChanged(int) {}

private:
    Transform* GetOwnTransform() const;

    Rectf m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_Position{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
};

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
        return;
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_Position, "m_Position", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kRectTransformVectorMetaFlags);
    transfer.Transfer(m_Pivot, "m_Pivot", kRectTransformVectorMetaFlags);
}

void RegisterClass_RectTransform();
void InitializeClass_RectTransform();
