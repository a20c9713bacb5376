// The base of the colliders built from closed paths (class 69, abstract): the paths are mapped
// into the body's space, tessellated with the odd winding rule into convex pieces of at most 8
// vertices, and each piece that makes a proper polygon becomes one fixture. Main thread only.
#pragma once

#include <vector>

#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Textures/Polygon2D.h"

enum { kPolygonColliderBase2DClassID = 69 };

class PolygonColliderBase2D : public Collider2D {
public:
    typedef Collider2D Super;
    enum { kClassID = kPolygonColliderBase2DClassID };

    explicit PolygonColliderBase2D(MemoryLabel label) : Collider2D(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// No fixtures without a path or with fewer than 3 points in the first path.
    void Create(Rigidbody2D* leftOut) override;

    /// The paths to build.
    virtual const Polygon2D& GetPoly() const = 0;

    /// The convex polygon shapes of the paths under the matrix into body space; false when none.
    bool BuildShapes(const Matrix4x4f& matrix, std::vector<b2PolygonShape>& shapes) const;
};

/// The path's points mapped into body space, each within 0.005 of the previous kept point
/// dropped; 0 (the whole path rejected) when a mapped point is not finite or lies beyond 1e6
/// of the body origin. out needs room for every point of the path.
int TransformPathToBodySpace(const Polygon2D::Path& path, const Matrix4x4f& matrix, Vector2f* out);

void RegisterClass_PolygonColliderBase2D();
