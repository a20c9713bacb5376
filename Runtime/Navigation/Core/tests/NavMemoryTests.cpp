// The navigation core's memory: 16-byte alignment, a resize that fails keeps the old block, and a
// block the memory manager cannot give is reported under the navigation label.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Navigation/Core/NavMemory.h"
#include "Runtime/TestSupport/LogCapture.h"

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

TEST(NavMemory, ABlockTheMemoryCannotGiveIsReportedUnderTheNavigationLabel)
{
    // As in the player: the engine's memory manager routes the labels (and reports failures).
    InitializeMemoryManager();
    LogCapture log;
    const size_t impossible = SIZE_MAX - 64;
    EXPECT_EQ(nullptr, allocNavMemory(impossible));
    void* block = allocNavMemory(32);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, reallocNavMemory(block, impossible));
    freeNavMemory(block);
    const std::vector<std::string> messages = log.GetMessages();
    ASSERT_EQ(2u, messages.size());
    for (const std::string& message : messages) {
        EXPECT_NE(std::string::npos, message.find("Could not allocate memory")) << message;
        EXPECT_NE(std::string::npos, message.find("MemoryLabel: Navigation")) << message;
    }
}
