// The rule for file names that data files give: a serialized file names the files it refers to,
// and those names are resolved only inside the data folder (or through the persistent manager's
// path remaps, which place the built-in resources). The data builder writes no other name.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

/// A relative name whose parts never climb: not empty, not absolute, no ".." part.
bool IsPathInsideDataFolder(const EngineString& name);
