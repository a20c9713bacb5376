// Pose, flags and the world-frame queries shared by every shape.
#include "Platform/PhysX/NxShape.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxScene.h"

using nxkit::LocalHit;
using nxkit::Vec3d;

// Keeps a shape's placement relative to its actor and answers bounds, ray and sphere queries in
// world space. World poses are composed on demand from the actor's pose and the stored local one,
// so world-space setters convert back to a local pose before storing. Pose setters end in
// BoundsChanged, which tells the scene when a static actor's shape moved. Ray and sphere queries
// go the other way, taking world input into the shape's frame for the type-specific local tests.
NxShape::NxShape(NxActor& actor, const NxShapeDesc& desc)
    : m_Actor(actor),
      m_Type(desc.type),
      m_LocalPose(desc.localPose),
      m_Flags(desc.shapeFlags),
      m_Group(desc.group),
      m_MaterialIndex(desc.materialIndex),
      m_SkinWidth(desc.skinWidth),
      m_Name(desc.name)
{
    userData = desc.userData;
    setCCDSkeleton(desc.ccdSkeleton);
}

NxShape::~NxShape()
{
    // Gives back this shape's count on the skeleton, which would otherwise stay referenced by a
    // dead shape.
    setCCDSkeleton(nullptr);
}

NxPose NxShape::getGlobalPose() const
{
    return m_Actor.getGlobalPose() * m_LocalPose;
}

void NxShape::BoundsChanged()
{
    // Only shapes of non-dynamic actors are reported to the scene; a dynamic actor's shape changes
    // pose without this notice.
    if (!m_Actor.isDynamic())
        m_Actor.getScene().StaticShapesChanged();
}

void NxShape::setLocalPose(const NxPose& pose)
{
    m_LocalPose = pose;
    BoundsChanged();
}

void NxShape::setLocalPosition(const Vector3f& position)
{
    m_LocalPose.position = position;
    BoundsChanged();
}

void NxShape::setLocalOrientation(const Quaternionf& rotation)
{
    m_LocalPose.SetRotation(rotation);
    BoundsChanged();
}

void NxShape::setGlobalPose(const NxPose& pose)
{
    // Solves actor * local = pose for local. With an unrotated actor at x = 10 and a target of x =
    // 12, the stored local x is 2.
    setLocalPose(Inverse(m_Actor.getGlobalPose()) * pose);
}

void NxShape::setGlobalPosition(const Vector3f& position)
{
    NxPose pose = getGlobalPose();
    pose.position = position;
    setGlobalPose(pose);
}

void NxShape::setGlobalOrientation(const Quaternionf& rotation)
{
    NxPose pose = getGlobalPose();
    pose.SetRotation(rotation);
    setGlobalPose(pose);
}

void NxShape::setGroup(uint16_t group)
{
    // A rejected group leaves the old one in place; 31 is the highest accepted.
    if (group >= NX_COLLISION_GROUP_COUNT) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxShape::setGroup: the group must be below 32");
        return;
    }
    m_Group = group;
}

void NxShape::setCCDSkeleton(NxCCDSkeleton* skeleton)
{
    // Re-setting the same skeleton lowers then raises its count, for no net change; null just
    // detaches.
    if (m_CCDSkeleton != nullptr)
        --m_CCDSkeleton->m_ReferenceCount;
    m_CCDSkeleton = skeleton;
    if (m_CCDSkeleton != nullptr)
        ++m_CCDSkeleton->m_ReferenceCount;
}

void NxShape::getWorldBounds(MinMaxAABB& bounds) const
{
    MinMaxAABB local = GetLocalBounds();
    // Infinite extents would turn into NaN in the rotation sums below (0 * infinity), so an
    // unbounded shape gets the largest finite box instead.
    if (!std::isfinite(local.m_Min.x) || !std::isfinite(local.m_Max.x) || !std::isfinite(local.m_Min.y) ||
        !std::isfinite(local.m_Max.y) || !std::isfinite(local.m_Min.z) || !std::isfinite(local.m_Max.z)) {
        bounds = MinMaxAABB(Vector3f(-FLT_MAX, -FLT_MAX, -FLT_MAX), Vector3f(FLT_MAX, FLT_MAX, FLT_MAX));
        return;
    }
    NxPose pose = getGlobalPose();
    Vector3f centre = pose.Transform(local.GetCenter());
    Vector3f extent = local.GetExtent();
    Vector3f worldExtent;
    // Absolute matrix entries give the tightest axis-aligned box around the rotated local box:
    // half extents of 1 turned 45 degrees about z reach about 1.414 in x and y.
    for (int r = 0; r < 3; ++r)
        worldExtent[r] = std::fabs(pose.At(r, 0)) * extent.x + std::fabs(pose.At(r, 1)) * extent.y +
                         std::fabs(pose.At(r, 2)) * extent.z;
    bounds = MinMaxAABB(centre - worldExtent, centre + worldExtent);
}

bool NxShape::raycast(const NxRay& worldRay, float maxDistance, uint32_t hintFlags, NxRaycastHit& hit, bool) const
{
    NxPose pose = getGlobalPose();
    Vec3d origin(pose.InverseTransform(worldRay.orig));
    Vec3d dir(pose.InverseRotate(worldRay.dir));
    double length = std::sqrt(Dot(dir, dir));
    // Written negated so that a NaN length is rejected along with zero, before the division.
    if (!(length > 0.0))
        return false;
    dir = dir * (1.0 / length);
    LocalHit local;
    if (!RaycastLocal(origin, dir, double(maxDistance), local))
        return false;
    hit.shape = const_cast<NxShape*>(this);
    hit.distance = float(local.distance);
    hit.worldImpact = worldRay.orig + worldRay.dir * hit.distance;
    hit.worldNormal = pose.Rotate(local.normal.ToFloat());
    hit.faceID = local.faceIndex;
    hit.internalFaceID = local.faceIndex;
    hit.u = float(local.u);
    hit.v = float(local.v);
    // A negative local index means the hit names no material of its own, so the shape's applies.
    hit.materialIndex = local.materialIndex >= 0 ? uint16_t(local.materialIndex) : m_MaterialIndex;
    hit.flags = hintFlags & NX_RAYCAST_ALL;
    return true;
}

bool NxShape::checkOverlapSphere(const Vector3f& worldCentre, float radius) const
{
    NxPose pose = getGlobalPose();
    Vec3d centre(pose.InverseTransform(worldCentre));
    return OverlapSphereLocal(centre, radius);
}
