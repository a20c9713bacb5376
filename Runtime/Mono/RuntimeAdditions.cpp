// The runtime additions' internal calls and class queries.
#include "Runtime/Mono/RuntimeAdditions.h"

#include <atomic>
#include <cstdio>

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

enum { kTypeAttributeInterface = 0x20, kTypeAttributeAbstract = 0x80 };

// Atomic because managed code may ask for the flag on one thread while the engine sets it on
// another. It answers true until it is set.
std::atomic<bool> s_SocketSecurityEnabled{true};

mono_bool Environment_get_SocketSecurityEnabled()
{
    return s_SocketSecurityEnabled.load() ? 1 : 0;
}

MonoString* Environment_get_EmbeddingHostName()
{
    static const char* const hostName = "mono";
    return CreateScriptingStringFromUtf8(hostName);
}

// The text is data: written as it is, never used as a format.
void OrvelLogWriter_WriteStringToOrvelLog(MonoString* text)
{
    if (text != nullptr)
    {
        const EngineString utf8 = ConvertScriptingStringToUtf8(text);
        // The length is passed explicitly, so zero characters inside the text do not cut it short.
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
    // Runs for null text too, which makes such a call a plain flush.
    std::fflush(stdout);
}

} // namespace

void SetSocketSecurityEnabled(bool enabled)
{
    s_SocketSecurityEnabled.store(enabled);
}

bool GetSocketSecurityEnabled()
{
    return s_SocketSecurityEnabled.load();
}

void RegisterRuntimeAdditionInternalCalls()
{
    // The cast drops the function's type, so the compiler cannot check that its parameters and
    // result match the managed declaration.
    AddScriptingInternalCall("System.Environment::get_SocketSecurityEnabled",
                             reinterpret_cast<const void*>(&Environment_get_SocketSecurityEnabled));
    AddScriptingInternalCall("System.Environment::get_EmbeddingHostName",
                             reinterpret_cast<const void*>(&Environment_get_EmbeddingHostName));
    AddScriptingInternalCall("System.IO.OrvelLogWriter::WriteStringToOrvelLog",
                             reinterpret_cast<const void*>(&OrvelLogWriter_WriteStringToOrvelLog));
}

bool ClassIsInterfaceOrGenericParameter(MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    if ((mono_class_get_flags(klass) & kTypeAttributeInterface) != 0)
        return true;
    // VAR is a parameter of a generic type, such as T in List<T>; MVAR is one of a generic method.
    const int type = mono_type_get_type(mono_class_get_type(klass));
    return type == MONO_TYPE_VAR || type == MONO_TYPE_MVAR;
}

// Interfaces normally carry the abstract bit as well: with flags 0xA0 this query and the interface
// one both answer true.
bool ClassIsAbstract(MonoClass* klass)
{
    return klass != nullptr && (mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0;
}
