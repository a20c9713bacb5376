// The description of a serialized layout, one node per visited field, rooted at a node named
// "Base". Trees are built on demand by TypeTreeTransfer and used to compare layouts and to find
// fields by path. Node memory is charged to the TypeTree label.
#pragma once

#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>
#include <string>
#include <vector>

class TypeTree
{
public:
    typedef std::vector<TypeTree*> TypeTreeList;

    TypeTree() = default;
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);
    ~TypeTree();

    /// Appends a default node as the last child and returns it (null when out of memory).
    TypeTree* AddChild();
    /// Drops every child and restores the default values.
    void Reset();
    TypeTree& LastChild() { return *children.back(); }

    /// Owned, in visiting order.
    TypeTreeList children;
    /// Null at the root.
    TypeTree* parent = nullptr;
    std::string type;
    std::string name;
    /// Size of the field's binary data, -1 when it varies.
    int32_t byteSize = -1;
    /// Position in visiting order over the whole tree (root 0).
    int32_t index = -1;
    /// 1 for the node of an array's element list.
    int32_t isArray = 0;
    int32_t version = 1;
    uint32_t metaFlags = 0;
    /// Offset of the field from the start of the object, when it lies inside the object.
    int32_t byteOffset = -1;
    /// Address of the field in the object the tree was made from.
    void* fieldAddress = nullptr;

private:
    void CopyFrom(const TypeTree& other);
    void DeleteChildren();
};

/// Whether two trees describe the same layout: byte size, name, type, version and the alignment
/// bit must match node by node.
bool IsEqualTypeTree(const TypeTree& a, const TypeTree& b);

/// The node reached from `node` by field names joined with '.'; null when a segment is missing.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, const char* path);
TypeTree* FindTypeTreeNodeByPath(TypeTree& node, const char* path);
