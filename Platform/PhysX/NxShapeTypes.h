// The concrete shapes: plane, sphere, box, capsule, wheel, convex mesh and triangle mesh.
#pragma once

#include "Platform/PhysX/NxShape.h"

// Declares the concrete shapes that sit on an actor and answer queries through three protected
// overrides: a ray test, a squared distance and local bounds. The base class holds pose, flags,
// group and material, while the classes here add the geometry. Plane, sphere, box and capsule
// store their sizes by value, the wheel keeps a whole descriptor, and the mesh shapes share a
// counted mesh. CreateShapeFromDesc is the way in from a descriptor, since it validates before
// constructing and the constructors do not return errors.
class NxConvexMesh;
class NxTriangleMesh;
class NxUserAllocator;

/// The half-space below normal . x = d in the actor's frame; planes never move.
class NxPlaneShape : public NxShape {
public:
    NxPlaneShape(NxActor& actor, const NxPlaneShapeDesc& desc);
    // A zero or non-finite normal, or a non-finite d, is refused with an error report and the old
    // plane stays.
    void setPlane(const Vector3f& normal, float d);
    Vector3f getNormal() const { return m_Normal; }
    // Returns the stored value, which was divided by the length of the normal, so it can differ
    // from the d passed in: normal (0, 2, 0) with d = 4 reads back as 2.
    float getD() const { return m_D; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    // Kept at unit length by setPlane; the distance computation depends on that.
    Vector3f m_Normal;
    float m_D;
};

// A ball centred on the origin of the shape's frame, so moving it goes through the local pose. A
// radius of zero is accepted.
class NxSphereShape : public NxShape {
public:
    NxSphereShape(NxActor& actor, const NxSphereShapeDesc& desc);
    /// Negative or non-finite radii are refused with an error report.
    void setRadius(float radius);
    float getRadius() const { return m_Radius; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    float m_Radius;
};

class NxBoxShape : public NxShape {
public:
    NxBoxShape(NxActor& actor, const NxBoxShapeDesc& desc);
    /// Half extents; negative or non-finite values are refused with an error report.
    void setDimensions(const Vector3f& dimensions);
    Vector3f getDimensions() const { return m_Dimensions; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    // Half extents along the local axes: (1, 2, 3) is a box measuring 2 by 4 by 6.
    Vector3f m_Dimensions;
};

// A capsule centred on the origin of its frame along local Y. The height leaves out the round caps
// and may be zero. Invalid values are refused with an error report, and the old ones stay.
class NxCapsuleShape : public NxShape {
public:
    NxCapsuleShape(NxActor& actor, const NxCapsuleShapeDesc& desc);
    void setDimensions(float radius, float height);
    void setRadius(float radius);
    void setHeight(float height);
    float getRadius() const { return m_Radius; }
    float getHeight() const { return m_Height; }
    // Hides NxShape::getFlags, which is not virtual. On an NxCapsuleShape this gives the
    // NxCapsuleShapeFlag bits, but through an NxShape pointer or reference the same call gives the
    // general shape flags.
    uint32_t getFlags() const { return m_CapsuleFlags; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    float m_Radius;
    float m_Height;
    uint32_t m_CapsuleFlags;
};

/// A vehicle wheel: the kit probes along its suspension (NxWheelDynamics), so ray and overlap
/// queries do not see it.
class NxWheelShape : public NxShape {
public:
    NxWheelShape(NxActor& actor, const NxWheelShapeDesc& desc);
    void setRadius(float radius) { m_Desc.radius = radius; }
    float getRadius() const { return m_Desc.radius; }
    void setSuspensionTravel(float travel) { m_Desc.suspensionTravel = travel; }
    float getSuspensionTravel() const { return m_Desc.suspensionTravel; }
    void setSuspension(const NxSpringDesc& spring) { m_Desc.suspension = spring; }
    NxSpringDesc getSuspension() const { return m_Desc.suspension; }
    /// Invalid curves are refused with an error report.
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& function);
    // Returns a copy, so an edited curve takes effect only when it is passed back through the
    // setter, which validates it.
    NxTireFunctionDesc getLongitudalTireForceFunction() const { return m_Desc.longitudalTireForceFunction; }
    void setLateralTireForceFunction(const NxTireFunctionDesc& function);
    NxTireFunctionDesc getLateralTireForceFunction() const { return m_Desc.lateralTireForceFunction; }
    void setInverseWheelMass(float inverseMass) { m_Desc.inverseWheelMass = inverseMass; }
    float getInverseWheelMass() const { return m_Desc.inverseWheelMass; }
    void setWheelFlags(uint32_t flags) { m_Desc.wheelFlags = flags; }
    uint32_t getWheelFlags() const { return m_Desc.wheelFlags; }
    void setMotorTorque(float torque) { m_Desc.motorTorque = torque; }
    float getMotorTorque() const { return m_Desc.motorTorque; }
    void setBrakeTorque(float torque) { m_Desc.brakeTorque = torque; }
    float getBrakeTorque() const { return m_Desc.brakeTorque; }
    void setSteerAngle(float angle) { m_Desc.steerAngle = angle; }
    float getSteerAngle() const { return m_Desc.steerAngle; }
    /// The wheel's spin about its axle, radians per second (positive rolls it forward, along its
    /// local z); the dynamics carry it from step to step.
    void setAxleSpeed(float speed) { m_AxleSpeed = speed; }
    float getAxleSpeed() const { return m_AxleSpeed; }

protected:
    // Reporting no hit for any ray goes together with the infinite distance below: the first hides
    // the wheel from rays, the second from sphere overlaps.
    bool RaycastLocal(const nxkit::Vec3d&, const nxkit::Vec3d&, double, nxkit::LocalHit&) const override { return false; }
    double SqrDistanceLocal(const nxkit::Vec3d&) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    // Live state for the wheel's own settings, which the setters above change in place. The
    // general fields in it, such as flags and material, are only the values from creation; the
    // setters of NxShape change the base class's members instead.
    NxWheelShapeDesc m_Desc;
    // Not part of the descriptor, so a new wheel starts without spin.
    float m_AxleSpeed = 0.0f;
};

// A shape whose geometry lives in an NxConvexMesh, which several shapes can refer to. It adds one
// reference when constructed and gives it back when destroyed.
class NxConvexShape : public NxShape {
public:
    NxConvexShape(NxActor& actor, const NxConvexShapeDesc& desc);
    ~NxConvexShape() override;
    NxConvexMesh& getConvexMesh() const { return *m_Mesh; }
    void saveToDesc(NxConvexShapeDesc& desc) const;
    uint32_t getMeshFlags() const { return m_MeshFlags; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    // Set once from the descriptor and not replaced afterwards; getConvexMesh dereferences it
    // without a test, so it must not be null.
    NxConvexMesh* m_Mesh;
    uint32_t m_MeshFlags;
};

// Like the convex shape, it holds one reference to its mesh for its whole life, but its mesh flags
// can be changed after creation.
class NxTriangleMeshShape : public NxShape {
public:
    NxTriangleMeshShape(NxActor& actor, const NxTriangleMeshShapeDesc& desc);
    ~NxTriangleMeshShape() override;
    NxTriangleMesh& getTriangleMesh() const { return *m_Mesh; }
    void saveToDesc(NxTriangleMeshShapeDesc& desc) const;
    uint32_t getMeshFlags() const { return m_MeshFlags; }
    // Replaces the whole set of bits. To switch one flag, combine it with getMeshFlags first, or
    // the others are lost.
    void setMeshFlags(uint32_t flags) { m_MeshFlags = flags; }

protected:
    bool RaycastLocal(const nxkit::Vec3d& o, const nxkit::Vec3d& d, double maxDistance, nxkit::LocalHit& hit) const override;
    double SqrDistanceLocal(const nxkit::Vec3d& p) const override;
    MinMaxAABB GetLocalBounds() const override;

private:
    NxTriangleMesh* m_Mesh;
    // NX_MESH_DOUBLE_SIDED in here is passed on to the mesh's ray test; the distance and bounds
    // overrides do not use these flags.
    uint32_t m_MeshFlags;
};

/// Creates the shape a valid descriptor describes, through the allocator; null for an invalid one.
NxShape* CreateShapeFromDesc(NxActor& actor, const NxShapeDesc& desc, NxUserAllocator& allocator);
