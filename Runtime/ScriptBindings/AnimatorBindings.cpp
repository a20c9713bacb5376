// Animator binding: the animation name hash, the CRC-32 of the name's bytes.
#include "Runtime/ScriptBindings/AnimatorBindings.h"

#include <cstring>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Code units below this are ASCII and hash as one byte each.
const uint16_t kFirstNonAsciiUnit = 128;

// Hashes the name as UTF-8. ASCII characters have the same single byte in UTF-8, so a pure ASCII
// name skips the converter. The 32 bits return as an int: a hash of 0x80000000 or more is negative
// to scripts.
int Animator_StringToHash(MonoString* name)
{
    if (name == nullptr)
        return 0;
    const uint16_t* units = reinterpret_cast<const uint16_t*>(mono_string_chars(name));
    const size_t length = size_t(mono_string_length(name));
    bool ascii = true;
    // Stops at the first unit of 128 or above; an empty name stays ASCII and hashes zero bytes.
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = units[i] < kFirstNonAsciiUnit;
    if (ascii)
    {
        // Narrowing to char loses nothing here, as each unit was found to be below 128.
        EngineString bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = char(units[i]);
        return int(ComputeNameHash(bytes.data(), bytes.size()));
    }
    const EngineString text = ConvertScriptingStringToUtf8(name);
    return int(ComputeNameHash(text.data(), std::strlen(text.c_str())));
}

}  // namespace

uint32_t ComputeNameHash(const char* bytes, size_t length)
{
    return ComputeCRC32(bytes, length);
}

void RegisterAnimatorBindings()
{
    AddScriptingInternalCall("OrvelEngine.Animator::StringToHash", reinterpret_cast<const void*>(&Animator_StringToHash));
}
