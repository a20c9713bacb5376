// Helpers of the script field tests: the fixture classes of namespace ScriptFieldFixtures, the
// common table of the fixture manager, and compact descriptions of command lists and type trees.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Transfer/TypeTree.h"

inline ScriptingClassPtr GetScriptFieldFixture(const char* className)
{
    return GetFixtureMonoManager().FindClassInLoadedAssemblies(className, "ScriptFieldFixtures");
}

inline const CommonScriptingClasses& GetFixtureCommonClasses()
{
    return GetFixtureMonoManager().GetCommonClasses();
}

/// "name;" per field command, "name{...};" around nested commands, "<before>;" and "<after>;"
/// for callback commands.
inline std::string DescribeScriptFieldCommands(const ScriptFieldCommand* commands, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        const ScriptFieldCommand& command = commands[i];
        if (command.callbackMethod != nullptr)
        {
            text += command.callbackBefore ? "<before>;" : "<after>;";
            continue;
        }
        text += command.name ? command.name : "?";
        if (command.nestedCount > 0)
        {
            const size_t nested = std::min(size_t(command.nestedCount), count - i - 1);
            text += "{" + DescribeScriptFieldCommands(commands + i + 1, nested) + "}";
            i += nested;
        }
        text += ";";
    }
    return text;
}

inline std::string DescribeScriptFieldCommands(const ScriptFieldCommandList& list)
{
    return DescribeScriptFieldCommands(list.data(), list.size());
}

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
