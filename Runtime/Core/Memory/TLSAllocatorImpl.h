// Template definitions of TLSAllocator; include TLSAllocator.h instead.
#pragma once

#ifndef ORVEL_TLS_ALLOCATOR_INL
#error "Include Runtime/Core/Memory/TLSAllocator.h"
#endif

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

// Forwards each allocator call to the stack bound to the calling thread, and sums usage over the
// stacks in a shared registry. AttachThread stores the stack in the thread's slot and claims a
// registry entry; DetachThread undoes both and then destroys the stack. Without a bound stack,
// allocation gives null, freeing does nothing and sizes are 0. The slot needs no lock because each
// thread sees its own value, while the registry entries are atomics shared by the threads.
template <class ThreadAllocator>
TLSAllocator<ThreadAllocator>::TLSAllocator(const char* name)
    : BaseAllocator(name)
    , m_HasSlot(pthread_key_create(&m_Slot, nullptr) == 0)
{
    for (auto& entry : m_Registry)
        entry.store(nullptr, std::memory_order_relaxed);
    // fetch_add returns the count before this object, so anything above 0 means another instance
    // is alive. The count rises even then, which matches the decrement in the destructor.
    if (GetTLSAllocatorInstanceCount().fetch_add(1) > 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

// Stacks still attached are not destroyed here, nor at thread exit, since the key was created
// without a destructor. Each thread has to call DetachThread while this object exists.
template <class ThreadAllocator>
TLSAllocator<ThreadAllocator>::~TLSAllocator()
{
    if (m_HasSlot)
        pthread_key_delete(m_Slot);
    GetTLSAllocatorInstanceCount().fetch_sub(1);
}

template <class ThreadAllocator>
ThreadAllocator* TLSAllocator<ThreadAllocator>::GetThreadAllocator() const
{
    return m_HasSlot ? static_cast<ThreadAllocator*>(pthread_getspecific(m_Slot)) : nullptr;
}

template <class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::Allocate(size_t size, int alignment)
{
    ThreadAllocator* allocator = GetThreadAllocator();
    return allocator ? allocator->Allocate(size, alignment) : nullptr;
}

template <class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    ThreadAllocator* allocator = GetThreadAllocator();
    // A pointer from elsewhere gives null and its block is left alone; a null pointer is passed on
    // and acts as a new allocation.
    if (allocator == nullptr || (pointer != nullptr && !allocator->Contains(pointer)))
        return nullptr;
    return allocator->Reallocate(pointer, size, alignment);
}

// Ownership is not checked here, so the pointer must belong to this thread's stack. TryDeallocate
// is the variant that asks first.
template <class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::Deallocate(void* pointer)
{
    if (ThreadAllocator* allocator = GetThreadAllocator())
        allocator->Deallocate(pointer);
}

template <class ThreadAllocator>
bool TLSAllocator<ThreadAllocator>::Contains(const void* pointer)
{
    ThreadAllocator* allocator = GetThreadAllocator();
    return allocator != nullptr && allocator->Contains(pointer);
}

template <class ThreadAllocator>
bool TLSAllocator<ThreadAllocator>::TryDeallocate(void* pointer)
{
    ThreadAllocator* allocator = GetThreadAllocator();
    if (allocator == nullptr || !allocator->Contains(pointer))
        return false;
    allocator->Deallocate(pointer);
    return true;
}

template <class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetBlockSize(const void* pointer) const
{
    ThreadAllocator* allocator = GetThreadAllocator();
    return allocator ? allocator->GetBlockSize(pointer) : 0;
}

template <class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::GetTrackedBlock(void* pointer)
{
    // Asks the stack in the first registry entry, whichever thread that belongs to, and not the
    // caller's own.
    ThreadAllocator* first = m_Registry[0].load();
    return first ? first->GetTrackedBlock(pointer) : nullptr;
}

// The argument must really be a ThreadAllocator, as the cast is unchecked. Ownership passes to
// this object until DetachThread.
template <class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::AttachThread(BaseAllocator* threadAllocator)
{
    ThreadAllocator* allocator = static_cast<ThreadAllocator*>(threadAllocator);
    if (m_HasSlot)
        pthread_setspecific(m_Slot, allocator);
    // Threads attach concurrently: an entry is claimed atomically.
    for (auto& entry : m_Registry) {
        // A failed exchange overwrites this variable with the entry's current value, so it is
        // reset for each entry.
        ThreadAllocator* empty = nullptr;
        if (entry.compare_exchange_strong(empty, allocator))
            break;
    }
}

template <class ThreadAllocator>
void TLSAllocator<ThreadAllocator>::DetachThread()
{
    ThreadAllocator* allocator = GetThreadAllocator();
    if (allocator == nullptr)
        return;
    // A stack was found, so the slot exists. Slot and registry entry are cleared before the
    // destruction so that later lookups no longer reach the stack.
    pthread_setspecific(m_Slot, nullptr);
    for (auto& entry : m_Registry) {
        ThreadAllocator* expected = allocator;
        if (entry.compare_exchange_strong(expected, nullptr))
            break;
    }
    allocator->~ThreadAllocator();
    // The destructor call does not release the object's own memory, which must therefore have come
    // from the Manager label.
    FreeMemory(allocator, kMemManager);
}

// Stacks that found no free registry entry are missing from this sum and from the two below.
template <class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetUsedBytes() const
{
    size_t total = 0;
    for (auto& entry : m_Registry) {
        if (ThreadAllocator* allocator = entry.load())
            total += allocator->GetUsedBytes();
    }
    return total;
}

template <class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetUsedBytesWithOverhead() const
{
    size_t total = 0;
    for (auto& entry : m_Registry) {
        if (ThreadAllocator* allocator = entry.load())
            total += allocator->GetUsedBytesWithOverhead();
    }
    return total;
}

template <class ThreadAllocator>
size_t TLSAllocator<ThreadAllocator>::GetReservedBytes() const
{
    size_t total = 0;
    for (auto& entry : m_Registry) {
        if (ThreadAllocator* allocator = entry.load())
            total += allocator->GetReservedBytes();
    }
    return total;
}
