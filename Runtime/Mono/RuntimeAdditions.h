// The engine's own additions to the embedded runtime: the socket-security flag and the embedding
// host name asked by the class libraries, a log writer that prints managed text unchanged, and
// two class queries of the script-field serializer. The class library in use has none of the
// managed declarations, so the project's shim classes declare them and these bind them.
#pragma once

#include "Runtime/Mono/MonoIncludes.h"

/// Stores the flag that "System.Environment::get_SocketSecurityEnabled" answers.
void SetSocketSecurityEnabled(bool enabled);
bool GetSocketSecurityEnabled();

/// Binds "System.Environment::get_SocketSecurityEnabled", "System.Environment::get_EmbeddingHostName"
/// and "System.IO.OrvelLogWriter::WriteStringToOrvelLog"; before any shim class is used.
void RegisterRuntimeAdditionInternalCalls();

/// The type attributes hold Interface, or the class is a generic type parameter.
bool ClassIsInterfaceOrGenericParameter(MonoClass* klass);
/// The type attributes hold Abstract.
bool ClassIsAbstract(MonoClass* klass);
