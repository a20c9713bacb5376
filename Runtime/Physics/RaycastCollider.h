// The raycast collider (class 140): a very thin swept capsule one length long hanging from its
// centre straight down the transform's Y axis, for probes such as wheels or feet. Its length
// follows the transform's Y scale; its radius is 0.05 as a trigger, else 0.00001, fixed when the
// shape is made. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics/Collider.h"

class RaycastCollider : public Collider {
public:
    typedef Collider Super;
    enum { kClassID = kRaycastColliderClassID };

    explicit RaycastCollider(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Center", then "m_Length", after the collider's fields.
    DECLARE_OBJECT_SERIALIZE()

    /// Re-applies length and centre to an existing shape, then the collider's step.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Centre (0, 0, 0), length 1.
    void Reset() override;
    /// The Y extent of the renderer's bounds as length and their centre; else those of Reset.
    void ResetToDefaults() override;

    void CreateShape() override;
    void ApplyScale() override;
    /// Its own step: no re-creation on a new parent and no mass refresh.
    void ApplyTransformChange(int flags) override;
    /// The middle of the capsule's segment: the local point half a length below the centre.
    Vector3f GetWorldCenter() const override;
    /// The transform's world rotation turned half about X, so the kit capsule hangs down Y.
    Quaternionf GetWorldRotation() const override;

    const Vector3f& GetCenter() const { return m_Center; }
    float GetLength() const { return m_Length; }
    /// Stores the length and gives an existing shape the world length, re-posed so that it still
    /// hangs from the centre.
    void SetLength(float length);
    /// Stores the centre and re-poses an existing shape.
    void SetCenter(const Vector3f& center);

    /// max(0.00001, |m_Length * sy|).
    float GetWorldLength() const;

protected:
    /// The thin probe adds nothing to a body's mass.
    bool HasVolume() const override { return false; }

private:
    Vector3f m_Center;
    float m_Length;
};

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", kMetaSimpleEditorField);
    transfer.Transfer(m_Length, "m_Length", kMetaSimpleEditorField);
}

void RegisterClass_RaycastCollider();
