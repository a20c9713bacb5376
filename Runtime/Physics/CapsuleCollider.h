// The capsule collider (class 136): a capsule of radius m_Radius and full height m_Height along
// the local axis m_Direction (0 X, 1 Y, 2 Z), centred on m_Center in the transform's local space.
// Whatever the direction, the transform's Y scale scales the height and the larger of its X and Z
// scales the radius. The kit's capsule lies along its own Y axis, so the shape carries the
// transform's rotation turned onto the chosen axis. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kCapsuleColliderClassID };

    explicit CapsuleCollider(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Radius", "m_Height", "m_Direction", "m_Center", after the collider's fields.
    DECLARE_OBJECT_SERIALIZE()

    /// Re-applies radius, height, centre and direction to an existing shape, then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Radius 0.5, height 1, direction 1 (Y), centre (0, 0, 0).
    void Reset() override;
    /// From the renderer's bounds: radius the larger of the X and Z extents, height twice the Y
    /// extent, their centre; else those of Reset.
    void ResetToDefaults() override;

    void CreateShape() override;
    void ApplyScale() override;
    /// With a shape: the box around the two ends of the capsule's segment, grown by the world radius.
    AABB GetBounds() override;
    Vector3f GetWorldCenter() const override;
    /// The transform's world rotation turned so that the kit capsule's Y axis lies along m_Direction.
    Quaternionf GetWorldRotation() const override;
    /// Two four-vertex rings at the segment's ends and the two tips: 10 vertices, 16 triangles,
    /// at scale times the world radius and cylinder height.
    NxCCDSkeleton* BuildCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    /// Stores the radius and gives an existing shape the world radius (its height stays).
    void SetRadius(float radius);
    /// Stores the height and gives an existing shape the cylinder height (its radius stays).
    void SetHeight(float height);
    /// Stores the axis and re-poses an existing shape.
    void SetDirection(int direction);
    /// Stores the centre and re-poses an existing shape.
    void SetCenter(const Vector3f& center);

    /// World radius max(0.00001, m_Radius * max(|sx|, |sz|)) and cylinder height (the segment
    /// between the two sphere centres) max(0.00001, max(0.00001, |m_Height * sy|) - 2 * that radius).
    void GetWorldRadiusAndHeight(float& radius, float& cylinderHeight) const;

private:
    /// Gives an existing shape the world radius, the cylinder height, or both.
    void PushDimensions(bool radius, bool height);

    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditorField);
    transfer.Transfer(m_Height, "m_Height", kMetaSimpleEditorField);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

/// The turn that lays the kit's Y-axis capsule along a collider axis (0 X, 2 Z, any other Y).
Quaternionf GetCapsuleAxisTurn(int direction);
/// The world radius and cylinder height of an upright capsule of the radius and full height
/// under the lossy scale, by the rule of CapsuleCollider::GetWorldRadiusAndHeight.
void ComputeCapsuleWorldSize(float radius, float height, const Vector3f& lossyScale, float& worldRadius,
                             float& cylinderHeight);

void RegisterClass_CapsuleCollider();
