// ID lists: IDs from 1 upward, last freed first reused.
#include <gtest/gtest.h>

#include "Runtime/Core/Containers/IndexFreeList.h"

TEST(IndexFreeList, HandsOutFromOneAndReusesTheLastFreed)
{
    IndexFreeList ids;
    EXPECT_EQ(1, ids.Allocate());
    EXPECT_EQ(2, ids.Allocate());
    EXPECT_EQ(3, ids.Allocate());
    ids.Free(2);
    EXPECT_EQ(2, ids.Allocate());
    EXPECT_EQ(4, ids.Allocate());
    // Freed in the order 1, 4, these come back as 4, 1; with both taken again, counting resumes at
    // 5.
    ids.Free(1);
    ids.Free(4);
    EXPECT_EQ(4, ids.Allocate());
    EXPECT_EQ(1, ids.Allocate());
    EXPECT_EQ(5, ids.Allocate());
}

TEST(IndexFreeList, IDsNeverHandedOutAreIgnored)
{
    IndexFreeList ids;
    ids.Free(0);
    ids.Free(1000);
    ids.Free(-3);
    // Had 0, 1000 or -3 been kept for reuse, it would come back here before 1.
    EXPECT_EQ(1, ids.Allocate());
    EXPECT_EQ(2, ids.Allocate());
}
