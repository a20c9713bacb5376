// The process-wide memory manager: routes each labelled request to one of the built-in
// allocators, gives each thread a temporary stack for TempAlloc and reports exhaustion. It lives
// in a static area and works before any static initialiser has run, starting with a fallback
// heap; the real allocators are created when the main thread attaches.
// The routing table changes only on the main thread, at start-up and shut-down; each allocator
// guards itself.
#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabel.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

class BaseAllocator;
class StackAllocator;
class LowLevelAllocator;
template <class ThreadAllocator> class TLSAllocator;
template <class LLAlloc> class DynamicHeapAllocator;

class MemoryManager {
public:
    enum { kMaxAllocators = 16 };
    enum { kMainThreadTempSize = 128 * 1024, kThreadTempSize = 64 * 1024 };
    enum { kFallbackPoolSize = 1024 * 1024 };

    MemoryManager();

    void* Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                     int line);
    void Deallocate(void* pointer, MemoryLabel label);
    /// Frees a block through the ownership search (system heap's free when none owns it and the
    /// manager is active).
    void DeallocateUnknown(void* pointer);

    /// The allocator that serves a label; null for labels outside 0-85.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    /// The allocator that owns a block, or null.
    BaseAllocator* FindAllocator(const void* pointer) const;

    /// Creates and registers the built-in allocators and routes the labels (main thread, once).
    void InitializeAllocators();
    /// Gives the calling thread its temporary stack; 0 picks the default size. On the main
    /// thread the first call also creates the allocators.
    void AttachThread(size_t temporarySize);
    /// Destroys the calling thread's temporary stack; on the main thread also returns to
    /// fallback-only routing.
    void DetachThread();
    void EndFrame(bool shuttingDown);
    /// Releases the calling thread's own allocators (its temporary stack): at exit, the
    /// allocators themselves stay for what static destruction still frees. A later AttachThread
    /// gives the thread a new stack.
    void ReleaseThreadAllocators();

    /// Writes the out-of-memory report to the console and the log (mode kLogModeSevere).
    void OutOfMemoryReport(size_t size, int alignment, MemoryLabel label, int line, const char* file);
    /// Appends "Memory overview" with one line per registered allocator to the text buffer.
    void PrintMemoryOverview(char* text, size_t capacity) const;

    bool IsActive() const { return m_IsActive; }
    bool AreAllocatorsCreated() const { return m_AllocatorsCreated; }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Allocators[index]; }
    TLSAllocator<StackAllocator>* GetTemporaryAllocator() const { return m_TempAllocator; }
    BaseAllocator* GetFallbackAllocator() const;

    /// Every alignment is rounded up to a multiple of 16.
    static int RoundAlignment(int alignment) { return ((alignment - 1) | 15) + 1; }

private:
    void RegisterAllocator(BaseAllocator* allocator);

    int m_NumAllocators;
    BaseAllocator* m_Allocators[kMaxAllocators];
    bool m_AllocatorsCreated;
    bool m_IsActive;
    TLSAllocator<StackAllocator>* m_TempAllocator;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator;
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
};

/// The process-wide manager; constructed in the static area on the first call.
MemoryManager& GetMemoryManager();
/// Attaches the main thread (creating the allocators) and installs the thread hooks, so every
/// engine thread gets its temporary stack. Called once by the runtime start-up.
void InitializeMemoryManager();
/// Detaches the main thread: the registered allocators are destroyed and every request is
/// served by the fallback heap from then on.
void ShutdownMemoryManager();
