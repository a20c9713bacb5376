// Conversions between managed strings and the engine's UTF-8 text. They never fail: missing or
// invalid input gives the empty string. Any attached thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingTypes.h"

/// Short ASCII strings (at most this many UTF-16 units) are copied without the runtime's
/// conversion and its heap buffer.
enum { kScriptingStringFastPathLength = 256 };

EngineString ConvertScriptingStringToUtf8(ScriptingStringPtr string);
/// Every element of a managed string array, in order (none for a null array).
std::vector<EngineString> ConvertScriptingStringArrayToUtf8(ScriptingArrayPtr strings);
/// The empty managed string when the text is null or not valid UTF-8.
ScriptingStringPtr CreateScriptingStringFromUtf8(const char* text);
/// From zero-terminated UTF-16 units; the empty managed string for null.
ScriptingStringPtr CreateScriptingStringFromUtf16(const uint16_t* units);
/// A managed string of the given byte length in the current domain; empty when refused.
ScriptingStringPtr CreateScriptingStringFromBytes(const char* text, size_t length);

bool IsUtf16Ascii(const uint16_t* units, size_t count);
/// Copies each unit as one byte while it is below 128; false at the first that is not (the
/// bytes before it are written). An empty input is true. Writes no terminating byte.
bool CopyUtf16AsAscii(char* destination, const uint16_t* units, size_t count);
/// UTF-16 units as UTF-8 up to the first NUL unit, as the runtime's conversion gives them.
/// False (and `out` unspecified) for units holding an unpaired surrogate: the runtime decides those.
bool EncodeUtf16AsUtf8(const uint16_t* units, size_t count, EngineString& out);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const char* text, size_t length);
