// Particle pushes off each kind of shape, in the shape's own frame.
#include "Platform/PhysX/ClothShapeCollision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxTriangleMesh.h"

namespace nxkit {
namespace {

// Pushes one cloth particle out of one shape, working in the shape's own frame.
// PushParticleOffShape brings the particle into that frame, picks a routine by shape type and
// takes the result back to world space with a contact. Spheres, capsules, boxes and planes are
// solved in float in closed form; convex hulls, meshes and height fields work in double. The two
// surface kinds gather nearby triangles into fixed batches, which KeepOffTriangles sorts and
// applies one after another to the same position. A routine that answers false leaves the caller's
// position and contact unwritten.
const float kClothTinyLength = 1e-9f;
/// Squared distance (m^2) within which a point's projection counts as lying on the triangle.
const double kOnTriangleSquared = 1e-12;
/// Triangles sorted and kept off in one batch.
const size_t kTriangleBatch = 48;

/// Spheres, capsules, boxes and planes: moves the point of the shape's frame out of the solid to
/// the thickness; answers the push normal.
bool PushOffPrimitive(const NxShape& shape, Vector3f& p, float thickness, Vector3f& normal)
{
    switch (shape.getType())
    {
        case NX_SHAPE_SPHERE:
        case NX_SHAPE_CAPSULE:
        {
            // Relies on a default Vector3f being zero: a sphere keeps the origin as its centre,
            // and a capsule changes only y.
            Vector3f centre;
            float radius;
            if (shape.getType() == NX_SHAPE_SPHERE) {
                radius = static_cast<const NxSphereShape&>(shape).getRadius();
            } else {
                const NxCapsuleShape& capsule = static_cast<const NxCapsuleShape&>(shape);
                radius = capsule.getRadius();
                float half = 0.5f * capsule.getHeight();
                // The capsule's axis is y, so the nearest point of its segment is p.y clamped to
                // it. With height 2, p.y = 3 gives centre.y = 1 and p.y = 0.4 gives 0.4; from
                // there on the capsule is a sphere.
                centre.y = std::max(-half, std::min(half, p.y));
            }
            Vector3f offset = p - centre;
            float distance = Magnitude(offset);
            float wanted = radius + thickness;
            if (distance >= wanted)
                return false;
            // At the centre the offset has no direction to normalise, so the particle leaves along
            // the frame's +y.
            normal = distance > kClothTinyLength ? offset / distance : Vector3f(0.0f, 1.0f, 0.0f);
            p = centre + normal * wanted;
            return true;
        }
        case NX_SHAPE_BOX:
        {
            Vector3f e = static_cast<const NxBoxShape&>(shape).getDimensions();
            // The nearest point of the box equals p when p is inside or on a face, so a zero
            // offset is what tells inside from outside below.
            Vector3f c(std::max(-e.x, std::min(e.x, p.x)), std::max(-e.y, std::min(e.y, p.y)),
                       std::max(-e.z, std::min(e.z, p.z)));
            Vector3f offset = p - c;
            float distance = Magnitude(offset);
            if (distance > kClothTinyLength) {
                if (distance >= thickness)
                    return false;
                normal = offset / distance;
                p = c + normal * thickness;
                return true;
            }
            // Inside: out through the nearest face.
            float depth[3] = {e.x - std::fabs(p.x), e.y - std::fabs(p.y), e.z - std::fabs(p.z)};
            // Picks the axis with the least depth. For half extents (1, 1, 1) and p = (0.5, 0.2,
            // 0.9) the depths are 0.5, 0.8 and 0.1, so axis 2 wins and with thickness 0.01 p.z
            // becomes 1.01.
            int axis = depth[0] <= depth[1] ? (depth[0] <= depth[2] ? 0 : 2) : (depth[1] <= depth[2] ? 1 : 2);
            float* coordinates[3] = {&p.x, &p.y, &p.z};
            float half[3] = {e.x, e.y, e.z};
            float sign = *coordinates[axis] < 0.0f ? -1.0f : 1.0f;
            *coordinates[axis] = sign * (half[axis] + thickness);
            normal = Vector3f();
            *(&normal.x + axis) = sign;
            return true;
        }
        case NX_SHAPE_PLANE:
        {
            const NxPlaneShape& plane = static_cast<const NxPlaneShape&>(shape);
            // Signed height over the plane, which takes the normal to be of unit length. With
            // normal (0, 1, 0), d = 2, p.y = 1.5 and thickness 0.1 the height is -0.5, so p rises
            // by 0.6 to 2.1.
            float distance = Dot(plane.getNormal(), p) - plane.getD();
            if (distance >= thickness)
                return false;
            normal = plane.getNormal();
            p += normal * (thickness - distance);
            return true;
        }
        default:
            return false;
    }
}

/// Inside the hull: out through the face plane nearest to the point; outside it within the
/// thickness: to the thickness from the nearest point of the hull's surface.
bool PushOffConvex(const NxConvexMesh& mesh, Vec3d& q, double thickness)
{
    const NxConvexPlane* nearest = nullptr;
    // The highest signed plane height decides both cases: it is negative inside the hull, where it
    // belongs to the face needing the shortest way out. In a cube of half size 1, q = (0.7, 0, 0)
    // has heights from -1.7 to -0.3, and -0.3 is taken.
    double highest = -std::numeric_limits<double>::infinity();
    for (uint32_t i = 0; i < mesh.getNbPlanes(); ++i) {
        const NxConvexPlane& plane = mesh.getPlanes()[i];
        const double height = Dot(Vec3d(plane.normal), q) - double(plane.d);
        if (height > highest) {
            highest = height;
            nearest = &plane;
        }
    }
    // The distance to the hull is at least the height over any of its planes, so far particles are
    // dismissed before the triangles are visited. A mesh without planes moves nothing.
    if (nearest == nullptr || highest >= thickness)
        return false;
    if (highest <= 0.0) {
        // Subtracting the negative height covers the depth as well: at height -0.3 with thickness
        // 0.1 the particle moves 0.4.
        q = q + Vec3d(nearest->normal) * (thickness - highest);
        return true;
    }
    // Past an edge or corner the plane height understates the distance, so the exact one is
    // measured on the triangles. For the same cube, q = (1.08, 1.08, 0) is 0.08 above a plane but
    // about 0.113 from the edge, and with thickness 0.1 it stays put.
    double best = std::numeric_limits<double>::infinity();
    Vec3d closest;
    const Vector3f* vertices = mesh.getVertices();
    const uint32_t* triangles = mesh.getTriangles();
    for (uint32_t t = 0; t < mesh.getNbTriangles(); ++t) {
        const Vec3d c = ClosestPointOnTriangle(q, Vec3d(vertices[triangles[3 * t]]), Vec3d(vertices[triangles[3 * t + 1]]),
                                               Vec3d(vertices[triangles[3 * t + 2]]));
        const double squared = Dot(q - c, q - c);
        if (squared < best) {
            best = squared;
            closest = c;
        }
    }
    const double distance = std::sqrt(best);
    // Written as a negation so that NaN also counts as no contact; without triangles the distance
    // stays infinite and nothing moves.
    if (!(distance < thickness))
        return false;
    const Vec3d away = distance > 1e-12 ? (q - closest) * (1.0 / distance) : Vec3d(nearest->normal);
    q = closest + away * thickness;
    return true;
}

/// A triangle of a surface with its unit front normal and the side the particle keeps to (+1: the
/// front).
struct SurfaceTriangle {
    Vec3d a, b, c, normal;
    double side;
    double distance;
};

// Fills the record with side +1, the front as given by the winding; callers may then change the
// side or turn the normal. A triangle without area has no normal and is refused before anything is
// written, so the caller can reuse the slot.
bool MakeSurfaceTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, SurfaceTriangle& out)
{
    Vec3d n = Cross(b - a, c - a);
    const double length = std::sqrt(Dot(n, n));
    if (!(length > 1e-18))
        return false;
    out.a = a;
    out.b = b;
    out.c = c;
    out.normal = n * (1.0 / length);
    out.side = 1.0;
    out.distance = 0.0;
    return true;
}

/// Over the triangle, the particle goes back to its side at the thickness; beside it, on its side,
/// it keeps the thickness from the triangle's nearest point.
bool KeepOffTriangle(const SurfaceTriangle& t, double thickness, Vec3d& q)
{
    // Measured towards the particle's own side, so a negative height means it has crossed the
    // surface.
    const double height = Dot(t.normal, q - t.a) * t.side;
    const Vec3d closest = ClosestPointOnTriangle(q, t.a, t.b, t.c);
    const Vec3d projection = q - t.normal * Dot(t.normal, q - t.a);
    const Vec3d apart = projection - closest;
    // The projection coincides with the closest point just when it falls inside the triangle; the
    // squared tolerance allows a gap of 1e-6.
    if (Dot(apart, apart) <= kOnTriangleSquared) {
        if (height >= thickness)
            return false;
        // Side and height together bring back a particle that crossed. With side -1 and a plane
        // distance of +0.03 the height is -0.03; at thickness 0.01 the move is -0.04 along the
        // normal, ending at -0.01.
        q = q + t.normal * (t.side * (thickness - height));
        return true;
    }
    // Beyond the triangle's outline, being behind its plane doesn't show that the particle went
    // through it, so it is left alone.
    if (height < 0.0)
        return false;
    const Vec3d away = q - closest;
    const double distance = std::sqrt(Dot(away, away));
    if (distance >= thickness)
        return false;
    const Vec3d direction = distance > 1e-12 ? away * (1.0 / distance) : t.normal * t.side;
    q = closest + direction * thickness;
    return true;
}

/// Nearest first: on a flat surface the face under the particle decides before its neighbours'
/// edges can tilt the push.
bool KeepOffTriangles(SurfaceTriangle* triangles, size_t count, double thickness, Vec3d& q)
{
    // Distances are taken once, before any push; the order is not refreshed while q moves.
    for (size_t i = 0; i < count; ++i) {
        const Vec3d away = q - ClosestPointOnTriangle(q, triangles[i].a, triangles[i].b, triangles[i].c);
        triangles[i].distance = Dot(away, away);
    }
    std::sort(triangles, triangles + count,
              [](const SurfaceTriangle& x, const SurfaceTriangle& y) { return x.distance < y.distance; });
    bool moved = false;
    // The call stands before the "or" so that short-circuiting cannot skip the remaining triangles
    // after the first push.
    for (size_t i = 0; i < count; ++i)
        moved = KeepOffTriangle(triangles[i], thickness, q) || moved;
    return moved;
}

/// The side of the triangle the point is on, +1 when on its plane.
double SideOf(const SurfaceTriangle& t, const Vec3d& p)
{
    return Dot(t.normal, p - t.a) < 0.0 ? -1.0 : 1.0;
}

// The path from `from` to `q` matters, not just its end: the box covers both points, so a particle
// that passed right through the surface within the sub-step still meets the triangles it crossed.
bool PushOffMesh(const NxTriangleMesh& mesh, const Vec3d& from, double thickness, Vec3d& q)
{
    MinMaxAABB box;
    box.m_Min = Vector3f(float(std::min(from.x, q.x) - thickness), float(std::min(from.y, q.y) - thickness),
                         float(std::min(from.z, q.z) - thickness));
    box.m_Max = Vector3f(float(std::max(from.x, q.x) + thickness), float(std::max(from.y, q.y) + thickness),
                         float(std::max(from.z, q.z) + thickness));
    SurfaceTriangle batch[kTriangleBatch];
    size_t count = 0;
    bool moved = false;
    const Vector3f* vertices = mesh.getVertices();
    const uint32_t* indices = mesh.getTriangles();
    mesh.forEachTriangle(box, [&](uint32_t triangle) {
        const uint32_t* corner = indices + 3 * size_t(triangle);
        // Built in place in the next free slot; count advances only for a triangle with area, so a
        // refused one is overwritten.
        SurfaceTriangle& t = batch[count];
        if (!MakeSurfaceTriangle(Vec3d(vertices[corner[0]]), Vec3d(vertices[corner[1]]), Vec3d(vertices[corner[2]]), t))
            return true;
        // A surface without an inside: the particle stays on the side it came from.
        t.side = SideOf(t, from);
        // A full batch is resolved at once to free the array. Later batches start from the moved
        // q, so the nearest-first order holds within a batch and not across the whole mesh.
        if (++count == kTriangleBatch) {
            moved = KeepOffTriangles(batch, count, thickness, q) || moved;
            count = 0;
        }
        return true;
    });
    // Resolves the last, partly filled batch; an empty one reports no move, leaving the answer to
    // the earlier batches.
    return KeepOffTriangles(batch, count, thickness, q) || moved;
}

bool PushOffHeightField(const NxHeightFieldShape& field, const Vec3d& from, double thickness, Vec3d& q)
{
    // Every cell whose surface rises above the particle counts: what lies below it is solid.
    const Vec3d boxMin(std::min(from.x, q.x) - thickness, std::min(from.y, q.y) - thickness,
                       std::min(from.z, q.z) - thickness);
    // Open upwards, so a particle that sank far below the surface still finds the cells above it.
    const Vec3d boxMax(std::max(from.x, q.x) + thickness, std::numeric_limits<double>::max(),
                       std::max(from.z, q.z) + thickness);
    SurfaceTriangle batch[kTriangleBatch];
    size_t count = 0;
    bool moved = false;
    field.forEachTriangle(boxMin, boxMax, [&](const Vec3d* corners, uint32_t, uint16_t) {
        SurfaceTriangle& t = batch[count];
        if (!MakeSurfaceTriangle(corners[0], corners[1], corners[2], t))
            return;
        // The side stays +1 here, so the normal itself has to point up. Turning it makes the
        // result independent of the winding and always lifts the particle, wherever it came from.
        if (t.normal.y < 0.0)
            t.normal = -t.normal;
        if (++count == kTriangleBatch) {
            moved = KeepOffTriangles(batch, count, thickness, q) || moved;
            count = 0;
        }
    });
    return KeepOffTriangles(batch, count, thickness, q) || moved;
}

}  // namespace

// The position is expected in world space and is written only when a push happened. Primitives
// supply their own normal, while the other kinds get it from the net displacement.
bool PushParticleOffShape(const NxShape& shape, const NxPose& pose, const Vector3f& previous, float thickness,
                          Vector3f& position, ClothContact& contact)
{
    const Vector3f local = pose.InverseTransform(position);
    Vector3f moved = local;
    Vector3f localNormal;
    switch (shape.getType())
    {
        case NX_SHAPE_SPHERE:
        case NX_SHAPE_CAPSULE:
        case NX_SHAPE_BOX:
        case NX_SHAPE_PLANE:
            if (!PushOffPrimitive(shape, moved, thickness, localNormal))
                return false;
            break;
        case NX_SHAPE_CONVEX:
        case NX_SHAPE_MESH:
        case NX_SHAPE_HEIGHTFIELD:
        {
            Vec3d q(local);
            // The earlier position is expressed in the shape's present pose, so a side is judged
            // against where the shape is now.
            const Vec3d from(pose.InverseTransform(previous));
            bool pushed = false;
            if (shape.getType() == NX_SHAPE_CONVEX)
                pushed = PushOffConvex(static_cast<const NxConvexShape&>(shape).getConvexMesh(), q, thickness);
            else if (shape.getType() == NX_SHAPE_MESH)
                pushed = PushOffMesh(static_cast<const NxTriangleMeshShape&>(shape).getTriangleMesh(), from, thickness, q);
            else
                pushed = PushOffHeightField(static_cast<const NxHeightFieldShape&>(shape), from, thickness, q);
            if (!pushed)
                return false;
            moved = q.ToFloat();
            // Several triangles may have moved the particle in turn, so the normal is that of the
            // whole displacement and not of one face.
            const Vector3f push = moved - local;
            const float length = Magnitude(push);
            // A push can shrink to nothing when rounded to float; without a usable direction no
            // contact is reported and the position stays as it was.
            if (!(length > kClothTinyLength))
                return false;
            localNormal = push / length;
            break;
        }
        default:
            return false;
    }
    position = pose.Transform(moved);
    contact.normal = pose.Rotate(localNormal);
    // One thickness back along the normal. For a single plane at height 0 and thickness 0.1 the
    // particle ends at 0.1 and the contact point at 0.
    contact.point = position - contact.normal * thickness;
    return true;
}

}  // namespace nxkit
