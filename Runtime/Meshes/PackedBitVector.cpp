// Bit packing and unpacking of the three stream forms.
#include "Runtime/Meshes/PackedBitVector.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Rounds up to whole bytes: 3 items of 5 bits are 15 bits, (15 + 7) / 8 = 2 bytes. The 64-bit
// arithmetic keeps a huge item count from wrapping to a small size, which the IsValid checks
// depend on.
uint64_t ByteCountFor(uint64_t items, uint64_t bitSize) { return (items * bitSize + 7) / 8; }

// ORs bits into a buffer that it neither grows nor bounds-checks. The caller must size it and fill
// it with zeros first, as each pack method does with assign.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    void Write(uint32_t value, int bits)
    {
        // Each round fills the rest of one byte. Writing the 5 bits 0b10110 at bit position 6 puts
        // the low 0b10 into bits 6 and 7, then 0b101 into bits 0 to 2 of the next byte.
        while (bits > 0)
        {
            const int shift = int(m_BitPosition & 7);
            const int count = bits < 8 - shift ? bits : 8 - shift;
            m_Data[size_t(m_BitPosition >> 3)] |= uint8_t((value & ((1u << count) - 1)) << shift);
            value >>= count;
            bits -= count;
            m_BitPosition += uint64_t(count);
        }
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_BitPosition = 0;
};

// The mirror of BitWriter, able to start at any bit. It holds a reference, so the vector must
// outlive it, and it checks no bounds: the unpack methods call IsValid before they read.
class BitReader {
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t bitPosition) : m_Data(data), m_BitPosition(bitPosition) {}
    uint32_t Read(int bits)
    {
        uint32_t value = 0;
        int written = 0;
        while (written < bits)
        {
            const int shift = int(m_BitPosition & 7);
            const int remaining = bits - written;
            const int count = remaining < 8 - shift ? remaining : 8 - shift;
            // Reading the example from BitWriter back gives 0b10 first, then 0b101 shifted up by
            // 2, together 0b10110.
            const uint32_t part = (uint32_t(m_Data[size_t(m_BitPosition >> 3)]) >> shift) & ((1u << count) - 1);
            value |= part << written;
            written += count;
            m_BitPosition += uint64_t(count);
        }
        return value;
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_BitPosition;
};

// 32 bits need their own case because shifting a 32-bit value by 32 is undefined. 10 bits give
// 1023, 0 bits give 0.
uint32_t MaxQuantised(int bitSize) { return bitSize >= 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1; }

// The stride counts bytes and the item counts floats: chunk 2, stride 32, item 1 is byte 68.
const float* FloatAt(const void* data, int chunk, int chunkStride, int item)
{
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(data) + size_t(chunk) * chunkStride) + item;
}

}  // namespace

// Scans once for minimum and range, then quantises in a second pass. With 8 bits and values from 2
// to 4, 2.5 becomes 0.25 * 255 = 63.75, stored as 63, and unpacks to about 2.494. Truncation makes
// the error up to one step, here 2 / 255.
void PackedFloatVector::PackFloats(const void* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                                   bool adjust)
{
    if (chunkCount < 0 || itemsPerChunk < 0)
        chunkCount = itemsPerChunk = 0;
    // Without values the start stays +infinity and the range -infinity, as the scan leaves them.
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            float value;
            std::memcpy(&value, FloatAt(data, chunk, chunkStride, item), sizeof(value));
            // A NaN fails both comparisons, so it does not disturb the minimum or maximum.
            minimum = value < minimum ? value : minimum;
            maximum = value > maximum ? value : maximum;
        }
    m_Range = maximum - minimum;
    m_Start = minimum;

    if (adjust)
    {
        const float log = std::log2(m_Range);
        // A base of 8 bits with range 10 has log2 of about 3.32 and grows to 12 bits. Range 0
        // gives -infinity, which is skipped, so the base size stays.
        if (std::isfinite(log))
            bitSize += int(std::ceil(log));
        // A range of 0 or below 2^-(base - 1) would leave no bits: keep one.
        if (bitSize < 1)
            bitSize = 1;
    }
    bitSize = bitSize < 0 ? 0 : (bitSize > kMaxPackedBitSize ? kMaxPackedBitSize : bitSize);
    m_BitSize = uint8_t(bitSize);
    m_NumItems = uint32_t(itemsPerChunk) * uint32_t(chunkCount);
    m_Data.assign(size_t(ByteCountFor(m_NumItems, m_BitSize)), 0);
    if (m_BitSize == 0 || m_NumItems == 0)
        return;

    // In single precision; 2^32 - 1 does not fit a float, so 32-bit values saturate there.
    const float maxQuantised = float(MaxQuantised(m_BitSize));
    // When all values are equal the range is 0 and this is infinite. 0 times infinity is NaN,
    // which the check below turns into code 0, the minimum.
    const float inverseRange = 1.0f / m_Range;
    BitWriter writer(m_Data);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            float value;
            std::memcpy(&value, FloatAt(data, chunk, chunkStride, item), sizeof(value));
            float x = (value - m_Start) * inverseRange;
            if (std::isnan(x))
                x = 0.0f;
            x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
            const float quantised = x * maxQuantised;
            // The float limit is really 2^32, and converting that to uint32_t would be undefined,
            // hence the test before the cast.
            writer.Write(quantised >= 4294967295.0f ? 0xFFFFFFFFu : uint32_t(quantised), m_BitSize);
        }
}

bool PackedFloatVector::IsValid() const
{
    return m_BitSize <= kMaxPackedBitSize && m_Data.size() >= ByteCountFor(m_NumItems, m_BitSize);
}

bool PackedFloatVector::UnpackFloats(void* data, int itemsPerChunk, int chunkStride, uint32_t firstItem,
                                     int chunkCount) const
{
    if (!IsValid() || itemsPerChunk <= 0)
        return false;
    // Only whole chunks count: 7 items at 3 per chunk give 2 chunks, and the last item is not
    // written.
    if (chunkCount < 0)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    // Summed in 64 bits so that a large request cannot wrap past the test, and done before any
    // write so that a refusal leaves the output untouched.
    if (uint64_t(firstItem) + uint64_t(chunkCount) * uint64_t(itemsPerChunk) > m_NumItems)
        return false;

    // Quantised steps per unit of value. For range 0 this is infinite, so a code divided by it
    // gives 0 and the result is the start value.
    const float scale = (1.0f / m_Range) * float(MaxQuantised(m_BitSize));
    // Items have a fixed width, so item n starts at bit n * m_BitSize and can be reached without
    // reading the earlier ones.
    BitReader reader(m_Data, uint64_t(firstItem) * m_BitSize);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        float* out = reinterpret_cast<float*>(static_cast<uint8_t*>(data) + size_t(chunk) * chunkStride);
        for (int item = 0; item < itemsPerChunk; ++item)
        {
            // A stream without bits (or without range) holds only its minimum.
            float value = m_Start;
            if (m_BitSize != 0)
            {
                value = float(reader.Read(m_BitSize)) / scale + m_Start;
            }
            // Only the itemsPerChunk floats of a chunk are written; the other bytes of the stride
            // keep their content, so interleaved data can be filled one channel at a time.
            std::memcpy(out + item, &value, sizeof(value));
        }
    }
    return true;
}

template <class T>
void PackedIntVector::PackInts(const T* values, uint32_t count)
{
    uint32_t maximum = 0;
    for (uint32_t i = 0; i < count; ++i)
        maximum = uint32_t(values[i]) > maximum ? uint32_t(values[i]) : maximum;
    // Counts the bits of the largest value: 300 needs 9. If every value is 0 the size is 0 and no
    // bytes are stored; UnpackInts then returns the zeros that resize put there.
    int bits = 0;
    while (bits < 32 && (maximum >> bits) != 0)
        ++bits;
    m_NumItems = count;
    m_BitSize = uint8_t(bits);
    m_Data.assign(size_t(ByteCountFor(count, m_BitSize)), 0);
    BitWriter writer(m_Data);
    if (m_BitSize != 0)
        for (uint32_t i = 0; i < count; ++i)
            writer.Write(uint32_t(values[i]), m_BitSize);
}

bool PackedIntVector::IsValid() const
{
    return m_BitSize <= kMaxPackedBitSize && m_Data.size() >= ByteCountFor(m_NumItems, m_BitSize);
}

template <class T>
bool PackedIntVector::UnpackInts(std::vector<T>& values) const
{
    values.clear();
    if (!IsValid())
        return false;
    values.resize(m_NumItems);
    if (m_BitSize == 0)
        return true;
    BitReader reader(m_Data, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
        values[i] = T(reader.Read(m_BitSize));
    return true;
}

// The template bodies live in this .cpp, so other files can link only against the types
// instantiated here.
template void PackedIntVector::PackInts<uint16_t>(const uint16_t*, uint32_t);
template void PackedIntVector::PackInts<uint32_t>(const uint32_t*, uint32_t);
template bool PackedIntVector::UnpackInts<uint16_t>(std::vector<uint16_t>&) const;
template bool PackedIntVector::UnpackInts<uint32_t>(std::vector<uint32_t>&) const;

namespace {

// One quaternion takes 3 + 9 + 10 + 10 = 32 bits. Of the first three, bits 0 and 1 name the
// dropped component and bit 2 holds its sign.
enum { kQuatIndexBits = 3, kQuatNegativeFlag = 4, kQuatShortBits = 9, kQuatLongBits = 10 };

// The component after the dropped one, wrapping round, gets the short field: if w (3) is dropped,
// x (0) has 9 bits. Packing and unpacking must agree on this or every later field shifts.
int QuatComponentBits(int component, int largest) { return component == (largest + 1) % 4 ? kQuatShortBits : kQuatLongBits; }

}  // namespace

// The identity (0, 0, 0, 1) drops w and stores x as 255 of 511 and y and z as 511 of 1023. They
// unpack to about -0.002 and -0.001, so even the identity does not return exactly.
void PackedQuatVector::PackQuats(const Quaternionf* quaternions, uint32_t count)
{
    m_NumItems = count;
    m_Data.assign(size_t(count) * (kPackedQuatBits / 8), 0);
    BitWriter writer(m_Data);
    for (uint32_t q = 0; q < count; ++q)
    {
        const float components[4] = {quaternions[q].x, quaternions[q].y, quaternions[q].z, quaternions[q].w};
        int largest = 0;
        // On equal magnitudes the strict comparison keeps the lower index.
        for (int i = 1; i < 4; ++i)
            if (std::fabs(components[i]) > std::fabs(components[largest]))
                largest = i;
        const int negative = components[largest] < 0.0f ? kQuatNegativeFlag : 0;
        writer.Write(uint32_t(largest | negative), kQuatIndexBits);
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = QuatComponentBits(i, largest);
            float x = (components[i] + 1.0f) * 0.5f;
            x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
            writer.Write(uint32_t(x * float(MaxQuantised(bits))), bits);
        }
    }
}

bool PackedQuatVector::IsValid() const { return m_Data.size() >= uint64_t(m_NumItems) * (kPackedQuatBits / 8); }

bool PackedQuatVector::UnpackQuats(std::vector<Quaternionf>& quaternions) const
{
    quaternions.clear();
    if (!IsValid())
        return false;
    quaternions.resize(m_NumItems);
    BitReader reader(m_Data, 0);
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const uint32_t flags = reader.Read(kQuatIndexBits);
        const int largest = int(flags & 3);
        float components[4] = {};
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = QuatComponentBits(i, largest);
            const uint32_t quantised = reader.Read(bits);
            // Maps 0 to -1 and the largest code to 1, undoing the (c + 1) / 2 of PackQuats.
            components[i] = float(double(quantised) / (double(MaxQuantised(bits)) * 0.5) - 1.0);
            sum += components[i] * components[i];
        }
        // The three stored components may square to a little more than 1 after quantisation:
        // the square root of the negative rest would make the whole rotation NaN.
        const float rest = 1.0f - sum;
        components[largest] = std::sqrt(rest > 0.0f ? rest : 0.0f);
        if (flags & kQuatNegativeFlag)
            components[largest] = -components[largest];
        quaternions[q] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
    return true;
}
