// The cloth components over the kit's cloth: setter range checks and their kit calls, the random
// acceleration and its reseed at each level load, mesh conversion (welding, attributes, normals,
// refused meshes, buffer room for tearing), hanging from and resting on colliders, tearing,
// pausing and resuming, reloading, and destruction while the cloth simulates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysX/NxCloth.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ClothTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Exercises InteractiveCloth by comparing the component's own state with that of the kit cloth it
// drives. A typical test builds a grid mesh, wakes a cloth on a game object, advances it with
// FixedSteps and calls UpdateMeshFromSimulation before it reads the drawn vertices. Setters act on
// the kit cloth in place or cause it to be built again, so a kit pointer has to be fetched anew
// after a change that rebuilds. The conversion from mesh to cloth decides whether simulation and
// rendering share buffers or are linked by a weld map.
TEST_F(ClothTest, SettersReportReplaceAndReachTheKit)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    InteractiveCloth& cloth = MakeCloth(&mesh);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);

    struct Case {
        const char* what;
        void (*set)(InteractiveCloth&);
        const char* message;
    };
    // Each entry passes one value outside the setter's range and names the single message
    // expected. Stretching appears twice because its range has two limits: above 0 and at most 1.
    const Case cases[] = {
        {"thickness 0", [](InteractiveCloth& c) { c.SetThickness(0.0f); }, "value must be greater than 0"},
        {"damping -1", [](InteractiveCloth& c) { c.SetDamping(-1.0f); }, "value must be greater than or equal to 0"},
        {"stretching 1.5", [](InteractiveCloth& c) { c.SetStretchingStiffness(1.5f); },
         "value must be smaller than or equal to 1"},
        {"stretching 0", [](InteractiveCloth& c) { c.SetStretchingStiffness(0.0f); }, "value must be greater than 0"},
        {"bending 2", [](InteractiveCloth& c) { c.SetBendingStiffness(2.0f); },
         "value must be smaller than or equal to 1"},
        {"friction -0.5", [](InteractiveCloth& c) { c.SetFriction(-0.5f); }, "value must be greater than or equal to 0"},
        {"density 0", [](InteractiveCloth& c) { c.SetDensity(0.0f); }, "value must be greater than 0"},
    };
    // Thickness and damping are moved to valid values first, so that the results below show a
    // replacement by the rejected call and not a default left untouched.
    cloth.SetThickness(0.5f);
    cloth.SetDamping(0.5f);
    ASSERT_TRUE(kit->getFlags() & kClothDamping);
    for (const Case& test : cases) {
        // A fresh capture per case keeps the count at one message. The count is asserted before
        // message 0 is read, since an empty list has no such element.
        LogCapture log;
        test.set(cloth);
        ASSERT_EQ(log.Count(), 1u) << test.what;
        EXPECT_EQ(log.GetMessages()[0], test.message) << test.what;
    }
    // The density case can replace the kit cloth, so the pointer taken at the start may no longer
    // be valid.
    kit = cloth.GetKitCloth();
    // A rejected value is replaced, not ignored: thickness 0 becomes 0.2 and not the earlier 0.5.
    // The self collision thickness in the kit follows the same number.
    EXPECT_FLOAT_EQ(cloth.GetThickness(), 0.2f);
    EXPECT_FLOAT_EQ(kit->getThickness(), 0.2f);
    EXPECT_FLOAT_EQ(kit->getSelfCollisionThickness(), 0.2f);
    EXPECT_EQ(cloth.GetDamping(), 0.0f);
    // Damping of 0 must also clear the flag which the value 0.5 had set; the number and the flag
    // change together.
    EXPECT_FALSE(kit->getFlags() & kClothDamping);
    EXPECT_EQ(cloth.GetStretchingStiffness(), 1.0f);
    EXPECT_EQ(kit->getStretchingStiffness(), 1.0f);
    EXPECT_EQ(cloth.GetBendingStiffness(), 1.0f);
    EXPECT_TRUE(kit->getFlags() & kClothBending);
    EXPECT_EQ(kit->getFriction(), 0.0f);

    // A density change builds a new kit cloth with it; the same density keeps the cloth.
    cloth.SetDensity(2.0f);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 2.0f);
    // Still one cloth in the scene, so the rebuild released the old one.
    EXPECT_EQ(GetMainScene()->getNbCloths(), 1u);
    kit = cloth.GetKitCloth();
    cloth.SetStretchingStiffness(0.5f);
    EXPECT_EQ(cloth.GetKitCloth(), kit);
    EXPECT_EQ(kit->getStretchingStiffness(), 0.5f) << "a stiffness applies to the live cloth";
}

// A setter only notes that a wake-up is needed; the next fixed step carries it out and clears the
// note. A pause takes precedence over it.
TEST_F(ClothTest, AChangedSettingWakesTheClothAtTheNextFixedStepUnlessPaused)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    InteractiveCloth& cloth = MakeCloth(&mesh);
    FixedSteps(1);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    // Put to sleep through the kit directly, so the component has taken no pause and is free to
    // wake the cloth again.
    kit->putToSleep();
    cloth.SetBendingStiffness(0.5f);
    EXPECT_TRUE(kit->isSleeping()) << "not before the fixed step";
    FixedSteps(1);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_FALSE(cloth.IsWakeUpNeeded());

    cloth.SetEnabled(false);
    ASSERT_TRUE(kit->isSleeping());
    cloth.SetBendingStiffness(0.25f);
    // Called on the component itself and not through the manager, so the result depends on the
    // component's own check for a pause.
    cloth.FixedUpdate();
    EXPECT_TRUE(kit->isSleeping()) << "the component paused it";
}

// The generator starts again at each level load, so the first two fixed updates after a load must
// give the same two accelerations both times.
TEST_F(ClothTest, RandomAccelerationRepeatsAfterEveryLevelLoad)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    InteractiveCloth& cloth = MakeCloth(&mesh);
    cloth.SetRandomAcceleration(Vector3f(1.0f, 1.0f, 1.0f));
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    // One entry per fixed update after a load. The numbers depend on the generator, its starting
    // seed and three draws per update; a change to any of these shifts them.
    const Vector3f expected[2] = {Vector3f(-0.99937f, -0.54853f, -0.36197f), Vector3f(0.07909f, -0.18885f, -0.56958f)};
    for (int load = 0; load < 2; ++load) {
        LevelLoaded();
        for (int step = 0; step < 2; ++step) {
            // Only the component's update runs, with no simulation step, since the acceleration is
            // handed to the kit there.
            cloth.FixedUpdate();
            Vector3f a = kit->getExternalAcceleration();
            EXPECT_NEAR(a.x, expected[step].x, 1e-5f) << load << "/" << step;
            EXPECT_NEAR(a.y, expected[step].y, 1e-5f) << load << "/" << step;
            EXPECT_NEAR(a.z, expected[step].z, 1e-5f) << load << "/" << step;
        }
    }

    // Without a random part the external acceleration arrives exactly, and three draws are used.
    cloth.SetRandomAcceleration(Vector3f());
    // Compared for exact equality further down: with a zero random part the draws must add
    // nothing, not even a rounding error.
    cloth.SetExternalAcceleration(Vector3f(0.1f, -3.0f, 7.5f));
    LevelLoaded();
    cloth.FixedUpdate();
    EXPECT_EQ(kit->getExternalAcceleration(), Vector3f(0.1f, -3.0f, 7.5f));
    // A second generator with seed 1 is advanced by three draws and its fourth is compared with
    // the cloth's next one. They agree only if the update used three draws although the random
    // part was zero, which keeps the sequence independent of the setting.
    Rand reference(1);
    for (int i = 0; i < 3; ++i)
        reference.Get();
    EXPECT_EQ(Cloth::RandomDraw(), reference.GetFloat());
}

TEST_F(ClothTest, SeamDuplicatesWeldAwayAndScatteredOnesKeepTheirAttributes)
{
    // The grid's middle column doubled (a seam): the copies carry the same uv and colour.
    GridData seam = Grid(3, 0.5f);
    // An index that names the middle column (vertices 3 to 5) and stands at an even place in the
    // list gets its own new copy. The first is place 2, where vertex 3 becomes copy 9; six such
    // places bring the mesh to 15 vertices. The loop grows the vertex arrays only, so the
    // reference into the index list stays valid.
    for (uint16_t& index : seam.indices)
        if (index >= 3 && index < 6 && (&index - seam.indices.data()) % 2 == 0) {
            uint16_t copy = uint16_t(seam.vertices.size());
            seam.vertices.push_back(seam.vertices[index]);
            seam.normals.push_back(seam.normals[index]);
            seam.uvs.push_back(seam.uvs[index]);
            seam.colors.push_back(seam.colors[index]);
            index = copy;
        }
    ASSERT_GT(seam.vertices.size(), 9u);
    Mesh& seamMesh = MakeMesh(seam);
    InteractiveCloth& welded = MakeCloth(&seamMesh);
    ASSERT_NE(welded.GetKitCloth(), nullptr);
    // The 15 mesh vertices weld back to the grid's nine, because each copy equals its original in
    // position, uv and colour.
    EXPECT_EQ(welded.GetVertexCount(), 9u);
    EXPECT_TRUE(welded.GetWeldMap().empty());
    // The addresses are compared: without a weld map the cloth draws straight from its simulation
    // buffer and keeps no second one.
    EXPECT_EQ(&welded.GetActivePositions(), &welded.GetPositions());
    EXPECT_EQ(welded.GetRenderVertexCount(), 9u);

    // A duplicate of vertex 0 right after it shifts every later mesh vertex against its
    // simulation vertex: each simulation vertex must take the attributes of a mesh vertex welded
    // into it, not those of the mesh vertex with its index.
    GridData scattered;
    const GridData base = Grid(3, 0.5f);
    const int order[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int k : order) {
        scattered.vertices.push_back(base.vertices[k]);
        scattered.normals.push_back(base.normals[k]);
        scattered.uvs.push_back(base.uvs[k]);
        scattered.colors.push_back(base.colors[k]);
    }
    for (size_t t = 0; t < base.indices.size(); ++t) {
        const uint16_t index = base.indices[t];
        scattered.indices.push_back(index == 0 ? uint16_t(t % 2) : uint16_t(index + 1));
    }
    Mesh& scatteredMesh = MakeMesh(scattered);
    InteractiveCloth& equal = MakeCloth(&scatteredMesh);
    ASSERT_NE(equal.GetKitCloth(), nullptr);
    EXPECT_TRUE(equal.GetWeldMap().empty()) << "the duplicate carries equal attributes";
    EXPECT_EQ(equal.GetVertexCount(), 9u);
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, weldMap;
    // Runs the welding separately to get the map from mesh vertex to simulation vertex, which the
    // cloth itself has dropped here.
    ASSERT_TRUE(ExtractCollisionMeshData(scatteredMesh, positions, indices, weldMap));
    for (size_t e = 0; e < weldMap.size(); ++e) {
        // Checked through the map, not by equal index: mesh vertex 5 is base vertex 4, so reading
        // the cloth's uvs at 5 would compare different points.
        EXPECT_EQ(equal.GetUV0()[weldMap[e]].x, scattered.uvs[e].x) << e;
        EXPECT_EQ(equal.GetUV0()[weldMap[e]].y, scattered.uvs[e].y) << e;
        EXPECT_TRUE(equal.GetColors()[weldMap[e]] == scattered.colors[e]) << e;
    }

    // The same layout with another uv on the duplicate keeps the weld map and renders per mesh vertex.
    scattered.uvs[1] = Vector2f(0.25f, 0.75f);
    Mesh& differentMesh = MakeMesh(scattered);
    InteractiveCloth& kept = MakeCloth(&differentMesh);
    ASSERT_NE(kept.GetKitCloth(), nullptr);
    // One map entry per mesh vertex, ten in all, each naming the simulation vertex it was welded
    // into.
    ASSERT_EQ(kept.GetWeldMap().size(), scattered.vertices.size());
    EXPECT_EQ(kept.GetRenderVertexCount(), uint32_t(scattered.vertices.size()));
    EXPECT_EQ(kept.GetRenderIndexCount(), uint32_t(scattered.indices.size()));
    EXPECT_NE(&kept.GetActivePositions(), &kept.GetPositions());
    for (size_t i = 0; i < scattered.vertices.size(); ++i)
        EXPECT_EQ(kept.GetUV0()[i].x, scattered.uvs[i].x) << i;
    // Copies the simulated positions out to the render vertices, so that mesh vertices welded
    // together move as one while they keep separate uvs.
    kept.UpdateMeshFromSimulation();
    for (size_t i = 0; i < scattered.vertices.size(); ++i)
        EXPECT_EQ(kept.GetActivePositions()[i], kept.GetPositions()[kept.GetWeldMap()[i]]) << i;
}

// Missing normals are only worth a warning, since the kit computes its own. A mesh of lines, an
// unreadable mesh and no mesh at all give a component without a kit cloth.
TEST_F(ClothTest, MeshesWithoutNormalsWarnAndUnusableMeshesMakeNoCloth)
{
    GridData grid = Grid(3, 0.5f);
    Mesh& bare = MakeMesh(grid, false);
    {
        LogCapture log;
        InteractiveCloth& cloth = MakeCloth(&bare);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0], "Cloth simulation requires normals!");
        // The kit writes the normals it computes over the zero ones the conversion left.
        for (uint32_t i = 0; i < cloth.GetVertexCount(); ++i)
            EXPECT_NEAR(Magnitude(cloth.GetNormals()[i]), 1.0f, 1e-5f);
        log.Clear();
        // Creating the cloth again converts the mesh again, so the warning comes a second time.
        // The capture was cleared to count this one alone.
        cloth.CreateCloth();
        EXPECT_EQ(log.Count(), 1u) << "once per conversion";
    }

    GridData lines;
    lines.vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    lines.normals.assign(4, Vector3f(0, 0, 1));
    lines.uvs.assign(4, Vector2f());
    lines.colors.assign(4, ColorRGBA32{});
    lines.indices = {0, 1, 2, 3};
    Mesh& lineMesh = MakeMesh(lines, true, kPrimitiveLines);
    Mesh& hidden = MakeMesh(grid);
    // This mesh has the same usable grid as before; being unreadable is the one reason to refuse
    // it.
    hidden.SetIsReadable(false);
    LogCapture log;
    EXPECT_EQ(MakeCloth(&lineMesh).GetKitCloth(), nullptr);
    EXPECT_EQ(MakeCloth(&hidden).GetKitCloth(), nullptr);
    EXPECT_EQ(MakeCloth(nullptr).GetKitCloth(), nullptr);
    EXPECT_EQ(GetMainScene()->getNbCloths(), 1u) << "only the cloth without normals";
}

// Tearing adds vertices while the cloth runs, so the buffers must have spare room from the start.
// That is why the room is fixed when the cloth is built, and why switching tearing on later builds
// it again.
TEST_F(ClothTest, TearFactorDoublesTheBuffersAndReachesTheKitPlusOne)
{
    GridData grid = Grid(4, 0.25f);
    Mesh& mesh = MakeMesh(grid);
    InteractiveCloth& tearable = MakeCloth(&mesh, Vector3f(), [](InteractiveCloth& c) { c.SetTearFactor(0.5f); });
    NxCloth* kit = tearable.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    // A 4 x 4 grid has 16 vertices, doubled to 32. Its 9 squares give 54 indices, doubled to 108.
    EXPECT_EQ(tearable.GetPositions().size(), 32u);
    EXPECT_EQ(tearable.GetIndices().size(), 2 * grid.indices.size());
    // The parent list needs an entry for each possible vertex, as a torn one finds its source
    // there.
    EXPECT_EQ(tearable.GetParentIndices().size(), 32u);
    // The component counts the stretch beyond the rest length, the kit the whole ratio: 0.5
    // becomes 1.5, and 1.0 below becomes 2.0.
    EXPECT_FLOAT_EQ(kit->getTearFactor(), 1.5f);
    EXPECT_TRUE(kit->getFlags() & kClothTearable);
    EXPECT_FLOAT_EQ(kit->getAttachmentTearFactor(), 1.5f);

    InteractiveCloth& plain = MakeCloth(&mesh);
    ASSERT_NE(plain.GetKitCloth(), nullptr);
    EXPECT_EQ(plain.GetPositions().size(), 16u);
    EXPECT_TRUE(plain.GetParentIndices().empty());
    EXPECT_FALSE(plain.GetKitCloth()->getFlags() & kClothTearable);
    // With tearing off, the kit keeps the descriptor's own default and does not receive 0 + 1.
    EXPECT_FLOAT_EQ(plain.GetKitCloth()->getTearFactor(), NxClothDesc().tearFactor);
    EXPECT_FLOAT_EQ(plain.GetKitCloth()->getAttachmentTearFactor(), 1.5f) << "untearable too";

    // Switching tearing on builds the cloth again with room for torn vertices.
    plain.SetTearFactor(1.0f);
    ASSERT_NE(plain.GetKitCloth(), nullptr);
    EXPECT_TRUE(plain.GetKitCloth()->getFlags() & kClothTearable);
    EXPECT_EQ(plain.GetPositions().size(), 32u);
    EXPECT_FLOAT_EQ(plain.GetKitCloth()->getTearFactor(), 2.0f);
}

TEST_F(ClothTest, GridAttachedToAStaticBoxHangsBelowIt)
{
    GridData grid = Grid(11, 0.1f);
    Mesh& mesh = MakeMesh(grid);
    // The box covers x from -0.05 to 0.05 and z from -0.1 to 1.1, which takes in the 11 vertices
    // at x = 0 and stops short of the next row at x = 0.1.
    BoxCollider& holder = MakeBox("Holder", Vector3f(0.0f, 2.0f, 0.5f));
    holder.SetSize(Vector3f(0.1f, 0.1f, 1.2f));
    // Placed on the opposite edge at x = 1. If it were enabled, the attached count below would be
    // 22 instead of 11.
    BoxCollider& disabled = MakeBox("Disabled", Vector3f(1.0f, 2.0f, 0.5f));
    disabled.SetSize(Vector3f(0.1f, 0.1f, 1.2f));
    disabled.SetEnabled(false);
    InteractiveCloth& cloth = MakeCloth(&mesh, Vector3f(0.0f, 2.0f, 0.0f), [&](InteractiveCloth& c) {
        c.SetThickness(0.02f);
        c.SetDamping(0.2f);
        c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&holder), false, false});
        c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&disabled), false, false});
    });
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getNbAttachedParticles(), 11u) << "the disabled collider's edge is not attached";
    EXPECT_EQ(disabled.GetShape(), nullptr);

    FixedSteps(100);
    cloth.UpdateMeshFromSimulation();
    const dynamic_array<Vector3f>& positions = cloth.GetActivePositions();
    // Row 0 is skipped because the box holds it at y = 2. Vertex (i, j) lies at i * 11 + j, the
    // order in which the grid was made.
    for (int i = 1; i < 11; ++i)
        for (int j = 0; j < 11; ++j) {
            const Vector3f p = positions[size_t(i * 11 + j)];
            // 1.95 is the underside of the box, 2 minus half its height of 0.1.
            EXPECT_LT(p.y, 1.95f) << i << "," << j;
            // The distance to the attached vertex of the same column may exceed the rest length by
            // at most 5 per cent: for the last row, i = 10, this allows 1.05 against 1.0.
            EXPECT_LE(Magnitude(p - Vector3f(0.0f, 2.0f, j * 0.1f)), 1.05f * i * 0.1f) << i << "," << j;
        }
}

TEST_F(ClothTest, ClothDroppedOnASphereColliderStaysOutsideByTheThickness)
{
    Mesh& mesh = MakeMesh(Grid(9, 0.1f));
    SphereCollider& ball = MakeCollider<SphereCollider>("Ball", Vector3f(0.4f, 0.0f, 0.4f));
    ball.SetRadius(0.3f);
    InteractiveCloth& cloth =
        MakeCloth(&mesh, Vector3f(0.0f, 0.6f, 0.0f), [](InteractiveCloth& c) { c.SetThickness(0.05f); });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Checked after each single step, so that a brief entry into the sphere is noticed even if a
    // later step would push the vertex out again.
    for (int step = 0; step < 50; ++step) {
        FixedSteps(1);
        cloth.UpdateMeshFromSimulation();
        for (uint32_t i = 0; i < cloth.GetVertexCount(); ++i)
            ASSERT_GE(Magnitude(cloth.GetActivePositions()[i] - Vector3f(0.4f, 0.0f, 0.4f)), 0.35f - 1e-4f)
                << "vertex " << i << " step " << step;
    }
    // Vertex 40 is row 4, column 4 of the 9 x 9 grid, straight above the ball's centre. It should
    // come to rest at radius plus thickness, 0.3 + 0.05.
    EXPECT_NEAR(cloth.GetActivePositions()[40].y, 0.35f, 0.01f);
}

// A closed shape's pressure makes no sense once it has a hole, so the first tear switches it off
// in the kit and a later SetPressure does not bring it back.
TEST_F(ClothTest, TearableClothTearsAndItsPressureStaysOff)
{
    GridData grid = Grid(6, 0.1f);
    Mesh& mesh = MakeMesh(grid);
    InteractiveCloth& cloth = MakeClothHeldToTear(mesh, 1.0f);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->getFlags() & kClothPressure);
    FixedSteps(20);
    // The kit reports more than the grid's 36 vertices before the component has taken them over;
    // UpdateMeshFromSimulation does that and marks the cloth as torn.
    ASSERT_GT(cloth.GetWrittenVertexCount(), 36u);
    cloth.UpdateMeshFromSimulation();
    EXPECT_TRUE(cloth.IsTorn());
    EXPECT_EQ(cloth.GetVertexCount(), cloth.GetWrittenVertexCount());
    EXPECT_EQ(cloth.GetRenderVertexCount(), cloth.GetVertexCount());
    for (uint32_t v = 36; v < cloth.GetVertexCount(); ++v) {
        const uint16_t parent = cloth.GetParentIndices()[v];
        // A parent always has the smaller index, so attributes can be filled in ascending order
        // even where a torn vertex comes from another torn one.
        EXPECT_LT(parent, v);
        EXPECT_EQ(cloth.GetUV0()[v].x, cloth.GetUV0()[parent].x) << "a torn vertex takes its parent's uv";
    }
    EXPECT_FALSE(kit->getFlags() & kClothPressure);
    cloth.SetPressure(2.0f);
    EXPECT_FALSE(kit->getFlags() & kClothPressure) << "not again until the cloth is created again";
}

TEST_F(ClothTest, TornClothWithSeparateRenderBuffersDrawsItsTear)
{
    // A uv seam along the middle row: the triangles on one side use copies of its vertices with
    // their own uv, so the weld map stays and the cloth draws from its render buffers.
    GridData seam = Grid(6, 0.1f);
    // Maps a vertex of row 3 to its copy. The zeros for the other rows are not read, because the
    // loop further down looks up row 3 only.
    std::vector<uint16_t> copyOf(seam.vertices.size(), 0);
    for (int j = 0; j < 6; ++j) {
        // Row 3 holds vertices 18 to 23; their copies become 36 to 41, which makes 42 mesh
        // vertices.
        const uint16_t original = uint16_t(3 * 6 + j);
        copyOf[original] = uint16_t(seam.vertices.size());
        seam.vertices.push_back(seam.vertices[original]);
        seam.normals.push_back(seam.normals[original]);
        seam.uvs.push_back(Vector2f(seam.uvs[original].x, 1.0f));
        seam.colors.push_back(seam.colors[original]);
    }
    // Dividing an index by 6 gives its row. A triangle that reaches past row 3 has its row 3
    // corners moved to the copies: (18, 19, 24) becomes (36, 37, 24). Triangles on the other side
    // keep the originals.
    for (size_t t = 0; t < seam.indices.size(); t += 3) {
        bool beyond = false;
        for (int k = 0; k < 3; ++k)
            beyond = beyond || seam.indices[t + k] / 6 > 3;
        for (int k = 0; beyond && k < 3; ++k)
            if (seam.indices[t + k] / 6 == 3)
                seam.indices[t + k] = copyOf[seam.indices[t + k]];
    }
    Mesh& mesh = MakeMesh(seam);
    InteractiveCloth& cloth = MakeClothHeldToTear(mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ASSERT_FALSE(cloth.GetWeldMap().empty());
    // Separate index buffers are a precondition of this test; with shared ones the comparison
    // below would hold trivially.
    ASSERT_NE(&cloth.GetActiveIndices(), &cloth.GetIndices());
    FixedSteps(20);
    cloth.UpdateMeshFromSimulation();
    // The seam copies weld away in the simulation, which starts with 36 vertices, so a larger
    // count can come only from tearing.
    ASSERT_GT(cloth.GetVertexCount(), 36u);
    ASSERT_EQ(cloth.GetRenderIndexCount(), cloth.GetIndexCount());
    // Each render triangle's corners are where its simulated triangle's corners are, torn ones too.
    const dynamic_array<uint16_t>& rendered = cloth.GetActiveIndices();
    bool namesTorn = false;
    // Both index lists run in step: place k is the same corner of the same triangle in each. A
    // tear that changes a simulated index therefore needs a matching change at the same place in
    // the render list.
    for (uint32_t k = 0; k < cloth.GetIndexCount(); ++k) {
        const uint16_t simulated = cloth.GetIndices()[k];
        namesTorn = namesTorn || simulated >= 36;
        ASSERT_LT(rendered[k], cloth.GetRenderVertexCount());
        EXPECT_EQ(cloth.GetActivePositions()[rendered[k]], cloth.GetPositions()[simulated]) << "index " << k;
        // The weld map must also grow with the tear, or a new render vertex would have no
        // simulated vertex to follow.
        EXPECT_EQ(cloth.GetWeldMap()[rendered[k]], simulated) << "index " << k;
    }
    // Makes sure that the loop met a torn vertex, as otherwise it would have compared only the
    // untouched part.
    EXPECT_TRUE(namesTorn);
}

// Several causes can pause a cloth at once. The cloth counts them and also remembers whether it
// was awake when the pause put it to sleep.
TEST_F(ClothTest, PausingMakesTheClothStaticAndResumingWakesOnlyWhatThePauseSlept)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    InteractiveCloth& cloth = MakeCloth(&mesh, Vector3f(0.0f, 5.0f, 0.0f));
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    ASSERT_FALSE(kit->isSleeping());
    cloth.SetEnabled(false);
    // Masked before comparing, so other flags of the cloth do not matter; both pause flags must be
    // set together.
    EXPECT_EQ(kit->getFlags() & (kClothStatic | kClothCollisionDisabled), uint32_t(kClothStatic | kClothCollisionDisabled));
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_TRUE(cloth.IsPausedByComponent());
    cloth.SetEnabled(true);
    EXPECT_EQ(kit->getFlags() & (kClothStatic | kClothCollisionDisabled), 0u);
    EXPECT_FALSE(kit->isSleeping());
    // Resuming gives the full wake-up counter, so the cloth does not drop off again at once.
    EXPECT_FLOAT_EQ(kit->getWakeUpCounter(), kClothWakeUpCounter);

    // Asleep on its own: the pause does not claim it, so resuming leaves it asleep.
    kit->putToSleep();
    cloth.SetEnabled(false);
    EXPECT_FALSE(cloth.IsPausedByComponent());
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit->isSleeping());

    // Two reasons to pause: only the last one undone wakes the cloth.
    kit->wakeUp();
    // SetPaused adds one reason and disabling a second. Enabling removes one, which leaves the
    // cloth asleep until SetPaused(false) removes the other.
    cloth.SetPaused(true);
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit->isSleeping());
    cloth.SetPaused(false);
    EXPECT_FALSE(kit->isSleeping());
}

TEST_F(ClothTest, NewMeshRebuildsOnReloadAndDestructionMidSimulationIsSafe)
{
    Mesh& small = MakeMesh(Grid(3, 0.5f));
    Mesh& large = MakeMesh(Grid(5, 0.25f));
    BoxCollider& holder = MakeBox("Holder", Vector3f(0.0f, 0.0f, 0.5f));
    holder.SetSize(Vector3f(0.1f, 0.1f, 1.2f));
    InteractiveCloth& cloth = MakeCloth(&small, Vector3f(), [&](InteractiveCloth& c) {
        c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&holder), true, true});
    });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Waking again with an unchanged mesh must not build a new cloth, which would lose the
    // simulated state.
    cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cloth.GetVertexCount(), 9u) << "the same mesh keeps the cloth";
    // The new mesh takes effect at the awake call that follows: 9 vertices become 25, and the
    // scene still holds a single cloth.
    cloth.SetMesh(PPtr<Mesh>(&large));
    cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetVertexCount(), 25u);
    EXPECT_EQ(GetMainScene()->getNbCloths(), 1u);

    FixedSteps(5);
    // The mesh goes away mid-simulation: the cloth keeps its own buffers.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &large));
    // It was taken off the fixture's list first, so that no pointer to a destroyed mesh stays
    // there. The two game objects below are handled in the same way.
    DestroyObjectImmediateChecked(&large);
    FixedSteps(5);
    cloth.UpdateMeshFromSimulation();
    // The collider it hangs on goes away, then the cloth's game object.
    GameObject* holderObject = holder.GetGameObject();
    // The cloth still lists this collider as an attachment, so the steps that follow run with a
    // reference whose target is gone.
    m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), holderObject));
    DestroyObjectImmediateChecked(holderObject);
    FixedSteps(5);
    GameObject* owner = cloth.GetGameObject();
    m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), owner));
    DestroyObjectImmediateChecked(owner);
    EXPECT_EQ(GetMainScene()->getNbCloths(), 0u);
    // Steps on after the cloth has left the scene, so that a fixed update still registered for the
    // destroyed component would be run here.
    FixedSteps(2);
}

TEST_F(ClothTest, SerializedFieldsComeInOrderAndRoundTrip)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    BoxCollider& holder = MakeBox("Holder", Vector3f());
    InteractiveCloth& cloth = MakeCloth(&mesh, Vector3f(), [&](InteractiveCloth& c) {
        c.SetFriction(0.25f);
        c.SetTearFactor(0.5f);
        c.SetRandomAcceleration(Vector3f(1.0f, 2.0f, 3.0f));
        c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&holder), true, false});
    });
    TypeTree tree;
    GenerateTypeTree(cloth, tree);
    std::vector<std::string> names;
    for (const TypeTree* child : tree.children)
        names.push_back(child->name);
    // The order is part of the stored layout: the component's fields first, then those common to
    // cloths, then those of the interactive cloth.
    const std::vector<std::string> expected = {
        "m_GameObject", "m_Enabled", "m_BendingStiffness", "m_StretchingStiffness", "m_Damping", "m_Thickness",
        "m_UseGravity", "m_SelfCollision", "m_ExternalAcceleration", "m_RandomAcceleration", "m_Mesh", "m_Friction",
        "m_Density", "m_Pressure", "m_CollisionResponse", "m_AttachmentTearFactor", "m_AttachmentResponse",
        "m_TearFactor", "m_AttachedColliders"};
    EXPECT_EQ(names, expected);

    InteractiveCloth& copy = Make<InteractiveCloth>();
    dynamic_array<uint8_t> bytes, again;
    WriteObjectToVector(cloth, bytes);
    ReadObjectFromVector(copy, bytes);
    WriteObjectToVector(copy, again);
    // std::equal with three iterators does not look at the second length, so the sizes must match
    // first.
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin()));
    // Equal bytes alone would not show that the set values were stored. These checks do, and exact
    // comparison works because 0.25 and 0.5 have exact float forms.
    EXPECT_EQ(copy.GetFriction(), 0.25f);
    EXPECT_EQ(copy.GetTearFactor(), 0.5f);
    EXPECT_EQ(copy.GetRandomAcceleration(), Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(copy.GetAttachedColliders().size(), 1u);
    // Object references are stored as instance ids, so the copy must name the very same collider
    // and not a duplicate of it.
    EXPECT_EQ(copy.GetAttachedColliders()[0].m_Collider.GetInstanceID(), holder.GetInstanceID());
    EXPECT_TRUE(copy.GetAttachedColliders()[0].m_TwoWayInteraction);
    EXPECT_FALSE(copy.GetAttachedColliders()[0].m_Tearable);
    EXPECT_EQ(copy.GetMeshReference().GetInstanceID(), mesh.GetInstanceID());
}

// Loading writes the disabled state straight into the component without passing through
// SetEnabled. The awake call must therefore take the pause itself, or enabling later would have
// none to undo.
TEST_F(ClothTest, AClothLoadedDisabledResumesWhenEnabled)
{
    Mesh& mesh = MakeMesh(Grid(3, 0.5f));
    InteractiveCloth& cloth = MakeCloth(nullptr, Vector3f(0.0f, 5.0f, 0.0f));
    ASSERT_EQ(cloth.GetKitCloth(), nullptr);
    // The file brings the mesh and a switched-off component.
    InteractiveCloth& scratch = Make<InteractiveCloth>();
    dynamic_array<uint8_t> bytes;
    // The scratch object first takes over the live cloth's stored state, so that the data read
    // back differs from it only in the mesh and the enabled flag.
    WriteObjectToVector(cloth, bytes);
    ReadObjectFromVector(scratch, bytes);
    scratch.SetMesh(PPtr<Mesh>(&mesh));
    scratch.SetEnabled(false);
    WriteObjectToVector(scratch, bytes);
    ReadObjectFromVector(cloth, bytes);
    // The kit cloth is first created here, since there was no mesh before, and it has to start out
    // paused.
    cloth.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_TRUE(kit->getFlags() & kClothStatic);

    cloth.SetEnabled(true);
    // A count of 0 shows that loading took exactly one pause, which enabling gave back.
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_FALSE(kit->getFlags() & kClothStatic);
    // After the loaded state has been undone, disabling in the ordinary way must still work.
    cloth.SetEnabled(false);
    EXPECT_TRUE(kit->isSleeping());
}

}  // namespace
