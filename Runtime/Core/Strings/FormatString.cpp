// Formats on the stack and allocates once for the result.
#include "Runtime/Core/Strings/FormatString.h"

#include <cstdio>

// FormatString only collects its arguments; VFormat does the formatting in a fixed stack buffer
// and handles truncation and failure for both.
EngineString VFormat(const char* format, va_list args)
{
    char buffer[kFormatStringBufferSize];
    int length = std::vsnprintf(buffer, sizeof(buffer), format ? format : "", args);
    if (length < 0)
        return EngineString();
    // vsnprintf returns the length the full text would have had: 12000 becomes 10239, the bytes
    // really in the buffer.
    if (length > kFormatStringBufferSize - 1)
        length = kFormatStringBufferSize - 1;
    return EngineString(buffer, static_cast<size_t>(length));
}

EngineString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    EngineString result = VFormat(format, args);
    va_end(args);
    return result;
}
