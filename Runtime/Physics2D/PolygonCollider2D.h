// The polygon collider (class 60): an outline of one or more closed paths, possibly concave and
// with holes, kept in "m_Poly". Main thread only.
#pragma once

#include "Runtime/Physics2D/PolygonColliderBase2D.h"

enum { kPolygonCollider2DClassID = 60 };

class PolygonCollider2D : public PolygonColliderBase2D {
public:
    typedef PolygonColliderBase2D Super;
    enum { kClassID = kPolygonCollider2DClassID };

    explicit PolygonCollider2D(MemoryLabel label) : PolygonColliderBase2D(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// One path: the regular pentagon of radius 1 around (0, 0), first vertex at (0, 1).
    void Reset() override;
    /// With a sprite renderer, the sprite's outline (detail 0.25, alpha above 200, holes kept);
    /// when that yields no path, the Reset pentagon sized to the renderer's bounds.
    void ResetToDefaults() override;
    const Polygon2D& GetPoly() const override { return m_Poly; }

    /// The collider's fields, "m_Poly".
    DECLARE_OBJECT_SERIALIZE()

    /// Path edits rebuild the collider at once, keeping its contacts.
    void SetPathCount(int count);
    void SetPath(int index, const Vector2f* points, int count);

private:
    Polygon2D m_Poly;
};

void RegisterClass_PolygonCollider2D();
