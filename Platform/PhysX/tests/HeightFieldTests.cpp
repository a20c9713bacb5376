// Height fields: their description checks, the tessellation bit's diagonal, reloads in place that
// shapes on the field see, release only once no shape uses it, exact rays (against every
// triangle tested one by one), holes and triangle materials, sphere overlaps, and bodies resting
// on a field, also after it was reloaded.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/tests/KitTestSupport.h"
#include "Platform/PhysX/tests/SurfaceTestSupport.h"

namespace {

// Builds small fields from packed samples and compares what their shapes answer with values worked
// out independently. Samples supplies the descriptions, the SDK makes a field from one, and
// AddField places a static shape on it with fixed scales, so world positions in the tests follow
// from row and column numbers. Ray results are held against a walk over all the triangles, while
// overlap and resting tests use known surface heights. Fields belong to the SDK and are counted by
// the shapes that use them, so the order of releases matters.
int16_t Hills(uint32_t r, uint32_t c)
{
    // Waves on a ramp that climbs 300 units a row. In the largest field used, of nine rows, values
    // stay within 9000 + 8 * 300 = 11400, so they fit into 16 bits.
    return int16_t(std::lround(9000.0 * std::sin(0.7 * r) * std::cos(0.45 * c) + 300.0 * r));
}

class HeightFieldTest : public KitTest {
protected:
    NxHeightFieldShape* AddField(NxHeightField* field, const NxPose& pose = NxPose::Identity(), float heightScale = 0.001f,
                                 uint16_t hole = NX_HF_NO_HOLE_MATERIAL, uint32_t meshFlags = 0)
    {
        NxHeightFieldShapeDesc desc;
        desc.heightField = field;
        desc.heightScale = heightScale;
        // Rows run along x, 2 m apart, and columns along z, 1.5 m apart: a field of 9 by 7 samples
        // covers 16 m by 9 m.
        desc.rowScale = 2.0f;
        desc.columnScale = 1.5f;
        // Placed above the 7 material bits of a sample, so a triangle's material 3 is seen from
        // outside as 3 + 128 = 131.
        desc.materialIndexHighBits = 1;
        desc.holeMaterial = hole;
        desc.meshFlags = meshFlags;
        NxShape* shape = AddStatic(desc, pose);
        // Hands back the shape under its own type, or null when the scene refused it.
        return shape != nullptr ? shape->isHeightField() : nullptr;
    }

    /// The nearest hit of the ray over every triangle of the field, tested one by one.
    static bool BruteForceRay(const NxHeightFieldShape& shape, const nxkit::Vec3d& o, const nxkit::Vec3d& d,
                              nxkit::LocalHit& best)
    {
        bool found = false;
        // A box far larger than the fields used here, so no triangle is left out and the result
        // does not depend on how the shape narrows its own search.
        const nxkit::Vec3d everywhere(1e9, 1e9, 1e9);
        shape.forEachTriangle(-everywhere, everywhere, [&](const nxkit::Vec3d* corners, uint32_t face, uint16_t) {
            nxkit::LocalHit hit;
            // Before the first hit there is nothing in best to compare with, hence the test of
            // found. On equal distances the earlier triangle stays.
            if (nxkit::RaycastTriangle(o, d, corners[0], corners[1], corners[2], false, 1e9, hit) &&
                (!found || hit.distance < best.distance)) {
                best = hit;
                // Set after the copy, which would otherwise overwrite it: the triangle test sees
                // three corners and cannot know their index.
                best.faceIndex = face;
                found = true;
            }
        });
        return found;
    }
};

TEST_F(HeightFieldTest, DescriptionsOfFieldsAndShapesAreChecked)
{
    const Samples samples(3, 4, Hills, Always);
    struct FieldCase {
        const char* name;
        // A plain function pointer, so the changes in the table have to be lambdas that capture
        // nothing.
        void (*change)(NxHeightFieldDesc&);
        bool valid;
    };
    // Each row changes one thing in a description that is valid otherwise, so a refusal can only
    // come from that change. The last one claims 2^13 * 2^13 = 2^26 samples over a buffer of 12,
    // so it has to be refused before any sample is read.
    const FieldCase fieldCases[] = {
        {"as made", [](NxHeightFieldDesc&) {}, true},
        {"one row", [](NxHeightFieldDesc& d) { d.nbRows = 1; }, false},
        {"one column", [](NxHeightFieldDesc& d) { d.nbColumns = 1; }, false},
        {"another format", [](NxHeightFieldDesc& d) { d.format = NxHeightFieldFormat(2); }, false},
        {"samples of 3 bytes", [](NxHeightFieldDesc& d) { d.sampleStride = 3; }, false},
        {"no samples", [](NxHeightFieldDesc& d) { d.samples = nullptr; }, false},
        {"thickness NaN", [](NxHeightFieldDesc& d) { d.thickness = NAN; }, false},
        {"negative edge threshold", [](NxHeightFieldDesc& d) { d.convexEdgeThreshold = -1.0f; }, false},
        {"unknown flag", [](NxHeightFieldDesc& d) { d.flags = 2; }, false},
        {"too many samples", [](NxHeightFieldDesc& d) { d.nbRows = 1u << 13, d.nbColumns = 1u << 13; }, false},
    };
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.name);
        NxHeightFieldDesc desc = samples.Desc();
        c.change(desc);
        EXPECT_EQ(c.valid, desc.isValid());
        NxHeightField* field = c.valid ? sdk->createHeightField(desc) : nullptr;
        if (!c.valid)
            EXPECT_EQ(nullptr, sdk->createHeightField(desc));
        else
            EXPECT_NE(nullptr, field);
    }
    // Only the unchanged description made a field; the refused ones must not have left anything in
    // the SDK's list.
    EXPECT_EQ(1u, sdk->getNbHeightFields());

    NxHeightField* field = sdk->createHeightField(samples.Desc());
    struct ShapeCase {
        const char* name;
        void (*change)(NxHeightFieldShapeDesc&);
        bool valid;
    };
    // Nine high bits and the sample's seven make a 16-bit material index, so 0x200, which needs a
    // tenth bit, is the first value that does not fit.
    const ShapeCase shapeCases[] = {
        {"as made", [](NxHeightFieldShapeDesc&) {}, true},
        {"no field", [](NxHeightFieldShapeDesc& d) { d.heightField = nullptr; }, false},
        {"height scale 0", [](NxHeightFieldShapeDesc& d) { d.heightScale = 0.0f; }, false},
        {"row scale NaN", [](NxHeightFieldShapeDesc& d) { d.rowScale = NAN; }, false},
        {"negative column scale", [](NxHeightFieldShapeDesc& d) { d.columnScale = -1.0f; }, false},
        {"high bits of 10 bits", [](NxHeightFieldShapeDesc& d) { d.materialIndexHighBits = 0x200; }, false},
        {"unknown mesh flag", [](NxHeightFieldShapeDesc& d) { d.meshFlags = 4; }, false},
    };
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(c.name);
        NxHeightFieldShapeDesc desc;
        desc.heightField = field;
        c.change(desc);
        EXPECT_EQ(c.valid, desc.isValid());
        // The scene must agree with the description's own check in both directions, accepting the
        // valid shape and refusing the others.
        EXPECT_EQ(c.valid, AddStatic(desc) != nullptr);
    }
}

TEST_F(HeightFieldTest, TheTessellationBitChoosesTheCellsDiagonal)
{
    // Corner heights 0 (0, 0), 10 (1, 0), 20 (0, 1) and 0 (1, 1): the two splits give other surfaces.
    for (bool tessellated : {true, false}) {
        SCOPED_TRACE(tessellated);
        // Samples lie row by row, so the words are (0, 0), (0, 1), (1, 0) and (1, 1). Only the
        // first one's materials and tessellation bit matter, since a cell is described by its
        // corner with the lowest row and column.
        const uint32_t words[4] = {PackSample(0, 5, 6, tessellated), PackSample(20, 0, 0, false),
                                   PackSample(10, 0, 0, false), PackSample(0, 0, 0, false)};
        NxHeightFieldDesc desc;
        desc.nbRows = 2;
        desc.nbColumns = 2;
        desc.samples = words;
        NxHeightField* field = sdk->createHeightField(desc);
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(words[0], field->getSample(0, 0));
        EXPECT_EQ(10, field->getHeightSample(1, 0));
        // (0.5, 0.25): split from (0, 0) to (1, 1) it lies on the (1, 0) side, else nearer (0, 0).
        EXPECT_FLOAT_EQ(tessellated ? 2.5f : 10.0f, field->getHeight(0.5f, 0.25f));
        // Split from (0, 0) to (1, 1), this point lies on the diagonal between two corners of
        // height 0. Split the other way it belongs to the triangle at (1, 1), which gives 20 *
        // 0.25 + 10 * 0.25 = 7.5. Likewise (0.5, 0.25) gives 10 * 0.5 - 10 * 0.25 = 2.5 in the
        // first split and 10 * 0.5 + 20 * 0.25 = 10 in the second.
        EXPECT_FLOAT_EQ(tessellated ? 0.0f : 7.5f, field->getHeight(0.75f, 0.75f));
        // Ends up at the corner (1, 1), whose height is 0 in both splits.
        EXPECT_FLOAT_EQ(0.0f, field->getHeight(5.0f, 5.0f)) << "clamped into the grid";
        NxHeightFieldTriangle triangles[2];
        field->getCellTriangles(0, 0, triangles);
        // The first triangle takes the sample's first material and the second its second,
        // whichever way the cell is split.
        EXPECT_EQ(5, triangles[0].material);
        EXPECT_EQ(6, triangles[1].material);
        // The two triangles share the diagonal's samples: (0, 0) and (1, 1), or (1, 0) and (0, 1).
        std::vector<std::pair<uint32_t, uint32_t>> shared;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (triangles[0].rows[i] == triangles[1].rows[j] && triangles[0].columns[i] == triangles[1].columns[j])
                    shared.emplace_back(triangles[0].rows[i], triangles[0].columns[i]);
        // The order of a triangle's corners is not what is tested, so the shared ones are sorted
        // before they are compared.
        std::sort(shared.begin(), shared.end());
        const std::vector<std::pair<uint32_t, uint32_t>> diagonal =
            tessellated ? std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {1, 1}}
                        : std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 0}};
        EXPECT_EQ(diagonal, shared);
    }
}

TEST_F(HeightFieldTest, AReloadInPlaceKeepsTheShapeAndAReleaseWaitsForTheLastShape)
{
    // With the height scale of 0.001 this surface lies at 1 m, and the higher one at 3 m.
    const Samples low(5, 5, [](uint32_t, uint32_t) { return int16_t(1000); }, Always);
    const Samples high(5, 5, [](uint32_t, uint32_t) { return int16_t(3000); }, Always);
    // A field made, reloaded and released gives back everything it took (the SDK's list of
    // fields keeps its room once it has grown).
    sdk->releaseHeightField(*sdk->createHeightField(low.Desc()));
    // Measured after one field has come and gone, so the room that the SDK's list keeps is already
    // part of it.
    const size_t baseline = allocator.liveBytes;
    NxHeightField* scratch = sdk->createHeightField(low.Desc());
    ASSERT_NE(nullptr, scratch);
    // The temporary samples live until the end of the whole expression, so the description's
    // pointer into them holds during the load. The other size, 9 by 7 instead of 5 by 5, makes the
    // field replace its storage and not just overwrite it.
    EXPECT_TRUE(scratch->loadFromDesc(Samples(9, 7, Hills, Always).Desc()));
    sdk->releaseHeightField(*scratch);
    EXPECT_EQ(baseline, allocator.liveBytes);

    NxHeightField* field = sdk->createHeightField(low.Desc());
    ASSERT_NE(nullptr, field);
    NxHeightFieldShape* shape = AddField(field);
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(1u, field->getReferenceCount());
    NxRaycastHit hit;
    const NxRay down(Vector3f(3.0f, 50.0f, 2.0f), Vector3f(0, -1, 0));
    ASSERT_TRUE(shape->raycast(down, 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_NEAR(1.0f, hit.worldImpact.y, 1e-5f);

    // The version goes up by one with each successful load, and a shape can tell from it that the
    // surface changed.
    const uint32_t version = field->getVersion();
    EXPECT_TRUE(field->loadFromDesc(high.Desc()));
    EXPECT_EQ(version + 1, field->getVersion());
    // The same shape and the same ray as before: only the field was reloaded, and the hit must
    // move from 1 m to 3 m.
    ASSERT_TRUE(shape->raycast(down, 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_NEAR(3.0f, hit.worldImpact.y, 1e-5f);
    NxHeightFieldDesc broken = low.Desc();
    broken.nbRows = 1;
    // A refused load must leave the field as it was: the version and the five rows are checked to
    // be unchanged.
    EXPECT_FALSE(field->loadFromDesc(broken));
    EXPECT_EQ(version + 1, field->getVersion());
    EXPECT_EQ(5u, field->getNbRows());

    // Emptied first, so the count below covers the refused release alone.
    output.errors.clear();
    sdk->releaseHeightField(*field);
    EXPECT_EQ(1u, output.errors.size()) << "refused while the shape uses it";
    EXPECT_EQ(1u, sdk->getNbHeightFields());
    // The shape goes with its actor, so its pointer must not be used after this. The field itself
    // lives on without users, and the next release succeeds.
    scene->releaseActor(shape->getActor());
    EXPECT_EQ(0u, field->getReferenceCount());
    sdk->releaseHeightField(*field);
    EXPECT_EQ(0u, sdk->getNbHeightFields());
}

TEST_F(HeightFieldTest, RaysHitTheNearestTriangleAsEveryTriangleTestedAloneDoes)
{
    const Samples checkered(9, 7, Hills, Checkered);
    NxHeightField* field = sdk->createHeightField(checkered.Desc());
    const NxPose pose = NxPose::FromQuaternion(Quaternionf::identity, Vector3f(-4.0f, 1.0f, 3.0f));
    NxHeightFieldShape* shape = AddField(field, pose);
    ASSERT_NE(nullptr, shape);
    // Deterministic rays from above the field in every direction that points down, some grazing.
    uint32_t state = 12345;
    // Keeps its state in the captured variable, whose arithmetic wraps at 32 bits. The low 8 bits
    // are dropped and the rest divided by 2^24, which gives values from 0 up to, but not
    // including, 1.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // The ranges follow the shape's position: x from -4 to 12 and z from 3 to 12 lie above the
        // field, and a height of 16 or more is clear of its highest possible point, 11.4 + 1 =
        // 12.4.
        const nxkit::Vec3d o(-4.0 + next() * 16.0, 1.0 + 15.0 + next() * 5.0, 3.0 + next() * 9.0);
        // Every tenth ray grazes.
        const double down = i % 10 == 0 ? 0.05 : 0.3 + next();
        nxkit::Vec3d d(0.5 * next() - 0.25, -down, 0.5 * next() - 0.25);
        // Made unit length, so the distances from both methods are metres along the ray and can be
        // compared directly.
        d = d * (1.0 / std::sqrt(Dot(d, d)));
        SCOPED_TRACE(i);
        nxkit::LocalHit expected;
        // The pose has no rotation, so taking away its position is enough to bring the ray into
        // the shape's space, and the direction stays the same.
        const nxkit::Vec3d local = o - nxkit::Vec3d(pose.position);
        // The walk over all triangles has no such limit, so the 100 m given to the shape's ray is
        // applied to its result here.
        const bool expectHit = BruteForceRay(*shape, local, d, expected) && expected.distance <= 100.0;
        NxRaycastHit hit;
        const bool hitShape = shape->raycast(NxRay(o.ToFloat(), d.ToFloat()), 100.0f, NX_RAYCAST_ALL, hit, false);
        ASSERT_EQ(expectHit, hitShape);
        if (!expectHit)
            continue;
        ++hits;
        EXPECT_NEAR(expected.distance, hit.distance, 1e-4);
        EXPECT_EQ(expected.faceIndex, hit.faceID);
        // The hit's material must be the one that the shape gives for the same triangle, high bits
        // included.
        EXPECT_EQ(shape->getTriangleMaterial(hit.faceID), hit.materialIndex);
        EXPECT_GT(hit.worldNormal.y, 0.0f);
    }
    // Rays that miss in both methods agree without proving much, so a fair share has to hit.
    EXPECT_GT(hits, 150) << "enough of the rays meet the field";

    // Straight down on a cell's diagonal and on its corners; beside the field and upward: nothing.
    NxRaycastHit hit;
    // The values 0, 16 and 0, 9 are the field's outer edges, which still count as part of it; 2
    // and 1.5 are inner grid lines. The point (3, 2.25) is the middle of a cell, where both
    // possible diagonals cross.
    for (float x : {0.0f, 2.0f, 3.0f, 16.0f})
        for (float z : {0.0f, 1.5f, 2.25f, 9.0f}) {
            ASSERT_TRUE(shape->raycast(NxRay(Vector3f(x - 4.0f, 40.0f, z + 3.0f), Vector3f(0, -1, 0)), 100.0f,
                                       NX_RAYCAST_ALL, hit, false));
            // The height comes in the shape's own space, so the 1 m by which the shape is raised
            // is added.
            EXPECT_NEAR(1.0f + shape->getHeightAtShapePoint(x, z), hit.worldImpact.y, 1e-4f);
        }
    // The field begins at x = -4, so this ray passes half a metre beside it.
    EXPECT_FALSE(shape->raycast(NxRay(Vector3f(-4.5f, 40.0f, 4.0f), Vector3f(0, -1, 0)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_FALSE(shape->raycast(NxRay(Vector3f(0.0f, -40.0f, 4.0f), Vector3f(0, 1, 0)), 100.0f, NX_RAYCAST_ALL, hit, false))
        << "the triangles face up";
}

TEST_F(HeightFieldTest, HoleTrianglesAreNotThereAndHitsCarryTheTriangleMaterial)
{
    // Cell (1, 1)'s second triangle carries material 2 + (1 << 7): with hole material 130 it is a hole.
    Samples flat(3, 3, [](uint32_t, uint32_t) { return int16_t(2000); }, Always);
    // The word for row 1, column 1 in a field of three columns. It is changed before the
    // description is taken from the samples.
    flat.words[1 * 3 + 1] = PackSample(2000, 3, 2, true);
    NxHeightField* field = sdk->createHeightField(flat.Desc());
    NxHeightFieldShape* holed = AddField(field, NxPose::Identity(), 0.001f, 130);
    ASSERT_NE(nullptr, holed);
    NxRaycastHit hit;
    // Cell (1, 1) spans x 2..4 and z 1.5..3; triangle 1 is the side x > z of its diagonal.
    const Vector3f inHole(3.5f, 10.0f, 1.8f), beside(2.2f, 10.0f, 2.8f);
    // Within the cell this point is at (0.75, 0.2), on the side of the second triangle; the other
    // one, at (0.1, 0.87), is on the side of the first.
    EXPECT_FALSE(holed->raycast(NxRay(inHole, Vector3f(0, -1, 0)), 100.0f, NX_RAYCAST_ALL, hit, false));
    ASSERT_TRUE(holed->raycast(NxRay(beside, Vector3f(0, -1, 0)), 100.0f, NX_RAYCAST_ALL, hit, false));
    EXPECT_EQ(uint16_t(3 + 128), hit.materialIndex);
    // Both spheres are centred 1 m below the surface with a radius of 0.1, far from touching it.
    // Only the solid beneath a triangle can make them overlap, and a hole has none.
    EXPECT_FALSE(holed->checkOverlapSphere(Vector3f(3.5f, 1.0f, 1.8f), 0.1f)) << "no solid under a hole";
    EXPECT_TRUE(holed->checkOverlapSphere(Vector3f(2.2f, 1.0f, 2.8f), 0.1f)) << "below the surface is solid";
}

TEST_F(HeightFieldTest, SpheresOverlapTheSurfaceTheyTouch)
{
    const Samples hills(9, 7, Hills, Checkered);
    NxHeightField* field = sdk->createHeightField(hills.Desc());
    // Gentle slopes, so that the height above the surface is close to the distance from it.
    NxHeightFieldShape* shape =
        AddField(field, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(10.0f, 0.0f, 0.0f)), 0.0001f);
    ASSERT_NE(nullptr, shape);
    struct SphereCase {
        const char* name;
        // The value above is the height of the centre over the surface, negative when it is sunk
        // in.
        float x, z, above, radius;
        bool overlaps;
    };
    // The first two touch or miss by comparing radius and height: 0.52 against 0.5, then 0.3
    // against 0.6. The third is 2 m deep and overlaps although its radius is 0.1. The last two lie
    // off the edge at x = 0, by 3 m and 0.5 m, with a radius of 1 m.
    const SphereCase cases[] = {
        {"resting on a flank", 5.0f, 4.0f, 0.5f, 0.52f, true},
        {"a little above", 5.0f, 4.0f, 0.6f, 0.3f, false},
        {"sunk into it", 9.0f, 2.0f, -2.0f, 0.1f, true},
        {"beyond the edge", -3.0f, 4.0f, 0.0f, 1.0f, false},
        {"reaching over the edge", -0.5f, 4.0f, 0.0f, 1.0f, true},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Beyond the edge the height is taken at the edge itself, so that those spheres are level
        // with the nearest part of the field.
        const float surface = shape->getHeightAtShapePoint(std::max(c.x, 0.0f), c.z);
        const Vector3f centre(10.0f + c.x, surface + c.above, c.z);
        // Room for two results although one is expected: a shape listed again for another of its
        // triangles would show in the count.
        NxShape* found[2] = {};
        const uint32_t count = scene->overlapSphereShapes(centre, c.radius, NX_ALL_SHAPES, 2, found);
        EXPECT_EQ(c.overlaps ? 1u : 0u, count);
        if (c.overlaps) {
            EXPECT_EQ(shape, found[0]);
        }
    }
}

TEST_F(HeightFieldTest, ABodyRestsOnTheFieldAndOnItsReloadedSurface)
{
    scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    const Samples low(9, 9, [](uint32_t, uint32_t) { return int16_t(1000); }, Checkered);
    const Samples high(9, 9, [](uint32_t, uint32_t) { return int16_t(4000); }, Checkered);
    NxHeightField* field = sdk->createHeightField(low.Desc());
    ASSERT_NE(nullptr, AddField(field));
    NxSphereShapeDesc ball;
    ball.radius = 0.5f;
    NxBodyDesc body;
    body.mass = 1.0f;
    NxActorDesc desc;
    desc.globalPose.position = Vector3f(7.0f, 3.0f, 5.0f);
    desc.body = &body;
    desc.shapes.push_back(&ball);
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(nullptr, actor);
    actor->updateMassFromShapes(0.0f, 1.0f);
    // Runs 150 steps of 0.02 s, which is 3 s, long enough for the ball to land and come to rest
    // from either start.
    auto settle = [&] {
        for (int step = 0; step < 150; ++step) {
            scene->simulate(0.02f);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    };
    settle();
    // The surface at 1 m plus the radius of 0.5; the same sum gives 4.5 after the reload.
    EXPECT_NEAR(1.5f, actor->getGlobalPosition().y, 0.05f);
    // Raised by 3 in place: the ball, pushed out or lifted, rests on the new surface.
    ASSERT_TRUE(field->loadFromDesc(high.Desc()));
    // At its old height of 1.5 the ball would be deep below the new surface at 4 m. It is put
    // above it and woken, so that it falls again even if it had gone to sleep.
    actor->setGlobalPosition(Vector3f(7.0f, 6.0f, 5.0f));
    actor->wakeUp();
    settle();
    EXPECT_NEAR(4.5f, actor->getGlobalPosition().y, 0.05f);
}

TEST_F(HeightFieldTest, SmoothSpheresRollDownAPlanarSlopeOfTrianglesAlongTheFallLine)
{
    scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    // Falling along +x by 536 samples of 1 mm per 2 m row (15 degrees): an exact plane of cells
    // split the same way, as a terrain's are, whose diagonals (37 degrees off the fall line) turn
    // a ball aside wherever it rolls over them (5.6 cm over the 9 m without the flag).
    const Samples slope(16, 9, [](uint32_t r, uint32_t) { return int16_t(536 * (15 - r)); }, Always);
    // Both surfaces get the smooth sphere flag, as the field and the mesh are held to the same
    // limit on drift.
    NxHeightFieldShape* field = AddField(sdk->createHeightField(slope.Desc()), NxPose::Identity(), 0.001f,
                                         NX_HF_NO_HOLE_MATERIAL, NX_MESH_SMOOTH_SPHERE_COLLISIONS);
    ASSERT_NE(nullptr, field);
    NxTriangleMeshShapeDesc meshDesc;
    // The mesh is cooked from the field's own triangles, so both balls roll over the same
    // diagonals and only the kind of shape differs.
    meshDesc.meshData = CookFieldTriangles(*sdk, *field);
    meshDesc.meshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS;
    ASSERT_NE(nullptr, meshDesc.meshData);
    // Moved by 100 m along z, well clear of the field, which is 12 m wide.
    ASSERT_NE(nullptr, AddStatic(meshDesc, NxPose::FromQuaternion(Quaternionf::identity, Vector3f(0, 0, 100))));

    // The same place on either surface, 5.3 m from its edge, so the two runs can be compared.
    for (const float z : {5.3f, 105.3f}) {
        SCOPED_TRACE(z < 100.0f ? "height field" : "mesh");
        NxSphereShapeDesc ball;
        ball.radius = 0.5f;
        NxBodyDesc body;
        body.mass = 1.0f;
        NxActorDesc desc;
        // At x = 2, the second row, the surface is at 0.536 * 14 = 7.504 m. A centre 0.6 m above
        // that is about 0.58 m from the slope, which leaves a small gap for a radius of 0.5.
        desc.globalPose.position = Vector3f(2.0f, 0.536f * 14.0f + 0.6f, z);
        desc.body = &body;
        desc.shapes.push_back(&ball);
        NxActor* actor = scene->createActor(desc);
        ASSERT_NE(nullptr, actor);
        actor->updateMassFromShapes(0.0f, 1.0f);
        float drift = 0.0f;
        // Stops once the ball has gone from x = 2 to 11. The limit of 400 steps, or 8 s, only
        // serves to end the test if it gets stuck.
        for (int step = 0; step < 400 && actor->getGlobalPosition().x < 11.0f; ++step) {
            scene->simulate(0.02f);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
            // Keeps the largest deviation of the whole way, so a ball that strays and comes back
            // does not pass.
            drift = std::max(drift, std::fabs(actor->getGlobalPosition().z - z));
        }
        EXPECT_GE(actor->getGlobalPosition().x, 11.0f) << "it rolled 9 m down";
        EXPECT_LT(drift, 0.01f) << "it kept to the fall line";
        // Removes the ball, so the second run has none but its own in the scene.
        scene->releaseActor(*actor);
    }
}

}  // namespace
