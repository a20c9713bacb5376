// Blocks, alignment, offset pointers and duplicate reduction of the blob writer.
#include "Runtime/Transfer/BlobWriter.h"

namespace {

// Rounds up by integer division, so any alignment works, not just powers of two: 20 with alignment
// 8 gives 27 / 8 * 8 = 24. Alignments 0 and 1 return the value unchanged, which also avoids
// dividing by zero.
size_t RoundUp(size_t value, size_t alignment)
{
    if (alignment <= 1)
        return value;
    return (value + alignment - 1) / alignment * alignment;
}

bool UsesOffsets64(int targetPlatform)
{
    return targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25;
}

} // namespace

BlobWriter::BlobWriter(BlobBytes& output, uint32_t flags, int targetPlatform)
    : m_Flags(flags),
      m_Output(output),
      m_TargetPlatform(targetPlatform),
      m_Offsets64(UsesOffsets64(targetPlatform)),
      m_Swap((flags & kTransferSwapByteOrder) != 0)
{
}

// Nested blocks all lie in the one output: a new block is appended at its end, while the outer
// blocks keep their own start and write position for when this one is popped.
void BlobWriter::PushBlock(size_t byteSize, const void* address, size_t alignment)
{
    const size_t start = RoundUp(m_Output.size(), alignment);
    m_Blocks.push_back(Block{start, 0, address, byteSize});
    // Members are written over these zeros, so the gaps that alignment leaves inside a structure
    // have a fixed value and equal structures can compare equal in ReduceCopy.
    m_Output.resize_initialized(start + byteSize, 0);
    // Cleared so that the members visited next are written into this block instead of opening
    // blocks of their own.
    m_PushPending = false;
}

void BlobWriter::PopBlock()
{
    if (!m_Blocks.empty())
        m_Blocks.pop_back();
}

void BlobWriter::AlignPosition(size_t alignment)
{
    if (m_Blocks.empty())
        return;
    Block& block = m_Blocks.back();
    // The output offset is aligned, not the offset within the block. With start 12, position 2 and
    // alignment 8, offset 14 becomes 16 and the position 4.
    block.position = RoundUp(block.start + block.position, alignment) - block.start;
}

void BlobWriter::WriteAtPosition(const uint8_t* bytes, size_t size)
{
    if (m_Blocks.empty())
        return;
    Block& block = m_Blocks.back();
    const size_t offset = block.start + block.position;
    // A value larger than its measured block still lands inside the output.
    if (offset + size > m_Output.size())
        m_Output.resize_initialized(offset + size, 0);
    std::memcpy(m_Output.data() + offset, bytes, size);
    block.position += size;
}

void BlobWriter::StoreOffset(size_t outputOffset, int64_t value)
{
    uint8_t bytes[8];
    size_t width = m_Offsets64 ? 8 : 4;
    if (IsTargetUnset())
    {
        // The in-memory pointer: the offset and its reserved word form one signed 64-bit
        // distance, so an offset back to earlier bytes carries its sign into the high word.
        std::memcpy(bytes, &value, 8);
        width = 8;
    }
    else if (m_Offsets64)
    {
        // The value in the low word, the high word zero; swapping reverses all eight bytes.
        const uint64_t word = uint64_t(uint32_t(int32_t(value)));
        std::memcpy(bytes, &word, 8);
    }
    else
    {
        const int32_t word = int32_t(value);
        std::memcpy(bytes, &word, 4);
    }
    if (m_Swap)
        std::reverse(bytes, bytes + width);
    if (outputOffset + width > m_Output.size())
        m_Output.resize_initialized(outputOffset + width, 0);
    std::memcpy(m_Output.data() + outputOffset, bytes, width);
}

void BlobWriter::WriteOffsetPtr(bool present, ReduceInfo* info, size_t pointeeAlignment)
{
    // Tells the next Transfer to open a block for the pointee. A null pointer stores offset 0 and
    // opens none.
    m_PushPending = present;
    if (m_Blocks.empty())
        return;
    Block& block = m_Blocks.back();
    const size_t pointerOffset = block.start + block.position;
    // Must match the start PushBlock computes afterwards, so nothing may be appended in between. A
    // pointer at 8 in an output of 20 bytes, with alignment 8, gets a pointee at 24 and stores 16.
    const size_t pointeeStart = RoundUp(m_Output.size(), pointeeAlignment);
    const int64_t value = present ? int64_t(pointeeStart) - int64_t(pointerOffset) : 0;
    StoreOffset(pointerOffset, value);
    if (info)
    {
        if (present)
            *info = ReduceInfo{pointerOffset, pointeeStart, m_Output.size()};
        else
            *info = ReduceInfo();
    }
    // The running platform advances by 4 + 4 bytes, matching the eight that StoreOffset wrote.
    block.position += m_Offsets64 ? 8 : 4;
    if (IsTargetUnset())
        block.position += 4;
}

void BlobWriter::ReduceCopy(const ReduceInfo& info, size_t step)
{
    if (!m_ReduceCopies || info.pointeeStart == kNoReduce || info.pointeeStart > m_Output.size())
        return;
    const size_t pointeeStart = info.pointeeStart;
    // The run reaches the end of the output, so it includes the blocks of whatever the pointee
    // itself points to.
    const size_t length = m_Output.size() - pointeeStart;
    if (step == 0)
        step = 1;
    // Stepping by the pointee's alignment keeps a shared pointee aligned. As each candidate lies
    // before the pointee, the comparison stays inside the output.
    for (size_t candidate = 0; candidate < pointeeStart; candidate += step)
    {
        if (std::memcmp(m_Output.data() + candidate, m_Output.data() + pointeeStart, length) == 0)
        {
            StoreOffset(info.pointerOffset, int64_t(candidate) - int64_t(info.pointerOffset));
            // Cutting back to the size before the pointee also drops the padding put in front of
            // it.
            m_Output.resize_initialized(info.sizeBefore);
            return;
        }
    }
}
