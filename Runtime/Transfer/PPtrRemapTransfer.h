// The reference-remapping transfer: every object reference a field list visits is handed to a
// GenerateIDFunctor, which may replace it; all other values are skipped. Used on one thread.
#pragma once

#include "Runtime/Transfer/GenerateIDFunctor.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <vector>

class PPtrRemapTransfer : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapPPtrTransfer = true;
    static constexpr bool kIsTypeTreeTransfer = false;

    /// With `writeBack` off the functor only sees the references; nothing is stored.
    PPtrRemapTransfer(uint32_t flags, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool NeedsFileReferences() const { return false; }
    bool IsWritingBack() const { return m_WriteBack; }

    /// Pushes `flags` ORed with the current top.
    void PushMetaFlag(uint32_t flags) { m_MetaFlags.push_back(flags | m_MetaFlags.back()); }
    /// The stack never drops below the word it was built with.
    void PopMetaFlag()
    {
        if (m_MetaFlags.size() > 1)
            m_MetaFlags.pop_back();
    }
    uint32_t GetMetaFlags() const { return m_MetaFlags.back(); }
    size_t GetMetaFlagDepth() const { return m_MetaFlags.size(); }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNone)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != kMetaNone)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != kMetaNone)
                PopMetaFlag();
        }
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNone)
    {
        Transfer(data, name, metaFlags);
    }

    void SetVersion(int) {}
    void AddMetaFlag(uint32_t) {}
    void Align() {}

    template <class T>
    void TransferBasicData(T&)
    {
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kMetaNone)
    {
        typedef typename Container::value_type Element;
        if constexpr (SerializeTraits<Element>::kMightContainPPtr)
        {
            for (auto& element : data)
                SerializeTraits<Element>::Transfer(element, *this);
        }
    }

    /// Keys may change, so the entries are remapped as copies and the container rebuilt.
    template <class Container, class Entry>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = kMetaNone)
    {
        if constexpr (SerializeTraits<Entry>::kMightContainPPtr)
        {
            Container remapped;
            for (const auto& element : data)
            {
                Entry entry(element);
                SerializeTraits<Entry>::Transfer(entry, *this);
                remapped.insert(remapped.end(), std::move(entry));
            }
            if (m_WriteBack)
                data.swap(remapped);
        }
    }

    void TransferTypelessData(uint32_t&, const char*, uint32_t = kMetaNone) {}
    void TransferTypelessDataContent(uint32_t, const void*) {}

    /// Hands the ID to the functor with the current meta flags; stores the answer when writing back.
    void TransferPPtrInstanceID(int32_t& instanceID)
    {
        const int32_t remapped = m_Functor ? m_Functor->GenerateInstanceID(instanceID, GetMetaFlags()) : instanceID;
        if (m_WriteBack)
            instanceID = remapped;
    }
    template <class PPtrType>
    void TransferPPtr(PPtrType& reference)
    {
        int32_t instanceID = reference.GetInstanceID();
        TransferPPtrInstanceID(instanceID);
        if (m_WriteBack)
            reference.SetInstanceID(instanceID);
    }

private:
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<uint32_t> m_MetaFlags;
    bool m_WriteBack;
};
