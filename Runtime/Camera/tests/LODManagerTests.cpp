// The LOD manager's per-camera pass: which levels a group shows at a distance or orthographic size
// under the bias, the maximum level and the cross-fade band, and how entries fill and move.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Runtime/Camera/LODManager.h"

namespace {

struct LODCase {
    const char* what;
    std::vector<float> heights;
    float transition;
    float bias;
    int maximumLevel;
    bool orthographic;
    /// The camera's distance along z from the reference point, or its orthographic size.
    float distanceOrSize;
    uint8_t mask;
    float fade;
};

TEST(LODManagerTest, TheCameraFactorPicksTheLevelAndTheBandFadesIntoTheNext)
{
    // A field of view of 90 degrees makes the camera factor 2 at bias 1: size 1 with heights 0.5,
    // 0.25 and 0.1 switches at factor x distance 2, 4 and 10.
    const std::vector<float> three = {0.5f, 0.25f, 0.1f};
    const LODCase cases[] = {
        {"finest level near", three, 0.0f, 1.0f, 0, false, 0.5f, 1, 1.0f},
        {"second level", three, 0.0f, 1.0f, 0, false, 1.5f, 2, 1.0f},
        {"last level", three, 0.0f, 1.0f, 0, false, 4.0f, 4, 1.0f},
        {"beyond every switch distance", three, 0.0f, 1.0f, 0, false, 6.0f, 0, 0.0f},
        {"a greater bias keeps the finer level", three, 0.0f, 2.0f, 0, false, 1.5f, 1, 1.0f},
        {"the maximum level is the finest shown", three, 0.0f, 1.0f, 1, false, 0.5f, 2, 1.0f},
        {"a maximum level at the level count hides the group", three, 0.0f, 1.0f, 3, false, 0.5f, 0, 0.0f},
        // Transition 0.1: the band is 1 / 0.4 - 1 / 0.5 = 0.5 wide before every switch.
        {"inside the band before the first switch", three, 0.1f, 1.0f, 0, false, 0.9f, 3, 0.4f},
        {"inside the band before the second switch", three, 0.1f, 1.0f, 0, false, 1.9f, 6, 0.4f},
        {"outside the band", three, 0.1f, 1.0f, 0, false, 0.5f, 1, 1.0f},
        {"a height of 0 shows at any distance", {0.5f, 0.0f}, 0.0f, 1.0f, 0, false, 1.0e6f, 2, 1.0f},
        // Orthographic: the factor is twice the size, whatever the distance.
        {"orthographic, small size", three, 0.0f, 1.0f, 0, true, 0.5f, 1, 1.0f},
        {"orthographic, larger size", three, 0.0f, 1.0f, 0, true, 1.5f, 2, 1.0f},
        {"orthographic, beyond the last", three, 0.0f, 1.0f, 0, true, 6.0f, 0, 0.0f},
    };
    for (const LODCase& c : cases)
    {
        LODManager manager;
        manager.GetSettings().lodBias = c.bias;
        manager.GetSettings().maximumLODLevel = c.maximumLevel;
        LODEntryDescription description;
        description.referencePoint = Vector3f(1.0f, 2.0f, 3.0f);
        description.worldSize = 1.0f;
        description.screenRelativeHeights = c.heights.data();
        description.levelCount = int(c.heights.size());
        description.transitionHeight = c.transition;
        ASSERT_EQ(1, manager.AddEntry(nullptr, description)) << c.what;
        LODCameraParameters camera;
        camera.fieldOfView = 90.0f;
        camera.orthographic = c.orthographic;
        camera.orthographicSize = c.distanceOrSize;
        camera.position = Vector3f(1.0f, 2.0f, 3.0f - (c.orthographic ? 100.0f : c.distanceOrSize));
        uint8_t masks[2] = {0xFF, 0xFF};
        float fades[2] = {-1.0f, -1.0f};
        manager.CalculateLODMasks(camera, masks, fades);
        EXPECT_EQ(0, masks[0]) << c.what << ": entry 0 is never shown";
        EXPECT_EQ(int(c.mask), int(masks[1])) << c.what;
        EXPECT_NEAR(c.fade, fades[1], 1e-4f) << c.what;
    }
}

TEST(LODManagerTest, EntriesFillFromTheGroupAndTheLastMovesIntoAGap)
{
    LODManager manager;
    const float heights[2] = {0.5f, 0.25f};
    LODEntryDescription description;
    description.worldSize = 2.0f;
    description.screenRelativeHeights = heights;
    description.levelCount = 2;
    LODGroup* const groups[3] = {reinterpret_cast<LODGroup*>(0x10), reinterpret_cast<LODGroup*>(0x20),
                                 reinterpret_cast<LODGroup*>(0x30)};
    for (int g = 0; g < 3; ++g)
    {
        description.referencePoint = Vector3f(float(g), 0.0f, 0.0f);
        EXPECT_EQ(g + 1, manager.AddEntry(groups[g], description));
    }
    // Twice the size doubles the switch distances.
    EXPECT_FLOAT_EQ(4.0f, manager.GetEntry(1).switchDistances[0]);
    EXPECT_FLOAT_EQ(8.0f, manager.GetEntry(1).switchDistances[1]);
    EXPECT_FLOAT_EQ(64.0f, manager.GetEntry(1).maxDistanceSquared);
    EXPECT_EQ(0.0f, manager.GetEntry(1).fadeWidth);

    // The first group leaves: the last entry takes its slot and is reported.
    EXPECT_EQ(groups[2], manager.RemoveEntry(1));
    ASSERT_EQ(3u, manager.GetEntryCount());
    EXPECT_EQ(groups[2], manager.GetEntry(1).group);
    EXPECT_EQ(2.0f, manager.GetEntry(1).referencePoint.x);
    EXPECT_EQ(groups[1], manager.GetEntry(2).group);
    // The group owning the last entry leaves: nothing else moves.
    EXPECT_EQ(nullptr, manager.RemoveEntry(2));
    ASSERT_EQ(2u, manager.GetEntryCount());
    EXPECT_EQ(groups[2], manager.GetEntry(1).group);
}

}  // namespace
