// Shape descriptors: what a shape is made from. Each one tests its own validity; an invalid
// descriptor makes shape or actor creation fail (null) without touching the scene.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxSpringDesc.h"

class NxCCDSkeleton;
class NxConvexMesh;
class NxTriangleMesh;

enum NxShapeType {
    NX_SHAPE_PLANE = 0,
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
    /// Types above this are not shapes.
    NX_SHAPE_LAST_VALID = 9
};

/// Shape flags. A trigger reports entering, staying and leaving shapes by the first three bits.
enum NxShapeFlag {
    NX_TRIGGER_ON_ENTER = 1 << 0,
    NX_TRIGGER_ON_LEAVE = 1 << 1,
    NX_TRIGGER_ON_STAY = 1 << 2,
    NX_TRIGGER_ENABLE = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE | NX_TRIGGER_ON_STAY,
    NX_SF_VISUALIZATION = 1 << 3,
    /// The shape is skipped by every ray and overlap query.
    NX_SF_DISABLE_RAYCASTING = 1 << 6,
    /// Continuous detection also against other moving bodies.
    NX_SF_DYNAMIC_DYNAMIC_CCD = 1 << 13,
    NX_SF_FLUID_TWOWAY = 1 << 17,
    NX_SF_CLOTH_TWOWAY = 1 << 20,
    /// What a new descriptor carries.
    NX_SF_DEFAULT = NX_SF_VISUALIZATION | NX_SF_FLUID_TWOWAY | NX_SF_CLOTH_TWOWAY
};

/// Collision groups are 0..31; a query's group mask selects bit n for group n.
enum { NX_COLLISION_GROUP_COUNT = 32 };
/// A material index that no material ever has.
enum { NX_INVALID_MATERIAL_INDEX = 0xFFFF };

class NxShapeDesc {
public:
    virtual ~NxShapeDesc() = default;
    /// Restores the defaults of a new descriptor of this type.
    virtual void setToDefault();
    /// Finite and non-negative dimensions as the type needs them, a finite local pose, a group
    /// below 32, a type of at most 9, a material index other than 0xFFFF, a skin width of -1 or >= 0.
    virtual bool isValid() const;

    NxShapeType type;
    NxPose localPose;
    uint32_t shapeFlags;
    uint16_t group;
    uint16_t materialIndex;
    NxCCDSkeleton* ccdSkeleton;
    float density;
    /// Negative: computed from the density.
    float mass;
    /// Negative (-1): the SDK's skin width parameter.
    float skinWidth;
    void* userData;
    const char* name;

protected:
    explicit NxShapeDesc(NxShapeType shapeType);
    bool isValidBase(NxShapeType expectedType) const;
};

/// The plane n . x = d; everything below it is solid.
class NxPlaneShapeDesc : public NxShapeDesc {
public:
    NxPlaneShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    Vector3f normal;
    float d;
};

class NxSphereShapeDesc : public NxShapeDesc {
public:
    NxSphereShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    float radius;
};

class NxBoxShapeDesc : public NxShapeDesc {
public:
    NxBoxShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    /// Half extents; zero is allowed (a flat box).
    Vector3f dimensions;
};

enum NxCapsuleShapeFlag {
    /// A swept shape: the capsule stands for a moving sphere.
    NX_SWEPT_SHAPE = 1 << 0
};

/// A capsule along its local Y axis: a segment of length height between two sphere centres.
class NxCapsuleShapeDesc : public NxShapeDesc {
public:
    NxCapsuleShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    float radius;
    float height;
    uint32_t flags;
};

/// The tire force curve: rises to the extremum, falls to the asymptote, then stays there.
struct NxTireFunctionDesc {
    float extremumSlip;
    float extremumValue;
    float asymptoteSlip;
    float asymptoteValue;
    float stiffnessFactor;

    NxTireFunctionDesc() { setToDefault(); }
    NxTireFunctionDesc(float inExtremumSlip, float inExtremumValue, float inAsymptoteSlip, float inAsymptoteValue,
                       float inStiffnessFactor)
        : extremumSlip(inExtremumSlip), extremumValue(inExtremumValue), asymptoteSlip(inAsymptoteSlip),
          asymptoteValue(inAsymptoteValue), stiffnessFactor(inStiffnessFactor)
    {
    }
    void setToDefault();
    /// 0 < extremum slip < asymptote slip, both values > 0, stiffness factor >= 0.
    bool isValid() const;
    /// The curve's force for a slip value (without the stiffness factor).
    float hermiteEval(float slip) const;
};

enum NxWheelShapeFlag {
    NX_WF_WHEEL_AXIS_CONTACT_NORMAL = 1 << 0,
    /// The tire functions take the lateral slip velocity as input.
    NX_WF_INPUT_LAT_SLIPVELOCITY = 1 << 1,
    /// The tire functions take the longitudinal slip velocity as input.
    NX_WF_INPUT_LNG_SLIPVELOCITY = 1 << 2
};

class NxWheelShapeDesc : public NxShapeDesc {
public:
    NxWheelShapeDesc();
    void setToDefault() override;
    /// Also: radius > 0, inverse wheel mass > 0, suspension travel >= 0, valid tire functions.
    bool isValid() const override;

    float radius;
    float suspensionTravel;
    NxSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass;
    uint32_t wheelFlags;
    float motorTorque;
    float brakeTorque;
    float steerAngle;
    void* wheelContactModify;
};

enum NxMeshShapeFlag {
    NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1 << 0,
    /// Rays hit the triangles from both sides (otherwise only from the front).
    NX_MESH_DOUBLE_SIDED = 1 << 1
};

class NxConvexShapeDesc : public NxShapeDesc {
public:
    NxConvexShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    NxConvexMesh* meshData;
    uint32_t meshFlags;
};

class NxTriangleMeshShapeDesc : public NxShapeDesc {
public:
    NxTriangleMeshShapeDesc();
    void setToDefault() override;
    bool isValid() const override;

    NxTriangleMesh* meshData;
    uint32_t meshFlags;
};
