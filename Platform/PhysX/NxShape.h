// A shape on an actor: its geometry in the actor's frame, flags, collision group and material.
// Ray and sphere queries are exact and run in the shape's own frame.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxRaycastHit.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/ShapeGeometry.h"

class NxActor;
class NxBoxShape;
class NxCapsuleShape;
class NxConvexShape;
class NxHeightFieldShape;
class NxPlaneShape;
class NxSphereShape;
class NxTriangleMeshShape;
class NxWheelShape;

class NxShape {
public:
    virtual ~NxShape();

    NxShapeType getType() const { return m_Type; }
    NxActor& getActor() const { return m_Actor; }

    void setLocalPose(const NxPose& pose);
    const NxPose& getLocalPose() const { return m_LocalPose; }
    void setLocalPosition(const Vector3f& position);
    void setLocalOrientation(const Quaternionf& rotation);
    /// The actor's pose times the local pose.
    NxPose getGlobalPose() const;
    /// Sets the local pose that puts the shape at this world pose on its actor.
    void setGlobalPose(const NxPose& pose);
    void setGlobalPosition(const Vector3f& position);
    void setGlobalOrientation(const Quaternionf& rotation);

    void setFlag(NxShapeFlag flag, bool value) { m_Flags = value ? (m_Flags | flag) : (m_Flags & ~uint32_t(flag)); }
    bool getFlag(NxShapeFlag flag) const { return (m_Flags & flag) != 0; }
    uint32_t getFlags() const { return m_Flags; }
    /// Groups of 32 and more are refused with an error report.
    void setGroup(uint16_t group);
    uint16_t getGroup() const { return m_Group; }
    void setMaterial(uint16_t materialIndex) { m_MaterialIndex = materialIndex; }
    uint16_t getMaterial() const { return m_MaterialIndex; }
    void setSkinWidth(float skinWidth) { m_SkinWidth = skinWidth; }
    float getSkinWidth() const { return m_SkinWidth; }
    /// The shape keeps a reference to the skeleton; null removes it.
    void setCCDSkeleton(NxCCDSkeleton* skeleton);
    NxCCDSkeleton* getCCDSkeleton() const { return m_CCDSkeleton; }
    void setName(const char* name) { m_Name = name; }
    const char* getName() const { return m_Name; }

    /// World bounds of the shape, written into bounds.
    void getWorldBounds(MinMaxAABB& bounds) const;
    /// Exact ray test (unit direction) up to maxDistance; firstHit changes nothing, every hit is the nearest.
    bool raycast(const NxRay& worldRay, float maxDistance, uint32_t hintFlags, NxRaycastHit& hit, bool firstHit) const;
    /// True when the solid shape and the sphere share a point (mesh shapes: their surface).
    bool checkOverlapSphere(const Vector3f& worldCentre, float radius) const;

    /// The shape as its concrete type, or null when it is another type.
    NxPlaneShape* isPlane();
    NxSphereShape* isSphere();
    NxBoxShape* isBox();
    NxCapsuleShape* isCapsule();
    NxWheelShape* isWheel();
    NxConvexShape* isConvexMesh();
    NxTriangleMeshShape* isTriangleMesh();
    NxHeightFieldShape* isHeightField();

    void* userData = nullptr;
    /// Creation order within the scene, so that reports come in an order independent of addresses.
    uint32_t serial = 0;

protected:
    NxShape(NxActor& actor, const NxShapeDesc& desc);
    /// The nearest hit of a ray in the shape's frame.
    virtual bool RaycastLocal(const nxkit::Vec3d& origin, const nxkit::Vec3d& dir, double maxDistance,
                              nxkit::LocalHit& hit) const = 0;
    /// Squared distance from a point in the shape's frame to the solid (0 inside).
    virtual double SqrDistanceLocal(const nxkit::Vec3d& p) const = 0;
    /// Whether the sphere in the shape's frame touches the solid; shapes that can answer without
    /// the full distance (height fields) override it.
    virtual bool OverlapSphereLocal(const nxkit::Vec3d& centre, double radius) const
    {
        return SqrDistanceLocal(centre) <= radius * radius;
    }
    /// Bounds of the shape in its frame; the world bounds are those of the posed box.
    virtual MinMaxAABB GetLocalBounds() const = 0;
    /// The shape's pose or size changed: the scene's tree of static bounds is out of date.
    void BoundsChanged();

private:
    NxActor& m_Actor;
    NxShapeType m_Type;
    NxPose m_LocalPose;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_MaterialIndex;
    float m_SkinWidth;
    NxCCDSkeleton* m_CCDSkeleton = nullptr;
    const char* m_Name;
};
