// Small mixed-size allocations: the dynamic heap (the fallback heap's configuration), the
// default heap, the per-thread stack and the manager's TempAlloc path against the system malloc.
// The rows "BesideAThread" repeat malloc and the locked heaps while a second thread lives, as
// in the engine with its workers: the heaps' locks then take an atomic exchange, and malloc
// locks its arenas beyond its per-thread cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/OrvelDefaultAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

namespace {

const int kBlocks = 1000;

// Sizes from 8 to 512 bytes, weighted towards the small end as engine records and strings are.
const std::vector<size_t>& MixedSizes()
{
    static const std::vector<size_t> sizes = [] {
        std::mt19937 random(7);
        std::vector<size_t> result(kBlocks);
        for (size_t& size : result)
            size = random() % 4 == 0 ? 64 + random() % 449 : 8 + random() % 57;
        return result;
    }();
    return sizes;
}

// A shuffled release order, so heaps see frees out of allocation order.
const std::vector<int>& ShuffledOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> result(kBlocks);
        for (int i = 0; i < kBlocks; ++i)
            result[size_t(i)] = i;
        std::shuffle(result.begin(), result.end(), std::mt19937(11));
        return result;
    }();
    return order;
}

template <class Allocate, class Free>
void RunMixed(benchmark::State& state, Allocate allocate, Free release, bool reverseOrder)
{
    const std::vector<size_t>& sizes = MixedSizes();
    const std::vector<int>& order = ShuffledOrder();
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i)
            blocks[size_t(i)] = allocate(sizes[size_t(i)]);
        benchmark::DoNotOptimize(blocks.data());
        if (reverseOrder) {
            for (int i = kBlocks - 1; i >= 0; --i)
                release(blocks[size_t(i)]);
        } else {
            for (int i : order)
                release(blocks[size_t(i)]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

void BM_Malloc(benchmark::State& state)
{
    RunMixed(state, [](size_t size) { return malloc(size); }, [](void* block) { free(block); }, state.range(0));
}

void BM_DynamicHeap(benchmark::State& state)
{
    DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, state.range(1) != 0, "bench");
    void* keep = heap.Allocate(16, 16);  // keeps the pool alive between iterations
    RunMixed(state, [&](size_t size) { return heap.Allocate(size, 16); }, [&](void* block) { heap.Deallocate(block); },
             state.range(0));
    heap.Deallocate(keep);
}

void BM_DefaultHeap(benchmark::State& state)
{
    OrvelDefaultAllocator<LowLevelAllocator> heap("bench");
    RunMixed(state, [&](size_t size) { return heap.Allocate(size, 16); }, [&](void* block) { heap.Deallocate(block); },
             state.range(0));
}

void BM_Stack(benchmark::State& state)
{
    StackAllocator stack(512 * 1024, "bench");
    RunMixed(state, [&](size_t size) { return stack.Allocate(size, 16); }, [&](void* block) { stack.Deallocate(block); },
             state.range(0));
}

void BM_ManagerTempAlloc(benchmark::State& state)
{
    InitializeMemoryManager();
    // The main thread's 128 KB stack holds about half of the set; the rest overflows to the
    // default heap, as a frame's temporary burst would.
    RunMixed(state, [](size_t size) { return AllocateMemory(size, 16, kMemTempAlloc, 0, __FILE__, __LINE__); },
             [](void* block) { FreeMemory(block, kMemTempAlloc); }, state.range(0));
}

// From the first call on, a second thread stays parked until the process ends. The rows that
// call it are registered after all others, which run while the process has one thread.
void KeepASecondThread()
{
    static const bool started = [] {
        Semaphore* never = new Semaphore;
        Thread* parked = new Thread;
        parked->Run([](void* wait) {
            static_cast<Semaphore*>(wait)->WaitForSignal();
            return 0;
        }, never);
        return true;
    }();
    (void)started;
}

void BM_MallocBesideAThread(benchmark::State& state)
{
    KeepASecondThread();
    BM_Malloc(state);
}

void BM_DynamicHeapBesideAThread(benchmark::State& state)
{
    KeepASecondThread();
    BM_DynamicHeap(state);
}

void BM_DefaultHeapBesideAThread(benchmark::State& state)
{
    KeepASecondThread();
    BM_DefaultHeap(state);
}

}  // namespace

// First argument 1: freed in reverse order (the stack's use); 0: freed in shuffled order.
// The dynamic heap's second argument: 1 thread-safe (as the fallback heap), 0 without its lock.
BENCHMARK(BM_Malloc)->Arg(1)->Arg(0);
BENCHMARK(BM_DynamicHeap)->Args({1, 1})->Args({0, 1})->Args({1, 0});
BENCHMARK(BM_DefaultHeap)->Arg(1)->Arg(0);
BENCHMARK(BM_Stack)->Arg(1)->Arg(0);
BENCHMARK(BM_ManagerTempAlloc)->Arg(1);
BENCHMARK(BM_MallocBesideAThread)->Arg(1)->Arg(0);
BENCHMARK(BM_DynamicHeapBesideAThread)->Args({1, 1})->Args({0, 1});
BENCHMARK(BM_DefaultHeapBesideAThread)->Arg(1)->Arg(0);
