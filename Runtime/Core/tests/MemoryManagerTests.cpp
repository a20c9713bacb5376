// Memory manager: label routing, alignment, moves between allocators, the out-of-memory report,
// the global operators and the start-up and shut-down sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

// Modes passed to the log hook during the current test. SetUp clears it, so one test's reports do
// not count in the next.
std::vector<int> g_ReportModes;

// Takes the full parameter list of the log hook but keeps just the mode, leaving the message
// strings as they are.
void RecordMode(const char*, std::string&, std::string&, int, std::string&, int&, int mode, Object*)
{
    g_ReportModes.push_back(mode);
}

class MemoryManagerTest : public ::testing::Test {
protected:
    // Runs once for the suite. The manager is process-wide and stays initialised between these
    // tests, so they compare against counts taken beforehand instead of assuming empty heaps.
    static void SetUpTestSuite() { InitializeMemoryManager(); }
    void SetUp() override { g_ReportModes.clear(); }
    // Removes the hook even if a test ended early on a failed ASSERT, so later tests do not keep
    // recording.
    void TearDown() override { SetLogPreprocessHook(nullptr); }

    MemoryManager& manager = GetMemoryManager();

    // Linear search by name through the registered allocators. The tests use the result without a
    // null check, so the name must be one that is registered.
    BaseAllocator* Registered(const char* name)
    {
        for (int i = 0; i < manager.GetAllocatorCount(); ++i) {
            if (strcmp(manager.GetRegisteredAllocator(i)->GetName(), name) == 0)
                return manager.GetRegisteredAllocator(i);
        }
        return nullptr;
    }
};

// Too large for any heap to serve. The margin of 64 means that adding up to 64 bytes for alignment
// does not wrap round to a small size.
const size_t kImpossibleSize = SIZE_MAX - 64;

}  // namespace

TEST_F(MemoryManagerTest, LabelsRouteToTheBuiltInAllocators)
{
    ASSERT_TRUE(manager.IsActive());
    struct Case {
        MemoryLabel label;
        const char* allocator;
    } cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},        {kMemMono, "ALLOC_DEFAULT"},        {kMemNewDelete, "IOS new_delete"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},  {kMemTexture, "ALLOC_GFX"},         {kMemVertexData, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},    {kMemProfiler, "ALLOC_PROFILER"},   {kMemStaticString, "ALLOC_FALLBACK"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetMemoryLabelName(c.label));
        EXPECT_STREQ(c.allocator, manager.GetAllocator(c.label)->GetName());
        void* block = AllocateMemory(40, 16, c.label, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, block);
        // FindAllocator works from the address alone, so this confirms that the block really lies
        // in the allocator its label names.
        EXPECT_EQ(manager.GetAllocator(c.label), manager.FindAllocator(block));
        FreeMemory(block, c.label);
    }
    // The label count is one past the last label: it has no allocator, but its name lookup still
    // returns a string.
    EXPECT_EQ(nullptr, manager.GetAllocator(MemoryLabel(kMemLabelCount)));
    EXPECT_STREQ("Custom", GetMemoryLabelName(kMemLabelCount));
    EXPECT_STREQ("WinRTTLS", GetMemoryLabelName(kMemWinRTTLS));
    EXPECT_STREQ("TempAlloc", GetMemoryLabelName(kMemTempAlloc));
}

TEST_F(MemoryManagerTest, AlignmentIsRoundedUpToSixteen)
{
    struct Case {
        // Results are multiples of 16, not powers of two: 20 becomes 32 and 33 becomes 48. The
        // address check therefore uses a remainder instead of a bit mask.
        int requested;
        int served;
    } cases[] = {{1, 16}, {4, 16}, {16, 16}, {20, 32}, {33, 48}, {64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(c.served, MemoryManager::RoundAlignment(c.requested));
        // Three labels that lead to different allocators: the default heap, the thread's temporary
        // allocator and the fallback heap.
        for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemStaticString}) {
            void* block = AllocateMemory(24, c.requested, label, 0, __FILE__, __LINE__);
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % c.served);
            FreeMemory(block, label);
        }
    }
}

TEST_F(MemoryManagerTest, ZeroSizedNewGivesDistinctUsableBlocks)
{
    // C++ requires a zero-sized new to return a non-null pointer that differs from those of other
    // live blocks.
    char* first = static_cast<char*>(operator new(0));
    char* second = static_cast<char*>(operator new[](0));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    memset(first, 0xab, 4);
    memset(second, 0xcd, 4);
    // Read after the second block was filled, so overlapping blocks would show 0xcd here.
    EXPECT_EQ(char(0xab), first[3]);
    operator delete(first);
    operator delete[](second);
}

TEST_F(MemoryManagerTest, ThrowingNewNeverReturnsNull)
{
    ConsoleCapture capture;
    void* block = nullptr;
    // The throw happens before the assignment, so block has to remain null through both calls.
    EXPECT_THROW(block = operator new(kImpossibleSize), std::bad_alloc);
    EXPECT_THROW(block = operator new[](kImpossibleSize), std::bad_alloc);
    EXPECT_EQ(nullptr, block);
    EXPECT_TRUE(capture.Contains("MemoryLabel: NewDelete"));
    EXPECT_TRUE(capture.Contains("Allocation happend at: Line:0 in Overloaded New[]"));
    // The nothrow form reports the same failure by returning null instead of throwing.
    EXPECT_EQ(nullptr, operator new(kImpossibleSize, std::nothrow));
}

TEST_F(MemoryManagerTest, AlignedNewHonoursTheAlignment)
{
    // 128 is beyond the default alignment of new, so from C++17 on the expression selects the
    // operator overloads that take an alignment.
    struct alignas(128) Wide {
        char bytes[256];
    };
    Wide* wide = new Wide();
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide) % 128);
    delete wide;
}

TEST_F(MemoryManagerTest, LabelledNewAndDeleteUseTheLabel)
{
    struct Base {
        virtual ~Base() {}
        int value = 7;
    };
    struct Other {
        virtual ~Other() {}
        double padding = 0;
    };
    // Base comes second, so a Base pointer to this object points past its start. This is what the
    // delete below has to cope with.
    struct Derived : Other, Base {
        ~Derived() override { ++*destroyed; }
        int* destroyed = nullptr;
    };
    // The counter lives outside the object, because it is read after the object has been
    // destroyed.
    int destroyed = 0;
    Derived* derived = ORVEL_NEW(Derived, kMemBaseObject)();
    // The destructor increments through this pointer, so it must be set before the delete.
    derived->destroyed = &destroyed;
    EXPECT_EQ(Registered("ALLOC_GAMEOBJECT"), manager.FindAllocator(derived));
    Base* base = derived;  // not the start of the block
    // The virtual destructor runs Derived's cleanup, and the block must be freed from its real
    // start, not from the address in base.
    ORVEL_DELETE(base, kMemBaseObject);
    EXPECT_EQ(1, destroyed);
    // Deleting a null pointer must do nothing, as with the built-in delete.
    ORVEL_DELETE(static_cast<Base*>(nullptr), kMemBaseObject);
}

TEST_F(MemoryManagerTest, TempAllocUsesTheThreadStackOrFallsBackToDefault)
{
    void* mainBlock = ORVEL_MALLOC(kMemTempAlloc, 100);
    EXPECT_EQ(static_cast<BaseAllocator*>(manager.GetTemporaryAllocator()), manager.FindAllocator(mainBlock));
    ORVEL_FREE(kMemTempAlloc, mainBlock);

    BaseAllocator* defaultAllocator = Registered("ALLOC_DEFAULT");
    bool ownedByDefault = false;
    size_t usedBefore = 0, usedAfterFree = 0, usedWhileLive = 0;
    // This thread sets up no temporary allocator of its own, so its kMemTempAlloc request has to
    // be served by the default heap.
    std::thread unattached([&] {
        // Taken inside the thread, so memory used to start the thread is already in the baseline.
        usedBefore = defaultAllocator->GetUsedBytes();
        void* block = ORVEL_MALLOC(kMemTempAlloc, 1000);
        ownedByDefault = block != nullptr && manager.FindAllocator(block) == defaultAllocator;
        usedWhileLive = defaultAllocator->GetUsedBytes();
        ORVEL_FREE(kMemTempAlloc, block);
        usedAfterFree = defaultAllocator->GetUsedBytes();
    });
    unattached.join();
    EXPECT_TRUE(ownedByDefault);
    // The heap may count overhead on top of the 1000 bytes, hence at least and not exactly. The
    // results are read after join, when the thread can no longer write them.
    EXPECT_GE(usedWhileLive, usedBefore + 1000);
    EXPECT_LT(usedAfterFree, usedWhileLive);
}

TEST_F(MemoryManagerTest, ReallocatingUnderAnotherLabelMovesTheBlock)
{
    struct Case {
        size_t oldSize;
        // The cases shrink a block, grow it, and shrink a large one to 16 bytes.
        size_t newSize;
    } cases[] = {{64, 32}, {64, 4096}, {200000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newSize);
        unsigned char* block = static_cast<unsigned char*>(ORVEL_MALLOC(kMemDefault, c.oldSize));
        // Each byte depends on its index, so a shifted or partial copy is noticed.
        for (size_t i = 0; i < c.oldSize; ++i)
            block[i] = static_cast<unsigned char>(i * 7);
        unsigned char* moved = static_cast<unsigned char*>(ORVEL_REALLOC(kMemTexture, block, c.newSize));
        ASSERT_NE(nullptr, moved);
        EXPECT_EQ(Registered("ALLOC_GFX"), manager.FindAllocator(moved));
        // The old pointer is used as an address to look up and is not dereferenced, since the move
        // has released the block.
        EXPECT_FALSE(Registered("ALLOC_DEFAULT")->Contains(block));
        // A move preserves the smaller of the two sizes: 64 bytes when growing from 64 to 4096,
        // and 16 when shrinking from 200000. Bytes beyond that have no defined content and are not
        // checked.
        size_t kept = c.oldSize < c.newSize ? c.oldSize : c.newSize;
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(static_cast<unsigned char>(i * 7), moved[i]) << i;
        ORVEL_FREE(kMemTexture, moved);
    }
}

TEST_F(MemoryManagerTest, FreeingWithTheWrongLabelStillFrees)
{
    BaseAllocator* gameObjects = Registered("ALLOC_GAMEOBJECT");
    size_t before = gameObjects->GetNumberOfAllocations();
    void* block = ORVEL_MALLOC(kMemBaseObject, 48);
    EXPECT_EQ(before + 1, gameObjects->GetNumberOfAllocations());
    // The block belongs to another allocator than the label says, so the free has to find the
    // owner by address. Otherwise the count below would stay one too high.
    ORVEL_FREE(kMemTexture, block);
    EXPECT_EQ(before, gameObjects->GetNumberOfAllocations());
}

TEST_F(MemoryManagerTest, FailedReallocationKeepsTheOldBlock)
{
    ConsoleCapture capture;
    char* block = static_cast<char*>(ORVEL_MALLOC(kMemDefault, 32));
    strcpy(block, "still here");
    // The first label keeps the block's allocator and the second asks for a move to another one.
    // Both routes must fail without releasing or changing the old block.
    for (MemoryLabel label : {kMemDefault, kMemTexture}) {
        EXPECT_EQ(nullptr, ReallocateMemory(block, kImpossibleSize, 16, label, kAllocateOptionReturnNullIfOutOfMemory,
                                            __FILE__, __LINE__));
        EXPECT_STREQ("still here", block);
        EXPECT_TRUE(Registered("ALLOC_DEFAULT")->Contains(block));
    }
    // The option to return null also suppresses the report, so nothing may have been printed.
    EXPECT_EQ("", capture.Get());
    ORVEL_FREE(kMemDefault, block);
}

TEST_F(MemoryManagerTest, OutOfMemoryIsSilentOnlyWhenAllowedToFail)
{
    ConsoleCapture capture;
    SetLogPreprocessHook(RecordMode);
    EXPECT_EQ(nullptr, ORVEL_MALLOC_NULL(kMemDefault, kImpossibleSize));
    EXPECT_EQ("", capture.Get());
    EXPECT_TRUE(g_ReportModes.empty());

    int line = __LINE__ + 1;
    // The requested alignment of 20 must appear as 32 in the report, so rounding comes before the
    // failure is reported.
    EXPECT_EQ(nullptr, AllocateMemory(kImpossibleSize, 20, kMemTexture, 0, "Caller.cpp", line));
    std::string text = capture.Get();
    EXPECT_NE(std::string::npos, text.find("Could not allocate memory: System out of memory!\n"));
    EXPECT_NE(std::string::npos,
              text.find("Trying to allocate: " + std::to_string(kImpossibleSize) +
                        "B with 32 alignment. MemoryLabel: Texture\n"));
    EXPECT_NE(std::string::npos, text.find("Allocation happend at: Line:" + std::to_string(line) + " in Caller.cpp\n"));
    EXPECT_NE(std::string::npos, text.find("Memory overview\n\n"));
    // Position of the previous heading. Each name must be found further on than the last, which
    // fixes the order of the overview.
    size_t previous = 0;
    for (const char* name : {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"}) {
        size_t at = text.find(std::string("\n[ ") + name + " ] used: ");
        ASSERT_NE(std::string::npos, at) << name;
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
    // One failed allocation must reach the hook exactly once, even though its text spans many
    // lines.
    ASSERT_EQ(1u, g_ReportModes.size());
    EXPECT_EQ(int(kLogModeSevere), g_ReportModes[0]);
}

TEST_F(MemoryManagerTest, TrackingAPointerTwiceKeepsTheFirstEntry)
{
    ConsoleCapture capture;
    int buffer = 0;
    // With no owner given, the pointer itself is recorded as its owner, as the check on
    // entry.owner shows.
    TrackAllocation(&buffer, 64, nullptr, "First.cpp", 10);
    TrackAllocation(&buffer, 128, nullptr, "Second.cpp", 20);
    EXPECT_TRUE(capture.Contains("already registered @ First.cpp:l10 size 64; now calling from Second.cpp:l20 size 128?"));
    TrackedAllocation entry;
    ASSERT_TRUE(GetTrackedAllocation(&buffer, &entry));
    EXPECT_EQ(64u, entry.size);
    EXPECT_EQ(&buffer, entry.owner);
    EXPECT_STREQ("First.cpp", entry.file);
    // One call removes the entry although the pointer was tracked twice, because the second
    // attempt added nothing.
    UntrackAllocation(&buffer);
    EXPECT_FALSE(GetTrackedAllocation(&buffer, &entry));
    UntrackAllocation(nullptr);
}

// The lifecycle runs in a fresh process (the manager is process-wide), which reports the first
// failed step as its exit code.
namespace {

// Walks through the states before initialisation, while active and after shutdown. Returns 0 on
// success, or a number from 10 to 16 for the step that failed.
int RunLifecycle()
{
    MemoryManager& manager = GetMemoryManager();
    if (manager.IsActive() || manager.GetAllocatorCount() != 0)
        return 10;
    // Before initialisation even a label with its own allocator is served by the fallback heap.
    void* early = ORVEL_MALLOC(kMemBaseObject, 300);
    BaseAllocator* fallback = manager.GetFallbackAllocator();
    if (manager.FindAllocator(early) != fallback || strcmp(fallback->GetName(), "ALLOC_FALLBACK") != 0)
        return 11;
    // Measured while early is live, so freeing it later must lower the figure by exactly the 300
    // bytes requested.
    size_t fallbackUsed = fallback->GetUsedBytes();

    InitializeMemoryManager();
    if (!manager.IsActive() || manager.GetAllocatorCount() != 5 || manager.GetTemporaryAllocator() == nullptr)
        return 12;
    if (manager.GetTemporaryAllocator()->GetReservedBytes() != 128 * 1024)
        return 13;
    ORVEL_FREE(kMemBaseObject, early);  // reaches the fallback heap through the ownership search
    if (fallback->GetUsedBytes() != fallbackUsed - 300)
        return 14;

    void* temp = ORVEL_MALLOC(kMemTempAlloc, 64);
    // The temporary block is returned before the frame ends and before shutdown takes its
    // allocator away.
    ORVEL_FREE(kMemTempAlloc, temp);
    manager.EndFrame(true);
    ShutdownMemoryManager();
    if (manager.IsActive() || manager.GetAllocatorCount() != 0 || manager.GetTemporaryAllocator() != nullptr)
        return 15;
    // After shutdown the fallback heap, the same object as at the start, must still serve
    // allocations and frees.
    void* late = ORVEL_MALLOC(kMemDefault, 16);
    if (manager.FindAllocator(late) != fallback)
        return 16;
    ORVEL_FREE(kMemDefault, late);
    return 0;
}

}  // namespace

TEST(MemoryManagerLifecycleDeathTest, FallbackThenRoutedThenFallbackAgain)
{
    // In this style googletest starts the test binary again for the child, so the manager there is
    // not yet initialised. It must be set before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _exit ends the child at once with the step number as its status, without running static
    // destructors or exit handlers.
    EXPECT_EXIT(_exit(RunLifecycle()), ::testing::ExitedWithCode(0), "");
}
