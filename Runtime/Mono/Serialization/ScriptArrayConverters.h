// Converters of array and list script fields for the read, write and remap kinds: the wrapper
// of each kind, which moves the field's (array, count) pair through ScriptArrayAccessor, and the
// element converters, one per element kind and transfer kind. Declared in ScriptFieldCommand.h:
// GetScriptArrayElementConverter and GetScriptArrayWrapper.
#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
