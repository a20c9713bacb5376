// The byte cursor every binary read goes through: it walks a byte range of a block source,
// reads small values inline while they fit in the current block and checks every slow-path
// read against the source and the object's range. One stream serves one object read, on one thread.
#pragma once

#include "Runtime/Transfer/CacheReaderBase.h"
#include "Runtime/Transfer/ResourceImage.h"

#include <cstring>

class CacheStreamReader
{
public:
    CacheStreamReader() = default;
    ~CacheStreamReader();
    CacheStreamReader(const CacheStreamReader&) = delete;
    CacheStreamReader& operator=(const CacheStreamReader&) = delete;

    /// Starts a read of [position, position + size) of the source.
    void Init(CacheReaderBase& source, size_t position, size_t size);
    /// Checks the position, releases the block and returns the position.
    size_t End();

    void SetPosition(size_t position);
    size_t GetPosition() const { return m_BlockStart + m_Offset; }

    template <class T>
    void Read(T& value)
    {
        if (m_Offset + sizeof(T) <= m_BlockValid)
        {
            std::memcpy(&value, m_BlockBegin + m_Offset, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
            ReadSlow(&value, sizeof(T));
    }
    /// Reads a small range inline when it fits in the current block.
    void Read(void* destination, size_t size)
    {
        if (m_Offset + size <= m_BlockValid)
        {
            if (size)
                std::memcpy(destination, m_BlockBegin + m_Offset, size);
            m_Offset += size;
        }
        else
            ReadSlow(destination, size);
    }
    /// Checked read across block boundaries; zeros (the cursor still moving on) once out of bounds.
    /// Once out of bounds every read, inline ones included, yields zeros.
    void ReadSlow(void* destination, size_t size);
    /// Reads a large range, copying whole blocks straight from the source.
    void ReadDirect(void* destination, size_t size);
    void Skip(size_t size);
    /// Moves to the next multiple of 4 of the source position; reads nothing.
    void Align() { m_Offset = (m_Offset + 3) & ~size_t(3); }

    /// Checks [position, position + size) against the source and the object's range, logging the
    /// corruption message and setting the out-of-bounds flag on failure. False once out of bounds.
    bool ValidateRange(size_t position, size_t size);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    /// Marks the read as damaged, as a range past the object's end would: every later read
    /// yields zeros and the object is refused.
    void MarkDamaged()
    {
        m_OutOfBounds = true;
        m_BlockValid = 0;
    }
    /// Bytes between the position and the end of what the stream may read.
    size_t GetBytesLeft() const;

    CacheReaderBase* GetSource() const { return m_Source; }

    /// The owning file's images; null entries for images the file does not have.
    void SetResourceImages(ResourceImage* gpu, ResourceImage* main, ResourceImage* streaming);
    /// Selects the image the next resource-backed field refers to (kResourceImageNotActive clears it).
    void SetActiveResourceImage(ActiveResourceImage image) { m_ActiveResourceImage = image; }
    ActiveResourceImage GetActiveResourceImage() const { return m_ActiveResourceImage; }
    /// Whether the owning file has that image.
    bool HasResourceImage(ActiveResourceImage image) const
    {
        return image >= 0 && image < kResourceImageCount && m_ResourceImages[image] != nullptr;
    }
    /// Pointer to `size` bytes at `offset` of the active image, or null with an error.
    const uint8_t* FetchResourceImageData(size_t offset, size_t size);
    void GetStreamedResourceInfo(size_t offset, size_t size, StreamedResourceInfo& info) const;

private:
    void LockBlockAt(size_t block);
    void UnlockCurrentBlock();
    void ReadSlowChecked(uint8_t* destination, size_t size);
    ResourceImage* GetActiveImage() const;

    CacheReaderBase* m_Source = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    // Valid bytes of the current block from m_BlockBegin; the cursor is m_BlockBegin + m_Offset and
    // may stand past them (after a skip or alignment) until the next read moves to another block.
    size_t m_BlockValid = 0;
    size_t m_Offset = 0;
    size_t m_BlockStart = 0;
    long long m_BlockIndex = -1;
    size_t m_BlockSize = 0;
    size_t m_MinPosition = 0;
    size_t m_MaxPosition = 0;
    bool m_OutOfBounds = false;
    ActiveResourceImage m_ActiveResourceImage = kResourceImageNotActive;
    ResourceImage* m_ResourceImages[kResourceImageCount] = {nullptr, nullptr, nullptr};
};
