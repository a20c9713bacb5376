// Flattens a graph of plain structures that point at each other through OffsetPtr into one
// relocatable byte block. Each structure visits its members in order with the transfer-function
// pattern; every pointee is given a block of its own at the end of the output, and each pointer
// becomes the offset from itself to that block. One writer serves one root, visited as "Base".
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <algorithm>
#include <cstring>
#include <deque>

/// The blob being built, owned by the caller.
typedef dynamic_array<uint8_t> BlobBytes;

/// Size and alignment of a value in a blob.
struct BlobLayout
{
    size_t size = 0;
    size_t alignment = 1;
};

/// Measures values with the blob's rules: scalars by their size, offset pointers of 4 or 8 bytes
/// (plus a reserved word for the running platform), members aligned, structures padded to their
/// alignment. For the running platform this is the in-memory layout.
class BlobSizeTransfer
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsBlobTransfer = true;

    BlobSizeTransfer(bool offsets64, bool reservedWord) : m_Offsets64(offsets64), m_ReservedWord(reservedWord) {}

    template <class T>
    BlobLayout Measure(T& data) const
    {
        BlobSizeTransfer inner(m_Offsets64, m_ReservedWord);
        SerializeTraits<T>::Transfer(data, inner);
        BlobLayout layout = inner.Finish();
        if constexpr (!SerializeTraits<T>::kIsBasicType)
        {
            // A structure declared with a wider alignment (SIMD values) keeps it in the blob.
            layout.alignment = std::max(layout.alignment, alignof(T));
            layout.size = (layout.size + layout.alignment - 1) / layout.alignment * layout.alignment;
        }
        return layout;
    }
    BlobLayout OffsetPtrLayout() const
    {
        BlobLayout layout;
        layout.size = (m_Offsets64 ? 8 : 4) + (m_ReservedWord ? 4 : 0);
        layout.alignment = m_Offsets64 ? 8 : 4;
        return layout;
    }

    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    void SetVersion(int) {}
    void AddMetaFlag(uint32_t) {}
    void Align() {}

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNone)
    {
        Place(Measure(data));
    }
    template <class T>
    void TransferBasicData(T&)
    {
        Place(BlobLayout{sizeof(T), sizeof(T)});
    }
    template <class T>
    void TransferOffsetPtr(OffsetPtr<T>&)
    {
        Place(OffsetPtrLayout());
    }
    template <class T>
    void TransferOffsetPtrArray(OffsetPtr<T>&, uint32_t, const char*)
    {
        Place(OffsetPtrLayout());
    }

    BlobLayout Finish() const
    {
        BlobLayout layout;
        layout.alignment = m_Alignment;
        layout.size = (m_Size + m_Alignment - 1) / m_Alignment * m_Alignment;
        return layout;
    }

private:
    void Place(const BlobLayout& layout)
    {
        m_Size = (m_Size + layout.alignment - 1) / layout.alignment * layout.alignment + layout.size;
        m_Alignment = std::max(m_Alignment, layout.alignment);
    }

    bool m_Offsets64;
    bool m_ReservedWord;
    size_t m_Size = 0;
    size_t m_Alignment = 1;
};

class BlobWriter
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsBlobTransfer = true;

    /// Offsets of an offset pointer's write, for duplicate reduction; kNoReduce when null.
    struct ReduceInfo
    {
        size_t pointerOffset = kNoReduce;
        size_t pointeeStart = kNoReduce;
        size_t sizeBefore = kNoReduce;
    };
    enum : size_t { kNoReduce = 0xFFFFF };

    /// With kTransferSwapByteOrder every word is stored byte-swapped. Target platforms 19, 22, 24
    /// and 25 use 8-byte offsets; the running platform (-2) adds a reserved word to each pointer.
    BlobWriter(BlobBytes& output, uint32_t flags, int targetPlatform);

    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetVersion(int) {}
    void AddMetaFlag(uint32_t) {}
    void Align() {}
    /// Replace a pointee that duplicates earlier bytes by a pointer to them (off unless asked).
    void SetReduceCopies(bool reduce) { m_ReduceCopies = reduce; }

    /// Visits a value: it opens a block of its own when one is pending, then is written aligned.
    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNone)
    {
        const BlobLayout layout = Measure(data);
        const bool pushed = m_PushPending;
        if (pushed)
            PushBlock(layout.size, &data, layout.alignment);
        AlignPosition(layout.alignment);
        SerializeTraits<T>::Transfer(data, *this);
        if (pushed)
            PopBlock();
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &data, sizeof(T));
        if (m_Swap)
            std::reverse(bytes, bytes + sizeof(T));
        WriteAtPosition(bytes, sizeof(T));
    }

    /// An offset pointer, then its pointee in a block of its own.
    template <class T>
    void TransferOffsetPtr(OffsetPtr<T>& pointer)
    {
        T* pointee = pointer.Get();
        const size_t alignment = pointee ? Measure(*pointee).alignment : 4;
        ReduceInfo info;
        WriteOffsetPtr(pointee != nullptr, &info, alignment);
        if (pointee)
            Transfer(*pointee, "data");
        ReduceCopy(info, alignment);
    }

    /// An array stored as an offset pointer to `count` elements in one block; the count itself is
    /// a member of its own.
    template <class T>
    void TransferOffsetPtrArray(OffsetPtr<T>& pointer, uint32_t count, const char* name)
    {
        AlignPosition(BlobSizeTransfer(m_Offsets64, IsTargetUnset()).OffsetPtrLayout().alignment);
        T* elements = pointer.Get();
        const bool present = elements != nullptr && count > 0;
        BlobLayout element;
        if (present)
            element = Measure(elements[0]);
        const size_t alignment = present ? element.alignment : 4;
        ReduceInfo info;
        WriteOffsetPtr(present, &info, alignment);
        if (present)
        {
            PushBlock(element.size * count, elements, alignment);
            for (uint32_t i = 0; i < count; ++i)
                Transfer(elements[i], "data");
            PopBlock();
        }
        ReduceCopy(info, alignment);
    }

    /// Opens a block for a value: at the output's end rounded up to `alignment`, zero-filled.
    void PushBlock(size_t byteSize, const void* address, size_t alignment);
    void PopBlock();
    /// Aligns the innermost block's write position so that its output offset is a multiple.
    void AlignPosition(size_t alignment);
    /// Writes an offset pointer at the current position to where the pointee's block will begin.
    void WriteOffsetPtr(bool present, ReduceInfo* info, size_t pointeeAlignment);
    /// With reduce copies on, points the pointer at an earlier identical byte run and drops the copy.
    void ReduceCopy(const ReduceInfo& info, size_t step);
    bool IsTargetUnset() const { return m_TargetPlatform == kTargetPlatformRunning; }

    size_t GetOpenBlockCount() const { return m_Blocks.size(); }

private:
    struct Block
    {
        size_t start;
        size_t position;
        const void* address;
        size_t byteSize;
    };

    template <class T>
    BlobLayout Measure(T& data) const
    {
        return BlobSizeTransfer(m_Offsets64, IsTargetUnset()).Measure(data);
    }
    void WriteAtPosition(const uint8_t* bytes, size_t size);
    void StoreOffset(size_t outputOffset, int64_t value);

    uint32_t m_Flags;
    BlobBytes& m_Output;
    int m_TargetPlatform;
    bool m_PushPending = true;
    bool m_ReduceCopies = false;
    bool m_Offsets64;
    bool m_Swap;
    std::deque<Block> m_Blocks;
};
