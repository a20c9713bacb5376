// printf-style formatting into an engine string, bounded by a stack buffer so that every
// formatted message (log text included) stays below kFormatStringBufferSize bytes.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdarg>

enum { kFormatStringBufferSize = 10240 };

/// The result is cut to kFormatStringBufferSize - 1 bytes.
EngineString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString VFormat(const char* format, va_list args);
