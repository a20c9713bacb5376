// The circle collider (class 58): a circle of m_Radius around m_Center, scaled by the larger of
// the x and y world scales. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Physics2D/Collider2D.h"

enum { kCircleCollider2DClassID = 58 };

class CircleCollider2D : public Collider2D {
public:
    typedef Collider2D Super;
    enum { kClassID = kCircleCollider2DClassID };

    explicit CircleCollider2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Radius kept in 0.0001 .. 1000000; a non-finite centre becomes (0, 0).
    void CheckConsistency() override;
    /// Radius 0.5 around (0, 0).
    void Reset() override;
    /// Fits the renderer's bounds: the larger of their x and y extents (kept in 0.0001 .. 1000000)
    /// around their centre; the reset circle without a renderer.
    void ResetToDefaults() override;
    void Create(Rigidbody2D* leftOut) override;

    /// The collider's fields, "m_Radius", "m_Center".
    DECLARE_OBJECT_SERIALIZE()

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center) { m_Center = center; }

private:
    float m_Radius;
    Vector2f m_Center;
};

void RegisterClass_CircleCollider2D();
