// Building type trees node by node.
#include "Runtime/Transfer/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t flags, const void* objectBase, size_t objectSize)
    : TransferBase(flags), m_Root(root), m_ObjectBase(static_cast<const uint8_t*>(objectBase)), m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginNode(const char* name, const char* typeName, const void* field, uint32_t metaFlags)
{
    TypeTree* node;
    if (m_Current)
    {
        node = m_Current->AddChild();
        if (node == nullptr)
            return;
        node->metaFlags = metaFlags | (m_Current->metaFlags & ~uint32_t(kMetaChildAligned));
    }
    else
    {
        node = &m_Root;
        node->parent = nullptr;
        node->metaFlags = metaFlags;
    }
    node->type = typeName;
    node->name = name;
    node->byteSize = 0;
    node->index = m_NextIndex++;
    node->byteOffset = -1;
    m_Current = node;

    const uint8_t* address = static_cast<const uint8_t*>(field);
    if (address && m_ObjectBase && address >= m_ObjectBase && size_t(address - m_ObjectBase) < m_ObjectSize)
        node->byteOffset = int32_t(address - m_ObjectBase);
    node->fieldAddress = const_cast<void*>(field);
}

void TypeTreeTransfer::EndNode()
{
    if (m_Current == nullptr)
        return;
    TypeTree* child = m_Current;
    TypeTree* parent = child->parent;
    if (child == &m_Root || parent == nullptr)
    {
        m_Current = nullptr;
        return;
    }
    if (child->byteSize == -1 || parent->byteSize == -1)
        parent->byteSize = -1;
    else
        parent->byteSize += child->byteSize;
    if (child->metaFlags & kMetaChildAligned)
        parent->metaFlags |= kMetaChildAligned;
    m_Current = parent;
}

void TypeTreeTransfer::BeginArray(const char* name, const char* typeName, const void* sizeField, uint32_t metaFlags)
{
    BeginNode(name, typeName, nullptr, metaFlags);
    if (m_Current == nullptr)
        return;
    m_Current->isArray = 1;
    BeginNode("size", "int", sizeField, kMetaNone);
    m_Current->byteSize = 4;
    EndNode();
}

void TypeTreeTransfer::EndArray()
{
    if (m_Current)
        m_Current->byteSize = -1;
    EndNode();
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_Current)
        m_Current->version = version;
}

void TypeTreeTransfer::AddMetaFlag(uint32_t metaFlags)
{
    if (m_Current)
        m_Current->metaFlags |= metaFlags;
}

void TypeTreeTransfer::Align()
{
    if (m_Current == nullptr || m_Current->children.empty())
        return;
    m_Current->LastChild().metaFlags |= kMetaAlignBytes;
    m_Current->metaFlags |= kMetaChildAligned;
}

void TypeTreeTransfer::TransferTypelessData(uint32_t&, const char* name, uint32_t metaFlags)
{
    int32_t size = 0;
    BeginArray(name, "TypelessData", &size, metaFlags);
    uint8_t element = 0;
    BeginNode("data", "UInt8", &element, kMetaNone);
    m_Current->byteSize = 1;
    EndNode();
    EndArray();
    Align();
}

void TypeTreeTransfer::TransferPPtrInstanceID(int32_t&)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    BeginNode("m_FileID", "int", &fileID, kMetaFileIdentity);
    m_Current->byteSize = 4;
    EndNode();
    BeginNode("m_PathID", "int", &pathID, kMetaFileIdentity);
    m_Current->byteSize = 4;
    EndNode();
}
