// dynamic_array: growth, labelled storage, wrapping external memory, element lifetimes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

TEST(DynamicArray, PushBackDoublesTheCapacity)
{
    dynamic_array<int> values(kMemDefault);
    EXPECT_EQ(nullptr, values.data());  // nothing allocated on construction
    // Capacity expected after push number i + 1: the third push grows 2 to 4, the fifth 4 to 8 and
    // the ninth 8 to 16.
    size_t capacities[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        // The form without an argument returns a reference to the new element, which is then
        // assigned.
        values.push_back() = i * 10;
        EXPECT_EQ(capacities[i], values.capacity()) << i;
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i * 10, values[size_t(i)]);
    // Asking for less than the current capacity must not shrink the storage.
    values.reserve(3);
    EXPECT_EQ(16u, values.capacity());
    // Unlike std::vector, clear gives the storage back: capacity drops to 0 and the pointer to
    // null.
    values.clear();
    EXPECT_EQ(0u, values.capacity());
    EXPECT_EQ(nullptr, values.data());
}

TEST(DynamicArray, StorageIsChargedToTheLabel)
{
    dynamic_array<float> values(kMemVertexData);
    values.resize_initialized(100, 1.5f);
    MemoryManager& manager = GetMemoryManager();
    // Looks the owner up by address, which proves where the memory came from and not just which
    // label the array remembers.
    EXPECT_EQ(manager.GetAllocator(kMemVertexData), manager.FindAllocator(values.data()));
    EXPECT_EQ(kMemVertexData, values.get_memory_label());
    dynamic_array<float> copy(values);
    EXPECT_EQ(kMemVertexData, copy.get_memory_label());
    EXPECT_NE(values.data(), copy.data());
    EXPECT_EQ(1.5f, copy[99]);
}

TEST(DynamicArray, GrowingOverExternalMemoryCopiesAndLeavesItUntouched)
{
    int external[4] = {1, 2, 3, 4};
    {
        dynamic_array<int> values(kMemDefault);
        // Wraps exactly four elements, so capacity equals size and the next push has to
        // reallocate.
        values.assign_external(external, external + 4);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(external, values.data());
        EXPECT_EQ(4u, values.capacity());
        values[0] = 10;  // writes go to the wrapped memory while it is used
        // The array moves to its own storage, doubled from 4 to 8, taking 10, 2, 3, 4 along before
        // adding 5.
        values.push_back(5);
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(external, values.data());
        EXPECT_EQ(8u, values.capacity());
        int expected[] = {10, 2, 3, 4, 5};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(expected[i], values[i]);
        values.push_back(6);
        // The 10 comes from the write made while the memory was still wrapped; the pushes left the
        // external array alone.
        EXPECT_EQ(10, external[0]);
        EXPECT_EQ(4, external[3]);
    }  // frees only the owned storage: the sanitizer build catches a free of the stack array
    dynamic_array<int> wrapper(kMemDefault);
    wrapper.assign_external(external, external + 4);
    // On wrapped memory clear lets go of the pointer without touching the elements.
    wrapper.clear();
    EXPECT_EQ(2, external[1]);
}

TEST(DynamicArray, ElementsWithLifetimesAreMovedAndDestroyed)
{
    std::shared_ptr<int> counter = std::make_shared<int>(0);
    {
        dynamic_array<std::shared_ptr<int>> values(kMemDefault);
        for (int i = 0; i < 20; ++i)
            values.push_back(counter);
        // The use count is the number of live elements plus one for counter itself: 20 + 1.
        // Erasing five leaves 16.
        EXPECT_EQ(21, counter.use_count());
        values.erase(values.begin() + 2, values.begin() + 7);
        EXPECT_EQ(16, counter.use_count());
        values.pop_back();
        // pop_back lowers the count to 15 and this insert restores 16. The argument refers to an
        // element that the insert shifts, so its value must survive the shift.
        values.insert(values.begin(), values[3]);  // the source lives in the array
        EXPECT_EQ(16, counter.use_count());
        values.emplace_back(values[0]);
        EXPECT_EQ(17, counter.use_count());
    }
    EXPECT_EQ(1, counter.use_count());
}

TEST(DynamicArray, InsertEraseAndAssignKeepOrder)
{
    dynamic_array<std::string> words(kMemString);
    const std::string source[] = {"a", "b", "c"};
    words.assign(source, source + 3);
    // Traced: a b c becomes a x b c, and erasing the front leaves x b c.
    words.insert(words.begin() + 1, std::string("x"));
    words.erase(words.begin());
    std::string joined;
    for (const std::string& word : words)
        joined += word;
    EXPECT_EQ("xbc", joined);
    dynamic_array<std::string> moved(std::move(words));
    // Reading the moved-from array is intended: it must be left empty.
    EXPECT_EQ(0u, words.size());
    EXPECT_EQ(3u, moved.size());
    moved.resize(1);
    EXPECT_EQ("x", moved.back());
}
