// Animator binding: the animation name hash, the CRC-32 of the name's bytes.
#include "Runtime/ScriptBindings/AnimatorBindings.h"

#include <cstring>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// The reflected form of the CRC-32 polynomial.
const uint32_t kCrcPolynomial = 0xEDB88320u;
const int kCrcTableSize = 256;
// Code units below this are ASCII and hash as one byte each.
const uint16_t kFirstNonAsciiUnit = 128;

struct CrcTable {
    uint32_t entries[kCrcTableSize];
    CrcTable()
    {
        for (uint32_t i = 0; i < uint32_t(kCrcTableSize); ++i)
        {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) != 0 ? (value >> 1) ^ kCrcPolynomial : value >> 1;
            entries[i] = value;
        }
    }
};

// Built at start-up, before any script can ask.
const CrcTable s_CrcTable;

int Animator_StringToHash(MonoString* name)
{
    if (name == nullptr)
        return 0;
    const uint16_t* units = reinterpret_cast<const uint16_t*>(mono_string_chars(name));
    const size_t length = size_t(mono_string_length(name));
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = units[i] < kFirstNonAsciiUnit;
    if (ascii)
    {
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
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = s_CrcTable.entries[(crc ^ uint8_t(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void RegisterAnimatorBindings()
{
    AddScriptingInternalCall("OrvelEngine.Animator::StringToHash", reinterpret_cast<const void*>(&Animator_StringToHash));
}
