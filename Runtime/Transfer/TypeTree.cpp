// Type-tree nodes, their comparison and the lookup of fields by path.
#include "Runtime/Transfer/TypeTree.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

TypeTree::TypeTree(const TypeTree& other)
{
    CopyFrom(other);
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this != &other)
    {
        // Copy first: `other` may be a descendant of this node.
        TypeTree copy(other);
        DeleteChildren();
        type = copy.type;
        name = copy.name;
        byteSize = copy.byteSize;
        index = copy.index;
        isArray = copy.isArray;
        version = copy.version;
        metaFlags = copy.metaFlags;
        byteOffset = copy.byteOffset;
        fieldAddress = copy.fieldAddress;
        children.swap(copy.children);
        for (TypeTree* child : children)
            child->parent = this;
    }
    return *this;
}

TypeTree::~TypeTree()
{
    DeleteChildren();
}

TypeTree* TypeTree::AddChild()
{
    TypeTree* child = ORVEL_NEW(TypeTree, kMemTypeTree)();
    if (child == nullptr)
        return nullptr;
    child->parent = this;
    children.push_back(child);
    return child;
}

void TypeTree::Reset()
{
    DeleteChildren();
    parent = nullptr;
    type.clear();
    name.clear();
    byteSize = -1;
    index = -1;
    isArray = 0;
    version = 1;
    metaFlags = 0;
    byteOffset = -1;
    fieldAddress = nullptr;
}

void TypeTree::CopyFrom(const TypeTree& other)
{
    parent = nullptr;
    type = other.type;
    name = other.name;
    byteSize = other.byteSize;
    index = other.index;
    isArray = other.isArray;
    version = other.version;
    metaFlags = other.metaFlags;
    byteOffset = other.byteOffset;
    fieldAddress = other.fieldAddress;
    children.reserve(other.children.size());
    for (const TypeTree* otherChild : other.children)
    {
        TypeTree* child = AddChild();
        if (child == nullptr)
            return;
        child->CopyFrom(*otherChild);
        child->parent = this;
    }
}

void TypeTree::DeleteChildren()
{
    for (TypeTree* child : children)
        ORVEL_DELETE(child, kMemTypeTree);
    children.clear();
}

bool IsEqualTypeTree(const TypeTree& a, const TypeTree& b)
{
    if (a.byteSize != b.byteSize || a.version != b.version || a.name != b.name || a.type != b.type)
        return false;
    if ((a.metaFlags & kMetaAlignBytes) != (b.metaFlags & kMetaAlignBytes))
        return false;
    if (a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
    {
        if (!IsEqualTypeTree(*a.children[i], *b.children[i]))
            return false;
    }
    return true;
}

const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, const char* path)
{
    const TypeTree* current = &node;
    const char* segment = path;
    while (true)
    {
        const char* dot = std::strchr(segment, '.');
        const size_t length = dot ? size_t(dot - segment) : std::strlen(segment);
        const TypeTree* found = nullptr;
        for (const TypeTree* child : current->children)
        {
            if (child->name.size() == length && std::memcmp(child->name.data(), segment, length) == 0)
            {
                found = child;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        current = found;
        if (dot == nullptr)
            return current;
        segment = dot + 1;
    }
}

TypeTree* FindTypeTreeNodeByPath(TypeTree& node, const char* path)
{
    return const_cast<TypeTree*>(FindTypeTreeNodeByPath(static_cast<const TypeTree&>(node), path));
}
