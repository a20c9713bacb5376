// The edge collider (class 68): an open chain of segments through m_Points, which collides from
// both sides. Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Physics2D/Collider2D.h"

enum { kEdgeCollider2DClassID = 68 };

class EdgeCollider2D : public Collider2D {
public:
    typedef Collider2D Super;
    enum { kClassID = kEdgeCollider2DClassID };

    explicit EdgeCollider2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// The points (-0.5, 0) and (0.5, 0).
    void Reset() override;
    /// The horizontal line through the centre of the renderer's bounds across their width; the
    /// reset points without a renderer or when their half-width is below 5.025e-5.
    void ResetToDefaults() override;
    /// One two-sided edge fixture per segment between the kept points; none with fewer than two.
    void Create(Rigidbody2D* leftOut) override;

    /// The collider's fields, "m_Points".
    DECLARE_OBJECT_SERIALIZE()

    /// Fewer than two points change nothing and give false; otherwise the points are replaced
    /// and the collider is rebuilt at once, keeping its contacts.
    bool SetPoints(const Vector2f* points, int count);
    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    /// The points mapped into the body's space, each closer than 0.0071 to the previous kept
    /// one dropped; returns the kept count.
    int TransformPoints(const Matrix4x4f& matrix, Vector2f* out) const;

private:
    dynamic_array<Vector2f> m_Points;
};

void RegisterClass_EdgeCollider2D();
