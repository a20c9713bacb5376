// Bit-packed streams: floats quantised against the stream's own minimum and range, integers with
// the fewest bits that hold their largest value, and unit quaternions in 32 bits. Values are
// appended least significant bit first, filling each byte from bit 0. Every unpack first checks
// that the stream's bytes and bit size can hold what it claims, so damaged file data is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Transfer/SerializeTraits.h"

enum { kMaxPackedBitSize = 32, kPackedQuatBits = 32 };

class PackedFloatVector {
public:
    /// Quantises itemsPerChunk floats at the start of each of chunkCount chunks spaced chunkStride
    /// bytes apart, in single precision: trunc((2^b - 1) * clamp((v - start) * (1 / range), 0, 1)),
    /// a NaN giving 0. With adjust the bit size grows by ceil(log2(range)) (at least 1 bit remains).
    /// Without values the start stays +infinity and the range -infinity, as the scan leaves them.
    void PackFloats(const void* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjust);
    /// Writes itemsPerChunk values into each chunk, starting at item firstItem; chunkCount -1 means
    /// every remaining chunk. False (nothing written) when the stream is damaged or too short.
    bool UnpackFloats(void* data, int itemsPerChunk, int chunkStride, uint32_t firstItem, int chunkCount) const;

    /// The stored bytes and bit size can hold m_NumItems values.
    bool IsValid() const;
    uint32_t GetNumItems() const { return m_NumItems; }
    bool IsEmpty() const { return m_NumItems == 0; }
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }
    int GetBitSize() const { return m_BitSize; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    friend class PackedBitVectorTestAccess;
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;
};

class PackedIntVector {
public:
    /// T is uint16_t or uint32_t.
    template <class T>
    void PackInts(const T* values, uint32_t count);
    /// Resizes `values` to m_NumItems; false (values empty) when the stream is damaged.
    template <class T>
    bool UnpackInts(std::vector<T>& values) const;

    bool IsValid() const;
    uint32_t GetNumItems() const { return m_NumItems; }
    bool IsEmpty() const { return m_NumItems == 0; }
    int GetBitSize() const { return m_BitSize; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    friend class PackedBitVectorTestAccess;
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;
};

class PackedQuatVector {
public:
    void PackQuats(const Quaternionf* quaternions, uint32_t count);
    /// Resizes `quaternions` to m_NumItems; false (empty) when the stream is damaged. The largest
    /// component is rebuilt from the others with 1 - sum clamped at 0, so results stay finite.
    bool UnpackQuats(std::vector<Quaternionf>& quaternions) const;

    bool IsValid() const;
    uint32_t GetNumItems() const { return m_NumItems; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

private:
    friend class PackedBitVectorTestAccess;
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
};
