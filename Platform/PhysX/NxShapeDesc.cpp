// Defaults and validity tests of the shape descriptors.
#include "Platform/PhysX/NxShapeDesc.h"

#include <cmath>

#include "Platform/PhysX/NxMath.h"

// Fills shape descriptors with their starting values and decides whether a filled one may become a
// shape. The constructors fix the type and then call setToDefault, whose derived versions run the
// base version first and add their own fields, so a reset keeps the type. The derived isValid
// tests go through isValidBase for the shared fields before they look at dimensions, curves or
// mesh pointers. The tire curve stands apart with its own defaults, test and evaluation, and the
// wheel descriptor holds two of them.
NxShapeDesc::NxShapeDesc(NxShapeType shapeType) : type(shapeType)
{
    NxShapeDesc::setToDefault();
}

void NxShapeDesc::setToDefault()
{
    localPose = NxPose::Identity();
    shapeFlags = NX_SF_DEFAULT;
    group = 0;
    materialIndex = 0;
    ccdSkeleton = nullptr;
    density = 1.0f;
    mass = -1.0f;
    skinWidth = -1.0f;
    userData = nullptr;
    name = nullptr;
}

bool NxShapeDesc::isValid() const
{
    return isValidBase(type);
}

// The expected type guards the downcasts in CreateShapeFromDesc: a sphere descriptor whose type
// was changed to NX_SHAPE_BOX fails here before it can be read as a box.
bool NxShapeDesc::isValidBase(NxShapeType expectedType) const
{
    if (type != expectedType || int(type) < 0 || int(type) > NX_SHAPE_LAST_VALID)
        return false;
    if (!localPose.IsFinite())
        return false;
    if (group >= NX_COLLISION_GROUP_COUNT)
        return false;
    if (materialIndex == NX_INVALID_MATERIAL_INDEX)
        return false;
    // Exactly -1 is the one negative value let through, so -0.5 is refused, as are NaN and the
    // infinities.
    if (!std::isfinite(skinWidth) || (skinWidth < 0.0f && skinWidth != -1.0f))
        return false;
    return std::isfinite(density) && std::isfinite(mass);
}

NxPlaneShapeDesc::NxPlaneShapeDesc() : NxShapeDesc(NX_SHAPE_PLANE) { setToDefault(); }

void NxPlaneShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    normal = Vector3f(0.0f, 1.0f, 0.0f);
    d = 0.0f;
}

// The normal need not have unit length, since NxPlaneShape::setPlane scales it, but a zero normal
// would give no direction.
bool NxPlaneShapeDesc::isValid() const
{
    return isValidBase(NX_SHAPE_PLANE) && IsFinite(normal) && SqrMagnitude(normal) > 0.0f && std::isfinite(d);
}

NxSphereShapeDesc::NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) { setToDefault(); }

void NxSphereShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
}

bool NxSphereShapeDesc::isValid() const { return isValidBase(NX_SHAPE_SPHERE) && IsNonNegative(radius); }

NxBoxShapeDesc::NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) { setToDefault(); }

void NxBoxShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    dimensions = Vector3f(0.0f, 0.0f, 0.0f);
}

bool NxBoxShapeDesc::isValid() const
{
    return isValidBase(NX_SHAPE_BOX) && IsNonNegative(dimensions.x) && IsNonNegative(dimensions.y) &&
           IsNonNegative(dimensions.z);
}

NxCapsuleShapeDesc::NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) { setToDefault(); }

void NxCapsuleShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
    height = 1.0f;
    flags = 0;
}

bool NxCapsuleShapeDesc::isValid() const
{
    return isValidBase(NX_SHAPE_CAPSULE) && IsNonNegative(radius) && IsNonNegative(height);
}

void NxTireFunctionDesc::setToDefault()
{
    extremumSlip = 1.0f;
    extremumValue = 0.02f;
    asymptoteSlip = 2.0f;
    asymptoteValue = 0.01f;
    stiffnessFactor = 1000000.0f;
}

bool NxTireFunctionDesc::isValid() const
{
    return IsPositive(extremumSlip) && std::isfinite(asymptoteSlip) && extremumSlip < asymptoteSlip &&
           IsPositive(extremumValue) && IsPositive(asymptoteValue) && IsNonNegative(stiffnessFactor);
}

// Works on the magnitude of the slip and puts the sign back in each result, so the curve is odd.
// With the defaults, slip 0.5 gives t = 0.5 and 0.02 * 0.5 * 1.5 = 0.015, while slip -3 gives
// -0.01. The order 0 < extremumSlip < asymptoteSlip that isValid demands keeps both divisors above
// zero.
float NxTireFunctionDesc::hermiteEval(float slip) const
{
    float x = std::fabs(slip);
    float sign = slip < 0.0f ? -1.0f : 1.0f;
    if (x >= asymptoteSlip)
        return sign * asymptoteValue;
    if (x <= extremumSlip) {
        // Smooth rise from 0 to the extremum with a zero slope at the extremum.
        float t = x / extremumSlip;
        return sign * extremumValue * t * (2.0f - t);
    }
    // Smooth fall from the extremum to the asymptote.
    float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
    // This blend has zero slope at both ends, so the fall joins the neighbouring pieces without a
    // kink. With the defaults, slip 1.5 gives t = 0.5, blend 0.5 and a force of 0.015.
    float blend = t * t * (3.0f - 2.0f * t);
    return sign * (extremumValue + (asymptoteValue - extremumValue) * blend);
}

NxWheelShapeDesc::NxWheelShapeDesc() : NxShapeDesc(NX_SHAPE_WHEEL) { setToDefault(); }

void NxWheelShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
    suspensionTravel = 1.0f;
    suspension = NxSpringDesc();
    longitudalTireForceFunction.setToDefault();
    lateralTireForceFunction.setToDefault();
    inverseWheelMass = 1.0f;
    wheelFlags = 0;
    motorTorque = 0.0f;
    brakeTorque = 0.0f;
    steerAngle = 0.0f;
    wheelContactModify = nullptr;
}

// Torques and steer angle need only be finite and may have either sign.
bool NxWheelShapeDesc::isValid() const
{
    return isValidBase(NX_SHAPE_WHEEL) && IsPositive(radius) && IsNonNegative(suspensionTravel) &&
           IsPositive(inverseWheelMass) && suspension.isValid() && longitudalTireForceFunction.isValid() &&
           lateralTireForceFunction.isValid() && std::isfinite(motorTorque) && std::isfinite(brakeTorque) &&
           std::isfinite(steerAngle);
}

NxConvexShapeDesc::NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) { setToDefault(); }

void NxConvexShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
}

// A fresh descriptor fails this until its mesh is set; the shape's constructor relies on it, as it
// uses the pointer untested.
bool NxConvexShapeDesc::isValid() const { return isValidBase(NX_SHAPE_CONVEX) && meshData != nullptr; }

NxTriangleMeshShapeDesc::NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) { setToDefault(); }

void NxTriangleMeshShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
}

bool NxTriangleMeshShapeDesc::isValid() const { return isValidBase(NX_SHAPE_MESH) && meshData != nullptr; }
