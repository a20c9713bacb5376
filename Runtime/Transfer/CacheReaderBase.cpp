// Default operations of the block source and the block-wise range copy shared by readers.
#include "Runtime/Transfer/CacheReaderBase.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <algorithm>
#include <cstring>

// Supplies what block sources share: a fallback for those that don't lie in one piece of memory,
// and a range copy built only on locking, unlocking and the block size. A source can therefore
// implement ReadRange with the copy once its blocks can be locked.
const uint8_t* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadRangeByBlocks(CacheReaderBase& source, void* destination, size_t position, size_t size)
{
    // An empty range at position 0 would otherwise make rangeEnd - 1 wrap around.
    if (size == 0)
        return;
    uint8_t* output = static_cast<uint8_t*>(destination);
    const size_t blockSize = source.GetBlockSize();
    const size_t rangeEnd = position + size;
    const size_t firstBlock = position / blockSize;
    // The last block is that of the last byte. With 256-byte blocks, 10 bytes at 250 take 6 from
    // block 0 and 4 from block 1, while a range ending at 256 does not lock block 1.
    const size_t lastBlock = (rangeEnd - 1) / blockSize;
    for (size_t block = firstBlock; block <= lastBlock; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockBlock(block, &begin, &end);
        const size_t blockStart = block * blockSize;
        const size_t copyStart = std::max(position, blockStart);
        const size_t copyEnd = std::min(rangeEnd, blockStart + blockSize);
        const size_t valid = begin ? size_t(end - begin) : 0;
        const size_t validEnd = std::min(copyEnd, blockStart + valid);
        uint8_t* target = output + (copyStart - position);
        if (validEnd > copyStart)
        {
            std::memcpy(target, begin + (copyStart - blockStart), validEnd - copyStart);
            target += validEnd - copyStart;
        }
        // Fills what a short block lacks: if block 0 has 100 valid bytes, the range 80 to 120 gets
        // 20 copied bytes and 20 zeros. The maximum covers a block that ends before the range
        // starts.
        if (copyEnd > std::max(validEnd, copyStart))
            std::memset(target, 0, copyEnd - std::max(validEnd, copyStart));
        source.UnlockBlock(block);
    }
}
