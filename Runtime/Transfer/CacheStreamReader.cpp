// Slow paths, range checks and resource-image access of the read cursor.
#include "Runtime/Transfer/CacheStreamReader.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Transfer/SerializationMessages.h"

#include <algorithm>

// Walks an object's byte range while holding at most one locked block of the source. Init locks
// the first block, reads move the lock along, and End or the destructor releases it. Inline reads
// compare only with the valid bytes of the current block; whatever doesn't fit goes through
// ValidateRange, and End checks the final position. The first failed check sets a flag that lasts
// until the next Init and empties the block, which sends later reads of data to the zero-filling
// path.
CacheStreamReader::~CacheStreamReader()
{
    UnlockCurrentBlock();
}

void CacheStreamReader::Init(CacheReaderBase& source, size_t position, size_t size)
{
    UnlockCurrentBlock();
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_MinPosition = position;
    m_MaxPosition = position + size;
    m_OutOfBounds = false;
    // Locked before SetPosition, which then finds the right block in place and keeps the shortened
    // valid size set below. For an object at 100 with 50 bytes, a full 256-byte block counts as
    // 150 valid bytes.
    LockBlockAt(position / m_BlockSize);
    // The first block ends at the object's end when that lies inside it, so inline reads stop there.
    if (m_MaxPosition >= m_BlockStart && m_MaxPosition - m_BlockStart < m_BlockValid)
        m_BlockValid = m_MaxPosition - m_BlockStart;
    m_Offset = 0;
    SetPosition(position);
}

// The position is taken first and returned even when the check fails, so the caller has to look at
// IsOutOfBounds as well.
size_t CacheStreamReader::End()
{
    const size_t position = GetPosition();
    ValidateRange(position, 0);
    UnlockCurrentBlock();
    return position;
}

// A position that fails the check leaves the cursor where it was. The end of the range is itself a
// valid position, even when it falls on a block the source returns as empty.
void CacheStreamReader::SetPosition(size_t position)
{
    if (!ValidateRange(position, 0))
        return;
    const size_t block = position / m_BlockSize;
    // After a release the index is -1, so any position locks its block again.
    if ((long long)block != m_BlockIndex)
    {
        UnlockCurrentBlock();
        LockBlockAt(block);
    }
    m_Offset = position - m_BlockStart;
}

void CacheStreamReader::ReadSlow(void* destination, size_t size)
{
    // The whole range is checked before the first byte is copied, so a read that crosses the limit
    // yields only zeros, not a partial value.
    if (!ValidateRange(GetPosition(), size))
    {
        // Zeros, and the cursor moves on so the end position shows how far the reader went.
        if (size)
            std::memset(destination, 0, size);
        m_Offset += size;
        return;
    }
    ReadSlowChecked(static_cast<uint8_t*>(destination), size);
}

// Expects a range that ValidateRange has accepted. With 256-byte blocks, 8 bytes at 254 copy 2
// from block 0; SetPosition(256) then locks block 1 for the other 6.
void CacheStreamReader::ReadSlowChecked(uint8_t* destination, size_t size)
{
    size_t position = GetPosition();
    while (size > 0)
    {
        SetPosition(position);
        // The cursor may stand past the valid bytes after a skip or alignment, where a plain
        // subtraction would wrap.
        const size_t available = m_BlockValid > m_Offset ? m_BlockValid - m_Offset : 0;
        if (available == 0)
        {
            // A source that holds fewer bytes than it claims: the rest reads as zeros.
            std::memset(destination, 0, size);
            return;
        }
        const size_t count = std::min(size, available);
        std::memcpy(destination, m_BlockBegin + m_Offset, count);
        destination += count;
        position += count;
        size -= count;
        m_Offset += count;
    }
}

// Splits a range that leaves the current block into a head up to the next block boundary, whole
// blocks read by the source straight into the destination, and a tail. With 256-byte blocks, 700
// bytes at 200 become a head of 56, two blocks (512 bytes) and a tail of 132.
void CacheStreamReader::ReadDirect(void* destination, size_t size)
{
    if (m_Offset + size <= m_BlockValid)
    {
        if (size)
            std::memcpy(destination, m_BlockBegin + m_Offset, size);
        m_Offset += size;
        return;
    }
    size_t position = GetPosition();
    if (!ValidateRange(position, size))
    {
        std::memset(destination, 0, size);
        m_Offset += size;
        return;
    }
    uint8_t* output = static_cast<uint8_t*>(destination);
    const size_t rangeEnd = position + size;
    if (position % m_BlockSize != 0)
    {
        const size_t head = std::min(size, m_BlockSize - position % m_BlockSize);
        ReadSlowChecked(output, head);
        output += head;
        position += head;
    }
    const size_t wholeEnd = std::min(rangeEnd, m_Source->GetSourceLength());
    const size_t wholeBlocks = wholeEnd > position ? (wholeEnd - position) / m_BlockSize : 0;
    if (wholeBlocks > 0)
    {
        const size_t bytes = wholeBlocks * m_BlockSize;
        m_Source->ReadRange(output, position, bytes);
        output += bytes;
        position += bytes;
        // ReadRange does not move the cursor, and the tail is read from the cursor's position.
        SetPosition(position);
    }
    while (position < rangeEnd)
    {
        const size_t piece = std::min(rangeEnd - position, m_BlockSize);
        ReadSlowChecked(output, piece);
        output += piece;
        position += piece;
    }
}

void CacheStreamReader::Skip(size_t size)
{
    m_Offset += size;
    // Landing exactly on the block's end keeps the current lock; the next read changes blocks.
    // Going further is checked at once.
    if (m_Offset > m_BlockValid)
        SetPosition(GetPosition());
}

// A range may end exactly at either limit. One failing call reports each limit it breaks, and
// later calls return false without reporting again.
bool CacheStreamReader::ValidateRange(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    const size_t sourceLength = m_Source ? m_Source->GetSourceLength() : 0;
    const size_t end = position + size;
    if (end <= sourceLength && end <= m_MaxPosition && position >= m_MinPosition)
        return true;
    // The source's path is only needed for the reports.
    const std::string path = m_Source ? m_Source->GetSourcePath() : std::string();
    if (end > sourceLength)
        ReportCorruptedFile(path.c_str(), end, ">", sourceLength);
    if (end > m_MaxPosition)
        ReportCorruptedFile(path.c_str(), end, ">", m_MaxPosition);
    if (position < m_MinPosition)
        ReportCorruptedFile(path.c_str(), position, "<", m_MinPosition);
    m_OutOfBounds = true;
    // From now on no read is served from the block: the inline paths see an empty block and
    // take the slow path, which yields zeros.
    m_BlockValid = 0;
    return false;
}

size_t CacheStreamReader::GetBytesLeft() const
{
    const size_t limit = std::min(m_MaxPosition, m_Source ? m_Source->GetSourceLength() : 0);
    const size_t position = GetPosition();
    // A cursor past the limit gives 0 rather than a wrapped difference. At 380, with the object
    // ending at 500 and the source at 400, 20 bytes are left.
    return position < limit ? limit - position : 0;
}

// The stream only keeps the pointers and never deletes the images, so they must outlive its use of
// them.
void CacheStreamReader::SetResourceImages(ResourceImage* gpu, ResourceImage* main, ResourceImage* streaming)
{
    m_ResourceImages[kGPUResourceImage] = gpu;
    m_ResourceImages[kResourceImage] = main;
    m_ResourceImages[kStreamingResourceImage] = streaming;
}

// A selection outside the array counts as no image, so callers have to handle null.
ResourceImage* CacheStreamReader::GetActiveImage() const
{
    if (m_ActiveResourceImage < 0 || m_ActiveResourceImage >= kResourceImageCount)
        return nullptr;
    return m_ResourceImages[m_ActiveResourceImage];
}

// Returns a pointer into the image, not a copy. The size is compared with what remains after the
// offset, so a large sum can't wrap past the test: in an image of 100 bytes, 20 at offset 90
// exceed the remaining 10. A failure leaves the out-of-bounds flag alone, and null is the caller's
// sign of it.
const uint8_t* CacheStreamReader::FetchResourceImageData(size_t offset, size_t size)
{
    const std::string path = m_Source ? m_Source->GetSourcePath() : std::string();
    ResourceImage* image = GetActiveImage();
    if (image == nullptr || image->GetData() == nullptr)
    {
        std::string message = "Resource image for '" + path + "' couldn't be loaded!";
        ErrorString(message.c_str());
        return nullptr;
    }
    // Offsets come from the file: a range outside the image is corruption, never a read past it.
    if (offset > image->GetSize() || size > image->GetSize() - offset)
    {
        ReportCorruptedFile(image->GetPath().c_str(), offset + size, ">", image->GetSize());
        return nullptr;
    }
    return image->GetData() + offset;
}

// Only records where the data lies; the range is not compared with the image, and without an
// active image the path is empty.
void CacheStreamReader::GetStreamedResourceInfo(size_t offset, size_t size, StreamedResourceInfo& info) const
{
    ResourceImage* image = GetActiveImage();
    info.offset = offset;
    info.size = size;
    info.path = image ? image->GetPath() : std::string();
}

// Does not release the block held before, so UnlockCurrentBlock must come first. The offset is
// left for the caller to set.
void CacheStreamReader::LockBlockAt(size_t block)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Source->LockBlock(block, &begin, &end);
    m_BlockIndex = (long long)block;
    m_BlockStart = block * m_BlockSize;
    m_BlockBegin = begin;
    m_BlockValid = begin ? size_t(end - begin) : 0;
}

void CacheStreamReader::UnlockCurrentBlock()
{
    // The index of -1 makes a repeated call harmless, as when the destructor runs after End.
    if (m_BlockIndex >= 0 && m_Source)
        m_Source->UnlockBlock(size_t(m_BlockIndex));
    // The position (block start and offset) survives; the next read locks again.
    m_BlockIndex = -1;
    m_BlockBegin = nullptr;
    m_BlockValid = 0;
}
