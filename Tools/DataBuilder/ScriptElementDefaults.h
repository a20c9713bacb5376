// New elements of a script's lists and arrays of serializable classes: an element the script
// would make (its class's field initialisers and parameterless constructor), in the binary
// layout of the script's data, for the elements a scene description adds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

/// The data of a new element of the list or array at `elementPath` ("answers[2]") below
/// `scriptClass`; false when the path does not lead to an element of a serializable class.
bool WriteDefaultScriptElement(ScriptingClassPtr scriptClass, const std::string& elementPath,
                               std::vector<uint8_t>& bytes);
