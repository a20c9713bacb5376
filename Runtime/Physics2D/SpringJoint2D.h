// A 2D joint that pulls the two anchors toward a distance with a damped spring (class 231); a
// frequency of 0 holds the distance rigidly.
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

enum { kSpringJoint2DClassID = 231 };

class SpringJoint2D : public AnchoredJoint2D {
public:
    typedef AnchoredJoint2D Super;
    enum { kClassID = kSpringJoint2DClassID };

    explicit SpringJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Distance 0.005 .. 1000000, frequency 0 .. 1000000, damping ratio 0 .. 1.
    void CheckConsistency() override;
    void Reset() override;
    /// "m_Distance", "m_DampingRatio", "m_Frequency".
    DECLARE_OBJECT_SERIALIZE()

    void Create() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { m_Distance = distance; }
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio) { m_DampingRatio = ratio; }
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency) { m_Frequency = frequency; }

private:
    float m_Distance;
    float m_DampingRatio;
    float m_Frequency;
};

template <class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

void RegisterClass_SpringJoint2D();
