// Two-level segregated fit: free blocks sit in size classes indexed by a first level (power of
// two) and a second level (32 linear steps inside it); two bitmaps find a non-empty class in
// constant time. Physical neighbours are merged on free.
#include "Runtime/Core/Memory/TLSFAllocator.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Manages one caller-supplied region as a chain of adjacent blocks, with a control record at its
// start and a zero-size sentinel at its end. Free blocks are also linked into lists by size class,
// and a bitmap bit is set exactly while its list is non-empty. Allocate finds a class, unlinks its
// head and returns the unneeded tail; Free merges a block with free neighbours before filing it.
// Two free blocks therefore never adjoin, which Resize and Check rely on. The control record holds
// all shared state, and nothing here locks it.
enum {
    kSecondLevelLog2 = 5,
    kSecondLevelCount = 1 << kSecondLevelLog2,
    kFirstLevelShift = kSecondLevelLog2 + 3,          // 3 = log2 of the 8-byte alignment
    kSmallBlockSize = 1 << kFirstLevelShift,          // classes below this are 8 bytes apart
    kFirstLevelIndexMax = 40,                         // blocks up to 2^40 bytes
    kFirstLevelCount = kFirstLevelIndexMax - kFirstLevelShift + 1,
};

const size_t kFreeBit = 1;
const size_t kPrevFreeBit = 2;
const size_t kFlagMask = TLSF::kSizeFlagMask;
// The size word ahead of each payload; the previous-block link of the next block lies in the
// last word of this payload and is only valid while this block is free.
const size_t kBlockOverhead = sizeof(size_t);
const size_t kMinBlockSize = TLSF::kMinBlockSize;
const size_t kMaxBlockSize = size_t(1) << kFirstLevelIndexMax;

// The two list links occupy payload bytes, so they mean something only while the block is free.
// Together with the next block's prevPhysical in the last word, a free payload needs at least 24
// bytes.
struct Block {
    Block* prevPhysical;
    size_t sizeAndFlags;
    Block* nextFree;
    Block* prevFree;
};

const size_t kPayloadOffset = offsetof(Block, nextFree);
static_assert(kPayloadOffset == offsetof(Block, sizeAndFlags) + sizeof(size_t),
              "TLSF::GetBlockSize reads the size word just ahead of the payload");

}  // namespace

struct TLSFControl {
    uint64_t firstLevelBitmap;
    uint32_t secondLevelBitmap[kFirstLevelCount];
    Block* heads[kFirstLevelCount][kSecondLevelCount];
    Block* firstBlock;
    char* regionEnd;
};

namespace {

// The size counts payload bytes only; the block's own size word is extra.
inline size_t BlockSize(const Block* block) { return block->sizeAndFlags & ~kFlagMask; }
inline bool IsFree(const Block* block) { return (block->sizeAndFlags & kFreeBit) != 0; }
inline bool IsPrevFree(const Block* block) { return (block->sizeAndFlags & kPrevFreeBit) != 0; }
inline void SetSize(Block* block, size_t size) { block->sizeAndFlags = size | (block->sizeAndFlags & kFlagMask); }
inline void* Payload(Block* block) { return reinterpret_cast<char*>(block) + kPayloadOffset; }
inline Block* BlockFromPayload(void* payload) { return reinterpret_cast<Block*>(static_cast<char*>(payload) - kPayloadOffset); }
// The next block starts one word before this payload ends. For a block at 0 with size 64, the
// payload spans 16 to 80, the next block starts at 72 and its size word is at 80.
inline Block* NextPhysical(Block* block)
{
    return reinterpret_cast<Block*>(reinterpret_cast<char*>(Payload(block)) + BlockSize(block) - kBlockOverhead);
}

inline int FloorLog2(size_t value) { return 63 - __builtin_clzll(value); }

// For 1000, log2 is 9 and 1000 >> 4 is 62; the xor strips the leading bit, giving second level 30
// and first level 2, the class of 992 to 1007. A size of 200 falls under first level 0 with second
// level 200 / 8 = 25.
void MappingInsert(size_t size, int* firstLevel, int* secondLevel)
{
    if (size < kSmallBlockSize) {
        *firstLevel = 0;
        *secondLevel = int(size / (kSmallBlockSize / kSecondLevelCount));
        return;
    }
    int log2 = FloorLog2(size);
    *secondLevel = int(size >> (log2 - kSecondLevelLog2)) ^ kSecondLevelCount;
    *firstLevel = log2 - (kFirstLevelShift - 1);
}

// Rounds the request up to the next class boundary so that any block of the found class fits.
void MappingSearch(size_t size, int* firstLevel, int* secondLevel)
{
    // A request of 1000 becomes 1015 and lands in the class starting at 1008, whereas 992 becomes
    // 1007 and stays in its own class. Smaller classes are 8 bytes apart and need no rounding.
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (FloorLog2(size) - kSecondLevelLog2)) - 1;
    MappingInsert(size, firstLevel, secondLevel);
}

// The class is derived from the current size, so a block must be taken out before its size
// changes; otherwise the wrong list head and bits would be updated.
void RemoveFree(TLSFControl* control, Block* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    if (block->prevFree)
        block->prevFree->nextFree = block->nextFree;
    if (block->nextFree)
        block->nextFree->prevFree = block->prevFree;
    if (control->heads[fl][sl] == block) {
        control->heads[fl][sl] = block->nextFree;
        if (block->nextFree == nullptr) {
            control->secondLevelBitmap[fl] &= ~(1u << sl);
            if (control->secondLevelBitmap[fl] == 0)
                control->firstLevelBitmap &= ~(uint64_t(1) << fl);
        }
    }
}

void InsertFree(TLSFControl* control, Block* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    Block* head = control->heads[fl][sl];
    block->nextFree = head;
    block->prevFree = nullptr;
    if (head)
        head->prevFree = block;
    control->heads[fl][sl] = block;
    control->secondLevelBitmap[fl] |= 1u << sl;
    control->firstLevelBitmap |= uint64_t(1) << fl;
}

Block* FindSuitable(TLSFControl* control, size_t size)
{
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    // Rounding can lead past the last class: a size of 2^40 maps to first level 33, while the last
    // index is 32.
    if (fl >= kFirstLevelCount)
        return nullptr;
    // Masks off the classes below sl. If none is left, any class of a higher first level is large
    // enough, so the lowest set bit there gives the closest fit.
    uint32_t secondMap = control->secondLevelBitmap[fl] & (~0u << sl);
    if (secondMap == 0) {
        uint64_t firstMap = fl + 1 < 64 ? control->firstLevelBitmap & (~uint64_t(0) << (fl + 1)) : 0;
        if (firstMap == 0)
            return nullptr;
        // A set first-level bit guarantees a non-zero second-level map, which the bit scan below
        // needs, as its result for 0 is undefined.
        fl = __builtin_ctzll(firstMap);
        secondMap = control->secondLevelBitmap[fl];
    }
    sl = __builtin_ctz(secondMap);
    return control->heads[fl][sl];
}

// Marks a block free, merges it with free neighbours and files it.
void ReleaseBlock(TLSFControl* control, Block* block)
{
    block->sizeAndFlags |= kFreeBit;
    if (IsPrevFree(block)) {
        // The link is readable only because the flag says the previous block is free; otherwise
        // this word is that block's payload.
        Block* prev = block->prevPhysical;
        RemoveFree(control, prev);
        // Merging also gains the size word between the blocks: 64 and 32 become 64 + 32 + 8 = 104.
        SetSize(prev, BlockSize(prev) + BlockSize(block) + kBlockOverhead);
        block = prev;
    }
    Block* next = NextPhysical(block);
    // One step each way is enough, since free blocks never adjoin. The sentinel is never marked
    // free, so merging stops at the region's end.
    if (IsFree(next)) {
        RemoveFree(control, next);
        SetSize(block, BlockSize(block) + BlockSize(next) + kBlockOverhead);
        next = NextPhysical(block);
    }
    next->prevPhysical = block;
    next->sizeAndFlags |= kPrevFreeBit;
    InsertFree(control, block);
}

// Gives the tail of a used block beyond `size` back to the free lists when it can hold a block.
void TrimUsed(TLSFControl* control, Block* block, size_t size)
{
    size_t current = BlockSize(block);
    if (current < size + kMinBlockSize + kBlockOverhead)
        return;
    // Trimming 256 to 64 leaves a rest of 256 - 64 - 8 = 184, whose size word directly follows the
    // kept payload.
    Block* rest = reinterpret_cast<Block*>(static_cast<char*>(Payload(block)) + size - kBlockOverhead);
    rest->sizeAndFlags = current - size - kBlockOverhead;  // used, previous used
    SetSize(block, size);
    // Releasing the rest also joins it to a free block behind it, which can occur when Resize
    // shrinks a block.
    ReleaseBlock(control, rest);
}

// The free state is recorded twice, in the block and in its successor, and both must change
// together. Afterwards the last payload word belongs to the user again.
void MarkUsed(Block* block)
{
    block->sizeAndFlags &= ~kFreeBit;
    NextPhysical(block)->sizeAndFlags &= ~kPrevFreeBit;
}

}  // namespace

namespace TLSF {

size_t GetOverhead()
{
    return sizeof(TLSFControl) + 3 * kBlockOverhead + kAlignment;
}

TLSFHandle Create(void* memory, size_t bytes)
{
    if (memory == nullptr || bytes < GetOverhead() + kMinBlockSize)
        return nullptr;
    char* start = static_cast<char*>(memory);
    // The end is rounded down to the alignment; the extra kAlignment in GetOverhead covers the
    // bytes lost.
    uintptr_t endAddress = (reinterpret_cast<uintptr_t>(start) + bytes) & ~uintptr_t(kAlignment - 1);
    char* end = reinterpret_cast<char*>(endAddress);
    // The empty parentheses zero the record, so all bitmaps and list heads start out empty. The
    // memory must be aligned for the record, which is built at its first byte.
    TLSFControl* control = new (memory) TLSFControl();
    char* first = start + ((sizeof(TLSFControl) + kAlignment - 1) & ~size_t(kAlignment - 1));
    // The three words are the first block's unused link, its size word and the sentinel's size
    // word.
    size_t size = size_t(end - first) - 3 * kBlockOverhead;
    if (size > kMaxBlockSize - kAlignment)
        size = (kMaxBlockSize - kAlignment) & ~size_t(kAlignment - 1);
    control->firstBlock = reinterpret_cast<Block*>(first);
    control->firstBlock->sizeAndFlags = size;  // previous (none) counts as used
    Block* sentinel = NextPhysical(control->firstBlock);
    // Size 0 marks the end for Check and WalkBlocks. It is written before the release below, which
    // reads the sentinel's flags.
    sentinel->sizeAndFlags = 0;
    control->regionEnd = reinterpret_cast<char*>(sentinel) + kPayloadOffset;
    ReleaseBlock(control, control->firstBlock);
    return control;
}

// Ends the control record only; the region itself stays with the caller.
void Destroy(TLSFHandle tlsf)
{
    if (tlsf)
        tlsf->~TLSFControl();
}

void* Allocate(TLSFHandle tlsf, size_t size)
{
    if (size > kMaxBlockSize)
        return nullptr;
    size_t adjusted = GetRequestBlockSize(size);
    Block* block = FindSuitable(tlsf, adjusted);
    if (block == nullptr)
        return nullptr;
    // The block leaves its list while its size still names the right class; trimming changes that
    // size.
    RemoveFree(tlsf, block);
    MarkUsed(block);
    TrimUsed(tlsf, block, adjusted);
    return Payload(block);
}

void Free(TLSFHandle tlsf, void* payload)
{
    if (payload)
        ReleaseBlock(tlsf, BlockFromPayload(payload));
}

void* Resize(TLSFHandle tlsf, void* payload, size_t size)
{
    if (payload == nullptr)
        return Allocate(tlsf, size);
    if (size > kMaxBlockSize)
        return nullptr;
    Block* block = BlockFromPayload(payload);
    size_t adjusted = GetRequestBlockSize(size);
    size_t current = BlockSize(block);
    if (adjusted > current) {
        Block* next = NextPhysical(block);
        // Growing in place takes in only the block behind. With 64 bytes here and 32 free behind,
        // up to 104 are available, and the trim at the end returns any excess.
        if (IsFree(next) && current + BlockSize(next) + kBlockOverhead >= adjusted) {
            RemoveFree(tlsf, next);
            SetSize(block, current + BlockSize(next) + kBlockOverhead);
            // The absorbed block was free, so its successor still carries the previous-free flag
            // and would later merge into memory in use.
            NextPhysical(block)->sizeAndFlags &= ~kPrevFreeBit;
        } else {
            // Old and new block exist side by side during the move. If no new block is found, the
            // old payload stays valid and unchanged.
            void* moved = Allocate(tlsf, size);
            if (moved == nullptr)
                return nullptr;
            memcpy(moved, payload, current < size ? current : size);
            Free(tlsf, payload);
            return moved;
        }
    }
    TrimUsed(tlsf, block, adjusted);
    return payload;
}

bool Check(TLSFHandle tlsf)
{
    // First pass: each bitmap bit must agree with its list, and each listed block must be free,
    // correctly linked, in the right class and without free neighbours.
    for (int fl = 0; fl < kFirstLevelCount; ++fl) {
        bool firstBit = (tlsf->firstLevelBitmap >> fl) & 1;
        if (firstBit != (tlsf->secondLevelBitmap[fl] != 0))
            return false;
        for (int sl = 0; sl < kSecondLevelCount; ++sl) {
            bool secondBit = (tlsf->secondLevelBitmap[fl] >> sl) & 1;
            Block* block = tlsf->heads[fl][sl];
            if (secondBit != (block != nullptr))
                return false;
            Block* previous = nullptr;
            for (; block; previous = block, block = block->nextFree) {
                int blockFl, blockSl;
                MappingInsert(BlockSize(block), &blockFl, &blockSl);
                if (!IsFree(block) || IsPrevFree(block) || block->prevFree != previous)
                    return false;
                if (blockFl != fl || blockSl != sl || IsFree(NextPhysical(block)))
                    return false;
            }
        }
    }
    // Second pass: walks the blocks in address order, comparing each previous-free flag with the
    // state of the block just passed.
    bool previousFree = false;
    Block* block = tlsf->firstBlock;
    while (BlockSize(block) != 0) {
        if (IsPrevFree(block) != previousFree || (previousFree && IsFree(block)))
            return false;
        Block* next = NextPhysical(block);
        if (reinterpret_cast<char*>(next) + kPayloadOffset > tlsf->regionEnd)
            return false;
        if (IsFree(block) && next->prevPhysical != block)
            return false;
        previousFree = IsFree(block);
        block = next;
    }
    // The walk must end exactly at the sentinel recorded by Create, whose flag has to match the
    // last block.
    return reinterpret_cast<char*>(block) + kPayloadOffset == tlsf->regionEnd && IsPrevFree(block) == previousFree;
}

void WalkBlocks(TLSFHandle tlsf, TLSFBlockVisitor visitor, void* userData)
{
    // The step to the next block is taken after the visitor returns, so the visitor must not
    // allocate, free or resize in this region.
    for (Block* block = tlsf->firstBlock; BlockSize(block) != 0; block = NextPhysical(block))
        visitor(Payload(block), BlockSize(block), !IsFree(block), userData);
}

}  // namespace TLSF
