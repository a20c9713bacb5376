// The type-tree transfer: every visited field adds a TypeTree node describing its binary layout
// (name, type name, byte size, array and alignment flags, offset in the object). Used on one
// thread; the caller owns the tree.
#pragma once

#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

#include <map>
#include <vector>

/// The binary data of a default-constructed element of each array of a tree, by the index of
/// the array's element node ("data"): what a new element holds before it is given values.
struct DefaultArrayElements {
    std::map<int32_t, std::vector<uint8_t>> byElementNode;
};

class TypeTreeTransfer : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapPPtrTransfer = false;
    static constexpr bool kIsTypeTreeTransfer = true;

    /// `objectBase` and `objectSize` describe the live object the tree is made from (null and 0
    /// when none), so that nodes of fields inside it get their byte offsets.
    TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* objectBase, size_t objectSize);

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }

    /// Opens a node as the last child of the current node (or as the root) and makes it current.
    void BeginNode(const char* name, const char* typeName, const void* field, uint32_t metaFlags);
    /// Closes the current node; its size is added to its parent's.
    void EndNode();
    /// Opens an array node and adds its closed "size" child.
    void BeginArray(const char* name, const char* typeName, const void* sizeField, uint32_t metaFlags);
    /// Marks the array node variable-sized and closes it.
    void EndArray();
    /// The version of the current node (the class or structure being transferred).
    void SetVersion(int version);
    /// ORs meta flags into the current node.
    void AddMetaFlag(uint32_t metaFlags);
    /// Marks the last child of the current node as followed by alignment.
    void Align();

    /// The node being built; null before the root is opened and after it is closed.
    TypeTree* GetActiveNode() const { return m_Current; }
    /// Where the default elements of the arrays go (null: nowhere, the default).
    void SetDefaultArrayElements(DefaultArrayElements* defaults) { m_DefaultElements = defaults; }

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNone)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNone)
    {
        BeginNode(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndNode();
    }

    template <class T>
    void TransferBasicData(T&)
    {
        if (m_Current)
            m_Current->byteSize = int32_t(sizeof(T));
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t metaFlags = kMetaNone)
    {
        int32_t size = 0;
        BeginArray("Array", "Array", &size, metaFlags);
        typename Container::value_type element{};
        Transfer(element, "data");
        KeepDefaultElement(element);
        EndArray();
    }

    template <class Container, class Entry>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = kMetaNone)
    {
        int32_t size = 0;
        BeginArray("Array", "Array", &size, metaFlags);
        Entry entry{};
        Transfer(entry, "data");
        KeepDefaultElement(entry);
        EndArray();
    }

    /// "TypelessData" array of "UInt8", followed by alignment.
    void TransferTypelessData(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNone);
    /// Adds nothing.
    void TransferTypelessDataContent(uint32_t, const void*) {}

    /// "m_FileID" and "m_PathID" under the reference's node.
    void TransferPPtrInstanceID(int32_t& instanceID);
    template <class PPtrType>
    void TransferPPtr(PPtrType&)
    {
        int32_t instanceID = 0;
        TransferPPtrInstanceID(instanceID);
    }

    /// The target's layout as the pointer's one child, "data".
    template <class T>
    void TransferOffsetPtr(T& pointer)
    {
        typename T::value_type target{};
        Transfer(target, "data");
    }

private:
    /// Records the element just described as the default of the current array's element node.
    template <class T>
    void KeepDefaultElement(T& element)
    {
        if (m_DefaultElements == nullptr || m_Current == nullptr || m_Current->children.empty())
            return;
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(GetFlags());
        writer.SetCacheWriter(sink);
        writer.Transfer(element, "data");
        writer.GetCachedWriter().FinishWriting();
        m_DefaultElements->byElementNode[m_Current->LastChild().index].assign(bytes.begin(), bytes.end());
    }

    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    const uint8_t* m_ObjectBase;
    size_t m_ObjectSize;
    int32_t m_NextIndex = 0;
    DefaultArrayElements* m_DefaultElements = nullptr;
};
