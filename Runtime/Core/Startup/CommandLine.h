// The command line the process was started with, kept for later queries and reduced at once
// to the batch-mode and automated flags. A switch is "-" and a name (ASCII case ignored),
// followed by its values up to the next argument that begins with "-". Parsed once at start.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <vector>

/// Keeps argc and argv as given (the strings are not copied and must outlive every query).
void ParseCommandLine(int argc, const char* const* argv);
bool HasCommandLineArgument(const char* name);
/// The values after the first occurrence of the switch; empty when missing or followed by a switch.
std::vector<EngineString> GetCommandLineArgumentValues(const char* name);
/// The values after every occurrence of the switch, in order (for switches that may repeat).
std::vector<EngineString> GetCommandLineArgumentValuesOfEvery(const char* name);
/// The first value, or the empty string.
EngineString GetFirstCommandLineArgumentValue(const char* name);
bool IsBatchMode();
bool IsAutomated();
/// Neither batch mode nor automated.
bool IsInteractiveSession();
