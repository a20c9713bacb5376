// Triangles and bounds of height-field shapes for the dynamics.
#include "Platform/PhysX/HeightFieldCollisionShape.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btAabbUtil2.h>

#include "Platform/PhysX/NxHeightFieldShape.h"

HeightFieldCollisionShape::HeightFieldCollisionShape(const NxHeightFieldShape& shape)
    : m_Shape(shape), m_Scaling(1, 1, 1)
{
    // A concave type Bullet's algorithms treat as plain triangles: its custom concave type is
    // taken for signed-distance shapes, which the convex-concave algorithm queries differently.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
}

void HeightFieldCollisionShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                    const btVector3& aabbMax) const
{
    const nxkit::Vec3d low(aabbMin.x(), aabbMin.y(), aabbMin.z()), high(aabbMax.x(), aabbMax.y(), aabbMax.z());
    m_Shape.forEachTriangle(low, high, [callback](const nxkit::Vec3d* corners, uint32_t triangleIndex, uint16_t) {
        btVector3 triangle[3];
        for (int i = 0; i < 3; ++i)
            triangle[i].setValue(btScalar(corners[i].x), btScalar(corners[i].y), btScalar(corners[i].z));
        callback->processTriangle(triangle, 0, int(triangleIndex));
    });
}

void HeightFieldCollisionShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const
{
    const MinMaxAABB local = m_Shape.getFieldBounds();
    const btVector3 low(local.m_Min.x, local.m_Min.y, local.m_Min.z), high(local.m_Max.x, local.m_Max.y, local.m_Max.z);
    btTransformAabb(low, high, getMargin(), transform, aabbMin, aabbMax);
}
