// Size-class chunks with free lists and live bits.
#include "Runtime/Core/Memory/SmallBlockHeap.h"

#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/AddressSanitizer.h"

#include <cstring>
#include <initializer_list>

namespace {

// Serves small requests from 16 KB chunks, each cut into equal slots of one size class. Allocate
// rounds the request to a slot size, takes a slot from the first available chunk of that class and
// marks the user pointer in the chunk's live bits; Deallocate masks the pointer down to its chunk
// and undoes this. A chunk sits in either the available or the full list of its class and changes
// lists when its last slot goes or a first one returns. Deallocate does not test its argument, so
// membership has to be settled beforehand.
const size_t kGranules = SmallBlockHeap::kChunkSize / SmallBlockHeap::kSlotStep;
const size_t kSmallestSlot = 2 * SmallBlockHeap::kSlotStep;

// With 16 bytes of header and pad, a request of 100 gives (100 + 16 + 15) & ~15 = 128, while a
// request of 0 is raised to the 32-byte minimum.
size_t SlotSizeFor(size_t size)
{
    // The header words and the pad fill the first 16 bytes of a 16-aligned slot.
    size_t slot = (size + 2 * AllocationHeader::kHeaderSize + SmallBlockHeap::kSlotStep - 1) &
                  ~size_t(SmallBlockHeap::kSlotStep - 1);
    return slot < kSmallestSlot ? kSmallestSlot : slot;
}

}  // namespace

struct SmallBlockHeap::Chunk {
    Chunk* previous;
    Chunk* next;
    // Freed slots, linked through their first word.
    void* freeSlots;
    // Slots never handed out start here and end at the chunk's end.
    char* untouched;
    uint32_t live;
    uint32_t slotSize;
    int classIndex;
    bool inFullList;
    // One bit per 16-byte step of the whole chunk, the record included: a user pointer 192 bytes
    // into the chunk is granule 12, so bit 12 of word 0.
    uint64_t liveBits[kGranules / 64];

    char* End() { return reinterpret_cast<char*>(this) + kChunkSize; }
    bool HasFreeSlot() { return freeSlots != nullptr || untouched + slotSize <= End(); }
    static size_t Granule(const void* chunk, const void* pointer)
    {
        return size_t(static_cast<const char*>(pointer) - static_cast<const char*>(chunk)) / kSlotStep;
    }
};

SmallBlockHeap::SmallBlockHeap(ChunkAllocate allocate, ChunkFree release)
    : m_AllocateChunk(allocate)
    , m_FreeChunk(release)
{
    for (int i = 0; i < kClassCount; ++i) {
        m_Available[i] = nullptr;
        m_Full[i] = nullptr;
        m_HasEmptyChunk[i] = false;
    }
    for (Chunk*& recent : m_RecentChunks)
        recent = nullptr;
}

SmallBlockHeap::~SmallBlockHeap()
{
    for (int i = 0; i < kClassCount; ++i) {
        for (Chunk* list : {m_Available[i], m_Full[i]}) {
            while (list != nullptr) {
                // The link lives inside the chunk, so it must be read before the chunk is
                // released.
                Chunk* next = list->next;
                m_FreeChunk(list);
                list = next;
            }
        }
    }
}

SmallBlockHeap::Chunk* SmallBlockHeap::MakeChunk(int classIndex)
{
    void* memory = m_AllocateChunk(kChunkSize, kChunkSize);
    if (memory == nullptr)
        return nullptr;
    // A chunk missing from the table could not be recognised when its blocks are freed, so a
    // failed insert gives the memory back.
    if (!m_ChunkTable.Insert(memory)) {
        m_FreeChunk(memory);
        return nullptr;
    }
    Chunk* chunk = static_cast<Chunk*>(memory);
    memset(chunk, 0, sizeof(Chunk));
    chunk->slotSize = uint32_t((classIndex + 1) * kSlotStep);
    chunk->classIndex = classIndex;
    // Slots start after the chunk's record, on a slot boundary.
    chunk->untouched = reinterpret_cast<char*>(chunk) + ((sizeof(Chunk) + kSlotStep - 1) & ~size_t(kSlotStep - 1));
    chunk->next = m_Available[classIndex];
    if (chunk->next != nullptr)
        chunk->next->previous = chunk;
    m_Available[classIndex] = chunk;
    return chunk;
}

void SmallBlockHeap::ReleaseChunk(Chunk* chunk)
{
    Unlink(m_Available[chunk->classIndex], chunk);
    Chunk*& recent = RecentChunk(chunk);
    // A stale entry here would let IsInChunk accept addresses of a chunk that is gone.
    if (recent == chunk)
        recent = nullptr;
    m_ChunkTable.Erase(chunk);
    m_FreeChunk(chunk);
}

void* SmallBlockHeap::Allocate(size_t size)
{
    const size_t slotSize = SlotSizeFor(size);
    // Slot size 128 maps to class 7; the largest, 512, maps to class 31, the last one.
    const int classIndex = int(slotSize / kSlotStep) - 1;
    Chunk* chunk = m_Available[classIndex];
    if (chunk == nullptr) {
        chunk = MakeChunk(classIndex);
        if (chunk == nullptr)
            return nullptr;
    }
    char* slot;
    // Freed slots are reused before untouched ones. One of the two exists, because a chunk in the
    // available list has room.
    if (chunk->freeSlots != nullptr) {
        slot = static_cast<char*>(chunk->freeSlots);
        memcpy(&chunk->freeSlots, slot, sizeof(void*));
    } else {
        slot = chunk->untouched;
        chunk->untouched += slotSize;
    }
    if (chunk->live++ == 0)
        m_HasEmptyChunk[classIndex] = false;
    // Moving a filled chunk out at once is what lets the next request take the list head without
    // searching.
    if (!chunk->HasFreeSlot()) {
        Unlink(m_Available[classIndex], chunk);
        chunk->next = m_Full[classIndex];
        if (chunk->next != nullptr)
            chunk->next->previous = chunk;
        m_Full[classIndex] = chunk;
        chunk->inFullList = true;
    }
    void* user = AllocationHeader::Write(slot, size, kAlignment);
    const size_t granule = Chunk::Granule(chunk, user);
    chunk->liveBits[granule / 64] |= uint64_t(1) << (granule % 64);
    return user;
}

void SmallBlockHeap::Deallocate(void* user)
{
    Chunk* chunk = ChunkOf(user);
    const size_t granule = Chunk::Granule(chunk, user);
    chunk->liveBits[granule / 64] &= ~(uint64_t(1) << (granule % 64));
    void* slot = AllocationHeader::GetRawRegion(user);
    // The scrub comes before the link is stored, since the link occupies the first word of the
    // same slot.
    ScrubFreedBlock(slot, chunk->slotSize);
    memcpy(slot, &chunk->freeSlots, sizeof(void*));
    chunk->freeSlots = slot;
    const int classIndex = chunk->classIndex;
    // This relinking must precede the release below, because ReleaseChunk unlinks from the
    // available list only.
    if (chunk->inFullList) {
        Unlink(m_Full[classIndex], chunk);
        chunk->inFullList = false;
        chunk->next = m_Available[classIndex];
        if (chunk->next != nullptr)
            chunk->next->previous = chunk;
        m_Available[classIndex] = chunk;
    }
    if (--chunk->live == 0) {
        if (m_HasEmptyChunk[classIndex])
            ReleaseChunk(chunk);
        else
            m_HasEmptyChunk[classIndex] = true;
    }
}

bool SmallBlockHeap::IsInChunkTable(Chunk* chunk) const
{
    if (!m_ChunkTable.Contains(chunk))
        return false;
    RecentChunk(chunk) = chunk;
    return true;
}

bool SmallBlockHeap::Owns(const void* pointer) const
{
    Chunk* chunk = ChunkOf(pointer);
    // Null masks to a null chunk and is turned away by the first test. Membership is settled
    // before the live bits are read, as an arbitrary address may have no chunk record beneath it.
    if (static_cast<const void*>(chunk) == pointer || !IsInChunk(pointer))
        return false;
    if ((reinterpret_cast<uintptr_t>(pointer) & (kSlotStep - 1)) != 0)
        return false;
    const size_t granule = Chunk::Granule(chunk, pointer);
    return (chunk->liveBits[granule / 64] >> (granule % 64)) & 1;
}

inline void SmallBlockHeap::Unlink(Chunk*& head, Chunk* chunk)
{
    if (chunk->previous != nullptr)
        chunk->previous->next = chunk->next;
    else if (head == chunk)
        head = chunk->next;
    if (chunk->next != nullptr)
        chunk->next->previous = chunk->previous;
    // Callers that push the chunk onto another list set only its next link and rely on previous
    // being null.
    chunk->previous = nullptr;
    chunk->next = nullptr;
}
