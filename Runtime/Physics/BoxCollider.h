// The box collider (class 65): an oriented box of full edge lengths m_Size centred on m_Center in
// the transform's local space, scaled by the transform's approximate world scale. The collider of
// the widgets that the event camera's rays hit. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kBoxColliderClassID };

    explicit BoxCollider(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Size", then "m_Center", after the collider's fields (type-tree version 2).
    DECLARE_OBJECT_SERIALIZE()

    /// Re-applies size and centre to an existing shape, then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Size (1, 1, 1), centre (0, 0, 0).
    void Reset() override;
    /// Size and centre of the renderer's bounds, else those of Reset.
    void ResetToDefaults() override;

    void CreateShape() override;
    void ApplyScale() override;
    Vector3f GetWorldCenter() const override;
    /// The box's eight corners at scale times the world half extents, twelve triangles.
    NxCCDSkeleton* BuildCCDSkeleton(float scale) override;

    const Vector3f& GetSize() const { return m_Size; }
    const Vector3f& GetCenter() const { return m_Center; }
    /// Stores the size and pushes the world half extents into an existing shape (also when unchanged).
    void SetSize(const Vector3f& size);
    /// Stores the centre and re-poses an existing shape.
    void SetCenter(const Vector3f& center);

    /// |lossyScale[i] * m_Size[i] * 0.5| per axis; no lower bound.
    Vector3f GetWorldHalfExtents() const;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", kMetaSimpleEditorField);
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_BoxCollider();
