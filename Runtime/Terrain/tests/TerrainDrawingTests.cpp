// Terrain drawing per camera: the renderer sets a terrain keeps per camera (layers, expiry, moves,
// destroyed cameras, a camera's queue outliving its set's patches), the patch levels the quad tree draws (camera inside a patch, the highest
// level setting, a one-patch map, the one-level rule across two terrains, lazy uploads) and the
// materials they draw with.
#include <algorithm>
#include <cmath>
#include <map>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SceneTerrain.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

namespace {

using TerrainSetsTest = TerrainDrawingTest;

// The first pass leaves out layer 8 only, and the terrain is on it: the terrain must be skipped
// before a set is made for the camera, not just queue nothing. The second pass, with all layers,
// shows that the mask alone made the difference.
TEST_F(TerrainSetsTest, MaskWithoutTheLayerMakesNoSet)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0), 8);
    Camera& camera = MakeCamera(Vector3f(16, 50, -20));
    camera.SetCullingMask(~(1u << 8));
    Manager().CullTerrains(camera, camera.GetCullingMask());
    EXPECT_TRUE(terrain.renderers.empty());
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0u);

    camera.SetCullingMask(~0u);
    Manager().CullTerrains(camera, camera.GetCullingMask());
    ASSERT_EQ(terrain.renderers.size(), 1u);
    // The set is tied to its camera by instance ID, not by address.
    EXPECT_EQ(terrain.renderers[0].cameraID, camera.GetInstanceID());
    EXPECT_GT(camera.GetIntermediateRenderers().GetCount(), 0u);
}

// Levels belong to a set, not to the terrain, so each camera needs its own: from 30 units up the
// finest patches are drawn, from 2000 units up none of them.
TEST_F(TerrainSetsTest, TwoCamerasKeepTwoSetsWithTheirOwnLevels)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(129, TerrainShape::kSineHills), Vector3f(0, 0, 0));
    Camera& near = MakeCamera(Vector3f(5, 30, 5));
    Camera& far = MakeCamera(Vector3f(64, 2000, 64));
    Manager().CullTerrains(near, ~0u);
    Manager().CullTerrains(far, ~0u);
    // Sets stand in the order of the cameras' first passes, so index 0 is the near camera's and
    // index 1 the far one's.
    ASSERT_EQ(terrain.renderers.size(), 2u);
    const std::map<int, int> nearLevels = DrawnLevels(*terrain.renderers[0].patchRenderer);
    // A copy, which the comparison after the near camera's second pass relies on.
    const std::map<int, int> farLevels = DrawnLevels(*terrain.renderers[1].patchRenderer);
    EXPECT_GT(nearLevels.count(0), 0u) << "the near camera draws finest patches";
    EXPECT_EQ(farLevels.count(0), 0u) << "the far camera does not";
    // A pass of the near camera leaves the far camera's levels as they were.
    Manager().CullTerrains(near, ~0u);
    EXPECT_EQ(DrawnLevels(*terrain.renderers[1].patchRenderer), farLevels);
}

// The idle camera's set was last used in frame 1000. In frame 1100 it is exactly 100 behind and
// stays beside the busy camera's new set; in frame 1101 it is 101 behind and goes.
TEST_F(TerrainSetsTest, ASetUnusedForMoreThan100FramesGoes)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    Camera& idle = MakeCamera(Vector3f(16, 50, -20));
    Camera& busy = MakeCamera(Vector3f(16, 60, -20));
    m_Clock.frame = 1000;
    Manager().CullTerrains(idle, ~0u);
    struct Case {
        int frame;
        size_t sets;
    };
    // The busy camera's passes expire the idle camera's set only once it is more than 100 behind.
    for (const Case& c : {Case{1100, 2u}, Case{1101, 1u}})
    {
        // The cases build on each other, so their order matters: the pass in frame 1100 makes the
        // busy camera's set, and the one in 1101 finds it in place.
        m_Clock.frame = c.frame;
        Manager().CullTerrains(busy, ~0u);
        EXPECT_EQ(terrain.renderers.size(), c.sets) << "frame " << c.frame;
    }
    EXPECT_EQ(terrain.renderers[0].cameraID, busy.GetInstanceID());
}

// Only the second camera makes a pass after the move, yet the first camera's set has to go too,
// since its patches were also built for the old position.
TEST_F(TerrainSetsTest, MovingTheTerrainDropsItsSets)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    Camera& first = MakeCamera(Vector3f(16, 50, -20));
    Camera& second = MakeCamera(Vector3f(16, 60, -20));
    Manager().CullTerrains(first, ~0u);
    Manager().CullTerrains(second, ~0u);
    ASSERT_EQ(terrain.renderers.size(), 2u);
    terrain.gameObject->QueryComponent<Transform>()->SetLocalPosition(Vector3f(1, 0, 0));
    Manager().CullTerrains(second, ~0u);
    ASSERT_EQ(terrain.renderers.size(), 1u);
    EXPECT_EQ(terrain.renderers[0].cameraID, second.GetInstanceID());
    // The pass has taken over the transform's new position, so a later pass will not see the same
    // move again.
    EXPECT_EQ(terrain.cachedPosition.x, 1.0f);
    // The new set draws at the new place.
    const QuadTreeNode& root = terrain.renderers[0].patchRenderer->GetNodes().back();
    // The root is the last node of the array. 33 samples span 32 units, so its centre was at x =
    // 16 and the move by 1 puts it at 17.
    EXPECT_FLOAT_EQ(root.worldBounds.GetCenter().x, 17.0f);
}

// The frame number never changes here, so the set cannot go by age; it goes because its camera no
// longer exists.
TEST_F(TerrainSetsTest, ADestroyedCamerasSetGoesAtTheNextPass)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    Camera& doomed = MakeCamera(Vector3f(16, 50, -20));
    Camera& other = MakeCamera(Vector3f(16, 60, -20));
    Manager().CullTerrains(doomed, ~0u);
    DestroyWithComponents(*doomed.GetGameObject());
    // A camera made now may take the freed memory; the set is keyed by the old camera's ID.
    Camera& successor = MakeCamera(Vector3f(16, 70, -20));
    Manager().CullTerrains(other, ~0u);
    ASSERT_EQ(terrain.renderers.size(), 1u);
    EXPECT_EQ(terrain.renderers[0].cameraID, other.GetInstanceID());
    Manager().CullTerrains(successor, ~0u);
    // The successor gets a set of its own beside the other camera's, even if it sits at the
    // destroyed camera's address.
    EXPECT_EQ(terrain.renderers.size(), 2u);
}

// A camera's queue can outlive the patches it was filled from. Each of the three stages fills the
// first camera's queue, takes the patches away in a different way, and expects drawing the queue
// to add no draw.
TEST_F(TerrainSetsTest, PatchesQueuedBeforeAnotherCamerasPassRebuiltOrDroppedThemDrawNothing)
{
    TerrainData& data = MakeTerrain(129, TerrainShape::kSineHills);
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(0, 0, 0));
    Camera& first = MakeCamera(Vector3f(30, 25, 30));
    Camera& second = MakeCamera(Vector3f(30, 40, 30));

    // New heights of another size between the first camera's pass and its drawing: the second
    // camera's pass makes every set's patches again, in a node array of another length.
    Manager().CullTerrains(first, ~0u);
    ASSERT_GT(first.GetIntermediateRenderers().GetCount(), 0u);
    // 129 samples make 8 x 8 finest patches and 33 make 2 x 2, so a queued patch index from the
    // old tree could lie past the end of the new one.
    BuildTerrainHeights(data.GetHeightmap(), TerrainShape::kSineHills, 33, Vector3f(1, 60, 1));
    // Set by hand, to tell the next pass that the heights are new.
    terrain.changedFlags = kTerrainHeightsChanged;
    Manager().CullTerrains(second, ~0u);
    // The device's draw list keeps growing through the test, so every check compares its size with
    // one taken just before.
    size_t drawn = m_Counting->draws.size();
    DrawQueued(first);
    EXPECT_EQ(drawn, m_Counting->draws.size()) << "the first camera's queue drew the old patches";
    // Drawing also empties the second camera's queue, so the next stage starts with both queues
    // empty.
    DrawQueued(second);
    EXPECT_GT(m_Counting->draws.size(), drawn) << "the second camera draws the new ones";

    // A move between the first camera's pass and its drawing drops both sets.
    Manager().CullTerrains(first, ~0u);
    ASSERT_GT(first.GetIntermediateRenderers().GetCount(), 0u);
    terrain.gameObject->QueryComponent<Transform>()->SetLocalPosition(Vector3f(1, 0, 0));
    Manager().CullTerrains(second, ~0u);
    // The one set left is the second camera's, made anew by its pass after the move.
    ASSERT_EQ(1u, terrain.renderers.size());
    drawn = m_Counting->draws.size();
    DrawQueued(first);
    EXPECT_EQ(drawn, m_Counting->draws.size()) << "the first camera's queue drew a dropped set's patches";
    DrawQueued(second);

    // Queued, then dropped with the terrain's sets before any drawing.
    Manager().CullTerrains(first, ~0u);
    // No other camera makes a pass this time: the sets are destroyed directly, as the fixture does
    // in TearDown.
    TerrainManager::DestroyRenderers(terrain);
    drawn = m_Counting->draws.size();
    DrawQueued(first);
    EXPECT_EQ(drawn, m_Counting->draws.size());
}

TEST_F(TerrainSetsTest, AddTerrainTwiceListsItOnceAndMakesItActive)
{
    SceneTerrain& a = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    SceneTerrain& b = PlaceTerrain(MakeTerrain(33), Vector3f(32, 0, 0));
    // The terrain added last is the active one.
    EXPECT_EQ(Manager().GetActiveTerrain(), &b);
    // Adding a listed terrain again changes only which one is active; the list keeps its two
    // entries.
    Manager().AddTerrain(&a);
    EXPECT_EQ(Manager().GetTerrains().size(), 2u);
    EXPECT_EQ(Manager().GetActiveTerrain(), &a);
    Manager().RemoveTerrain(&a);
    // Removing the active terrain leaves none active: b is still listed but does not take its
    // place.
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    EXPECT_EQ(Manager().GetTerrains().size(), 1u);
    // Removing a terrain that is not listed changes nothing.
    Manager().RemoveTerrain(&a);
    EXPECT_EQ(Manager().GetTerrains().size(), 1u);
}

// Goes through the camera's own Cull instead of calling the manager, to show that ordinary culling
// makes the set and queues the patches.
TEST_F(TerrainSetsTest, TheCamerasCullingRunsTheTerrainStep)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    Camera& camera = MakeCamera(Vector3f(16, 50, -20));
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalPosition(Vector3f(16, 50, -20));
    CullResults results;
    camera.Cull(results);
    EXPECT_EQ(terrain.renderers.size(), 1u);
    EXPECT_GT(camera.GetIntermediateRenderers().GetCount(), 0u);
}

using TerrainLevelsTest = TerrainDrawingTest;

// With the distance at 0 the pixel error never stops the splitting, so the finest level drawn is
// set by the terrain's limit alone.
TEST_F(TerrainLevelsTest, ACameraInsideAPatchSplitsToTheHighestLevel)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(129, TerrainShape::kSineHills), Vector3f(0, 0, 0));
    // Inside the bounds of the patches under it: d2 = 0 at every level.
    const float height = terrain.terrainData->GetHeightmap().GetHeight(40, 40);
    Camera& camera = MakeCamera(Vector3f(40, height, 40));
    struct Case {
        int setting;
        int finest;
    };
    // 129 samples give levels 0 to 3. Settings inside that range are taken as they are; -3 is held
    // at 0, and 7 at 3, where only the root is drawn.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{-3, 0}, Case{7, 3}})
    {
        // The same set serves all four cases, so the limit has to be read anew at each pass.
        terrain.maximumLevelOfDetail = c.setting;
        Manager().CullTerrains(camera, ~0u);
        const std::map<int, int> levels = DrawnLevels(*terrain.renderers[0].patchRenderer);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.begin()->first, c.finest) << "setting " << c.setting;
    }
}

// The smallest tree: 17 samples a side are a single patch, so the root is also the finest node and
// there is nothing to split.
TEST_F(TerrainLevelsTest, AOnePatchMapDrawsOneNode)
{
    TerrainData& data = Make<TerrainData>();
    Heightmap& map = data.GetHeightmap();
    map.SetResolution(17, 17, 0, Vector3f(1, 10, 1));
    map.GetHeights().resize_initialized(17 * 17, int16_t(100));
    // The patch errors are worked out from the heights, so this comes after they are filled.
    ComputePatchErrors(map);
    ASSERT_TRUE(map.CheckData());
    SceneTerrain& terrain = PlaceTerrain(data, Vector3f(0, 0, 0));
    Camera& camera = MakeCamera(Vector3f(8, 0.05f, 8));
    Manager().CullTerrains(camera, ~0u);
    ASSERT_EQ(terrain.renderers[0].patchRenderer->GetNodes().size(), 1u);
    EXPECT_EQ(terrain.renderers[0].patchRenderer->GetNodes()[0].state, int(QuadTreeNode::kDrawn));
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 1u);
}

/// The largest level difference between adjoining finest patches inside each terrain and across
/// the west terrain's +x border.
int LargestStep(const std::vector<int>& west, const std::vector<int>& east, int size, bool inside)
{
    // A cell that no drawn patch covers holds -1 and takes part like any level, so a hole beside a
    // level 3 patch counts as a step of 4.
    int largest = 0;
    for (int y = 0; y < size; ++y)
    {
        // West's last column against east's first. With size 8, row 2 compares west[23] with
        // east[16].
        largest = std::max(largest, std::abs(west[y * size + size - 1] - east[y * size]));
        // With `inside` false the loop never runs and only the border counts.
        for (int x = 0; inside && x < size; ++x)
            for (const std::vector<int>* levels : {&west, &east})
            {
                const std::vector<int>& l = *levels;
                // Looking only right and down meets each pair once. Without the bound the last
                // column would be compared with the first cell of the next row.
                if (x + 1 < size)
                    largest = std::max(largest, std::abs(l[y * size + x] - l[y * size + x + 1]));
                if (y + 1 < size)
                    largest = std::max(largest, std::abs(l[y * size + x] - l[(y + 1) * size + x]));
            }
    }
    return largest;
}

// The same camera makes two passes, before and after the terrains are linked. The first proves
// that the scene has a border step to remove, without which the second check would pass for
// nothing.
TEST_F(TerrainLevelsTest, AdjoiningTerrainsDrawNoNeighboursMoreThanOneLevelApart)
{
    TerrainData& data = MakeTerrain(129, TerrainShape::kSineHills);
    SceneTerrain& west = PlaceTerrain(data, Vector3f(0, 0, 0));
    // Flat: on its own it draws its root patch whatever the distance.
    SceneTerrain& east = PlaceTerrain(MakeTerrain(129, TerrainShape::kFlat), Vector3f(128, 0, 0));
    west.pixelError = east.pixelError = 4.0f;
    // Just inside the west terrain at its border: its border patches are fine.
    Camera& camera = MakeCamera(Vector3f(126, 30, 64));
    Manager().CullTerrains(camera, ~0u);
    // Both maps have 129 samples a side, so one size serves both grids: 8 finest patches a side.
    const int size = 1 << data.GetHeightmap().GetLevels();
    // Only the border is measured here. East draws its level 3 root along all of it, so a west
    // patch of level 1 or finer makes a step of 2 or more.
    const int unlinked = LargestStep(CoveringLevels(*west.renderers[0].patchRenderer),
                                     CoveringLevels(*east.renderers[0].patchRenderer), size, false);
    EXPECT_GT(unlinked, 1) << "unlinked, the border has a step the rule must remove";

    // Each terrain names the other, on opposite sides; both links are set before the pass.
    west.neighbours[kTerrainNeighbourPositiveX] = &east;
    east.neighbours[kTerrainNeighbourNegativeX] = &west;
    Manager().CullTerrains(camera, ~0u);
    // The insides are measured as well: east has to split at its border to come within one level
    // of west, and that must not leave a larger step further in.
    EXPECT_LE(LargestStep(CoveringLevels(*west.renderers[0].patchRenderer),
                          CoveringLevels(*east.renderers[0].patchRenderer), size, true),
              1);
}

TEST_F(TerrainLevelsTest, UploadsFollowTheFlags)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(129, TerrainShape::kSineHills), Vector3f(0, 0, 0));
    terrain.pixelError = 2.0f;
    Camera& camera = MakeCamera(Vector3f(30, 25, 30));
    RenderTerrainFrame(camera);
    const int buffers = m_Counts.created;
    EXPECT_GT(buffers, 0);
    // In the first frame each buffer is filled exactly once, vertices and indices alike.
    EXPECT_EQ(m_Counts.vertexUploads, buffers);
    EXPECT_EQ(m_Counts.indexUploads, buffers);

    // The same pose again: nothing is uploaded and no buffer made.
    m_Counts = UploadCounts();
    RenderTerrainFrame(camera);
    EXPECT_EQ(m_Counts.vertexUploads, 0);
    EXPECT_EQ(m_Counts.indexUploads, 0);
    EXPECT_EQ(m_Counts.created, 0);

    // Nodes drawn in both frames whose masks changed refresh only their indices.
    TerrainPatchRenderer& renderer = *terrain.renderers[0].patchRenderer;
    // A copy of the nodes, because the next pass changes them where they are. The heights stay the
    // same, so index i is the same patch before and after.
    std::vector<QuadTreeNode> before = renderer.GetNodes();
    Camera& moved = camera;
    // Finest patches are 16 units wide, so going from x = 30 to x = 38 takes the camera over the
    // patch border at 32.
    moved.GetGameObject()->QueryComponent<Transform>()->SetLocalPosition(Vector3f(38, 25, 30));
    m_Counts = UploadCounts();
    // Culled but not yet drawn, so the stale flags can be read before the drawing acts on them.
    Manager().CullTerrains(moved, ~0u);
    int indicesOnly = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        const QuadTreeNode& now = renderer.GetNodes()[i];
        // A patch that has only now started to be drawn may need its vertices too, so it says
        // nothing about refreshing indices alone.
        if (before[i].state != QuadTreeNode::kDrawn || now.state != QuadTreeNode::kDrawn)
            continue;
        if (now.stitchMask != before[i].stitchMask)
        {
            // Both bits are masked and the result must equal the index bit, so a stale vertex flag
            // fails the check as well.
            EXPECT_EQ(now.flags & (QuadTreeNode::kFlagVerticesStale | QuadTreeNode::kFlagIndicesStale),
                      int(QuadTreeNode::kFlagIndicesStale));
            ++indicesOnly;
        }
        else
            EXPECT_EQ(now.flags & (QuadTreeNode::kFlagVerticesStale | QuadTreeNode::kFlagIndicesStale), 0);
    }
    // Keeps the loop from passing without having met a single changed mask.
    EXPECT_GT(indicesOnly, 0) << "the move changes some kept patch's neighbours";
    DrawQueued(moved);
    // Patches that stopped drawing hand their buffers on: new ones come from the free list first.
    EXPECT_LE(m_Counts.created, m_Counts.vertexUploads);
}

// At base map distance 0 every patch uses the base map material, unless the flags ask for the
// heightmap alone; then the splat materials are used even there. A distance of 100000 puts the
// whole 32 unit terrain within splat range.
TEST_F(TerrainLevelsTest, BaseMapDistanceAndRenderFlagsPickTheMaterials)
{
    SceneTerrain& terrain = PlaceTerrain(MakeTerrain(33), Vector3f(0, 0, 0));
    Camera& camera = MakeCamera(Vector3f(16, 10, 16));
    struct Case {
        float baseMapDistance;
        int renderFlags;
        bool splat;
    };
    for (const Case& c : {Case{0.0f, kTerrainDrawAll, false}, Case{0.0f, kTerrainDrawHeightmap, true},
                          Case{100000.0f, kTerrainDrawAll, true}})
    {
        terrain.baseMapDistance = c.baseMapDistance;
        terrain.renderFlags = c.renderFlags;
        // Without this the queue could still hold patches from the case before, with that case's
        // materials.
        camera.GetIntermediateRenderers().Clear(0);
        Manager().CullTerrains(camera, ~0u);
        SplatMaterialSet& materials = terrain.renderers[0].patchRenderer->GetSplatMaterials();
        int passCount = 0;
        Material** passes = materials.GetSplatMaterials(nullptr, passCount);
        Material* baseMap = materials.GetBaseMapMaterial(nullptr);
        const IntermediateRenderers& queued = camera.GetIntermediateRenderers();
        ASSERT_GT(queued.GetCount(), 0u);
        for (size_t i = 0; i < queued.GetCount(); ++i)
        {
            // Every queued patch is checked: it must use one of the splat passes, or exactly the
            // base map material.
            Object* material = queued.GetNodes()[i].renderer->GetMaterial(0);
            if (c.splat)
                EXPECT_TRUE(std::find(passes, passes + passCount, material) != passes + passCount);
            else
                EXPECT_EQ(material, baseMap);
        }
    }
}

}  // namespace
