/*
 * Covers the memory and index handling around skeletons: allocating, copying and releasing poses,
 * mapping nodes between skeletons by identifier, and validating parents and joint axes. The
 * allocation tests count live blocks in a TestAllocator, so a leak or a bad free shows as a
 * number. The others build small skeletons and poses in vectors and compare against results worked
 * out by hand.
 */
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SkeletonPoseTest, AllocatePoseGivesIdentitiesAndReleaseFreesBoth)
{
    TestAllocator allocator;
    TestSkeleton skeleton({-1, 0, 1});
    SkeletonPose* pose = AllocatePose(skeleton.skeleton, allocator);
    ASSERT_NE(nullptr, pose);
    EXPECT_EQ(3u, pose->m_Count);
    EXPECT_EQ(1.0f, pose->m_X.Get()[2].q.w);
    EXPECT_EQ(1.0f, pose->m_X.Get()[2].s.y);
    // One block is the pose header, the other its array of transforms.
    EXPECT_EQ(2u, allocator.LiveCount());
    ReleasePose(pose, allocator);
    EXPECT_EQ(0u, allocator.LiveCount());
    EXPECT_EQ(0, allocator.badFrees);
    ReleasePose(nullptr, allocator);
    EXPECT_EQ(0, allocator.badFrees);
}

TEST(SkeletonPoseTest, EmptySkeletonPoseHasOnlyAHeader)
{
    TestAllocator allocator;
    TestSkeleton skeleton({});
    SkeletonPose* pose = AllocatePose(skeleton.skeleton, allocator);
    ASSERT_NE(nullptr, pose);
    EXPECT_EQ(0u, pose->m_Count);
    EXPECT_TRUE(pose->m_X.IsNull());
    EXPECT_EQ(1, allocator.allocations);
    ReleasePose(pose, allocator);
    EXPECT_EQ(0u, allocator.LiveCount());
    EXPECT_EQ(0, allocator.badFrees);
}

TEST(SkeletonPoseTest, AllocatePoseKeepsNothingWhenEitherAllocationFails)
{
    TestSkeleton skeleton({-1, 0});
    // With failAt at 1 the first block is already held when the second is refused, and has to be
    // given back.
    for (int failAt = 0; failAt < 2; ++failAt) {
        TestAllocator allocator;
        allocator.failAt = failAt;
        EXPECT_EQ(nullptr, AllocatePose(skeleton.skeleton, allocator)) << failAt;
        EXPECT_EQ(0u, allocator.LiveCount()) << failAt;
    }
}

TEST(SkeletonPoseTest, CopyPoseCopiesTheShorterCountAndKeepsCounts)
{
    TestPose source(10), destination(4);
    for (int i = 0; i < 10; ++i)
        source[i].t = Float4{float(i), 0, 0, float(-i)};
    CopyPose(source.pose, destination.pose);
    EXPECT_EQ(10u, source.pose.m_Count);
    EXPECT_EQ(4u, destination.pose.m_Count);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, std::memcmp(&source[i], &destination[i], sizeof(xform))) << i;
    CopyPose(destination.pose, source.pose);
    // Only four nodes were copied back, so node 9 keeps its own value.
    EXPECT_EQ(9.0f, source[9].t.x);
}

TEST(SkeletonPoseTest, ScatterPoseSkipsUnmappedAndOutOfRangeEntries)
{
    TestPose source(5), destination(3);
    for (int i = 0; i < 5; ++i)
        source[i].t = Float4{float(i + 1), 0, 0, 7};
    // Each entry is the destination of one source node: source 0 goes to 2 and source 2 to 0. -1
    // means no target, 3 is one past the last of three nodes, and destination 1 gets nothing.
    const int32_t map[5] = {2, -1, 0, 3, 100};
    ScatterPose(source.pose, destination.pose, 5, map);
    EXPECT_EQ(3.0f, destination[0].t.x);
    EXPECT_EQ(0.0f, destination[1].t.x);
    EXPECT_EQ(1.0f, destination[2].t.x);
    EXPECT_EQ(7.0f, destination[2].t.w);
}

TEST(SkeletonNodeMapTest, FindAndMapByIdentifier)
{
    TestSkeleton a({-1, 0, 1, 1}, {5, 6, 7, 7});
    // Nodes 2 and 3 share identifier 7, and the lower index wins.
    EXPECT_EQ(2, FindNodeById(a.skeleton, 7));
    EXPECT_EQ(-1, FindNodeById(a.skeleton, 9));

    // Every node of `source` exists in `a`; its nodes 2 and 3 both name a's node 2.
    TestSkeleton source({-1, 0, 1, 2}, {6, 5, 7, 7});
    int32_t map[4];
    MapNodeIndices(map, source.skeleton, a.skeleton);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 2, 2}), std::vector<int32_t>(map, map + 4));
    int32_t reverse[4] = {9, 9, 9, 9};
    InvertNodeIndexMap(reverse, map, source.skeleton, a.skeleton);
    // Sources 2 and 3 both lead to a's node 2 and the later one stays; a's node 3 has no source,
    // so its 9 is replaced by -1.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 3, -1}), std::vector<int32_t>(reverse, reverse + 4));
}

TEST(SkeletonValidateTest, RefusesBadParentsAndAxes)
{
    TestSkeleton good({-1, 0, 0, 2});
    good.SetAxes(3, Axes());
    EXPECT_TRUE(ValidateSkeleton(good.skeleton));

    struct Case {
        const char* name;
        std::vector<int32_t> parents;
        int32_t axesId;
    } cases[] = {
        {"parent equal to the child", {-1, 1}, -1},
        {"parent after the child", {-1, 2, 0}, -1},
        {"second root", {-1, -1}, -1},
        {"root with a parent", {0, 0}, -1},
        {"parent below -1", {-1, -2}, -1},
        {"axes id past the array", {-1, 0}, 1},
        {"axes id below -1", {-1, 0}, -2},
    };
    for (const Case& c : cases) {
        TestSkeleton skeleton(c.parents);
        skeleton.SetAxes(0, Axes());
        // One axes entry exists, so 0 is the sole valid id beside -1 for none. The skeleton refers
        // to this vector's buffer, so the change is seen without another Link.
        skeleton.nodes.back().m_AxesId = c.axesId;
        EXPECT_FALSE(ValidateSkeleton(skeleton.skeleton)) << c.name;
    }
    TestSkeleton noIds({-1, 0});
    noIds.skeleton.m_ID.Set(nullptr);
    EXPECT_FALSE(ValidateSkeleton(noIds.skeleton));
}
