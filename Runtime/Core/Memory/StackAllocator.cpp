// Per-thread temporary stack.
#include "Runtime/Core/Memory/StackAllocator.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/AddressSanitizer.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {

// Keeps temporary blocks as a linked stack, carved from one preallocated block or, when that has
// no room, from the memory manager. Three words before each user pointer hold its size and freed
// bit, the block below it and its region start, and m_TopBlock heads the chain. Allocate pushes
// onto it, while Deallocate pops the top or just marks a deeper block, which goes once it
// surfaces. Reallocate must keep these links intact when a block moves.
inline uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return value + AllocationHeader::PaddingTo(value, alignment);
}

}  // namespace

// If the reservation fails, the size becomes 0 and each request goes to the overflow path. The
// size initializer reads m_Block, so m_Block has to stay declared before m_BlockSize.
StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name)
    , m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize)))
    , m_BlockSize(m_Block ? blockSize : 0)
    , m_TopBlock(nullptr)
{
    m_ReservedBytes = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    // Popping block by block returns the overflow regions to the manager before the main block
    // goes.
    while (m_TopBlock)
        Deallocate(m_TopBlock);
    LowLevelAllocator::Free(m_Block);
}

// The three words take 24 bytes with 8-byte pointers; alignment 16 pads them to 32, which keeps
// the user pointer aligned when the region is.
size_t StackAllocator::HeaderSize(int alignment)
{
    return AlignUp(kHeaderBytes, size_t(alignment));
}

bool StackAllocator::IsInBlockArea(const void* pointer) const
{
    const char* address = static_cast<const char*>(pointer);
    return m_Block != nullptr && address >= m_Block && address < m_Block + m_BlockSize;
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    size_t header = HeaderSize(alignment);
    // Keeps the sums below from wrapping and leaves the top bit of the size clear, as the size is
    // stored shifted left by one.
    if (size > (SIZE_MAX >> 1) - header - size_t(alignment))
        return nullptr;
    size_t total = AlignUp(size + header, size_t(alignment));
    uintptr_t blockStart = reinterpret_cast<uintptr_t>(m_Block);
    uintptr_t blockEnd = blockStart + m_BlockSize;
    // The next position follows from the top's user size: a top 32 bytes into the block with size
    // 100 ends at 132, which alignment 16 raises to 144. It is checked against both ends below
    // because the top may be an overflow block.
    uintptr_t position = m_TopBlock ? reinterpret_cast<uintptr_t>(m_TopBlock) + GetSize(m_TopBlock) : blockStart;
    position = AlignUp(position, size_t(alignment));
    char* region;
    // The fit test is strict: a request that exactly fills the rest overflows.
    if (m_Block != nullptr && position >= blockStart && position < blockEnd && total < blockEnd - position) {
        region = reinterpret_cast<char*>(position);
    } else {
        region = static_cast<char*>(AllocateMemory(total, alignment, kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
        if (region == nullptr)
            return nullptr;
    }
    char* user = region + header;
    Word(user, 3) = uintptr_t(size) << 1;
    Word(user, 2) = reinterpret_cast<uintptr_t>(m_TopBlock);
    Word(user, 1) = reinterpret_cast<uintptr_t>(region);
    m_TopBlock = user;
    return user;
}

void StackAllocator::PopTop()
{
    void* top = m_TopBlock;
    // The link to the block below is read first, as it lies in the region that may be freed next.
    m_TopBlock = GetPrevious(top);
    if (!IsInBlockArea(top))
        FreeMemory(GetRegion(top), kMemTempOverflow);
}

void StackAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    if (IsInBlockArea(pointer))
        ScrubFreedBlock(pointer, GetSize(pointer));
    // With A, B and C stacked, freeing B only sets its bit; freeing C then pops C and B and leaves
    // A on top.
    if (pointer != m_TopBlock) {
        Word(pointer, 3) |= 1;
        return;
    }
    PopTop();
    while (m_TopBlock && IsFreed(m_TopBlock))
        PopTop();
}

void* StackAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t oldSize = GetSize(pointer);
    size_t header = HeaderSize(alignment);
    if (size > (SIZE_MAX >> 1) - header - size_t(alignment))
        return nullptr;
    if (IsInBlockArea(pointer)) {
        uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
        uintptr_t freePosition = AlignUp(reinterpret_cast<uintptr_t>(m_TopBlock) + GetSize(m_TopBlock), size_t(alignment));
        bool aligned = reinterpret_cast<uintptr_t>(pointer) % uintptr_t(alignment) == 0;
        // Room is what remains behind the top plus the block's own bytes. With the block end at
        // 1024, the top at 32 and size 100, that is 1024 - 144 + 100 = 980, so up to 979 bytes fit
        // in place.
        intptr_t room = intptr_t(blockEnd) - intptr_t(freePosition) + intptr_t(oldSize);
        if ((oldSize >= size || pointer == m_TopBlock) && aligned && intptr_t(size) < room) {
            Word(pointer, 3) = (uintptr_t(size) << 1) | (Word(pointer, 3) & 1);
            return pointer;
        }
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        // The copy must precede Deallocate, which scrubs the old bytes. The new block is on top by
        // then, so the old one is only marked and its space waits for the pop.
        memcpy(moved, pointer, oldSize < size ? oldSize : size);
        Deallocate(pointer);
        return moved;
    }

    // An overflow block: resize its region and repoint whichever link referred to it.
    char* oldRegion = static_cast<char*>(GetRegion(pointer));
    size_t oldHeader = size_t(static_cast<char*>(pointer) - oldRegion);
    uintptr_t flags = Word(pointer, 3) & 1;
    void* previous = GetPrevious(pointer);
    void* above = nullptr;
    // Only the block directly above stores this block's address, so that one link needs repair if
    // the region moves.
    if (pointer != m_TopBlock) {
        for (void* block = m_TopBlock; block; block = GetPrevious(block)) {
            if (GetPrevious(block) == pointer) {
                above = block;
                break;
            }
        }
    }
    char* region = static_cast<char*>(ReallocateMemory(oldRegion, AlignUp(size + header, size_t(alignment)), alignment,
                                                       kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__));
    if (region == nullptr)
        return nullptr;
    // Going from alignment 16 to 64 shifts the payload from offset 32 to 64. The ranges can
    // overlap, and the header words are written afterwards because they may cover old payload
    // bytes.
    if (header != oldHeader)
        memmove(region + header, region + oldHeader, oldSize < size ? oldSize : size);
    char* user = region + header;
    Word(user, 3) = (uintptr_t(size) << 1) | flags;
    Word(user, 2) = reinterpret_cast<uintptr_t>(previous);
    Word(user, 1) = reinterpret_cast<uintptr_t>(region);
    if (pointer == m_TopBlock)
        m_TopBlock = user;
    else if (above)
        Word(above, 2) = reinterpret_cast<uintptr_t>(user);
    else
        ReportLogMessage("Allocation no found in temp allocation list", 0, "", __LINE__, kLogModeSevere);
    return user;
}

bool StackAllocator::Contains(const void* pointer)
{
    if (m_TopBlock == nullptr)
        return false;
    if (pointer == m_TopBlock || IsInBlockArea(pointer))
        return true;
    // Overflow blocks form an unbroken run at the top of the stack.
    for (void* block = m_TopBlock; block && !IsInBlockArea(block); block = GetPrevious(block)) {
        if (block == pointer)
            return true;
    }
    return false;
}

// Blocks marked freed but still buried count as used, since their space is not yet available.
size_t StackAllocator::GetUsedBytes() const
{
    size_t used = 0;
    for (void* block = m_TopBlock; block; block = GetPrevious(block))
        used += GetSize(block);
    return used;
}

size_t StackAllocator::GetUsedBytesWithOverhead() const
{
    size_t used = 0;
    for (void* block = m_TopBlock; block; block = GetPrevious(block))
        used += GetSize(block) + kHeaderBytes;
    return used;
}
