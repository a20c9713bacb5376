/*
 * Picks a start point and direction for new particles in the emitter's own space, then moves both
 * into the particles' space. AwakeAfterLoad links the mesh, fills the flat caches and seeds the
 * generator; Start then reads just those caches and ends in ApplyShape for each particle it
 * places. Since ApplyShape takes the speed from the velocity already stored, the particles must
 * have been initialised first. The shapes share one generator, so changing the number or order of
 * draws changes what a given seed produces. GetBounds covers the same shapes without drawing, so a
 * change to a shape in Start needs a matching one there.
 */
#include "Runtime/Particles/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Meshes/TriangleStrips.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace {

const float kTwoPi = 2.0f * kPI;
const float kUnitEpsilon = 1e-5f;
// Compared with a squared length, so it stands for a length of 0.1.
const float kAxisEpsilonSquared = 0.01f;
const float kCubeRootExponent = 0.33333334f;
const Vector3f kForward(0.0f, 0.0f, 1.0f);
const Vector3f kUp(0.0f, 1.0f, 0.0f);
const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// v divided by its length, or the zero vector when the length is 1e-5 or less.
Vector3f Unit(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kUnitEpsilon ? v / length : Vector3f::zero;
}

// A value between a and b from a draw u: u = 0 gives b.
float Ranged(float u, float a, float b)
{
    // With u = 0.25, a = -1 and b = 1 the result is -0.25 + 0.75 = 0.5.
    return u * a + (1.0f - u) * b;
}

// The cone's half-angle in radians, computed as the shapes' formulas expect.
float ConeAngle(float degrees)
{
    return ((degrees / 360.0f) * 2.0f) * kPI;
}

// Mixes one colour channel of three vertices by the weights a, b and c. The clamp keeps rounding
// in the weights from pushing the cast out of range, and adding 0.5 rounds to nearest: weights
// 0.5, 0.5, 0 on 255, 0, 0 give 127.5 + 0.5 = 128.
uint8_t BlendedChannel(float a, float b, float c, uint8_t v0, uint8_t v1, uint8_t v2)
{
    const float value = a * (float(v0) / 255.0f) + b * (float(v1) / 255.0f) + c * (float(v2) / 255.0f);
    return uint8_t(ClampNumber(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Multiplies two channels in integers. The + 1 makes a vertex value of 255 leave the particle's
// channel unchanged, while 0 still gives 0; 200 tinted by 127 is 200 * 128 / 256 = 100.
uint8_t TintChannel(uint8_t particle, uint8_t vertex)
{
    return uint8_t((uint32_t(particle) * (uint32_t(vertex) + 1)) >> 8);
}

}  // namespace

ShapeModule::ShapeModule(ParticleSystem* owner)
    : ParticleSystemModule(true),
      random(0),
      m_VertexCache(kMemParticles),
      m_TriangleCache(kMemParticles),
      m_MeshUserNode(owner),
      m_Owner(owner)
{
}

ShapeModule::~ShapeModule()
{
    // The node is a member, so it has to leave the mesh's list before its memory goes away.
    m_MeshUserNode.Clear();
}

void ShapeModule::ResetSeed(const ParticleSystemMainSettings& mainSettings)
{
    // A seed other than 0 restarts the same sequence at each reset; 0 takes a new seed each time.
    const uint32_t seed = mainSettings.randomSeed != 0 ? mainSettings.randomSeed : NextParticleSystemSeed();
    random.SetSeed(seed);
}

void ShapeModule::AwakeAfterLoad(ParticleSystem* system, const ParticleSystemMainSettings& mainSettings)
{
    // Unlinks first, since a reload may bring another mesh or none. The pointer must be set before
    // RebuildMeshCache, which reads m_CachedMesh and not the serialized reference.
    m_MeshUserNode.Clear();
    m_Owner = system;
    m_CachedMesh = mesh;
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddObjectUser(m_MeshUserNode);
    RebuildMeshCache();
    ResetSeed(mainSettings);
}

void ShapeModule::ClearMesh()
{
    // Start tests this pointer before it looks at the caches, so their remaining contents place no
    // more particles.
    m_CachedMesh = nullptr;
}

void ShapeModule::ClearMeshCaches()
{
    m_VertexCache.resize_uninitialized(0);
    m_TriangleCache.resize_uninitialized(0);
    // RebuildMeshCache adds to this sum, so a total left from the previous mesh would skew the
    // choice of triangles.
    m_TotalArea = 0.0f;
}

void ShapeModule::RebuildMeshCache()
{
    ClearMeshCaches();
    if (m_CachedMesh == nullptr)
        return;
    const Mesh& source = *m_CachedMesh;
    const StrideIterator<Vector3f> positions = source.GetVertexBegin();
    // A mesh without positions counts as having no vertices: each triangle then fails the index
    // test below, both caches stay empty and Start leaves the particles alone.
    const uint32_t vertexCount = positions.IsNull() ? 0 : source.GetVertexCount();

    // The first sub-mesh's triangles: a list as it is, a strip converted; other topologies are
    // not used at all.
    const uint16_t* indices = nullptr;
    int triangleCount = 0;
    // Declared outside the branch because indices may point into it until the triangle loop has
    // finished.
    dynamic_array<uint16_t> stripTriangles(kMemTempAlloc);
    if (source.GetSubMeshCount() > 0)
    {
        const SubMesh& subMesh = source.GetSubMesh(0);
        const uint16_t* subMeshIndices = source.GetSubMeshBuffer16(0);
        if (subMesh.topology == kPrimitiveTriangles)
        {
            indices = subMeshIndices;
            // Leftover indices are dropped by the integer division: 8 indices make 2 triangles.
            // Without an index buffer the count is 0, so the null pointer isn't read.
            triangleCount = subMeshIndices != nullptr ? int(subMesh.indexCount / 3) : 0;
        }
        else if (subMesh.topology == kPrimitiveTriangleStrip)
        {
            if (subMeshIndices != nullptr && subMesh.indexCount > 0)
            {
                triangleCount = CountTrianglesInStrip(subMeshIndices, int(subMesh.indexCount));
                stripTriangles.resize_uninitialized(size_t(triangleCount) * 3);
                StripToTriangleList(subMeshIndices, int(subMesh.indexCount), stripTriangles.data());
                indices = stripTriangles.data();
            }
        }
        else
        {
            // With no pointer and empty caches, Start places nothing and GetBounds falls back to a
            // box of zero size.
            m_CachedMesh = nullptr;
            return;
        }
    }

    m_TriangleCache.reserve(size_t(triangleCount));
    for (int t = 0; t < triangleCount; ++t)
    {
        ShapeMeshTriangle triangle;
        triangle.i0 = indices[t * 3];
        triangle.i1 = indices[t * 3 + 1];
        triangle.i2 = indices[t * 3 + 2];
        // The mesh keeps its sub-meshes inside its vertices; a triangle outside them is skipped.
        if (triangle.i0 >= vertexCount || triangle.i1 >= vertexCount || triangle.i2 >= vertexCount)
            continue;
        const Vector3f p0 = positions[triangle.i0];
        // Half the length of the edges' cross product: edges (2, 0, 0) and (0, 3, 0) give 6 / 2 =
        // 3. Skipped triangles don't enter the total, so it matches the cached ones.
        triangle.area = 0.5f * Magnitude(Cross(positions[triangle.i1] - p0, positions[triangle.i2] - p0));
        m_TotalArea += triangle.area;
        m_TriangleCache.push_back(triangle);
    }
    // The order doesn't change a triangle's chance of being chosen; having the large ones first
    // lets the linear search in StartMeshParticle stop early.
    std::sort(m_TriangleCache.begin(), m_TriangleCache.end(),
              [](const ShapeMeshTriangle& a, const ShapeMeshTriangle& b) { return a.area > b.area; });

    const StrideIterator<Vector3f> normals = source.GetNormalBegin();
    const StrideIterator<ColorRGBA32> colors = source.GetColorBegin();
    // The entries start uninitialised, so the loop has to write each field. A missing normal
    // becomes the zero vector, which gives the particle no velocity unless directions are random;
    // missing colours become white, which leaves the particle's colour as it is.
    m_VertexCache.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        ShapeMeshVertex& vertex = m_VertexCache[v];
        vertex.position = positions[v];
        vertex.normal = normals.IsNull() ? Vector3f::zero : normals[v];
        vertex.color = colors.IsNull() ? kOpaqueWhite : colors[v];
    }
}

Vector3f ShapeModule::DrawSphereDirection()
{
    // On a sphere, equal steps in z cover equal areas, so a uniform z avoids crowding at the
    // poles. A draw of 0.25 gives z = 0.5 and a circle of radius s = 0.866.
    const float z = Ranged(Draw(), -1.0f, 1.0f);
    const float phi = Ranged(Draw(), 0.0f, kTwoPi);
    const float s = std::sqrt(1.0f - z * z);
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

Vector3f ShapeModule::DrawConeDirection(float sinA, float cosA)
{
    const float phi = Ranged(Draw(), 0.0f, kTwoPi);
    // The square root spreads the points evenly over the disk's area. The returned vector is
    // shorter than 1 unless r is 1; ApplyShape normalises it.
    const float r = std::sqrt(1.0f - Draw());
    return Vector3f(sinA * r * std::cos(phi), sinA * r * std::sin(phi), cosA);
}

void ShapeModule::ApplyShape(const Matrix4x4f& emitterMatrix, const Vector3f& scale,
                             ParticleSystemParticles& particles, size_t i, Vector3f p, Vector3f d, bool randomize)
{
    // Replaces the direction after the shape has made its own draws, so the start point for a
    // given generator state is the same with or without random directions.
    if (randomize)
        d = DrawSphereDirection();
    d = Unit(d);
    p = Vector3f(p.x * scale.x, p.y * scale.y, p.z * scale.z);
    // Taking the translation out leaves the rotated offset alone, which is added to the position
    // the particle already has.
    const Vector3f w = emitterMatrix.MultiplyPoint3(p) - emitterMatrix.GetPosition();
    particles.position[i] += w;
    // Only the length of the initial velocity survives: (0, 0, 5) with direction (1, 0, 0) and an
    // identity matrix becomes (5, 0, 0). A zero direction stops the particle.
    const float speed = Magnitude(particles.velocity[i]);
    particles.velocity[i] = emitterMatrix.MultiplyVector3(d * speed);
    if (particles.usesAxisOfRotation)
    {
        // The axis is perpendicular to forward and the direction. Within about 6 degrees of the z
        // axis that product is too short to rely on, so the offset is tried instead, then plain
        // up, which also keeps the division below away from zero.
        Vector3f axis = Cross(kForward, d);
        if (SqrMagnitude(axis) <= kAxisEpsilonSquared)
            axis = Cross(kForward, w);
        if (SqrMagnitude(axis) <= kAxisEpsilonSquared)
            axis = kUp;
        particles.axisOfRotation[i] = axis / Magnitude(axis);
    }
}

void ShapeModule::StartMeshParticle(const Matrix4x4f& emitterMatrix, const Vector3f& scale,
                                    ParticleSystemParticles& particles, size_t i)
{
    Vector3f p, d;
    ColorRGBA32 tint;
    if (placementMode == kMeshPlacementVertex)
    {
        // The remainder needs a cache that isn't empty, which Start checks before calling.
        const ShapeMeshVertex& vertex = m_VertexCache[random.Get() % m_VertexCache.size()];
        p = vertex.position;
        d = vertex.normal;
        tint = vertex.color;
    }
    else
    {
        // Chooses a triangle in proportion to its area by walking the running sum. With areas 6,
        // 3, 1 and a draw of 0.3 the target is 7; the sums 6 and 9 pick the second triangle.
        const float target = (1.0f - Draw()) * m_TotalArea;
        // Stays at the largest triangle if rounding leaves the sum just below the target; the
        // total was added up in a different order from this one.
        size_t chosen = 0;
        float sum = 0.0f;
        for (size_t t = 0; t < m_TriangleCache.size(); ++t)
        {
            sum += m_TriangleCache[t].area;
            if (sum >= target)
            {
                chosen = t;
                break;
            }
        }
        const ShapeMeshTriangle& triangle = m_TriangleCache[chosen];
        float a = Draw();
        float b = Draw();
        // Two draws cover a square, of which the triangle is one half. Mirroring the other half
        // keeps the spread even and c from going negative: 0.8 and 0.6 become 0.2 and 0.4, with c
        // = 0.4.
        if (a + b > 1.0f)
        {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        float c = 1.0f - a - b;
        if (placementMode == kMeshPlacementEdge)
        {
            // Removes one corner at random and splits its weight between the other two, so the sum
            // stays 1 and the point lands on the opposite edge: 0.2, 0.4, 0.4 becomes 0, 0.5, 0.5
            // in case 0.
            switch (random.Get() % 3)
            {
                case 0: b += a / 2.0f; c += a / 2.0f; a = 0.0f; break;
                case 1: a += b / 2.0f; c += b / 2.0f; b = 0.0f; break;
                default: a += c / 2.0f; b += c / 2.0f; c = 0.0f; break;
            }
        }
        const ShapeMeshVertex& v0 = m_VertexCache[triangle.i0];
        const ShapeMeshVertex& v1 = m_VertexCache[triangle.i1];
        const ShapeMeshVertex& v2 = m_VertexCache[triangle.i2];
        p = v0.position * a + v1.position * b + v2.position * c;
        d = v0.normal * a + v1.normal * b + v2.normal * c;
        tint = ColorRGBA32(BlendedChannel(a, b, c, v0.color.r, v1.color.r, v2.color.r),
                           BlendedChannel(a, b, c, v0.color.g, v1.color.g, v2.color.g),
                           BlendedChannel(a, b, c, v0.color.b, v1.color.b, v2.color.b),
                           BlendedChannel(a, b, c, v0.color.a, v1.color.a, v2.color.a));
    }
    ApplyShape(emitterMatrix, scale, particles, i, p, d, randomDirection);
    // The tint multiplies the colour the particle already has, alpha included.
    ColorRGBA32& color = particles.color[i];
    color = ColorRGBA32(TintChannel(color.r, tint.r), TintChannel(color.g, tint.g), TintChannel(color.b, tint.b),
                        TintChannel(color.a, tint.a));
}

void ShapeModule::Start(const ParticleSystemMainSettings&, const ParticleSystemRunState& state,
                        ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex)
{
    const size_t count = particles.size();
    const Vector3f& scale = state.emitterScale;
    if (type == kShapeMeshSurface)
    {
        // Returning here leaves the particles at their initial position and velocity. Both caches
        // are required in each placement mode, even though vertex placement reads just one.
        if (m_CachedMesh == nullptr || m_VertexCache.empty() || m_TriangleCache.empty())
            return;
        for (size_t i = fromIndex; i < count; ++i)
            StartMeshParticle(emitterMatrix, scale, particles, i);
        return;
    }

    const float coneAngle = ConeAngle(angle);
    const float sinA = std::sin(coneAngle);
    const float cosA = std::cos(coneAngle);
    const float R = radius;
    for (size_t i = fromIndex; i < count; ++i)
    {
        Vector3f p, d;
        // A copy for this particle, because the cone-base cases handle random directions
        // themselves and switch it off.
        bool randomize = randomDirection;
        switch (type)
        {
            case kShapeSphereVolume:
            case kShapeHemisphereVolume:
            case kShapeSphereSurface:
            case kShapeHemisphereSurface:
            {
                p = DrawSphereDirection() * R;
                // Volume grows with the cube of the radius, so the cube root keeps the centre from
                // crowding: a draw of 0.125 lands at half the radius, which encloses an eighth of
                // the volume.
                if (type == kShapeSphereVolume || type == kShapeHemisphereVolume)
                    p *= std::pow(Draw(), kCubeRootExponent);
                // Mirroring the lower half up keeps the distribution even and costs no extra
                // draws.
                if (type == kShapeHemisphereVolume || type == kShapeHemisphereSurface)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            }
            case kShapeConeBaseDisk:
            case kShapeConeVolume:
            {
                const float phi = Ranged(Draw(), 0.0f, kTwoPi);
                const float r = std::sqrt(1.0f - Draw());
                p = Vector3f(R * r * std::cos(phi), R * r * std::sin(phi), 0.0f);
                // The sideways part grows with r, so a particle at the centre moves straight along
                // z and one at the rim leans by the full cone angle.
                d = Vector3f(sinA * r * std::cos(phi), sinA * r * std::sin(phi), cosA);
                if (type == kShapeConeVolume)
                {
                    // The direction is normalised first so that length is a true distance along
                    // the particle's path.
                    p += Unit(d) * length * Draw();
                }
                else
                {
                    // A random direction from the base stays inside the cone; clearing randomize
                    // keeps ApplyShape from replacing it with one from the whole sphere.
                    if (randomDirection)
                        d = DrawConeDirection(sinA, cosA);
                    randomize = false;
                }
                break;
            }
            case kShapeBoxVolume:
            {
                const float hx = boxX * 0.5f, hy = boxY * 0.5f, hz = boxZ * 0.5f;
                // Drawn in separate initialisers because C++ doesn't fix the order in which
                // function arguments are evaluated, and the axes could otherwise swap draws.
                const float u1 = Draw(), u2 = Draw(), u3 = Draw();
                p = Vector3f(Ranged(u1, -hx, hx), Ranged(u2, -hy, hy), Ranged(u3, -hz, hz));
                d = kForward;
                break;
            }
            case kShapeConeBaseRim:
            case kShapeConeVolumeFromRim:
            {
                const float phi = Ranged(Draw(), 0.0f, kTwoPi);
                const Vector3f rim = Unit(Vector3f(std::cos(phi), std::sin(phi), 0.0f));
                p = Vector3f(R * rim.x, R * rim.y, 0.0f);
                d = Vector3f(sinA * rim.x, sinA * rim.y, cosA);
                if (type == kShapeConeVolumeFromRim)
                {
                    p += Unit(d) * length * Draw();
                }
                else
                {
                    if (randomDirection)
                        d = DrawConeDirection(sinA, cosA);
                    randomize = false;
                }
                break;
            }
            default:
                // Only damaged data not yet repaired by CheckConsistency gets here.
                return;
        }
        ApplyShape(emitterMatrix, scale, particles, i, p, d, randomize);
    }
}

void ShapeModule::GetBounds(float (&bounds)[6], const Vector3f& scale, float minDistance, float maxDistance) const
{
    const float R = radius;
    const float sinA = std::sin(ConeAngle(angle));
    const float cosA = std::cos(ConeAngle(angle));
    // The incoming values survive just for a type outside the enumeration; the cases below
    // overwrite them for the others.
    Vector3f shapeMin(bounds[0], bounds[1], bounds[2]);
    Vector3f shapeMax(bounds[3], bounds[4], bounds[5]);
    switch (type)
    {
        case kShapeSphereVolume:
        case kShapeSphereSurface:
            shapeMin = Vector3f(-R, -R, -R);
            shapeMax = Vector3f(R, R, R);
            break;
        case kShapeHemisphereVolume:
        case kShapeHemisphereSurface:
            shapeMin = Vector3f(-R, -R, 0.0f);
            shapeMax = Vector3f(R, R, R);
            break;
        case kShapeConeBaseDisk:
        case kShapeConeBaseRim:
            shapeMin = Vector3f(-R, -R, 0.0f);
            shapeMax = Vector3f(R, R, 0.0f);
            break;
        case kShapeBoxVolume:
            shapeMin = Vector3f(-boxX * 0.5f, -boxY * 0.5f, -boxZ * 0.5f);
            shapeMax = Vector3f(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
            break;
        case kShapeMeshSurface:
            shapeMin = shapeMax = Vector3f::zero;
            if (m_CachedMesh != nullptr && m_CachedMesh->GetSubMeshCount() > 0)
            {
                const AABB& box = m_CachedMesh->GetSubMesh(0).localAABB;
                shapeMin = box.GetCenter() - box.GetExtent();
                shapeMax = box.GetCenter() + box.GetExtent();
            }
            break;
        case kShapeConeVolume:
        case kShapeConeVolumeFromRim:
        {
            // The widest reach is a rim point moved the full length at the cone angle: radius 1,
            // length 5 and 30 degrees give 1 + 2.5 = 3.5.
            const float e = R + length * sinA;
            shapeMin = Vector3f(-e, -e, 0.0f);
            // Points of the rim move along the cone's side, up to length * cos(angle) high; a
            // volume point nearer the axis moves more steeply, the centre's straight up by length.
            shapeMax = Vector3f(e, e, type == kShapeConeVolume ? length : length * cosA);
            break;
        }
        default:
            break;
    }
    shapeMin = Vector3f(shapeMin.x * scale.x, shapeMin.y * scale.y, shapeMin.z * scale.z);
    shapeMax = Vector3f(shapeMax.x * scale.x, shapeMax.y * scale.y, shapeMax.z * scale.z);

    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f directionMin(infinity, infinity, infinity);
    Vector3f directionMax(-infinity, -infinity, -infinity);
    const bool coneBase = type == kShapeConeBaseDisk || type == kShapeConeBaseRim;
    if (randomDirection)
    {
        // Matches Start, where a random direction from a cone's base still lies within the cone.
        if (coneBase)
        {
            directionMin = Vector3f(-sinA, -sinA, 0.0f);
            directionMax = Vector3f(sinA, sinA, 1.0f);
        }
        else
        {
            directionMin = Vector3f(-1.0f, -1.0f, -1.0f);
            directionMax = Vector3f(1.0f, 1.0f, 1.0f);
            // The directions range evenly both ways here, so the sign of a distance has no
            // meaning.
            minDistance = std::fabs(minDistance);
            maxDistance = std::fabs(maxDistance);
        }
    }
    else
    {
        switch (type)
        {
            case kShapeSphereVolume:
            case kShapeSphereSurface:
            case kShapeMeshSurface:
                directionMin = Vector3f(-1.0f, -1.0f, -1.0f);
                directionMax = Vector3f(1.0f, 1.0f, 1.0f);
                break;
            case kShapeHemisphereVolume:
            case kShapeHemisphereSurface:
                directionMin = Vector3f(-1.0f, -1.0f, 0.0f);
                directionMax = Vector3f(1.0f, 1.0f, 1.0f);
                break;
            case kShapeBoxVolume:
                directionMin = Vector3f::zero;
                directionMax = kForward;
                break;
            case kShapeConeBaseDisk:
            case kShapeConeBaseRim:
            case kShapeConeVolume:
            case kShapeConeVolumeFromRim:
                directionMin = Vector3f(-sinA, -sinA, 0.0f);
                // The z limit is 1 rather than cosA because particles from the middle of the base
                // travel straight along the axis.
                directionMax = Vector3f(sinA, sinA, 1.0f);
                break;
            default:
                break;
        }
    }

    for (int axis = 0; axis < 3; ++axis)
    {
        const float x = minDistance, b = maxDistance;
        const float dMin = directionMin[axis], dMax = directionMax[axis];
        const float sMin = shapeMin[axis], sMax = shapeMax[axis];
        // The shape's own limits are among the candidates, so the box doesn't shrink below the
        // shape. With a shape from -1 to 1, directions from -1 to 1 and distances 0 and 5, the
        // axis runs from -6 to 6.
        bounds[axis] = std::min(std::min(x * dMax, x * dMin), std::min(sMin + b * dMin, sMin));
        bounds[axis + 3] = std::max(std::max(sMax + b * dMax, sMax), std::max(x * dMin, x * dMax));
    }
}

void ShapeModule::CheckConsistency()
{
    // Keeps Start out of its default case, which would abandon the remaining particles.
    type = ClampNumber(type, 0, kShapeTypeCount - 1);
    placementMode = ClampNumber(placementMode, int(kMeshPlacementVertex), int(kMeshPlacementTriangle));
    angle = ClampNumber(angle, 0.0f, 90.0f);
    // Written so that a NaN, for which the comparison is false, becomes the minimum too; the
    // lengths below turn it into 0 the same way.
    radius = radius > kMinRadius ? radius : kMinRadius;
    length = length > 0.0f ? length : 0.0f;
    boxX = boxX > 0.0f ? boxX : 0.0f;
    boxY = boxY > 0.0f ? boxY : 0.0f;
    boxZ = boxZ > 0.0f ? boxZ : 0.0f;
}
