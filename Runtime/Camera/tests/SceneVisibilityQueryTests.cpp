/*
 * Runs the plane, occlusion and shadow-caster queries over four unit-sized boxes centred at z 0,
 * 1, 2 and 3, and compares the indices that come out as visible. A test edits the shared
 * parameters, nodes or bounds, runs a query that fills the shared output, and reads one set's list
 * back as a vector. The last test needs no scene: it checks how the occlusion runtime answers
 * blocks it can't load.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/OcclusionCullingRuntime.h"
#include "Runtime/Camera/SceneVisibilityQueries.h"
#include "Runtime/Camera/tests/CameraTestSupport.h"

namespace {

class SceneVisibilityQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kNodes; ++i)
        {
            nodes[i].renderer = &renderer;
            bounds[i] = AABB(Vector3f(0, 0, float(i)), Vector3f(0.5f, 0.5f, 0.5f));
        }
        // The set refers to the fixture's arrays, so edits a test makes to nodes or bounds after
        // this point still reach the query.
        parameters.sets[kDynamicNodeSet] = NodeSet{bounds, nodes, size_t(kNodes)};
    }
    std::vector<int32_t> Visible(int set = kDynamicNodeSet) const
    {
        return std::vector<int32_t>(output.visible[set].begin(), output.visible[set].end());
    }

    static const int kNodes = 4;
    RecordingRenderer renderer;
    RendererNode nodes[kNodes];
    AABB bounds[kNodes];
    SceneCullingParameters parameters;
    SceneCullingOutput output;
};

TEST_F(SceneVisibilityQueryTest, TheNodeFilterAppliesLayersLodMasksAndRemovals)
{
    nodes[0].layer = 3;
    parameters.cullingMask = ~(1u << 3);
    nodes[1].lodMask = 2;
    // Node 1's mask 2 is tested against entry 1 of the group masks, which is 1; 2 & 1 is 0, so the
    // node is dropped.
    nodes[1].lodGroup = 1;
    const uint8_t groupMasks[] = {0, 1};
    parameters.lodMasks = groupMasks;
    parameters.lodGroupCount = 2;
    nodes[2].pendingRemoval = 1;
    CullSceneWithPlanes(parameters, output);
    EXPECT_EQ(Visible(), (std::vector<int32_t>{3}));
}

TEST_F(SceneVisibilityQueryTest, SphericalLayerDistancesCullByTheBoxCentre)
{
    parameters.layerCullingMode = kLayerCullingSpherical;
    parameters.position = Vector3f(0, 0, 0);
    // This box spans z 5.5 to 15.5, so part of it lies within the limit of 10 while its centre
    // does not.
    bounds[1] = AABB(Vector3f(0, 0, 10.5f), Vector3f(5, 5, 5));
    parameters.layerCullDistances[0] = 10.0f;
    CullSceneWithPlanes(parameters, output);
    EXPECT_EQ(Visible(), (std::vector<int32_t>{0, 2, 3})) << "the centre at 10.5 is dropped though the box reaches closer";
    parameters.layerCullDistances[0] = 0.0f;
    CullSceneWithPlanes(parameters, output);
    EXPECT_EQ(Visible(), (std::vector<int32_t>{0, 1, 2, 3})) << "distance 0 never culls";
}

TEST_F(SceneVisibilityQueryTest, PlanesDropBoxesWhollyBehindThem)
{
    parameters.planes[0] = Plane(0, 0, -1, 1.5f);  // keeps z <= 1.5
    parameters.planeCount = 1;
    CullSceneWithPlanes(parameters, output);
    // Box 2 starts at z 1.5, exactly on the plane (-1.5 + 1.5 = 0), and stays; box 3 starts at
    // 2.5, a full unit behind it, and goes.
    EXPECT_EQ(Visible(), (std::vector<int32_t>{0, 1, 2})) << "a box touching the plane stays";
}

TEST_F(SceneVisibilityQueryTest, AFailedPortalQueryGivesThePlaneListsAndTurnsOcclusionOff)
{
    parameters.planes[0] = Plane(0, 0, -1, 1.5f);
    parameters.planeCount = 1;
    CullSceneWithPlanes(parameters, output);
    const std::vector<int32_t> planeLists = Visible();
    // The fixture supplies no occlusion data, so claiming to have it makes the query fail and fall
    // back to the planes.
    parameters.hasOcclusionData = true;
    parameters.useOcclusionForShadows = true;
    CullSceneOcclusion(parameters, output);
    EXPECT_EQ(Visible(), planeLists);
    EXPECT_FALSE(parameters.hasOcclusionData);
    EXPECT_FALSE(parameters.useOcclusionForShadows);
}

// The shadow-caster query numbers the boxes of sets 1 to 4 one after another and sends each box
// the runtime answers back to its set: the first box of set 3 lands in list 3 as index 0. The
// runtime, not the planes, decides (the stand-in, without data, rules no box out); the node filter
// still applies.
TEST_F(SceneVisibilityQueryTest, TheShadowCasterQuerySendsTheRuntimesBoxesBackToTheirSets)
{
    RendererNode more[3];
    AABB moreBounds[3];
    for (int i = 0; i < 3; ++i)
    {
        more[i].renderer = &renderer;
        moreBounds[i] = AABB(Vector3f(float(i), 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    }
    more[2].layer = 3;
    parameters.cullingMask = ~(1u << 3);
    parameters.sets[kSceneIntermediateNodeSet] = NodeSet{moreBounds, more, 1};
    // This set starts at the second element of the shared arrays, so the node on the masked layer
    // is index 1 here.
    parameters.sets[kCameraIntermediateNodeSet] = NodeSet{moreBounds + 1, more + 1, 2};
    parameters.planes[0] = Plane(0, 0, 1, -100.0f);  // behind it every box
    parameters.planeCount = 1;
    CullSceneWithPlanes(parameters, output);
    // An empty plane result first proves that the boxes listed below can't have come from the
    // planes.
    EXPECT_TRUE(Visible().empty());
    parameters.useOcclusionForShadows = true;
    CullSceneForShadowCasters(parameters, output);
    EXPECT_TRUE(Visible(kStaticNodeSet).empty());
    EXPECT_EQ(Visible(kDynamicNodeSet), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Visible(kSceneIntermediateNodeSet), (std::vector<int32_t>{0}));
    EXPECT_EQ(Visible(kCameraIntermediateNodeSet), (std::vector<int32_t>{0})) << "its second node's layer is masked";
    EXPECT_TRUE(Visible(kTerrainNodeSet).empty());
}

// Loading gives null for a filled block and for an empty one, and a null block may be asked for
// its status, which is then nonzero.
TEST(OcclusionCullingRuntimeTest, NoBlockIsAcceptedAsOcclusionData)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(LoadOcclusionData(bytes, sizeof(bytes)), nullptr);
    EXPECT_EQ(LoadOcclusionData(nullptr, 0), nullptr);
    EXPECT_NE(GetOcclusionDataStatus(nullptr), 0);
}

}  // namespace
