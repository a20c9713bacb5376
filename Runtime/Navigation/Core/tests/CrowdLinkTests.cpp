// Off-mesh links in the crowd: one member crosses a link at a time, in slot order; members that
// do not cross links themselves stay on the link untouched; a link without length is crossed at
// once.
#include <limits>

#include "Runtime/Navigation/Core/tests/CrowdTestSupport.h"

namespace {

/// Two floors over the same ground, 3 m apart, joined by a one-way link straight up at x 2.5.
std::vector<uint8_t> ladderTileSet()
{
    NavTileBuilder tile(0, 0);
    tile.addRectangle(0, 0, 3, 1, 0);
    tile.addRectangle(0, 0, 3, 1, 3);
    const float bottom[3] = {2.5f, 0, 0.5f}, top[3] = {2.5f, 3, 0.5f};
    tile.addOffMeshLink(bottom, top, 0.5f, false);
    NavTileSetBuilder set(navLayoutParams(4, 4));
    set.addTile(tile.build());
    return set.build();
}

class CrowdLinks : public CrowdTest {
protected:
    /// The off-mesh link tile: a gap at x 2..3 crossed by links at z 0.5 and z 3.5.
    void SetUp() override { attach(navOffMeshLinkTileSet()); }
};

class CrowdLadder : public CrowdTest {
protected:
    void SetUp() override { attach(ladderTileSet()); }
};

}  // namespace

TEST_F(CrowdLinks, TheLowerSlotCrossesWhileTheOtherWaits)
{
    // Both stand as far from the link's start at (0.5, 0.5).
    int first = add(0.5f, 0, 1.3f);
    int second = add(1.3f, 0, 0.5f);
    ASSERT_TRUE(send(first, 3.5f, 0, 1.5f));
    ASSERT_TRUE(send(second, 3.5f, 0, 1.5f));
    bool sawWaiting = false, secondCrossed = false;
    for (int i = 0; i < 300 && !secondCrossed; ++i) {
        step(1);
        const CrowdMember& a = member(first);
        const CrowdMember& b = member(second);
        EXPECT_FALSE(a.state == kCrowdOnLink && b.state == kCrowdOnLink) << "update " << i;
        EXPECT_FALSE(b.state == kCrowdOnLink && !sawWaiting) << "the second crossed first";
        if (a.state == kCrowdOnLink && b.state == kCrowdWaitingForLink) {
            sawWaiting = true;
            EXPECT_EQ(0.0f, b.desiredSpeed);
            EXPECT_TRUE(m_Crowd.isLinkOccupied(m_Crowd.memberTraversal(first)->link));
        }
        secondCrossed = sawWaiting && b.state == kCrowdOnLink;
    }
    EXPECT_TRUE(sawWaiting);
    EXPECT_TRUE(secondCrossed);
    step(120);
    for (int handle : {first, second}) {
        EXPECT_EQ(kCrowdWalking, member(handle).state);
        EXPECT_GT(member(handle).position[0], 3.0f);
        EXPECT_EQ(0u, m_Crowd.memberTraversal(handle)->link);
    }
    EXPECT_EQ(0, m_Crowd.occupiedLinks().count());
}

TEST_F(CrowdLinks, AMemberThatDoesNotTraverseLinksStaysOnTheLinkUntouched)
{
    CrowdMemberSettings settings = crowdTestSettings();
    settings.flags = kCrowdAvoidObstacles | kCrowdAutoBrake;
    int handle = add(0.5f, 0, 1.5f, settings);
    ASSERT_TRUE(send(handle, 3.5f, 0, 1.5f));
    int updates = 0;
    while (member(handle).state != kCrowdOnLink && updates++ < 120)
        step(1);
    ASSERT_EQ(kCrowdOnLink, member(handle).state);
    const CrowdMember before = member(handle);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), m_Crowd.remainingDistance(handle));
    step(60);
    const CrowdMember& after = member(handle);
    EXPECT_EQ(kCrowdOnLink, after.state);
    expectNavPoint(before.position, after.position);
    expectNavPoint(before.velocity, after.velocity);
    EXPECT_EQ(0.0f, m_Crowd.memberTraversal(handle)->progress);

    // Its owner ends the crossing: the member walks on from the link's end.
    m_Crowd.finishTraversal(handle);
    EXPECT_EQ(kCrowdWalking, member(handle).state);
    expectNavPoint(m_Crowd.memberTraversal(handle)->linkEnd, member(handle).position);
    EXPECT_FALSE(m_Crowd.isLinkOccupied(m_Crowd.memberTraversal(handle)->link));
}

TEST_F(CrowdLinks, ACrossingEndsOnTheLinksEnd)
{
    int handle = add(0.5f, 0, 1.5f);
    ASSERT_TRUE(send(handle, 3.5f, 0, 1.5f));
    int updates = 0;
    while (member(handle).state != kCrowdOnLink && updates++ < 120)
        step(1);
    ASSERT_EQ(kCrowdOnLink, member(handle).state);
    const LinkTraversal crossing = *m_Crowd.memberTraversal(handle);
    EXPECT_EQ(3.0f, crossing.length);
    while (member(handle).state == kCrowdOnLink && updates++ < 240) {
        step(1);
        // Never beyond the link's end, however large the last step.
        EXPECT_LE(member(handle).position[0], crossing.linkEnd[0] + 1e-5f);
    }
    EXPECT_EQ(kCrowdWalking, member(handle).state);
}

TEST_F(CrowdLadder, ALinkWithoutLengthIsCrossedAtOnce)
{
    int handle = add(0.5f, 0, 0.5f);
    ASSERT_TRUE(send(handle, 0.5f, 3, 0.5f));
    bool climbed = false;
    for (int i = 0; i < 300; ++i) {
        step(1);
        const CrowdMember& climbing = member(handle);
        ASSERT_TRUE(crowdPointIsFinite(climbing.position)) << "update " << i;
        ASSERT_TRUE(crowdPointIsFinite(climbing.velocity)) << "update " << i;
        ASSERT_NE(kCrowdOnLink, climbing.state) << "a link of no length takes no update";
        climbed |= climbing.position[1] == 3.0f;
    }
    EXPECT_TRUE(climbed);
    expectNavPoint(0.5f, 3, 0.5f, member(handle).position);
}

TEST_F(CrowdLadder, ALinkWithoutLengthEndsEvenForAMemberWithoutSpeed)
{
    CrowdMemberSettings settings = crowdTestSettings();
    settings.flags = kCrowdAvoidObstacles;
    int handle = add(0.5f, 0, 0.5f, settings);
    ASSERT_TRUE(send(handle, 0.5f, 3, 0.5f));
    for (int i = 0; i < 120 && member(handle).state != kCrowdOnLink; ++i)
        step(1);
    ASSERT_EQ(kCrowdOnLink, member(handle).state);
    settings.flags = kCrowdAvoidObstacles | kCrowdTraverseLinks;
    settings.maxSpeed = 0;
    m_Crowd.setMemberSettings(handle, settings);
    step(1);
    EXPECT_EQ(kCrowdWalking, member(handle).state);
    expectNavPoint(2.5f, 3, 0.5f, member(handle).position);
    expectNavPoint(0, 0, 0, member(handle).velocity);
}
