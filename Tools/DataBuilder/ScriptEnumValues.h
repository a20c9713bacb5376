// Enum constants named in a scene description: a script field's path ("answers[1].kind") leads
// through the script class's fields, arrays and lists to an enum, whose constant of that name
// gives the number stored in the field.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

/// The class the field (or element) at `path` below `scriptClass` holds; null when a part of the
/// path does not lead to a field.
ScriptingClassPtr FindScriptFieldClass(ScriptingClassPtr scriptClass, const std::string& path);

/// The value of the constant `name` of the enum that the field at `path` below `scriptClass`
/// holds. False with `error` empty when the field holds no enum, false with `error` set when
/// the enum has no such constant.
bool FindScriptEnumValue(ScriptingClassPtr scriptClass, const std::string& path, const std::string& name,
                         int64_t& value, std::string& error);
