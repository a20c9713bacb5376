// The sphere collider (class 135): a sphere of radius m_Radius centred on m_Center in the
// transform's local space, its radius scaled by the largest axis of the transform's approximate
// world scale. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kSphereColliderClassID };

    explicit SphereCollider(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Radius", then "m_Center", after the collider's fields (type-tree version 2).
    DECLARE_OBJECT_SERIALIZE()

    /// Re-applies radius and centre to an existing shape, then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Radius 0.5, centre (0, 0, 0).
    void Reset() override;
    /// The largest extent of the renderer's bounds as radius and their centre, else those of Reset.
    void ResetToDefaults() override;

    void CreateShape() override;
    void ApplyScale() override;
    /// With a shape: the world centre point with the world radius as every extent.
    AABB GetBounds() override;
    Vector3f GetWorldCenter() const override;
    /// An octahedron of 6 vertices and 8 triangles at scale times the world radius.
    NxCCDSkeleton* BuildCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    const Vector3f& GetCenter() const { return m_Center; }
    /// Stores the radius and pushes the world radius into an existing shape (also when unchanged).
    void SetRadius(float radius);
    /// Stores the centre and re-poses an existing shape.
    void SetCenter(const Vector3f& center);

    /// max(0.00001, |m_Radius * the largest absolute scale factor|).
    float GetWorldRadius() const;

private:
    float m_Radius;
    Vector3f m_Center;
};

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaSimpleEditorField);
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_SphereCollider();
