// A 2D joint that keeps the two anchors at a fixed distance (class 232), or with m_MaxDistanceOnly
// at most that distance apart, like a rope.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

enum { kDistanceJoint2DClassID = 232 };

class DistanceJoint2D : public AnchoredJoint2D {
public:
    typedef AnchoredJoint2D Super;
    enum { kClassID = kDistanceJoint2DClassID };

    explicit DistanceJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// The distance within 0.005 .. 1000000.
    void CheckConsistency() override;
    void Reset() override;
    /// "m_Distance", "m_MaxDistanceOnly", aligned.
    DECLARE_OBJECT_SERIALIZE()

    void Create() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { m_Distance = distance; }
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool maxOnly) { m_MaxDistanceOnly = maxOnly; }

private:
    float m_Distance;
    bool m_MaxDistanceOnly;
};

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}

void RegisterClass_DistanceJoint2D();
