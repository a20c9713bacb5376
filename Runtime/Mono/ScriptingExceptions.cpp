// Exceptions raised into scripts through the runtime's pending-exception slot.
#include "Runtime/Mono/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Formats into the buffer; a cut never leaves half a UTF-8 sequence at the end, and any other
// malformed byte becomes '?', because the runtime only accepts well-formed message text.
void FormatExceptionMessage(char (&buffer)[kScriptingExceptionMessageSize], const char* format, va_list args)
{
    // vsnprintf returns the length the whole text would have had, not the length stored, and that
    // difference is what reveals a cut below.
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
    {
        buffer[0] = '\0';
        return;
    }
    size_t length = std::strlen(buffer);
    // A 6000-byte message gives written = 6000 but length = 5119, so the end may fall inside a
    // character.
    if (size_t(written) > length)
    {
        // Steps back over continuation bytes to the lead byte and drops the last character only if
        // it is incomplete. With length 5119 and a tail of E2 82, start stops at 5118, the two
        // bytes from 5117 fail the test, and the text is ended at 5117.
        size_t start = length;
        while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && static_cast<unsigned char>(buffer[start - 1]) >= 0xC0 &&
            !IsValidUtf8(buffer + start - 1, length - start + 1))
            buffer[length = start - 1] = '\0';
    }
    if (!IsValidUtf8(buffer, length))
    {
        for (size_t i = 0; i < length; ++i)
        {
            if (static_cast<unsigned char>(buffer[i]) >= 0x80)
                buffer[i] = '?';
        }
    }
}

// The variadic functions below meet here, because a va_list can be handed on while "..." cannot.
// The list is used up by one formatting pass, and the caller still has to end it.
void RaiseFromImage(ScriptingImagePtr image, const char* nameSpace, const char* className, const char* format,
                    va_list args)
{
    char message[kScriptingExceptionMessageSize];
    FormatExceptionMessage(message, format, args);
    SetPendingScriptingException(CreateScriptingException(image, nameSpace, className, message));
}

}

ScriptingExceptionPtr CreateScriptingException(ScriptingImagePtr image, const char* nameSpace, const char* className,
                                               const char* message)
{
    // The null test comes first so that the class lookup runs only with a real image.
    if (image == nullptr || mono_class_from_name(image, nameSpace, className) == nullptr)
    {
        // Must run before the two names are overwritten, since it reports the class that was asked
        // for.
        ErrorString(FormatString("Exception class %s.%s couldn't be found", nameSpace, className).c_str());
        image = mono_get_corlib();
        nameSpace = "System";
        className = "Exception";
    }
    // The fallback changes only the class; the caller's message is kept.
    return mono_exception_from_name_msg(image, nameSpace, className, message);
}

void RaiseScriptingException(const char* nameSpace, const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), nameSpace, className, format, args);
    va_end(args);
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), "System", className, format, args);
    va_end(args);
}

void RaiseOrvelException(const char* format, ...)
{
    // Without a manager the image is null, so the script gets a System.Exception with the same
    // message and the error is logged.
    MonoManager* manager = FindMonoManager();
    va_list args;
    va_start(args, format);
    RaiseFromImage(manager != nullptr ? manager->GetEngineImage() : nullptr, "OrvelEngine", "OrvelException", format,
                   args);
    va_end(args);
}

void RaiseOutOfRangeException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), "System", "IndexOutOfRangeException", format, args);
    va_end(args);
}

void RaiseNullException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), "System", "NullReferenceException", format, args);
    va_end(args);
}

void RaiseArgumentException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), "System", "ArgumentException", format, args);
    va_end(args);
}

void RaiseSecurityException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    RaiseFromImage(mono_get_corlib(), "System.Security", "SecurityException", format, args);
    va_end(args);
}

// Builds its exception directly, as there is nothing to format.
void RaiseNullExceptionNoMessage()
{
    SetPendingScriptingException(CreateScriptingException(mono_get_corlib(), "System", "NullReferenceException", ""));
}

ScriptingObjectPtr CheckNotNull(ScriptingObjectPtr object)
{
    if (object == nullptr)
        RaiseNullException("(null)");
    return object;
}
