// Type-tree dumps of the physics classes compared with the golden files in tests/data.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

inline void DumpNode(const TypeTree& node, int depth, std::string& out)
{
    char flags[16];
    std::snprintf(flags, sizeof(flags), "0x%x", node.metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
    out += std::string(size_t(depth) * 2, ' ') + node.name + " " + node.type + " " + std::to_string(node.byteSize) +
           " " + flags + ((node.metaFlags & kMetaAlignBytes) ? " align" : "") + "\n";
    for (const TypeTree* child : node.children)
        DumpNode(*child, depth + 1, out);
}

/// The root line names the class and version; every field below it its name, type, size and flags.
inline std::string DumpTypeTree(const TypeTree& tree)
{
    std::string out = "Base " + tree.type + " v" + std::to_string(tree.version) + "\n";
    for (const TypeTree* child : tree.children)
        DumpNode(*child, 1, out);
    return out;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The object's type-tree dump equals tests/data/<class>.typetree; set ORVEL_UPDATE_GOLDEN=1 to
/// rewrite the dumps after a deliberate change of the format.
inline void ExpectTypeTreeMatchesGolden(Object& object)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    ASSERT_NE(nullptr, sourceDir);
    const std::string name = Object::ClassIDToString(object.GetClassID()).c_str();
    SCOPED_TRACE(name);
    TypeTree tree;
    GenerateTypeTree(object, tree);
    const std::string dump = DumpTypeTree(tree);
    const std::string path = std::string(sourceDir) + "/tests/data/" + name + ".typetree";
    if (std::getenv("ORVEL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << dump;
    EXPECT_EQ(ReadFile(path), dump);
}
