// Polygon paths: the default square and the path edits with their bounds check.
#include <gtest/gtest.h>

#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/Polygon2D.h"

TEST(Polygon2DTest, StartsAsTheSquareAndRefusesPathsOutsideTheList)
{
    Polygon2D polygon;
    ASSERT_EQ(1, polygon.GetPathCount());
    ASSERT_EQ(4u, polygon.GetPath(0).size());
    EXPECT_EQ(Vector2f(-1, -1), polygon.GetPath(0)[0]);
    EXPECT_EQ(Vector2f(1, -1), polygon.GetPath(0)[3]);

    const Vector2f line[] = {{0, 0}, {1, 0}};
    LogCapture log;
    // With one path, 1 is the first index past the end. Both calls are refused and the square
    // keeps its four points.
    polygon.SetPath(1, line, 2);
    polygon.SetPath(-1, line, 2);
    EXPECT_EQ(2u, log.Count());
    EXPECT_EQ("Failed setting path. Index is out of bounds.", log.GetMessages()[0]);
    EXPECT_EQ(4, polygon.GetTotalPointCount());

    polygon.SetPathCount(0);
    // The index equals the count, which was refused above, but an empty list accepts path 0 and
    // creates it.
    polygon.SetPath(0, line, 2);
    ASSERT_EQ(1, polygon.GetPathCount());
    EXPECT_EQ(2u, polygon.GetPath(0).size());
    // Growing the list adds paths without points.
    polygon.SetPathCount(3);
    EXPECT_TRUE(polygon.GetPath(2).empty());
}
