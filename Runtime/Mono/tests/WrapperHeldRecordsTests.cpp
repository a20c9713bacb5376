// Records held by managed objects: each hold is given back once, by its holder or by the release
// of what is left at shut-down, through the function it was held with.
#include "Runtime/Mono/WrapperHeldRecords.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<void*, int> s_Released;

void CountRelease(void* record)
{
    ++s_Released[record];
}

TEST(WrapperHeldRecords, WhatIsLeftIsReleasedOncePerHoldAndWhatWasGivenBackIsNot)
{
    s_Released.clear();
    int first = 0, second = 0, third = 0;
    const size_t before = GetRecordsHeldByWrappersCount();
    HoldRecordForWrapper(&first, &CountRelease);
    HoldRecordForWrapper(&second, &CountRelease);
    HoldRecordForWrapper(&second, &CountRelease);
    HoldRecordForWrapper(&third, &CountRelease);
    HoldRecordForWrapper(nullptr, &CountRelease);
    HoldRecordForWrapper(&third, nullptr);
    EXPECT_EQ(before + 4, GetRecordsHeldByWrappersCount());

    EXPECT_EQ(&CountRelease, TakeRecordHeldByWrapper(&first));
    EXPECT_EQ(nullptr, TakeRecordHeldByWrapper(&first));
    EXPECT_EQ(&CountRelease, TakeRecordHeldByWrapper(&second));
    EXPECT_EQ(before + 2, GetRecordsHeldByWrappersCount());

    ReleaseRecordsLeftToWrappers();
    EXPECT_EQ(0u, GetRecordsHeldByWrappersCount());
    EXPECT_EQ(0, s_Released[&first]);
    EXPECT_EQ(1, s_Released[&second]);
    EXPECT_EQ(1, s_Released[&third]);
    ReleaseRecordsLeftToWrappers();
    EXPECT_EQ(1, s_Released[&second]) << "a hold is released once";
}

}  // namespace
