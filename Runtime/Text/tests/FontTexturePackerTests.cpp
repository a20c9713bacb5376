// The packer of dynamic font textures: corner order, sliding, blocks and a full texture.
#include <gtest/gtest.h>

#include "Runtime/Text/FontTexturePacker.h"

namespace {

struct Placed {
    int x, y;
};

Placed PlaceOrFail(FontTexturePacker& packer, int width, int height, uint32_t textureWidth = 256,
                   uint32_t textureHeight = 256)
{
    Placed placed{-1, -1};
    EXPECT_TRUE(packer.Place(width, height, textureWidth, textureHeight, placed.x, placed.y));
    return placed;
}

}  // namespace

TEST(FontTexturePacker, CornersAreTriedBySumThenX)
{
    FontTexturePacker::Positions positions;
    positions.insert({0, 13});
    positions.insert({9, 0});
    positions.insert({5, 4});
    positions.insert({9, 0});
    ASSERT_EQ(3u, positions.size());
    auto it = positions.begin();
    EXPECT_EQ(5, it->x);  // 5 + 4 = 9 + 0, smaller x first
    EXPECT_EQ(9, (++it)->x);
    EXPECT_EQ(0, (++it)->x);
}

// 8 x 12 glyphs with a spacing of 1 take 9 x 13 slots.
TEST(FontTexturePacker, SlotsGoToTheFreeCornerOfSmallestSum)
{
    FontTexturePacker packer;
    packer.SetBlockSize(128);
    Placed first = PlaceOrFail(packer, 9, 13);
    EXPECT_EQ(0, first.x);
    EXPECT_EQ(0, first.y);
    ASSERT_EQ(2u, packer.GetCandidates().size());
    EXPECT_EQ(9, packer.GetCandidates().begin()->x);
    EXPECT_EQ(0, packer.GetCandidates().begin()->y);

    Placed second = PlaceOrFail(packer, 9, 13);
    EXPECT_EQ(9, second.x);
    EXPECT_EQ(0, second.y);
    // (0, 13) has a smaller sum than (18, 0).
    Placed third = PlaceOrFail(packer, 9, 13);
    EXPECT_EQ(0, third.x);
    EXPECT_EQ(13, third.y);
    Placed fourth = PlaceOrFail(packer, 9, 13);
    EXPECT_EQ(18, fourth.x);
    EXPECT_EQ(0, fourth.y);
}

TEST(FontTexturePacker, SlotsSlideLeftAndThenUpWhileTheyFit)
{
    FontTexturePacker packer;
    packer.SetBlockSize(64);
    PlaceOrFail(packer, 10, 4);  // (0, 0)
    PlaceOrFail(packer, 3, 10);  // (0, 4)
    Placed right = PlaceOrFail(packer, 3, 10);
    EXPECT_EQ(10, right.x);
    EXPECT_EQ(0, right.y);
    // Too tall for (0, 14); found at (10, 10), it slides left to the column slot and then up to
    // the first slot.
    Placed slid = PlaceOrFail(packer, 5, 51);
    EXPECT_EQ(3, slid.x);
    EXPECT_EQ(4, slid.y);
}

TEST(FontTexturePacker, AFullBlockMovesOnToTheNextAndAFullTextureRefuses)
{
    FontTexturePacker packer;
    packer.SetBlockSize(128);
    Placed first = PlaceOrFail(packer, 100, 100);
    EXPECT_EQ(0, first.x);
    EXPECT_EQ(0, first.y);
    // Blocks are numbered row by row: 1 is the top right, 2 the bottom left.
    Placed second = PlaceOrFail(packer, 100, 100);
    EXPECT_EQ(128, second.x);
    EXPECT_EQ(0, second.y);
    EXPECT_EQ(1u, packer.GetBlockIndex());
    Placed third = PlaceOrFail(packer, 100, 100);
    EXPECT_EQ(0, third.x);
    EXPECT_EQ(128, third.y);
    // Earlier blocks are not revisited: a small slot goes into the current block, at the corner
    // of equal sum and smaller x.
    Placed small = PlaceOrFail(packer, 10, 10);
    EXPECT_EQ(0, small.x);
    EXPECT_EQ(228, small.y);
    PlaceOrFail(packer, 100, 100);
    EXPECT_EQ(3u, packer.GetBlockIndex());
    int x = 0;
    int y = 0;
    EXPECT_FALSE(packer.Place(100, 100, 256, 256, x, y));
    EXPECT_EQ(3u, packer.GetBlockIndex());
}

TEST(FontTexturePacker, ASlotLargerThanABlockNeverFits)
{
    FontTexturePacker packer;
    packer.SetBlockSize(16);
    int x = 0;
    int y = 0;
    EXPECT_FALSE(packer.Place(17, 4, 32, 32, x, y));
    EXPECT_EQ(3u, packer.GetBlockIndex());
    EXPECT_FALSE(packer.RectFits(-1, 0, 1, 1));
    EXPECT_FALSE(packer.RectFits(0, 15, 1, 2));
    EXPECT_TRUE(packer.RectFits(0, 0, 16, 16));
}
