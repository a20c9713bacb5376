// The kit's cloth: cooked cloth meshes and damaged streams, the receive buffers, hanging from an
// attachment, resting on a sphere at the thickness and on hulls, meshes and height fields, keeping
// off itself, pushing two-way bodies where it touches them, tearing with parent indices,
// attachments that let go or end with their shape, pressure, sleep, and no memory left once
// everything is released.
#include <cmath>
#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/tests/KitTestSupport.h"
#include "Platform/PhysX/tests/SurfaceTestSupport.h"

namespace {

/// A square grid of n x n vertices, spacing apart, in the plane y = 0 from the origin towards +x and +z.
struct GridMesh {
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    int n;
    float spacing;
    GridMesh(int count, float apart) : n(count), spacing(apart)
    {
        // Vertices are stored row by row: vertex i * n + j lies at x = i * spacing, z = j *
        // spacing. The tests rely on this, for instance in taking vertex 4 of a 3 x 3 grid as its
        // centre and the first n vertices as the edge at x = 0.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.push_back(Vector3f(i * spacing, 0.0f, j * spacing));
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                // From a, b is one step along z and c one step along x, so both triangles of the
                // cell are wound alike, with (b - a) x (c - a) pointing to +y. A grid has 2 * (n -
                // 1) * (n - 1) triangles, 8 for n = 3. The 16-bit indices limit n to 256.
                uint16_t a = uint16_t(i * n + j), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                indices.insert(indices.end(), {a, b, c, b, d, c});
            }
    }
};

/// Receive buffers with room for factor times the mesh.
struct Receiver {
    // The cloth's description holds raw pointers into these vectors and to the counters, so a
    // Receiver must stay in place and keep its sizes for as long as a cloth writes to it. Each
    // cloth that lives beside another needs its own.
    std::vector<Vector3f> positions, normals;
    std::vector<uint16_t> indices, parents;
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;

    NxMeshData Make(size_t vertices, size_t indexTotal, int factor)
    {
        // Room beyond the mesh itself is for vertices added by tearing: a 6 x 6 grid with factor 2
        // gets 72 vertices and 300 indices. Indices and parents are sized apart, since parents go
        // by vertex.
        positions.assign(vertices * factor, Vector3f());
        normals.assign(vertices * factor, Vector3f());
        indices.assign(indexTotal * factor, 0);
        parents.assign(vertices * factor, 0);
        NxMeshData data;
        data.verticesPosBegin = positions.data();
        data.verticesPosByteStride = sizeof(Vector3f);
        data.verticesNormalBegin = normals.data();
        data.verticesNormalByteStride = sizeof(Vector3f);
        data.maxVertices = uint32_t(positions.size());
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = indices.data();
        data.indicesByteStride = sizeof(uint16_t);
        data.maxIndices = uint32_t(indices.size());
        data.numIndicesPtr = &indexCount;
        data.parentIndicesBegin = parents.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        data.maxParentIndices = uint32_t(parents.size());
        data.numParentIndicesPtr = &parentCount;
        data.flags = NX_MDF_16_BIT_INDICES;
        return data;
    }
};

// Adds cloth helpers to the kit's fixture. MakeCloth uses the one shared receiver, so a test with
// a second cloth cooks and describes that one by hand with a Receiver of its own.
class ClothTest : public KitTest {
protected:
    NxClothMesh* Cook(const std::vector<Vector3f>& points, const std::vector<uint16_t>& indices, bool tearable)
    {
        MemoryStream stream;
        // Failed cooking gives null here, which MakeCloth passes on, so a test sees it as a
        // missing cloth.
        if (!CookClothTriangles(points, indices, tearable, stream))
            return nullptr;
        return sdk->createClothMesh(stream);
    }
    NxCloth* MakeCloth(const GridMesh& grid, NxClothDesc& desc, int factor = 1, bool tearable = false)
    {
        // The caller's description is filled in place, mesh and buffers included. Tests use this
        // afterwards by copying it and changing a single field.
        desc.clothMesh = Cook(grid.points, grid.indices, tearable);
        if (desc.clothMesh == nullptr)
            return nullptr;
        desc.meshData = receiver.Make(grid.points.size(), grid.indices.size(), factor);
        return scene->createCloth(desc);
    }
    void Run(float seconds)
    {
        // Rounding to the nearest count keeps a quotient that falls just short of a whole number
        // from losing a step; Run(kStep) is exactly one step. Each step is waited for, so the
        // receive buffers may be read once this returns.
        for (int i = 0; i < int(std::lround(seconds / kStep)); ++i) {
            scene->simulate(kStep);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }
    NxShape* StaticBox(const Vector3f& half, const Vector3f& position)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        return AddStatic(box, NxPose::FromQuaternion(Quaternionf::identity, position));
    }

    Receiver receiver;
};

TEST_F(ClothTest, CookedMeshRoundTripsAndDamagedStreamsMakeNoMesh)
{
    GridMesh grid(3, 0.5f);
    NxClothMesh* mesh = Cook(grid.points, grid.indices, true);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbVertices(), 9u);
    EXPECT_EQ(mesh->getNbTriangles(), 8u);
    EXPECT_TRUE(mesh->isTearable());
    // Vertex 4 is the middle of the grid, at (0.5, 0, 0.5); cooking has to keep the order of the
    // vertices for this to match.
    EXPECT_EQ(mesh->getVertices()[4], grid.points[4]);
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u);

    MemoryStream good;
    ASSERT_TRUE(CookClothTriangles(grid.points, grid.indices, false, good));
    struct Damage {
        const char* what;
        uint32_t offset;
        uint32_t length;
    };
    // Byte 4 is the version, byte 30 lies in the positions; the last case cuts the checksum off.
    const Damage damages[] = {{"version", 4, good.GetWritePosition()},
                              {"position byte", 30, good.GetWritePosition()},
                              {"truncated", 0xFFFFFFFF, good.GetWritePosition() - 4}};
    // The truncated case has an offset past the end, so no byte is flipped and its shorter length
    // is the sole damage. In the others the exclusive or with a nonzero value is certain to change
    // the byte.
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes(good.GetBuffer(), good.GetBuffer() + damage.length);
        if (damage.offset < bytes.size())
            bytes[damage.offset] ^= 0x5A;
        MemoryStream damaged(bytes.data(), uint32_t(bytes.size()));
        // Cleared for each case, so that an error reported for one cannot satisfy the check of the
        // next.
        output.errors.clear();
        EXPECT_EQ(sdk->createClothMesh(damaged), nullptr) << damage.what;
        EXPECT_FALSE(output.errors.empty()) << damage.what;
    }
    // The one mesh counted is the good one from the start: a refused stream must not leave a
    // half-made mesh registered.
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u);

    // A triangle mesh stream is no cloth mesh.
    NxTriangleMeshDesc triangles;
    triangles.numVertices = uint32_t(grid.points.size());
    triangles.numTriangles = uint32_t(grid.indices.size() / 3);
    triangles.pointStrideBytes = sizeof(Vector3f);
    // Three 16-bit indices make 6 bytes per triangle.
    triangles.triangleStrideBytes = 6;
    triangles.points = grid.points.data();
    triangles.triangles = grid.indices.data();
    triangles.flags = NX_MF_16_BIT_INDICES;
    MemoryStream other;
    ASSERT_TRUE(NxCookTriangleMesh(triangles, other));
    EXPECT_EQ(sdk->createClothMesh(other), nullptr);
}

// The buffers are checked without a simulation step in between, so creation itself has to fill
// them, with the vertices already moved by the global pose.
TEST_F(ClothTest, CreationWritesTheReceiveBuffersAndRefusesInvalidDescriptions)
{
    GridMesh grid(4, 0.25f);
    NxClothDesc desc;
    desc.globalPose.position = Vector3f(0.0f, 2.0f, 0.0f);
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(receiver.vertexCount, 16u);
    EXPECT_EQ(receiver.indexCount, uint32_t(grid.indices.size()));
    EXPECT_EQ(receiver.parentCount, 16u);
    EXPECT_FLOAT_EQ(receiver.positions[5].y, 2.0f);
    // Before any tearing each vertex is its own parent.
    EXPECT_EQ(receiver.parents[7], 7u);
    // The grid's triangles face -y or +y; every normal is vertical and unit.
    EXPECT_NEAR(std::fabs(receiver.normals[5].y), 1.0f, 1e-5f);
    EXPECT_EQ(scene->getNbCloths(), 1u);
    EXPECT_EQ(cloth->getClothMesh()->getReferenceCount(), 1u);

    NxClothMesh* mesh = cloth->getClothMesh();
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u) << "refused while a cloth uses it";

    NxClothDesc bad = desc;
    // One vertex fewer than the 16 of the grid. The description is copied afresh before each
    // change, so every refusal is down to one fault.
    bad.meshData.maxVertices = 15;
    EXPECT_EQ(scene->createCloth(bad), nullptr);
    bad = desc;
    bad.clothMesh = nullptr;
    EXPECT_EQ(scene->createCloth(bad), nullptr);
    bad = desc;
    bad.tearFactor = 0.5f;
    EXPECT_EQ(scene->createCloth(bad), nullptr);
    EXPECT_EQ(scene->getNbCloths(), 1u);

    // The cloth goes first: while it refers to the mesh, releasing the mesh is refused, as shown
    // above.
    scene->releaseCloth(*cloth);
    EXPECT_EQ(scene->getNbCloths(), 0u);
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 0u);
}

TEST_F(ClothTest, GridAttachedByItsEdgeHangsBelowTheBoxWithoutStretchingMuch)
{
    GridMesh grid(11, 0.1f);
    // The box spans x from -0.05 to 0.05 and z from -0.1 to 1.1. It therefore holds the 11
    // vertices of the row at x = 0, while the next row at x = 0.1 is outside and hangs free.
    NxShape* box = StaticBox(Vector3f(0.05f, 0.05f, 0.6f), Vector3f(0.0f, 0.0f, 0.5f));
    NxClothDesc desc;
    desc.thickness = 0.02f;
    desc.flags |= NX_CLF_DAMPING | NX_CLF_BENDING;
    desc.dampingCoefficient = 0.2f;
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(box, 0);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 11u);

    Run(2.0f);
    for (int i = 1; i < grid.n; ++i)
        for (int j = 0; j < grid.n; ++j) {
            const Vector3f p = receiver.positions[size_t(i * grid.n + j)];
            const Vector3f edgePoint(0.0f, 0.0f, j * grid.spacing);
            EXPECT_LT(p.y, -0.05f) << i << "," << j;
            // Row i is joined to its edge point by i straight grid edges, so an unstretched cloth
            // cannot be further away than i * spacing. The bound allows 5 % more, for example 1.05
            // m for the last row, and so measures stretch whatever way the cloth swings.
            EXPECT_LE(Magnitude(p - edgePoint), 1.05f * i * grid.spacing) << i << "," << j;
        }
}

TEST_F(ClothTest, ClothDroppedOnASphereStaysOutsideItByTheThickness)
{
    GridMesh grid(9, 0.1f);
    NxSphereShapeDesc sphere;
    sphere.radius = 0.3f;
    AddStatic(sphere, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0.4f, 0.0f, 0.4f)));
    NxClothDesc desc;
    desc.thickness = 0.05f;
    desc.globalPose.position = Vector3f(0.0f, 0.6f, 0.0f);
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);

    // Starts above the drop height of 0.6 m, so the first step sets it. The lowest height reached
    // is kept because the cloth may slide off later.
    float lowestCentre = 1.0f;
    for (int step = 0; step < 60; ++step) {
        Run(kStep);
        for (uint32_t i = 0; i < receiver.vertexCount; ++i) {
            float distance = Magnitude(receiver.positions[i] - Vector3f(0.4f, 0.0f, 0.4f));
            // The bound is the sphere's radius of 0.3 plus the thickness of 0.05, with a little
            // slack for rounding. It is tested after every step, so a vertex that dips in and is
            // pushed out again still fails.
            EXPECT_GE(distance, 0.35f - 1e-4f) << "vertex " << i << " step " << step;
        }
        // Vertex 40 is 4 * 9 + 4, the middle of the 9 x 9 grid, straight above the sphere's
        // centre.
        lowestCentre = std::min(lowestCentre, receiver.positions[40].y);
    }
    // The centre vertex came down onto the sphere and rests on top of it.
    EXPECT_NEAR(lowestCentre, 0.35f, 0.01f);
}

/// A field of 0.25 m cells, 1 cm samples: flat at 0 with a round hill at (1, 1), its flat top
/// 0.3 m high.
int16_t HillAtOneOne(uint32_t r, uint32_t c)
{
    // The height is 30 samples within 0.3 m of the centre and falls evenly to 0 at 0.7 m. At row
    // 6, column 4 the distance is 0.5 m, so (0.7 - 0.5) / 0.4 gives half the height, 15 samples or
    // 0.15 m.
    const double x = r * 0.25 - 1.0, z = c * 0.25 - 1.0;
    return int16_t(std::lround(30.0 * std::min(1.0, std::max(0.0, (0.7 - std::sqrt(x * x + z * z)) / 0.4))));
}

TEST_F(ClothTest, ClothDroppedOnAHullAMeshAndAFieldRestsOnThemByTheThickness)
{
    const Samples samples(9, 9, HillAtOneOne, Always);
    NxHeightFieldShapeDesc fieldDesc;
    fieldDesc.heightField = sdk->createHeightField(samples.Desc());
    ASSERT_NE(fieldDesc.heightField, nullptr);
    fieldDesc.heightScale = 0.01f;
    fieldDesc.rowScale = fieldDesc.columnScale = 0.25f;
    // The shift by -1 in x and z puts the hilltop over the world's origin.
    NxShape* field = AddStatic(fieldDesc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(-1.0f, 0.0f, -1.0f)));
    ASSERT_NE(field, nullptr);
    // The mesh of the same triangles lies 10 m further along x, turned half a turn about y.
    NxTriangleMeshShapeDesc meshDesc;
    meshDesc.meshData = CookFieldTriangles(*sdk, *field->isHeightField());
    ASSERT_NE(meshDesc.meshData, nullptr);
    // The half turn maps the hill's centre (1, 1) to (-1, -1), and the position then brings it to
    // (10, 0). The hill is symmetric under that turn, so the height function of the field serves
    // for the mesh as well.
    AddStatic(meshDesc, NxPose::FromQuaternion(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f), Vector3f(11.0f, 0.0f, 1.0f)));
    // A hull: the unit cube, its top at 0, 10 m further along z.
    NxConvexShapeDesc convex;
    convex.meshData = CookCubeHull(*sdk);
    ASSERT_NE(convex.meshData, nullptr);
    AddStatic(convex, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0.0f, -0.5f, 10.0f)));

    // The surface height under (x, z) of each case's frame; the cloth's 1 m square is centred there.
    const NxHeightFieldShape& surface = *field->isHeightField();
    // Takes a point relative to the hilltop; adding 1 to both coordinates leads back to the
    // field's own frame, whose corner is at its origin.
    auto hill = [&surface](float x, float z) { return surface.getHeightAtShapePoint(x + 1.0f, z + 1.0f); };
    const struct {
        const char* name;
        Vector3f centre;
        bool onHill;
    } cases[] = {{"height field", Vector3f(0.0f, 0.0f, 0.0f), true},
                 {"triangle mesh", Vector3f(10.0f, 0.0f, 0.0f), true},
                 {"convex hull", Vector3f(0.0f, 0.0f, 10.0f), false}};
    const GridMesh grid(11, 0.1f);
    const float thickness = 0.03f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver received;
        NxClothDesc desc;
        desc.thickness = thickness;
        desc.friction = 0.5f;
        desc.flags |= NX_CLF_DAMPING | NX_CLF_BENDING;
        desc.dampingCoefficient = 0.2f;
        desc.bendingStiffness = 0.5f;
        // The grid starts at its corner, so half its 1 m side is taken off in x and z to centre it
        // over the case.
        desc.globalPose.position = c.centre + Vector3f(-0.5f, 0.6f, -0.5f);
        desc.clothMesh = Cook(grid.points, grid.indices, false);
        ASSERT_NE(desc.clothMesh, nullptr);
        desc.meshData = received.Make(grid.points.size(), grid.indices.size(), 1);
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        float lowest = 1.0f;
        for (int step = 0; step < 75; ++step) {
            Run(kStep);
            for (uint32_t i = 0; i < received.vertexCount; ++i) {
                const Vector3f p = received.positions[i] - c.centre;
                const float under = c.onHill ? hill(p.x, p.z) : 0.0f;
                // Over the hull's top, or beside it: nothing may pass into it.
                if (!c.onHill && (std::fabs(p.x) > 0.5f || std::fabs(p.z) > 0.5f))
                    continue;
                lowest = std::min(lowest, p.y - under);
            }
        }
        // The clearance is measured straight down and over all steps, so half the thickness is
        // asked here; the resting height is checked more closely below.
        EXPECT_GT(lowest, 0.5f * thickness) << "no particle sinks into the surface";
        // The centre rests on the hill's top (or the hull's) at the thickness.
        const float top = c.onHill ? 0.3f : 0.0f;
        // Vertex 60 is 5 * 11 + 5, the middle of the cloth. It should rest at 0.33 m on the two
        // hills and at 0.03 m on the hull.
        EXPECT_NEAR(received.positions[60].y - c.centre.y, top + thickness, 0.01f);
        // While the cloth is awake, its receive buffer must agree with the position it reports.
        EXPECT_TRUE(cloth->isSleeping() || Magnitude(received.positions[60] - cloth->getPosition(60)) < 1e-6f);
        // Released inside the loop because the buffers it writes to end with this iteration.
        scene->releaseCloth(*cloth);
    }
}

TEST_F(ClothTest, SelfCollidingClothFoldedOnItselfKeepsItsLayersApart)
{
    // A strip folded in two: the lower half flat at 0, the upper half 0.3 m above it, joined along
    // the fold at x = 0.5; it drops onto the lower half lying on a plane.
    const int across = 11, along = 9;
    const float spacing = 0.1f;
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < across; ++j) {
            const float u = j * spacing;
            const bool upper = j > across / 2;
            // Columns 0 to 5 run out to x = 0.5, and columns 6 to 10 run back above them: column 6
            // is at x = 0.4 and column 10 at x = 0. Columns j and 10 - j thus lie one over the
            // other, which the comparison below uses.
            points.push_back(Vector3f(upper ? 2.0f * 0.5f - u : u, upper ? 0.3f : 0.0f, i * spacing));
        }
    for (int i = 0; i + 1 < along; ++i)
        for (int j = 0; j + 1 < across; ++j) {
            const uint16_t a = uint16_t(i * across + j), b = uint16_t(a + 1), c = uint16_t(a + across), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    NxPlaneShapeDesc ground;
    ground.d = -0.02f;
    AddStatic(ground);
    // The run without self-collision is the control. It must let the layers come closer than 0.015
    // m, or else the gap of more than 0.024 m in the second run would prove nothing.
    for (bool selfCollision : {false, true}) {
        SCOPED_TRACE(selfCollision ? "self-colliding" : "not self-colliding");
        Receiver received;
        NxClothDesc desc;
        desc.thickness = 0.01f;
        desc.selfCollisionThickness = 0.03f;
        desc.friction = 0.5f;
        desc.flags |= NX_CLF_DAMPING | (selfCollision ? uint32_t(NX_CLF_SELFCOLLISION) : 0u);
        desc.dampingCoefficient = 0.1f;
        desc.clothMesh = Cook(points, indices, false);
        ASSERT_NE(desc.clothMesh, nullptr);
        desc.meshData = received.Make(points.size(), indices.size(), 1);
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        Run(1.0f);
        // Every particle of the upper half well inside the strip stays above the lower half.
        float closest = 1.0f;
        // The outer rows are left out, and so is column 6 right beside the fold, where the bend
        // itself decides the gap. Columns 7 to 10 are compared with columns 3 to 0.
        for (int i = 1; i + 1 < along; ++i)
            for (int j = across / 2 + 2; j < across; ++j) {
                const Vector3f top = received.positions[size_t(i * across + j)];
                const Vector3f bottom = received.positions[size_t(i * across + (across - 1 - j))];
                closest = std::min(closest, top.y - bottom.y);
            }
        if (selfCollision)
            EXPECT_GT(closest, 0.8f * desc.selfCollisionThickness);
        else
            EXPECT_LT(closest, 0.5f * desc.selfCollisionThickness) << "the case shows the fault it guards";
        // The cloth must go before its buffers do, and the next run needs the ground to itself.
        scene->releaseCloth(*cloth);
    }
}

TEST_F(ClothTest, TwoWayClothLandingOnOneEndOfABodyTurnsIt)
{
    // A floating plank, long along x; the cloth falls onto its +x end only.
    NxBoxShapeDesc plank;
    plank.dimensions = Vector3f(1.0f, 0.05f, 0.3f);
    plank.shapeFlags |= NX_SF_CLOTH_TWOWAY;
    NxBodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(0.1f, 0.35f, 0.35f);
    // Without gravity the plank would stay still, so any motion found later comes from the cloth.
    body.flags |= NX_BF_DISABLE_GRAVITY;
    NxActorDesc actorDesc;
    actorDesc.body = &body;
    actorDesc.shapes.push_back(&plank);
    NxActor* actor = scene->createActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    GridMesh grid(5, 0.1f);
    NxClothDesc desc;
    desc.thickness = 0.02f;
    desc.density = 5.0f;
    desc.collisionResponseCoefficient = 1.0f;
    desc.flags |= NX_CLF_COLLISION_TWOWAY;
    // The cloth covers x from 0.6 to 1.0 and z from -0.2 to 0.2. It is off centre along the plank
    // but centred across it, hence the expected turn about z and almost none about x.
    desc.globalPose.position = Vector3f(0.6f, 0.2f, -0.2f);
    ASSERT_NE(MakeCloth(grid, desc), nullptr);
    Run(0.4f);
    EXPECT_LT(actor->getLinearVelocity().y, -0.01f) << "pushed down";
    // Pushed down at +x: it turns about -z.
    EXPECT_LT(actor->getAngularVelocity().z, -0.05f);
    EXPECT_NEAR(actor->getAngularVelocity().x, 0.0f, 0.05f);
}

TEST_F(ClothTest, TearableClothPulledApartTearsAndNamesItsParents)
{
    GridMesh grid(6, 0.1f);
    NxShape* box = StaticBox(Vector3f(0.05f, 0.05f, 0.6f), Vector3f(0.0f, 0.0f, 0.25f));
    NxClothDesc desc;
    desc.thickness = 0.02f;
    desc.stretchingStiffness = 0.2f;
    desc.tearFactor = 1.3f;
    desc.flags |= NX_CLF_TEARABLE;
    desc.externalAcceleration = Vector3f(0.0f, -400.0f, 0.0f);
    // Tearing is asked for twice, by the flag in the description and by cooking the mesh as
    // tearable. Factor 2 gives the buffers room for the new vertices.
    NxCloth* cloth = MakeCloth(grid, desc, 2, true);
    ASSERT_NE(cloth, nullptr);
    ASSERT_TRUE(cloth->getFlags() & NX_CLF_TEARABLE);
    cloth->attachToShape(box, 0);

    Run(0.4f);
    const uint32_t v = uint32_t(grid.points.size());
    ASSERT_GT(receiver.vertexCount, v);
    EXPECT_LE(receiver.vertexCount, 2 * v);
    EXPECT_EQ(receiver.parentCount, receiver.vertexCount);
    for (uint32_t i = 0; i < v; ++i)
        EXPECT_EQ(receiver.parents[i], i);
    // New vertices come after the original 36, and each names a parent with a smaller index.
    // Following parents therefore ends at an original vertex, from which data such as texture
    // coordinates can be taken.
    for (uint32_t i = v; i < receiver.vertexCount; ++i)
        EXPECT_LT(receiver.parents[i], i) << "a torn vertex names an older vertex";
    bool usesNew = false;
    for (uint32_t k = 0; k < receiver.indexCount; ++k) {
        EXPECT_LT(receiver.indices[k], receiver.vertexCount);
        usesNew = usesNew || receiver.indices[k] >= v;
    }
    // The triangles have to refer to new vertices as well; added vertices that no triangle used
    // would leave the surface whole.
    EXPECT_TRUE(usesNew);

    // The same pull on a mesh cooked without tearing keeps its vertices.
    NxClothDesc plain = desc;
    Receiver other;
    plain.clothMesh = Cook(grid.points, grid.indices, false);
    // The same double room is given here, so an unchanged vertex count cannot come from full
    // buffers.
    plain.meshData = other.Make(grid.points.size(), grid.indices.size(), 2);
    NxCloth* untorn = scene->createCloth(plain);
    ASSERT_NE(untorn, nullptr);
    // The copied description still asks for tearing; the cloth drops the flag because its mesh was
    // not cooked for it.
    EXPECT_FALSE(untorn->getFlags() & NX_CLF_TEARABLE);
    untorn->attachToShape(box, 0);
    Run(0.4f);
    EXPECT_EQ(other.vertexCount, v);
}

TEST_F(ClothTest, AttachmentsLetGoWhenTornOrWhenTheirShapeGoes)
{
    GridMesh grid(5, 0.1f);
    NxShape* box = StaticBox(Vector3f(0.05f, 0.05f, 0.5f), Vector3f(0.0f, 0.0f, 0.2f));
    NxClothDesc desc;
    desc.thickness = 0.02f;
    desc.stretchingStiffness = 0.2f;
    desc.attachmentTearFactor = 1.2f;
    desc.externalAcceleration = Vector3f(0.0f, -400.0f, 0.0f);
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(box, NX_CLOTH_ATTACHMENT_TEARABLE);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 5u);
    Run(0.2f);
    // The strong pull has to free all five particles of the held edge, not just some of them.
    EXPECT_EQ(cloth->getNbAttachedParticles(), 0u);

    // An untearable attachment holds under the same pull until its actor is released.
    NxShape* holder = StaticBox(Vector3f(0.05f, 0.05f, 0.5f), Vector3f(0.0f, 0.0f, 0.2f));
    Receiver other;
    // The copy keeps the attachment tear factor and the pull, so the missing flag on the
    // attachment is what makes this cloth hold.
    NxClothDesc second = desc;
    second.clothMesh = Cook(grid.points, grid.indices, false);
    second.meshData = other.Make(grid.points.size(), grid.indices.size(), 1);
    NxCloth* held = scene->createCloth(second);
    ASSERT_NE(held, nullptr);
    held->attachToShape(holder, 0);
    Run(0.2f);
    EXPECT_EQ(held->getNbAttachedParticles(), 5u);
    // Vertex 2 is in the middle of the attached edge, which has to stay at the height of the box.
    EXPECT_FLOAT_EQ(other.positions[2].y, 0.0f);
    scene->releaseActor(holder->getActor());
    // Checked before another step runs: releasing the actor must end the attachments at once.
    EXPECT_EQ(held->getNbAttachedParticles(), 0u);
    Run(0.1f);
    EXPECT_LT(other.positions[2].y, -0.1f);
}

TEST_F(ClothTest, TwoWayAttachmentPullsItsBody)
{
    GridMesh grid(5, 0.1f);
    auto makeBody = [&]() {
        NxBoxShapeDesc box;
        box.dimensions = Vector3f(0.05f, 0.05f, 0.5f);
        NxBodyDesc body;
        body.mass = 1.0f;
        body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
        // The body has no weight of its own, so a drop can come only from the cloth hanging on it.
        body.flags |= NX_BF_DISABLE_GRAVITY;
        NxActorDesc actorDesc;
        actorDesc.body = &body;
        actorDesc.globalPose.position = Vector3f(0.0f, 0.0f, 0.2f);
        actorDesc.shapes.push_back(&box);
        return scene->createActor(actorDesc);
    };
    NxActor* pulled = makeBody();
    ASSERT_NE(pulled, nullptr);
    NxClothDesc desc;
    desc.thickness = 0.02f;
    desc.density = 10.0f;
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(pulled->getShapes()[0], NX_CLOTH_ATTACHMENT_TWOWAY);
    Run(0.3f);
    EXPECT_LT(pulled->getGlobalPosition().y, -0.001f) << "the hanging cloth drags the body down";
}

TEST_F(ClothTest, PressureInflatesAClosedMesh)
{
    CubeMesh cube;
    NxClothDesc desc;
    // Assigned rather than added to the defaults, so pressure is the one flag set.
    desc.flags = NX_CLF_PRESSURE;
    desc.pressure = 2.0f;
    desc.clothMesh = Cook(cube.points, cube.indices, false);
    ASSERT_NE(desc.clothMesh, nullptr);
    desc.meshData = receiver.Make(cube.points.size(), cube.indices.size(), 1);
    desc.stretchingStiffness = 0.5f;
    ASSERT_NE(scene->createCloth(desc), nullptr);
    Run(0.2f);
    float volume = 0.0f;
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a . (b x c) / 6.
    // Over a closed mesh wound outwards these add up to the enclosed volume wherever the mesh is,
    // so its fall during the run does not matter. The cooked indices still fit, since this cloth
    // does not tear.
    for (size_t t = 0; t < cube.indices.size(); t += 3)
        volume += Dot(receiver.positions[cube.indices[t]],
                      Cross(receiver.positions[cube.indices[t + 1]], receiver.positions[cube.indices[t + 2]])) / 6.0f;
    EXPECT_GT(volume, 1.2f);
}

TEST_F(ClothTest, SleepingClothStaysUntilWokenAndStaticFlagHoldsIt)
{
    GridMesh grid(3, 0.5f);
    NxClothDesc desc;
    desc.globalPose.position = Vector3f(0.0f, 5.0f, 0.0f);
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->isSleeping());
    EXPECT_FLOAT_EQ(cloth->getWakeUpCounter(), 0.39999998f);
    // Put to sleep in mid-air with nothing below it, the cloth would drop at once if sleep did not
    // stop it.
    cloth->putToSleep();
    EXPECT_TRUE(cloth->isSleeping());
    Run(0.1f);
    EXPECT_FLOAT_EQ(receiver.positions[4].y, 5.0f);

    cloth->setFlags(cloth->getFlags() | NX_CLF_STATIC);
    // Woken on purpose, so that the static flag and not sleep keeps it in place. The counter of
    // 0.4 is longer than the 0.2 s of the next two runs, so the cloth can fall as soon as the flag
    // is cleared.
    cloth->wakeUp(0.39999998f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(receiver.positions[4].y, 5.0f);
    cloth->setFlags(cloth->getFlags() & ~uint32_t(NX_CLF_STATIC));
    Run(0.1f);
    EXPECT_LT(receiver.positions[4].y, 5.0f);

    output.errors.clear();
    cloth->setStretchingStiffness(1.5f);
    cloth->setThickness(-1.0f);
    // Each bad value must be reported once, and the stiffness must keep the value it had before.
    EXPECT_EQ(output.errors.size(), 2u);
    EXPECT_FLOAT_EQ(cloth->getStretchingStiffness(), 1.0f);
}

TEST_F(ClothTest, NothingIsLeftOnceTheSdkIsReleased)
{
    GridMesh grid(4, 0.2f);
    NxShape* box = StaticBox(Vector3f(0.05f, 0.05f, 0.6f), Vector3f(0.0f, 0.0f, 0.3f));
    NxClothDesc desc;
    NxCloth* cloth = MakeCloth(grid, desc);
    ASSERT_NE(cloth, nullptr);
    // Attached and stepped first, so that the cloth, its mesh and its tie to a body all hold
    // memory when the end comes. None of them is released by hand: releasing the SDK has to free
    // them.
    cloth->attachToShape(box, NX_CLOTH_ATTACHMENT_TWOWAY);
    Run(0.1f);
    NxCloseCooking();
    sdk->release();
    // The pointer is dead after the release and is cleared so that nothing uses it again.
    sdk = nullptr;
    EXPECT_EQ(allocator.liveBytes, 0u);
}

}  // namespace
