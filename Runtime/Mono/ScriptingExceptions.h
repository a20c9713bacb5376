// Raising managed exceptions from native code. Each formats its message printf-style into a
// 5120-byte buffer (longer messages are cut) and makes the exception pending on the calling
// thread; it is thrown into the managed caller when the internal call returns. So these
// functions do return: the caller releases what it holds and returns at once, and no C++ frame
// is ever jumped over.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

/// Size of the message buffer, terminator included.
enum { kScriptingExceptionMessageSize = 5120 };

/// The named exception class of the core library.
void RaiseScriptingException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// A class of the namespace "System".
void RaiseSystemException(const char* className, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// "OrvelException" of the namespace "OrvelEngine", from the engine assembly.
void RaiseOrvelException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// "SecurityException" of the namespace "System.Security".
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// "NullReferenceException" of "System" with an empty message.
void RaiseNullExceptionNoMessage();
/// Returns the object; a null object raises the null exception with the message "(null)" and
/// returns null, so the caller returns at once.
ScriptingObjectPtr CheckNotNull(ScriptingObjectPtr object);

/// Builds (without raising) an exception of the class found in the image by namespace and
/// name, with the message; a class that does not exist gives a System.Exception and an error.
ScriptingExceptionPtr CreateScriptingException(ScriptingImagePtr image, const char* nameSpace, const char* className,
                                               const char* message);
