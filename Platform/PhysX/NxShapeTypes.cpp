// Geometry of each concrete shape, and shape creation from descriptors.
#include "Platform/PhysX/NxShapeTypes.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxTriangleMesh.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

namespace {
// Answers ray, distance and bounds questions for each concrete shape in the shape's own frame, and
// builds shapes from descriptors. CreateShapeFromDesc validates the descriptor, then constructs
// the class that matches its type. Simple solids compute distances here and leave rays to the
// nxkit functions, while the two mesh shapes forward both to a mesh they hold by reference count.
// The geometry setters of plane, sphere, box and capsule refuse bad input before storing it and
// then call BoundsChanged, because the scene's tree of static bounds depends on the size.
MinMaxAABB CubeBounds(float half) { return MinMaxAABB(Vector3f(-half, -half, -half), Vector3f(half, half, half)); }
}  // namespace

// Plane.

NxPlaneShape::NxPlaneShape(NxActor& actor, const NxPlaneShapeDesc& desc) : NxShape(actor, desc)
{
    // Goes through setPlane instead of copying the fields, so the stored normal has unit length
    // whatever length the descriptor gave.
    setPlane(desc.normal, desc.d);
}

void NxPlaneShape::setPlane(const Vector3f& normal, float d)
{
    float length = Magnitude(normal);
    // Written as !(length > 0) so that a NaN length is caught too. A refused plane leaves the
    // stored one as it was.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(d)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxPlaneShape::setPlane: invalid plane");
        return;
    }
    // Normal and d are divided by the same length, which keeps the plane in place: normal (0, 2,
    // 0) with d = 4 becomes (0, 1, 0) with d = 2, both meaning y = 2.
    m_Normal = normal / length;
    m_D = d / length;
    BoundsChanged();
}

bool NxPlaneShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    return nxkit::RaycastPlane(o, d, Vec3d(m_Normal), m_D, maxDistance, hit);
}

double NxPlaneShape::SqrDistanceLocal(const Vec3d& p) const
{
    // This is a true distance only because m_Normal has unit length. With normal (0, 1, 0) and m_D
    // = 2, a point at y = 5 gives 3 and so 9, while y = 1 lies in the solid and gives 0.
    double height = Dot(Vec3d(m_Normal), p) - m_D;
    return height <= 0.0 ? 0.0 : height * height;
}

MinMaxAABB NxPlaneShape::GetLocalBounds() const
{
    // A half-space has no finite box, so the bounds are infinite along each axis, also on the open
    // side of the plane.
    return MinMaxAABB(Vector3f(-INFINITY, -INFINITY, -INFINITY), Vector3f(INFINITY, INFINITY, INFINITY));
}

// Sphere.

NxSphereShape::NxSphereShape(NxActor& actor, const NxSphereShapeDesc& desc) : NxShape(actor, desc), m_Radius(desc.radius) {}

void NxSphereShape::setRadius(float radius)
{
    if (!IsNonNegative(radius)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxSphereShape::setRadius: invalid radius");
        return;
    }
    m_Radius = radius;
    BoundsChanged();
}

bool NxSphereShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    return nxkit::RaycastSphere(o, d, m_Radius, maxDistance, hit);
}

double NxSphereShape::SqrDistanceLocal(const Vec3d& p) const
{
    // The root has to be taken before the radius is subtracted: for radius 1 and p = (3, 0, 0) the
    // result is (3 - 1)^2 = 4, whereas 9 - 1 would give 8.
    double distance = std::sqrt(Dot(p, p)) - m_Radius;
    return distance <= 0.0 ? 0.0 : distance * distance;
}

MinMaxAABB NxSphereShape::GetLocalBounds() const { return CubeBounds(m_Radius); }

// Box.

NxBoxShape::NxBoxShape(NxActor& actor, const NxBoxShapeDesc& desc) : NxShape(actor, desc), m_Dimensions(desc.dimensions) {}

void NxBoxShape::setDimensions(const Vector3f& dimensions)
{
    if (!IsNonNegative(dimensions.x) || !IsNonNegative(dimensions.y) || !IsNonNegative(dimensions.z)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxBoxShape::setDimensions: invalid dimensions");
        return;
    }
    m_Dimensions = dimensions;
    BoundsChanged();
}

bool NxBoxShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    return nxkit::RaycastBox(o, d, Vec3d(m_Dimensions), maxDistance, hit);
}

double NxBoxShape::SqrDistanceLocal(const Vec3d& p) const
{
    // Only axes on which the point lies beyond the half extent add to the sum. For half extents
    // (1, 2, 3) and p = (3, 0, 7) the excesses are 2, -2 and 4, giving 4 + 16 = 20; a point inside
    // gives 0.
    double sum = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        double outside = std::fabs(p[axis]) - m_Dimensions[axis];
        if (outside > 0.0)
            sum += outside * outside;
    }
    return sum;
}

MinMaxAABB NxBoxShape::GetLocalBounds() const { return MinMaxAABB(-m_Dimensions, m_Dimensions); }

// Capsule.

NxCapsuleShape::NxCapsuleShape(NxActor& actor, const NxCapsuleShapeDesc& desc)
    : NxShape(actor, desc), m_Radius(desc.radius), m_Height(desc.height), m_CapsuleFlags(desc.flags)
{
}

// The two values are checked separately, so a refused radius does not stop a good height from
// being stored, and two good values call BoundsChanged twice.
void NxCapsuleShape::setDimensions(float radius, float height)
{
    setRadius(radius);
    setHeight(height);
}

void NxCapsuleShape::setRadius(float radius)
{
    if (!IsNonNegative(radius)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCapsuleShape::setRadius: invalid radius");
        return;
    }
    m_Radius = radius;
    BoundsChanged();
}

void NxCapsuleShape::setHeight(float height)
{
    if (!IsNonNegative(height)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCapsuleShape::setHeight: invalid height");
        return;
    }
    m_Height = height;
    BoundsChanged();
}

bool NxCapsuleShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    // The ray function takes half the segment length, not the full height.
    return nxkit::RaycastCapsule(o, d, m_Radius, 0.5 * double(m_Height), maxDistance, hit);
}

double NxCapsuleShape::SqrDistanceLocal(const Vec3d& p) const
{
    double half = 0.5 * double(m_Height);
    // The capsule is treated as the points within m_Radius of its segment. With radius 1 and
    // height 4 the segment runs from y = -2 to 2, so p = (0, 5, 0) is 3 from it and 2 from the
    // surface, giving 4.
    Vec3d offset = p - nxkit::ClosestPointOnSegment(p, Vec3d(0.0, -half, 0.0), Vec3d(0.0, half, 0.0));
    double distance = std::sqrt(Dot(offset, offset)) - m_Radius;
    return distance <= 0.0 ? 0.0 : distance * distance;
}

MinMaxAABB NxCapsuleShape::GetLocalBounds() const
{
    // The caps lie beyond the segment ends, so the total length is the height plus two radii:
    // height 4 and radius 1 reach from y = -3 to 3.
    float half = 0.5f * m_Height;
    return MinMaxAABB(Vector3f(-m_Radius, -half - m_Radius, -m_Radius), Vector3f(m_Radius, half + m_Radius, m_Radius));
}

// Wheel.

NxWheelShape::NxWheelShape(NxActor& actor, const NxWheelShapeDesc& desc) : NxShape(actor, desc), m_Desc(desc) {}

void NxWheelShape::setLongitudalTireForceFunction(const NxTireFunctionDesc& function)
{
    if (!function.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxWheelShape: invalid tire function");
        return;
    }
    m_Desc.longitudalTireForceFunction = function;
}

void NxWheelShape::setLateralTireForceFunction(const NxTireFunctionDesc& function)
{
    if (!function.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxWheelShape: invalid tire function");
        return;
    }
    m_Desc.lateralTireForceFunction = function;
}

// An infinite distance fails the test against the squared radius in NxShape::OverlapSphereLocal,
// which keeps wheels out of sphere overlaps without an override of that method.
double NxWheelShape::SqrDistanceLocal(const Vec3d&) const { return INFINITY; }

MinMaxAABB NxWheelShape::GetLocalBounds() const
{
    // The wheel reaches from its rest position down by the suspension travel.
    float r = m_Desc.radius;
    // Only the lower y bound includes the travel: radius 0.5 and travel 0.3 give y from -0.8 to
    // 0.5.
    return MinMaxAABB(Vector3f(-r, -r - m_Desc.suspensionTravel, -r), Vector3f(r, r, r));
}

// Convex mesh.

NxConvexShape::NxConvexShape(NxActor& actor, const NxConvexShapeDesc& desc)
    : NxShape(actor, desc), m_Mesh(desc.meshData), m_MeshFlags(desc.meshFlags)
{
    // Pairs with the RemoveReference in the destructor. The pointer is not tested here, so a
    // descriptor has to pass isValid first, as it does in CreateShapeFromDesc.
    m_Mesh->AddReference();
}

NxConvexShape::~NxConvexShape() { m_Mesh->RemoveReference(); }

// Fills the descriptor from the current state of the shape, including changes made since creation.
// The type, density and mass are not written and keep what the caller's descriptor held. The mesh
// pointer is handed out without adding a reference.
void NxConvexShape::saveToDesc(NxConvexShapeDesc& desc) const
{
    desc.localPose = getLocalPose();
    desc.shapeFlags = getFlags();
    desc.group = getGroup();
    desc.materialIndex = getMaterial();
    desc.ccdSkeleton = getCCDSkeleton();
    desc.skinWidth = getSkinWidth();
    desc.userData = userData;
    desc.name = getName();
    desc.meshData = m_Mesh;
    desc.meshFlags = m_MeshFlags;
}

bool NxConvexShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    return m_Mesh->Raycast(o, d, maxDistance, hit);
}

double NxConvexShape::SqrDistanceLocal(const Vec3d& p) const { return m_Mesh->SqrDistanceTo(p); }

MinMaxAABB NxConvexShape::GetLocalBounds() const { return m_Mesh->getLocalBounds(); }

// Triangle mesh.

NxTriangleMeshShape::NxTriangleMeshShape(NxActor& actor, const NxTriangleMeshShapeDesc& desc)
    : NxShape(actor, desc), m_Mesh(desc.meshData), m_MeshFlags(desc.meshFlags)
{
    m_Mesh->AddReference();
}

NxTriangleMeshShape::~NxTriangleMeshShape() { m_Mesh->RemoveReference(); }

// Follows the same rules as the convex version: type, density and mass stay untouched, and no
// reference is added for the mesh pointer.
void NxTriangleMeshShape::saveToDesc(NxTriangleMeshShapeDesc& desc) const
{
    desc.localPose = getLocalPose();
    desc.shapeFlags = getFlags();
    desc.group = getGroup();
    desc.materialIndex = getMaterial();
    desc.ccdSkeleton = getCCDSkeleton();
    desc.skinWidth = getSkinWidth();
    desc.userData = userData;
    desc.name = getName();
    desc.meshData = m_Mesh;
    desc.meshFlags = m_MeshFlags;
}

bool NxTriangleMeshShape::RaycastLocal(const Vec3d& o, const Vec3d& d, double maxDistance, LocalHit& hit) const
{
    // The flag is read for each ray, so a change through setMeshFlags takes effect with the next
    // query.
    return m_Mesh->Raycast(o, d, maxDistance, (m_MeshFlags & NX_MESH_DOUBLE_SIDED) != 0, hit);
}

double NxTriangleMeshShape::SqrDistanceLocal(const Vec3d& p) const { return m_Mesh->SqrDistanceTo(p); }

MinMaxAABB NxTriangleMeshShape::GetLocalBounds() const { return m_Mesh->getLocalBounds(); }

// These casts have no run-time check behind them; m_Type alone decides, so it must match the class
// that was constructed. They are defined in this file because a static_cast down to a derived
// class needs its full definition, which the includes above supply.
NxPlaneShape* NxShape::isPlane() { return m_Type == NX_SHAPE_PLANE ? static_cast<NxPlaneShape*>(this) : nullptr; }
NxSphereShape* NxShape::isSphere() { return m_Type == NX_SHAPE_SPHERE ? static_cast<NxSphereShape*>(this) : nullptr; }
NxBoxShape* NxShape::isBox() { return m_Type == NX_SHAPE_BOX ? static_cast<NxBoxShape*>(this) : nullptr; }
NxCapsuleShape* NxShape::isCapsule() { return m_Type == NX_SHAPE_CAPSULE ? static_cast<NxCapsuleShape*>(this) : nullptr; }
NxWheelShape* NxShape::isWheel() { return m_Type == NX_SHAPE_WHEEL ? static_cast<NxWheelShape*>(this) : nullptr; }
NxConvexShape* NxShape::isConvexMesh() { return m_Type == NX_SHAPE_CONVEX ? static_cast<NxConvexShape*>(this) : nullptr; }
NxTriangleMeshShape* NxShape::isTriangleMesh()
{
    return m_Type == NX_SHAPE_MESH ? static_cast<NxTriangleMeshShape*>(this) : nullptr;
}
NxHeightFieldShape* NxShape::isHeightField()
{
    return m_Type == NX_SHAPE_HEIGHTFIELD ? static_cast<NxHeightFieldShape*>(this) : nullptr;
}

// The descriptor's own isValid override runs first and compares the type with the class it belongs
// to, which is what lets the switch downcast by type. An invalid descriptor returns null without a
// report from this function.
NxShape* CreateShapeFromDesc(NxActor& actor, const NxShapeDesc& desc, NxUserAllocator& allocator)
{
    if (!desc.isValid())
        return nullptr;
    switch (desc.type) {
        case NX_SHAPE_PLANE:
            return nxkit::New<NxPlaneShape>(allocator, "NxPlaneShape", actor, static_cast<const NxPlaneShapeDesc&>(desc));
        case NX_SHAPE_SPHERE:
            return nxkit::New<NxSphereShape>(allocator, "NxSphereShape", actor, static_cast<const NxSphereShapeDesc&>(desc));
        case NX_SHAPE_BOX:
            return nxkit::New<NxBoxShape>(allocator, "NxBoxShape", actor, static_cast<const NxBoxShapeDesc&>(desc));
        case NX_SHAPE_CAPSULE:
            return nxkit::New<NxCapsuleShape>(allocator, "NxCapsuleShape", actor,
                                              static_cast<const NxCapsuleShapeDesc&>(desc));
        case NX_SHAPE_WHEEL:
            return nxkit::New<NxWheelShape>(allocator, "NxWheelShape", actor, static_cast<const NxWheelShapeDesc&>(desc));
        case NX_SHAPE_CONVEX:
            return nxkit::New<NxConvexShape>(allocator, "NxConvexShape", actor, static_cast<const NxConvexShapeDesc&>(desc));
        case NX_SHAPE_MESH:
            return nxkit::New<NxTriangleMeshShape>(allocator, "NxTriangleMeshShape", actor,
                                                   static_cast<const NxTriangleMeshShapeDesc&>(desc));
        case NX_SHAPE_HEIGHTFIELD:
            return nxkit::New<NxHeightFieldShape>(allocator, "NxHeightFieldShape", actor,
                                                  static_cast<const NxHeightFieldShapeDesc&>(desc));
        // Types 8 and 9 are within the range that isValidBase accepts but have no case above, so
        // they would end here with a report and null.
        default:
            NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createShape: this shape type is not supported");
            return nullptr;
    }
}
