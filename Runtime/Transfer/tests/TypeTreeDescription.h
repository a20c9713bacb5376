// A text form of type trees for tests: one line per node.
#pragma once

#include <cstdio>
#include <string>

#include "Runtime/Transfer/TypeTree.h"

/// One line per node: indentation, name, type, byte size, meta flags in hex, then " v<version>"
/// when not 1 and " array" for array nodes.
inline void DescribeTypeTree(const TypeTree& node, std::string& text, int indent = 0)
{
    char line[256];
    std::snprintf(line, sizeof(line), "%*s%s %s %d 0x%x%s%s\n", indent * 2, "", node.name.c_str(),
                  node.type.c_str(), node.byteSize, node.metaFlags,
                  node.version != 1 ? (" v" + std::to_string(node.version)).c_str() : "",
                  node.isArray ? " array" : "");
    text += line;
    for (const TypeTree* child : node.children)
        DescribeTypeTree(*child, text, indent + 1);
}

inline std::string DescribeTypeTree(const TypeTree& node)
{
    std::string text;
    DescribeTypeTree(node, text);
    return text;
}
