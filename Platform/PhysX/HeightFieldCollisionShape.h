// The dynamics' view of a height-field shape: a Bullet concave shape that hands the collision
// algorithms the kit shape's own triangles (holes left out) for the region they ask about, so
// that bodies meet exactly the surface the kit's queries see. Made and owned by the dynamics'
// mirror of the shape's actor, which is rebuilt when the field is reloaded.
#pragma once

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

class NxHeightFieldShape;

ATTRIBUTE_ALIGNED16(class) HeightFieldCollisionShape : public btConcaveShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit HeightFieldCollisionShape(const NxHeightFieldShape& shape);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
    /// The field's scales are the shape's; Bullet's own scaling is kept and not applied.
    void setLocalScaling(const btVector3& scaling) override { m_Scaling = scaling; }
    const btVector3& getLocalScaling() const override { return m_Scaling; }
    /// A surface has no volume.
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }
    const char* getName() const override { return "HeightField"; }

private:
    const NxHeightFieldShape& m_Shape;
    btVector3 m_Scaling;
};
