// The navigation core's memory: 16-byte alignment, and a resize that fails keeps the old block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Navigation/Core/NavMemory.h"

TEST(NavMemory, BlocksAreSixteenByteAligned)
{
    for (size_t size : {1u, 12u, 36u, 104u, 4096u}) {
        void* block = allocNavMemory(size);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << size;
        void* grown = reallocNavMemory(block, size * 3);
        ASSERT_NE(nullptr, grown);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(grown) % 16) << size;
        freeNavMemory(grown);
    }
    freeNavMemory(nullptr);
}

TEST(NavMemory, AFailedResizeKeepsTheOldBlock)
{
    char* block = static_cast<char*>(allocNavMemory(64));
    ASSERT_NE(nullptr, block);
    std::memset(block, 0x5A, 64);
    setNavMemoryFailureAfter(1);
    void* first = allocNavMemory(16);
    EXPECT_NE(nullptr, first);
    EXPECT_EQ(nullptr, allocNavMemory(16));
    EXPECT_EQ(nullptr, reallocNavMemory(block, 128));
    setNavMemoryFailureAfter(-1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(0x5A, block[i]);
    freeNavMemory(first);
    freeNavMemory(block);
}
