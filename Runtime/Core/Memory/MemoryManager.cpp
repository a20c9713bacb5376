// Process-wide memory manager and the allocation entry points.
#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/OrvelDefaultAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Thread.h"

namespace {

// Routes each labelled request to one of a few allocators and finds a block's owner again when it
// is freed or resized. Until the main thread first attaches, and again after it detaches,
// m_IsActive is false and requests go to the fallback allocator. In between, the label picks the
// allocator from m_LabelAllocators, with the temporary label trying the calling thread's stack
// first. A free asks the label's allocator first and searches the others only if that one does not
// own the block. The manager and its allocators sit in a static area, so creating them needs no
// heap.
typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
typedef OrvelDefaultAllocator<LowLevelAllocator> DefaultAllocator;
typedef TLSAllocator<StackAllocator> TemporaryAllocator;

// Rounds up to a multiple of 16: 17 becomes 32, while 16 stays 16. Each placement therefore leaves
// the next one aligned.
constexpr size_t AlignedSize(size_t size) { return (size + 15) & ~size_t(15); }

// The manager and its built-in allocators are never freed: they live in this area, placed by
// a bump pointer, so that they work before static initialisation and after static destruction.
constexpr size_t kStaticAreaSize = AlignedSize(sizeof(MemoryManager)) + AlignedSize(sizeof(FallbackAllocator)) +
                                   AlignedSize(sizeof(TemporaryAllocator)) + 4 * AlignedSize(sizeof(DefaultAllocator)) +
                                   AlignedSize(sizeof(IphoneNewLabelAllocator)) + 256;

alignas(16) char s_StaticArea[kStaticAreaSize];
size_t s_StaticAreaUsed = 0;

void* AllocateInStaticArea(size_t size)
{
    size = AlignedSize(size);
    // Compares with the space left instead of adding to the used count, so a huge size cannot wrap
    // around. An allocator placed in InitializeAllocators must also be counted in kStaticAreaSize,
    // or startup may abort here.
    if (size > kStaticAreaSize - s_StaticAreaUsed) {
        fputs("Memory manager: the allocator static area is exhausted\n", stderr);
        abort();
    }
    void* place = s_StaticArea + s_StaticAreaUsed;
    s_StaticAreaUsed += size;
    return place;
}

template <class T, class... Args>
T* PlaceInStaticArea(Args... args)
{
    // The space is claimed before the constructor runs, so the manager's constructor can place the
    // fallback allocator behind the manager itself.
    return new (AllocateInStaticArea(sizeof(T))) T(args...);
}

// Appends formatted text, cutting it at the buffer's end.
void AppendText(char* text, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
void AppendText(char* text, size_t capacity, const char* format, ...)
{
    size_t length = strlen(text);
    // With only the terminator's byte left there is nothing to add. The text must already be
    // terminated, since its current length decides where writing goes on.
    if (length + 1 >= capacity)
        return;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text + length, capacity - length, format, arguments);
    va_end(arguments);
}

void AttachEngineThread()
{
    GetMemoryManager().AttachThread(0);
}

void DetachEngineThread()
{
    GetMemoryManager().DetachThread();
}

}  // namespace

// Defined beside the global operators. Calling it makes every program that uses the manager link
// them, also where a shared library (the sanitizer runtime) would otherwise provide them first.
void LinkGlobalAllocationOperators();

MemoryManager::MemoryManager()
    : m_NumAllocators(0)
    , m_Allocators()
    , m_AllocatorsCreated(false)
    , m_IsActive(false)
    , m_TempAllocator(nullptr)
    , m_FallbackAllocator(nullptr)
{
    LinkGlobalAllocationOperators();
    m_FallbackAllocator = PlaceInStaticArea<FallbackAllocator>(size_t(kFallbackPoolSize), size_t(0), true,
                                                                "ALLOC_FALLBACK");
    // No entry is left null, so GetAllocator returns null only for a label outside the table.
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackAllocator;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

// Registration order is the order in which FindAllocator asks. The temporary and fallback
// allocators are not registered; the code reaches them through their own members.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators >= kMaxAllocators) {
        fputs("Memory manager: too many allocators\n", stderr);
        abort();
    }
    m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeAllocators()
{
    if (m_AllocatorsCreated)
        return;
    m_TempAllocator = PlaceInStaticArea<TemporaryAllocator>("ALLOC_TEMP_THREAD");
    BaseAllocator* defaultAllocator = PlaceInStaticArea<DefaultAllocator>("ALLOC_DEFAULT");
    BaseAllocator* newDeleteAllocator = PlaceInStaticArea<IphoneNewLabelAllocator>("IOS new_delete");
    BaseAllocator* gameObjectAllocator = PlaceInStaticArea<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfxAllocator = PlaceInStaticArea<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profilerAllocator = PlaceInStaticArea<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(defaultAllocator);
    RegisterAllocator(newDeleteAllocator);
    RegisterAllocator(gameObjectAllocator);
    RegisterAllocator(gfxAllocator);
    RegisterAllocator(profilerAllocator);

    // Default is written to every entry first and the exceptions after it, so a label not named
    // below, such as kMemManager, is served by the default allocator.
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = defaultAllocator;
    m_LabelAllocators[kMemTempAlloc] = m_TempAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;
    m_LabelAllocators[kMemNewDelete] = newDeleteAllocator;
    m_LabelAllocators[kMemBaseObject] = gameObjectAllocator;
    const MemoryLabel gfxLabels[] = {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry,
                                     kMemGeometry,        kMemBatchedGeometry, kMemTexture};
    for (MemoryLabel label : gfxLabels)
        m_LabelAllocators[label] = gfxAllocator;
    m_LabelAllocators[kMemProfiler] = profilerAllocator;
    m_LabelAllocators[kMemMemoryProfiler] = profilerAllocator;
    m_LabelAllocators[kMemMemoryProfilerString] = profilerAllocator;

    m_AllocatorsCreated = true;
    // Set last: until then Allocate keeps using the fallback allocator and never sees a
    // half-filled table. It also means m_TempAllocator is in place whenever the manager starts
    // serving by label.
    m_IsActive = true;
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    if (label < 0 || label >= kMemLabelCount)
        return nullptr;
    return m_LabelAllocators[label];
}

void* MemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    alignment = RoundAlignment(alignment);
    if (!m_IsActive)
        return m_FallbackAllocator->Allocate(size, alignment);
    if (label == kMemTempAlloc) {
        if (void* block = m_TempAllocator->Allocate(size, alignment))
            return block;
        // A temporary request the stack refuses becomes a Default one, and a later failure is
        // reported under that label. The caller still frees with kMemTempAlloc, which works
        // because Deallocate searches for the owner when the stack does not know the block.
        label = kMemDefault;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator == nullptr)
        allocator = m_LabelAllocators[kMemDefault];  // labels outside the table count as Default
    void* block = allocator->Allocate(size, alignment);
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryReport(size, alignment, label, line, file);
    return block;
}

void MemoryManager::Deallocate(void* pointer, MemoryLabel label)
{
    if (pointer == nullptr)
        return;
    if (!m_IsActive) {
        DeallocateUnknown(pointer);
        return;
    }
    if (label == kMemTempAlloc) {
        if (!m_TempAllocator->TryDeallocate(pointer))
            DeallocateUnknown(pointer);
        return;
    }
    BaseAllocator* allocator = GetAllocator(label);
    // TryDeallocate tests ownership and frees in one step, so a matching label needs no search. A
    // block allocated as kMemTexture but freed as kMemDefault is refused here and then found in
    // the graphics allocator.
    if (allocator == nullptr || !allocator->TryDeallocate(pointer))
        DeallocateUnknown(pointer);
}

void MemoryManager::DeallocateUnknown(void* pointer)
{
    // Frees a block whose label did not lead to its owner. While the manager is inactive, a
    // pointer that no allocator claims is left alone.
    if (BaseAllocator* owner = FindAllocator(pointer))
        owner->Deallocate(pointer);
    else if (m_IsActive)
        free(pointer);  // taken from the system heap before the manager took over
}

// Asks the temporary allocator, then the registered ones, then the fallback, which still owns
// blocks handed out before activation. Null means that none of those asked claims the pointer.
BaseAllocator* MemoryManager::FindAllocator(const void* pointer) const
{
    if (m_TempAllocator && m_TempAllocator->Contains(pointer))
        return m_TempAllocator;
    for (int i = 0; i < m_NumAllocators; ++i) {
        // An allocator that reports itself inactive on the calling thread is skipped, so its
        // blocks are not found from there.
        if (m_Allocators[i]->IsActiveOnThisThread() && m_Allocators[i]->Contains(pointer))
            return m_Allocators[i];
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    return nullptr;
}

void* MemoryManager::Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                                const char* file, int line)
{
    // The alignment is passed on unrounded, since Allocate rounds it itself.
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundAlignment(alignment);
    if (!m_IsActive)
        return m_FallbackAllocator->Reallocate(pointer, size, alignment);

    bool reportFailure = (options & kAllocateOptionReturnNullIfOutOfMemory) == 0;
    if (label == kMemTempAlloc) {
        if (m_TempAllocator->Contains(pointer)) {
            void* block = m_TempAllocator->Reallocate(pointer, size, alignment);
            if (block == nullptr && reportFailure)
                OutOfMemoryReport(size, alignment, label, line, file);
            return block;
        }
        // A block with the temporary label that the stack does not own may have come from the
        // Default detour in Allocate, so it is resized as a Default block.
        label = kMemDefault;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator == nullptr)
        allocator = m_LabelAllocators[kMemDefault];
    if (allocator->Contains(pointer)) {
        void* block = allocator->Reallocate(pointer, size, alignment);
        if (block == nullptr && reportFailure)
            OutOfMemoryReport(size, alignment, label, line, file);
        return block;
    }

    // The block belongs to another allocator: move it to this label's allocator.
    BaseAllocator* owner = FindAllocator(pointer);
    // Without an owner the block is taken to be the system heap's, which is asked for its usable
    // size. That can exceed the size once requested, so the copy below is cut to the smaller of
    // old and new.
    size_t oldSize = owner ? owner->GetBlockSize(pointer) : malloc_usable_size(pointer);
    void* block = Allocate(size, alignment, label, options, file, line);
    // Allocate has already reported the failure if the options ask for it; the old block is
    // untouched and still the caller's.
    if (block == nullptr)
        return nullptr;
    memcpy(block, pointer, oldSize < size ? oldSize : size);
    DeallocateUnknown(pointer);
    return block;
}

void MemoryManager::AttachThread(size_t temporarySize)
{
    size_t defaultSize = kThreadTempSize;
    // Only the main thread creates the allocators, and only once. Another thread that attaches
    // earlier finds no temporary allocator and returns below without a stack.
    if (CurrentThread::IsMainThread() && !m_AllocatorsCreated) {
        InitializeAllocators();
        defaultSize = kMainThreadTempSize;
    }
    if (m_TempAllocator == nullptr || m_TempAllocator->GetThreadAllocator() != nullptr)
        return;  // shut down, or this thread is already attached
    // A non-zero argument wins over both defaults.
    size_t size = temporarySize != 0 ? temporarySize : defaultSize;
    // The stack object itself is charged to kMemManager, so it comes from the default allocator,
    // not from the stack it describes.
    void* place = Allocate(sizeof(StackAllocator), kDefaultMemoryAlignment, kMemManager, kAllocateOptionNone,
                           __FILE__, __LINE__);
    if (place == nullptr)
        return;
    m_TempAllocator->AttachThread(new (place) StackAllocator(size, "ALLOC_TEMP_THREAD"));
}

// On any thread, detaches that thread from every allocator. On the main thread it also shuts the
// manager down, so other threads should have detached before.
void MemoryManager::DetachThread()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->DetachThread();
    if (m_TempAllocator)
        m_TempAllocator->DetachThread();
    if (!CurrentThread::IsMainThread() || !m_AllocatorsCreated)
        return;
    // From here on requests go to the fallback allocator, also those made while the destructors
    // below run. m_AllocatorsCreated stays true, so a later AttachThread does not build the
    // allocators a second time.
    m_TempAllocator = nullptr;
    m_IsActive = false;
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackAllocator;
    // Reverse order of registration. Only destructors are called, because the storage belongs to
    // the static area.
    for (int i = m_NumAllocators - 1; i >= 0; --i)
        m_Allocators[i]->~BaseAllocator();
    m_NumAllocators = 0;
}

// Does the per-thread half of DetachThread without the shutdown, so on the main thread the manager
// stays active.
void MemoryManager::ReleaseThreadAllocators()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->DetachThread();
    if (m_TempAllocator)
        m_TempAllocator->DetachThread();
}

void MemoryManager::EndFrame(bool shuttingDown)
{
    // Null before the first main-thread attach and after shutdown.
    if (m_TempAllocator)
        m_TempAllocator->EndFrame(shuttingDown);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->EndFrame(shuttingDown);
}

// Appends to the text already in the buffer, which must be terminated. Only registered allocators
// are listed, not the temporary or fallback one.
void MemoryManager::PrintMemoryOverview(char* text, size_t capacity) const
{
    AppendText(text, capacity, "Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i) {
        BaseAllocator* allocator = m_Allocators[i];
        AppendText(text, capacity, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                   allocator->GetUsedBytes(), allocator->GetPeakUsedBytes(), allocator->GetReservedBytes());
    }
}

void MemoryManager::OutOfMemoryReport(size_t size, int alignment, MemoryLabel label, int line, const char* file)
{
    enum { kReportCapacity = 30 * 1024, kFallbackCapacity = 4096 };
    char fallbackText[kFallbackCapacity];
    // The null-on-failure option matters here: without it, a failure to get this buffer would
    // start another report and recurse. The 4096-byte buffer on the stack then takes over, and
    // longer text is cut.
    char* text = static_cast<char*>(
        Allocate(kReportCapacity, kDefaultMemoryAlignment, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory,
                 __FILE__, __LINE__));
    size_t capacity = kReportCapacity;
    if (text == nullptr) {
        text = fallbackText;
        capacity = kFallbackCapacity;
    }
    // AppendText measures the existing text first, so the buffer has to start as an empty string.
    text[0] = '\0';
    AppendText(text, capacity, "Could not allocate memory: System out of memory!\n");
    AppendText(text, capacity, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
               GetMemoryLabelName(label));
    AppendText(text, capacity, "Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    PrintMemoryOverview(text, capacity);
    // Passed as an argument, not as the format, so a percent sign in a file path is printed as it
    // is.
    PrintToConsole("%s", text);
    ReportLogMessage(text, 0, "", 0, kLogModeSevere);
    if (text != fallbackText)
        Deallocate(text, kMemTempAlloc);
}

MemoryManager& GetMemoryManager()
{
    // Thread-safe one-time construction that takes no heap memory.
    static MemoryManager* manager = PlaceInStaticArea<MemoryManager>();
    return *manager;
}

// Must run on the main thread, since AttachThread creates the allocators only there. The hooks are
// set afterwards, so a thread attached through them finds the temporary allocator ready.
void InitializeMemoryManager()
{
    GetMemoryManager().AttachThread(0);
    SetThreadMemoryHooks(&AttachEngineThread, &DetachEngineThread);
}

void ShutdownMemoryManager()
{
    // The hooks go first, so that they no longer lead into the manager while it is torn down.
    SetThreadMemoryHooks(nullptr, nullptr);
    GetMemoryManager().DetachThread();
}

void* AllocateMemory(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* AllocateMemoryAligned(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateMemory(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                       int line)
{
    return GetMemoryManager().Reallocate(pointer, size, alignment, label, options, file, line);
}

void FreeMemory(void* pointer, MemoryLabel label)
{
    // Testing for null here means that freeing nothing does not construct the manager.
    if (pointer)
        GetMemoryManager().Deallocate(pointer, label);
}

void* operator new(size_t size, MemoryLabel label, int alignment, const char* file, int line) noexcept
{
    return AllocateMemory(size, alignment, label, kAllocateOptionNone, file, line);
}

// The language calls this form only when a constructor run by the matching operator new throws, so
// its extra parameters must stay the same as that operator's. Ordinary destruction goes through
// DeleteWithLabel.
void operator delete(void* pointer, MemoryLabel label, int alignment, const char* file, int line) noexcept
{
    FreeMemory(pointer, label);
}
