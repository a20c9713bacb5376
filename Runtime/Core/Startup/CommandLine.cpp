// Command-line queries over the argument vector the process entry passed in.
#include "Runtime/Core/Startup/CommandLine.h"

#include "Runtime/Core/Strings/StringUtility.h"

namespace {
// Stores the argument vector and answers each switch query by scanning it again. ParseCommandLine
// has to run first: until then the count is zero and every switch is reported missing. Only the
// batch-mode and automated answers are cached, so they reflect the vector as it was at that call.
int s_Argc;
const char* const* s_Argv;
bool s_BatchMode;
bool s_Automated;

bool IsSwitch(const char* argument, const char* name)
{
    return argument && argument[0] == '-' && CompareCaseInsensitive(argument + 1, name) == 0;
}

// Appends the values that follow the switch at `index`; the index of the last one (or of the switch).
int AppendSwitchValues(int index, std::vector<EngineString>& values)
{
    // A value cannot begin with a dash: "-5" ends the list, as a null argument does.
    for (++index; index < s_Argc && s_Argv[index] && s_Argv[index][0] != '-'; ++index)
        values.emplace_back(s_Argv[index]);
    return index - 1;
}
}

void ParseCommandLine(int argc, const char* const* argv)
{
    s_Argc = argv ? argc : 0;
    s_Argv = argv;
    // Looked up after the count and vector are stored, since the search reads them.
    s_BatchMode = HasCommandLineArgument("batchmode");
    s_Automated = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(const char* name)
{
    for (int i = 0; i < s_Argc; ++i)
        if (IsSwitch(s_Argv[i], name))
            return true;
    return false;
}

std::vector<EngineString> GetCommandLineArgumentValues(const char* name)
{
    std::vector<EngineString> values;
    int i = 0;
    while (i < s_Argc && !IsSwitch(s_Argv[i], name))
        ++i;
    if (i < s_Argc)
        AppendSwitchValues(i, values);
    return values;
}

std::vector<EngineString> GetCommandLineArgumentValuesOfEvery(const char* name)
{
    std::vector<EngineString> values;
    // For "-a x y -a z" the helper returns 2, and the increment moves on to the second switch at
    // 3.
    for (int i = 0; i < s_Argc; ++i)
        if (IsSwitch(s_Argv[i], name))
            i = AppendSwitchValues(i, values);
    return values;
}

EngineString GetFirstCommandLineArgumentValue(const char* name)
{
    std::vector<EngineString> values = GetCommandLineArgumentValues(name);
    return values.empty() ? EngineString() : values.front();
}

bool IsBatchMode()
{
    return s_BatchMode;
}

bool IsAutomated()
{
    return s_Automated;
}

bool IsInteractiveSession()
{
    return !s_BatchMode && !s_Automated;
}
