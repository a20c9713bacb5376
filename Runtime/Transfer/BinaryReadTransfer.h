// The read side of the transfer functions: every visited field takes its value from a
// CacheStreamReader. Counts read from the data are checked against the bytes the object may
// still read, so a damaged count yields an empty container, never an unbounded allocation.
// Used on one thread, for one object.
#pragma once

#include "Runtime/Transfer/CacheStreamReader.h"
#include "Runtime/Transfer/RecordAllocator.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <type_traits>

template <class T>
class OffsetPtr;

class BinaryReadTransfer : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapPPtrTransfer = false;
    static constexpr bool kIsTypeTreeTransfer = false;

    explicit BinaryReadTransfer(uint32_t flags = kTransferNoFlags) : TransferBase(flags) {}

    /// The stream is initialised by the caller: GetCachedReader().Init(source, position, size).
    CacheStreamReader& GetCachedReader() { return m_Cache; }

    bool IsReading() const { return true; }
    bool IsWriting() const { return false; }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNone)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNone)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    void SetVersion(int) {}
    void AddMetaFlag(uint32_t) {}
    void Align() { m_Cache.Align(); }
    void ReadDirect(void* destination, size_t size) { m_Cache.ReadDirect(destination, size); }

    /// Makes the next array read its elements from the file's resource image.
    void SetActiveResourceImage(ActiveResourceImage image) { m_Cache.SetActiveResourceImage(image); }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // A stored byte other than 0 or 1 must not reach a bool: any non-zero byte reads as true.
            uint8_t byte = 0;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
            m_Cache.Read(data);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kMetaNone)
    {
        typedef typename Container::value_type Element;
        if constexpr (IsContiguousBasicArray<Container>::value)
        {
            if (m_Cache.GetActiveResourceImage() != kResourceImageNotActive)
            {
                ReadArrayFromResourceImage(data);
                return;
            }
        }
        int32_t count = 0;
        m_Cache.Read(count);
        if (!IsCountReadable(count, SerializeTraits<Element>::kMinimumByteSize))
        {
            data.clear();
            return;
        }
        data.resize(size_t(count));
        if constexpr (IsContiguousBasicArray<Container>::value)
        {
            if (count > 0)
            {
                if constexpr (std::is_same_v<Element, bool>)
                {
                    for (auto& element : data)
                        TransferBasicData(element);
                }
                else
                    m_Cache.ReadDirect(&data[0], size_t(count) * sizeof(Element));
            }
        }
        else
        {
            for (auto& element : data)
                SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    template <class Container, class Entry>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = kMetaNone)
    {
        int32_t count = 0;
        m_Cache.Read(count);
        data.clear();
        if (!IsCountReadable(count, SerializeTraits<Entry>::kMinimumByteSize))
            return;
        for (int32_t i = 0; i < count; ++i)
        {
            Entry entry{};
            SerializeTraits<Entry>::Transfer(entry, *this);
            data.insert(data.end(), std::move(entry));
        }
    }

    /// Reads the int32 byte count of typeless data; a count past the object's bytes reads as 0.
    void TransferTypelessData(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNone);
    /// Reads the bytes into `destination`, or skips them when it is null, then aligns.
    void TransferTypelessDataContent(uint32_t byteSize, void* destination);

    /// An object reference: ("m_FileID", "m_PathID") with kTransferFileReferences (path ID 0 is
    /// null), else the instance ID with the following word skipped.
    void TransferPPtrInstanceID(int32_t& instanceID);
    template <class PPtrType>
    void TransferPPtr(PPtrType& reference)
    {
        int32_t instanceID = 0;
        TransferPPtrInstanceID(instanceID);
        reference.SetInstanceID(instanceID);
    }

    /// Reads the target record (stored inline) into the pointer's record, first made from the
    /// transfer's allocator when the pointer is null; without an allocator the record is read
    /// and dropped.
    template <class T>
    void TransferOffsetPtr(OffsetPtr<T>& pointer)
    {
        T dropped{};
        T* target = plenwick::memory::PlaceRecord(pointer, m_Allocator);
        SerializeTraits<T>::Transfer(target != nullptr ? *target : dropped, *this);
    }

    /// Whether `count` elements of at least `minimumByteSize` bytes can lie in what the object may
    /// still read; logs the corruption message and sets the out-of-bounds flag when not.
    bool IsCountReadable(int32_t count, size_t minimumByteSize);
    /// Refuses the object being read: logs the message as an error and marks the read damaged.
    void RefuseData(const char* message);

private:
    /// The array takes a copy of its elements rather than referring to them in the image: an image
    /// is freed with its serialized file, which UnloadUnusedFiles closes while the objects read
    /// from it live on, so an array left pointing into it would dangle.
    template <class Container>
    void ReadArrayFromResourceImage(Container& data)
    {
        typedef typename Container::value_type Element;
        uint32_t count = 0;
        uint32_t offset = 0;
        m_Cache.Read(count);
        m_Cache.Read(offset);
        const uint8_t* bytes = m_Cache.FetchResourceImageData(offset, size_t(count) * sizeof(Element));
        m_Cache.SetActiveResourceImage(kResourceImageNotActive);
        data.clear();
        if (bytes == nullptr || count == 0)
            return;
        data.resize(size_t(count));
        std::memcpy(&data[0], bytes, size_t(count) * sizeof(Element));
    }

    CacheStreamReader m_Cache;
};
