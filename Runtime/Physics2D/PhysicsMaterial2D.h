// The 2D physics material asset (class 62): the friction and bounciness that colliders give their
// fixtures when they build them. Main thread only.
#pragma once

#include "Runtime/Objects/NamedObject.h"

enum { kPhysicsMaterial2DClassID = 62 };

class PhysicsMaterial2D : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kPhysicsMaterial2DClassID };

    explicit PhysicsMaterial2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Friction kept in 0 .. 100000, bounciness in 0 .. 1.
    void CheckConsistency() override;
    void Reset() override;

    /// "friction", "bounciness".
    DECLARE_OBJECT_SERIALIZE()

    float GetFriction() const { return m_Friction; }
    void SetFriction(float friction) { m_Friction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }

private:
    float m_Friction;
    float m_Bounciness;
};

void RegisterClass_PhysicsMaterial2D();
