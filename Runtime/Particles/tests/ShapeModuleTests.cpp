// The shape module: where particles start and which way they go for the volume shapes and for
// meshes, its reseeding, its mesh caches and the mesh's messages, and its bounds.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Particles/tests/ParticleTestSupport.h"

namespace {

// Checks the shape module by passing new particles through the initial module and then the shape
// module with StartParticles, and reading positions, velocities and colours back from the store.
// The initial module sets a start that the shape then replaces, so without a usable mesh the
// initial values remain. Mesh shapes work from caches that AwakeAfterLoad fills and the mesh's own
// messages refresh, so the mesh tests set the mesh first and wake the system afterwards. GetBounds
// writes three minima followed by three maxima.
typedef ParticleTest ShapeModuleTest;

// One step of the generator undone: the x word that, stepped with the other words, gives `output`.
// After two draws from (x, y, z, w) the third draw's x is the original z, so choosing z fixes it.
void MakeThirdDrawZero(Rand& random)
{
    // The first two draws consume x and y and change w without using z, so the w read from this
    // copy stays right after z is replaced.
    Rand copy = random;
    copy.Get();
    copy.Get();
    // The third output is w2 ^ (w2 >> 19) ^ t ^ (t >> 8) with t = z ^ (z << 11).
    const uint32_t k = copy.w ^ (copy.w >> 19);
    // Undoes t ^ (t >> 8) = k, which makes the two parts of the output cancel to 0; the next term
    // would shift by 32 and drop out.
    const uint32_t t = k ^ (k >> 8) ^ (k >> 16) ^ (k >> 24);
    // Undoes z ^ (z << 11) = t the same way; a further term would shift by 33.
    random.z = t ^ (t << 11) ^ (t << 22);
}

std::vector<Vector3f> Positions(const ParticleSystemParticles& particles)
{
    return std::vector<Vector3f>(particles.position.begin(), particles.position.end());
}

TEST_F(ShapeModuleTest, AFreshModuleEmitsFromAConeBaseDisk)
{
    ParticleSystem& system = NewParticleSystem();
    const ShapeModule& shape = system.GetShapeModule();
    EXPECT_TRUE(shape.enabled);
    EXPECT_EQ(kShapeConeBaseDisk, shape.type);
    EXPECT_EQ(1.0f, shape.radius);
    EXPECT_EQ(25.0f, shape.angle);
    EXPECT_EQ(5.0f, shape.length);
    EXPECT_EQ(Rand(0).w, shape.random.w);
    StartParticles(system, system.GetParticles(), 200);
    const ParticleSystemParticles& particles = system.GetParticles();
    const float sin25 = std::sin(25.0f * kDegreesToRadians);
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const Vector3f& p = particles.position[i];
        EXPECT_EQ(0.0f, p.z);
        EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 1.0f + 1e-6f);
        // Directions inside the cone, the start speed kept.
        const Vector3f& v = particles.velocity[i];
        EXPECT_NEAR(1.0f, Magnitude(v), 1e-5f);
        // For a unit vector the sideways part is the sine of its angle to +z, so 25 degrees allows
        // about 0.4226.
        EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y), sin25 + 1e-5f);
        EXPECT_GT(v.z, 0.0f);
    }
}

TEST_F(ShapeModuleTest, VolumeShapesTable)
{
    // The box value is used for all three edges. The checks below use angle only for the cone base
    // disk and randomDirection only for the box.
    struct Case {
        int type;
        float angle;
        float box;
        bool randomDirection;
    } cases[] = {
        {kShapeConeBaseDisk, 0.0f, 1.0f, false},   {kShapeConeBaseRim, 0.0f, 1.0f, false},
        {kShapeBoxVolume, 25.0f, 0.0f, false},     {kShapeSphereSurface, 25.0f, 1.0f, false},
        {kShapeHemisphereVolume, 25.0f, 1.0f, false}, {kShapeConeVolume, 30.0f, 1.0f, false},
        {kShapeBoxVolume, 25.0f, 0.0f, true},      {kShapeConeBaseDisk, 30.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " random " << c.randomDirection);
        ParticleSystem& system = NewParticleSystem();
        ShapeModule& shape = system.GetShapeModule();
        shape.type = c.type;
        shape.angle = c.angle;
        shape.radius = 2.0f;
        shape.boxX = shape.boxY = shape.boxZ = c.box;
        shape.randomDirection = c.randomDirection;
        StartParticles(system, system.GetParticles(), 100);
        const ParticleSystemParticles& particles = system.GetParticles();
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const Vector3f& p = particles.position[i];
            const Vector3f& v = particles.velocity[i];
            // Holds for each row: the start speed of 1 survives whatever direction the shape
            // picks.
            EXPECT_NEAR(1.0f, Magnitude(v), 1e-5f);
            switch (c.type)
            {
                case kShapeConeBaseDisk:
                    if (c.angle == 0.0f)
                    {
                        EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), v);
                    }
                    else
                    {
                        // The last row also comes here: with random directions the cone still
                        // limits them, to sin(30 degrees) = 0.5 sideways.
                        EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y), std::sin(c.angle * kDegreesToRadians) + 1e-5f);
                    }
                    break;
                case kShapeConeBaseRim:
                    EXPECT_NEAR(2.0f, std::sqrt(p.x * p.x + p.y * p.y), 1e-5f);
                    break;
                case kShapeBoxVolume:
                    // A box of no size emits at the emitter, along +z unless directions are random.
                    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), p);
                    if (!c.randomDirection)
                    {
                        EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), v);
                    }
                    break;
                case kShapeSphereSurface:
                    EXPECT_NEAR(2.0f, Magnitude(p), 1e-5f);
                    // The velocity has length 1 and the position length 2, so the product over 2
                    // is the cosine between them; 1 means straight outwards.
                    EXPECT_NEAR(1.0f, Dot(v, p) / 2.0f, 1e-5f);
                    break;
                case kShapeHemisphereVolume:
                    EXPECT_GE(p.z, 0.0f);
                    EXPECT_LE(Magnitude(p), 2.0f + 1e-5f);
                    break;
                case kShapeConeVolume:
                {
                    // Points of the base move along their own direction by up to the length,
                    // and stay inside the shape's bounds.
                    float bounds[6] = {0, 0, 0, 0, 0, 0};
                    shape.GetBounds(bounds, Vector3f(1, 1, 1), 0.0f, 0.0f);
                    for (int axis = 0; axis < 3; ++axis)
                    {
                        EXPECT_GE(p[axis], bounds[axis] - 1e-4f);
                        EXPECT_LE(p[axis], bounds[axis + 3] + 1e-4f);
                    }
                    break;
                }
            }
        }
    }
}

TEST_F(ShapeModuleTest, ASphereDrawAtTheCentreGivesNoVelocity)
{
    ParticleSystem& system = NewParticleSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeSphereVolume;
    MakeThirdDrawZero(shape.random);
    // Draws from a copy, so the module's own generator still stands before the first of the three
    // draws.
    Rand check = shape.random;
    check.Get();
    check.Get();
    ASSERT_EQ(0.0f, check.GetFloat());
    StartParticles(system, system.GetParticles(), 1);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetParticles().position[0]);
    // The direction comes from the point itself, and a point at the centre has none, so the start
    // speed is dropped.
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetParticles().velocity[0]);
}

TEST_F(ShapeModuleTest, AFixedSeedRepeatsThePositionsAfterEveryReseed)
{
    ParticleSystem& system = NewParticleSystem();
    system.GetMainSettings().randomSeed = 77;
    system.GetShapeModule().type = kShapeSphereVolume;
    // Waking seeds the modules from randomSeed, so the first batch starts from the same state that
    // ResetSeed restores below.
    system.AwakeAfterLoad(kDefaultAwakeFromLoad);
    StartParticles(system, system.GetParticles(), 16);
    const std::vector<Vector3f> first = Positions(system.GetParticles());
    system.GetParticles().resize(0);
    StartParticles(system, system.GetParticles(), 16);
    // The generators run on between batches: emptying the store does not repeat the first batch,
    // only a reseed does.
    EXPECT_NE(first, Positions(system.GetParticles()));
    system.GetParticles().resize(0);
    system.GetShapeModule().ResetSeed(system.GetMainSettings());
    system.GetInitialModule().ResetSeed(system.GetMainSettings());
    StartParticles(system, system.GetParticles(), 16);
    EXPECT_EQ(first, Positions(system.GetParticles()));
}

TEST_F(ShapeModuleTest, MeshVerticesTintTheParticles)
{
    const std::vector<Vector3f> corners = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    // The expected colour is start colour times vertex colour over 255 per channel, alpha
    // included: 200 * 127 / 255 = 99.6 is stored as 100.
    struct Case {
        ColorRGBA32 vertexColor;
        ColorRGBA32 expected;
    } cases[] = {
        {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(200, 100, 50, 255)},
        {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0)},
        {ColorRGBA32(127, 255, 0, 255), ColorRGBA32(100, 100, 0, 255)},
    };
    for (int placement : {kMeshPlacementVertex, kMeshPlacementEdge, kMeshPlacementTriangle})
    {
        for (const Case& c : cases)
        {
            // The three corners share a colour, so a point blended between them on an edge or in
            // the triangle has the same tint as a vertex.
            Mesh& mesh = NewMesh(corners, {0, 1, 2}, kPrimitiveTriangles, {c.vertexColor, c.vertexColor, c.vertexColor});
            ParticleSystem& system = NewParticleSystem();
            system.GetInitialModule().startColor.maxColor = ColorRGBA32(200, 100, 50, 255);
            ShapeModule& shape = system.GetShapeModule();
            shape.type = kShapeMeshSurface;
            shape.placementMode = placement;
            shape.mesh = &mesh;
            // Has to come after the mesh is set; the assertion shows that the module took it up.
            system.AwakeAfterLoad(kDefaultAwakeFromLoad);
            ASSERT_EQ(&mesh, shape.GetCachedMesh());
            StartParticles(system, system.GetParticles(), 10);
            for (size_t i = 0; i < 10; ++i)
            {
                EXPECT_EQ(c.expected, system.GetParticles().color[i]) << "placement " << placement;
                const Vector3f& p = system.GetParticles().position[i];
                EXPECT_GE(p.x, -1e-6f);
                EXPECT_GE(p.y, -1e-6f);
                // The corners span the triangle x >= 0, y >= 0, x + y <= 1, a limit that holds for
                // all three placements.
                EXPECT_LE(p.x + p.y, 1.0f + 1e-5f);
                if (placement == kMeshPlacementEdge)
                {
                    EXPECT_TRUE(std::fabs(p.x) < 1e-6f || std::fabs(p.y) < 1e-6f || std::fabs(p.x + p.y - 1) < 1e-5f);
                }
            }
        }
    }
}

TEST_F(ShapeModuleTest, MeshCachesFollowTheMesh)
{
    // A strip of two triangles: converted, sorted by area, the larger first.
    const std::vector<Vector3f> strip = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(3, 1, 0)};
    // The strip stands for triangle 0, 1, 2 with area 0.5 and triangle 1, 2, 3 with base 3 and
    // height 1, so area 1.5.
    Mesh& mesh = NewMesh(strip, {0, 1, 2, 3}, kPrimitiveTriangleStrip);
    ParticleSystem& system = NewParticleSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeMeshSurface;
    shape.mesh = &mesh;
    system.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(2u, shape.GetTriangleCache().size());
    EXPECT_FLOAT_EQ(1.5f, shape.GetTriangleCache()[0].area);
    EXPECT_FLOAT_EQ(0.5f, shape.GetTriangleCache()[1].area);
    EXPECT_FLOAT_EQ(2.0f, shape.GetTotalArea());
    ASSERT_EQ(4u, shape.GetVertexCache().size());
    // The mesh was made without colours or normals, so the cache supplies white and a zero normal.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), shape.GetVertexCache()[3].color);
    EXPECT_EQ(Vector3f(0, 0, 0), shape.GetVertexCache()[3].normal);

    // The mesh's change and delete messages reach the module.
    const Vector3f moved[4] = {Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 0, 0), Vector3f(3, 1, 0)};
    // No second wake: the caches change through the message alone. Both triangles now have area 2,
    // so the total is 4 and their order does not matter.
    mesh.SetVertices(moved, 4);
    EXPECT_FLOAT_EQ(2.0f, shape.GetTriangleCache()[0].area);
    EXPECT_FLOAT_EQ(4.0f, shape.GetTotalArea());
    mesh.CleanupBeforeDelete();
    DestroySingleObject(&mesh);
    // The module must forget the deleted mesh, or the next start would work from an object that is
    // gone.
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    // Without a mesh the particles keep the initial module's start.
    StartParticles(system, system.GetParticles(), 3);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), system.GetParticles().position[2]);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), system.GetParticles().velocity[2]);
}

TEST_F(ShapeModuleTest, MeshesThatAreNotTrianglesAreNotUsed)
{
    const std::vector<Vector3f> quad = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    Mesh& mesh = NewMesh(quad, {0, 1, 2, 3}, kPrimitiveQuads);
    ParticleSystem& system = NewParticleSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = kShapeMeshSurface;
    shape.mesh = &mesh;
    system.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The mesh is refused when the system wakes, so the start below keeps the initial module's +z
    // direction.
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    StartParticles(system, system.GetParticles(), 2);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), system.GetParticles().velocity[1]);

    // A mesh whose only triangle has no area: the walk takes the first triangle.
    Mesh& flat = NewMesh({Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)}, {0, 1, 2}, kPrimitiveTriangles);
    shape.mesh = &flat;
    shape.placementMode = kMeshPlacementTriangle;
    system.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0.0f, shape.GetTotalArea());
    system.GetParticles().resize(0);
    StartParticles(system, system.GetParticles(), 2);
    // All corners coincide, so whatever weights are drawn the point is (1, 1, 1).
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), system.GetParticles().position[0]);
}

TEST_F(ShapeModuleTest, BoundsCoverTheShapeAndTheTravelAlongItsDirections)
{
    ParticleSystem& system = NewParticleSystem();
    ShapeModule& shape = system.GetShapeModule();
    float bounds[6] = {0, 0, 0, 0, 0, 0};
    // A cone base disk of radius 1 at 25 degrees, particles travelling 2 to 10 units.
    shape.GetBounds(bounds, Vector3f(1, 1, 1), 2.0f, 10.0f);
    const float s = std::sin(25.0f * kDegreesToRadians);
    // The larger distance counts: 1 + 10 * 0.4226 = 5.226 sideways, while forwards the full 10 is
    // taken, not 10 * cos(25 degrees).
    EXPECT_FLOAT_EQ(-1.0f - 10.0f * s, bounds[0]);
    EXPECT_FLOAT_EQ(0.0f, bounds[2]);
    EXPECT_FLOAT_EQ(1.0f + 10.0f * s, bounds[3]);
    EXPECT_FLOAT_EQ(10.0f, bounds[5]);
    // A box scaled by the emitter, moving along +z only.
    shape.type = kShapeBoxVolume;
    shape.boxX = 2.0f;
    shape.GetBounds(bounds, Vector3f(3, 1, 1), 0.0f, 4.0f);
    // Half of edge 2 scaled by 3 is 3. In z the edge is 1, so the box spans -0.5 to 0.5 and the 4
    // of travel adds only to the top.
    EXPECT_FLOAT_EQ(-3.0f, bounds[0]);
    EXPECT_FLOAT_EQ(3.0f, bounds[3]);
    EXPECT_FLOAT_EQ(-0.5f, bounds[2]);
    EXPECT_FLOAT_EQ(4.5f, bounds[5]);
    // Cone volumes: from the rim particles start up to length * cos(angle) high, inside the
    // volume up to the full length straight up.
    shape.type = kShapeConeVolumeFromRim;
    shape.angle = 60.0f;
    shape.GetBounds(bounds, Vector3f(1, 1, 1), 0.0f, 0.0f);
    // 5 * cos(60 degrees) = 2.5, below the 4.5 left from the box, so GetBounds replaces old values
    // instead of growing them.
    EXPECT_FLOAT_EQ(2.5f, bounds[5]);
    EXPECT_FLOAT_EQ(1.0f + 5.0f * std::sin(60.0f * kDegreesToRadians), bounds[3]);
    shape.type = kShapeConeVolume;
    shape.GetBounds(bounds, Vector3f(1, 1, 1), 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(5.0f, bounds[5]);
    // A sphere with random directions reaches as far every way.
    shape.type = kShapeSphereSurface;
    shape.randomDirection = true;
    // Negative distances count by magnitude: radius 1 plus 3 gives 4 on both sides.
    shape.GetBounds(bounds, Vector3f(1, 1, 1), -1.0f, -3.0f);
    EXPECT_FLOAT_EQ(-4.0f, bounds[1]);
    EXPECT_FLOAT_EQ(4.0f, bounds[4]);
}

}  // namespace
