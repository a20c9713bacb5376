// The write side of the transfer functions: every visited field appends its value to a
// CacheStreamWriter, with no names, types or framing. Used on one thread, for one object.
#pragma once

#include "Runtime/Transfer/CacheStreamWriter.h"
#include "Runtime/Transfer/RecordAllocator.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"


template <class T>
class OffsetPtr;

class BinaryWriteTransfer : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapPPtrTransfer = false;
    static constexpr bool kIsTypeTreeTransfer = false;

    explicit BinaryWriteTransfer(uint32_t flags = kTransferNoFlags, int targetPlatform = kTargetPlatformRunning)
        : TransferBase(flags), m_TargetPlatform(targetPlatform)
    {
    }

    /// Attaches the stream writer to block 0 of the sink.
    void SetCacheWriter(CacheWriterBase& sink) { m_Cache.InitWrite(sink); }
    CacheStreamWriter& GetCachedWriter() { return m_Cache; }

    int GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsReading() const { return false; }
    bool IsWriting() const { return true; }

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

    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kMetaNone)
    {
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if constexpr (IsContiguousBasicArray<Container>::value)
        {
            if (count > 0)
                m_Cache.WriteDirect(data.data(), size_t(count) * sizeof(typename Container::value_type));
        }
        else
        {
            for (auto& element : data)
                SerializeTraits<typename Container::value_type>::Transfer(element, *this);
        }
    }

    template <class Container, class Entry>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = kMetaNone)
    {
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        for (const auto& element : data)
        {
            Entry entry(element);
            SerializeTraits<Entry>::Transfer(entry, *this);
        }
    }

    /// Writes the int32 byte count of typeless data.
    void TransferTypelessData(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNone)
    {
        int32_t count = int32_t(byteSize);
        m_Cache.Write(count);
    }
    /// Writes the bytes (zeros when there is no source), then aligns.
    void TransferTypelessDataContent(uint32_t byteSize, const void* source);

    /// An object reference: ("m_FileID", "m_PathID") with kTransferFileReferences, else the
    /// instance ID and a zero word.
    void TransferPPtrInstanceID(int32_t& instanceID);
    template <class PPtrType>
    void TransferPPtr(PPtrType& reference)
    {
        int32_t instanceID = reference.GetInstanceID();
        TransferPPtrInstanceID(instanceID);
    }

    /// The target record inline. A null pointer first gets a new empty record from the
    /// transfer's allocator, so that an empty record is written (also when there is none).
    template <class T>
    void TransferOffsetPtr(OffsetPtr<T>& pointer)
    {
        T empty{};
        T* target = plenwick::memory::PlaceRecord(pointer, m_Allocator);
        SerializeTraits<T>::Transfer(target != nullptr ? *target : empty, *this);
    }

private:
    int m_TargetPlatform;
    CacheStreamWriter m_Cache;
};
