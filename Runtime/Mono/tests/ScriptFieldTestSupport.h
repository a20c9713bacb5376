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
#include "Runtime/Transfer/tests/TypeTreeDescription.h"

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

