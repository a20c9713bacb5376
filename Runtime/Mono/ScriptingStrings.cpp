// String conversions with the short-ASCII fast path.
#include "Runtime/Mono/ScriptingStrings.h"

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Works in the calling thread's current domain, as the string makers below do, so the empty string
// belongs to the same domain as the strings it stands in for.
ScriptingStringPtr EmptyScriptingString()
{
    return mono_string_empty(mono_domain_get());
}

}

// Tries three routes in turn: a stack buffer for short ASCII text, the engine's own encoder, and
// last the runtime's conversion, reached only when the units hold an unpaired surrogate.
EngineString ConvertScriptingStringToUtf8(ScriptingStringPtr string)
{
    if (string == nullptr)
        return EngineString();
    const int length = mono_string_length(string);
    if (length == 0)
        return EngineString();
    const uint16_t* units = reinterpret_cast<const uint16_t*>(mono_string_chars(string));
    if (length <= kScriptingStringFastPathLength)
    {
        // No room is kept for a terminating byte because the length is passed along with the
        // buffer, so a string of exactly 256 units still fits. One unit of 128 or more drops the
        // partial copy and leaves the whole string to the encoder.
        char buffer[kScriptingStringFastPathLength];
        if (CopyUtf16AsAscii(buffer, units, size_t(length)))
            return EngineString(buffer, size_t(length));
    }
    EngineString result;
    if (EncodeUtf16AsUtf8(units, size_t(length), result))
        return result;
    char* converted = mono_string_to_utf8(string);
    if (converted == nullptr)
        return EngineString();
    result = converted;
    // The runtime allocated this buffer, so it goes back through mono_free, and only after result
    // has taken the text from it.
    mono_free(converted);
    return result;
}

ScriptingStringPtr CreateScriptingStringFromUtf8(const char* text)
{
    if (text == nullptr)
        return EmptyScriptingString();
    ScriptingStringPtr string = mono_string_new(mono_domain_get(), text);
    return string != nullptr ? string : EmptyScriptingString();
}

ScriptingStringPtr CreateScriptingStringFromUtf16(const uint16_t* units)
{
    if (units == nullptr)
        return EmptyScriptingString();
    size_t length = 0;
    // The scan has no other bound than the zero unit, so the caller must supply one. The zero is
    // not counted in the length.
    while (units[length] != 0)
        ++length;
    ScriptingStringPtr string = mono_string_new_utf16(mono_domain_get(), units, int32_t(length));
    return string != nullptr ? string : EmptyScriptingString();
}

ScriptingStringPtr CreateScriptingStringFromBytes(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return EmptyScriptingString();
    // The runtime's length form does not refuse malformed text, so it is checked here.
    if (!IsValidUtf8(text, length))
        return EmptyScriptingString();
    ScriptingStringPtr string = mono_string_new_len(mono_domain_get(), text, unsigned(length));
    return string != nullptr ? string : EmptyScriptingString();
}

bool IsUtf16Ascii(const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

// Sizes the output for the worst case, writes through a raw pointer and cuts to the written length
// at the end. Units after a NUL add no output but are still checked for surrogates: 'a', NUL,
// 0xD800 returns false, not "a".
bool EncodeUtf16AsUtf8(const uint16_t* units, size_t count, EngineString& out)
{
    // At most three bytes per unit: a surrogate pair (two units) makes four.
    out.resize(count * 3);
    char* output = &out[0];
    char* const start = output;
    bool ended = false;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t code = units[i];
        // NUL is kept out of this shortcut because it has to reach the branch below that sets
        // ended.
        if (code < 0x80 && code != 0)
        {
            if (!ended)
                *output++ = char(code);
            continue;
        }
        if (code >= 0xD800 && code <= 0xDFFF)
        {
            // Refuses a low surrogate without a high one before it, a high one that ends the
            // input, and a high one followed by anything but a low one. The bound is tested before
            // the next unit is read.
            if (code >= 0xDC00 || i + 1 >= count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            // For example 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
            // below as F0 9F 98 80. The extra step of i passes over the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        if (ended)
            continue;
        if (code == 0)
            ended = true;
        else if (code < 0x800)
        {
            *output++ = char(0xC0 | (code >> 6));
            *output++ = char(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            *output++ = char(0xE0 | (code >> 12));
            *output++ = char(0x80 | ((code >> 6) & 0x3F));
            *output++ = char(0x80 | (code & 0x3F));
        }
        else
        {
            *output++ = char(0xF0 | (code >> 18));
            *output++ = char(0x80 | ((code >> 12) & 0x3F));
            *output++ = char(0x80 | ((code >> 6) & 0x3F));
            *output++ = char(0x80 | (code & 0x3F));
        }
    }
    out.resize(size_t(output - start));
    return true;
}

bool CopyUtf16AsAscii(char* destination, const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        destination[i] = char(units[i]);
    }
    return true;
}

bool IsValidUtf8(const char* text, size_t length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t codePoint;
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            codePoint = lead & 0x07;
        }
        else
            return false;
        // The lead byte needs extra more bytes after it: with 2 bytes left and extra = 2, the last
        // one is missing and the text is refused before the loop could read past the end.
        if (length - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by the number of continuation bytes, this is the smallest value each form may
        // carry, which refuses overlong forms: C0 80 decodes to 0, below 0x80. ED A0 80 passes its
        // minimum but decodes to 0xD800 and falls to the surrogate test.
        static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// A null element becomes an empty string instead of being left out, so positions in the result
// match those in the managed array.
std::vector<EngineString> ConvertScriptingStringArrayToUtf8(ScriptingArrayPtr strings)
{
    std::vector<EngineString> result;
    const int count = GetScriptingArraySizeOrZero(strings);
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        result.push_back(ConvertScriptingStringToUtf8(GetScriptingArrayElement<ScriptingStringPtr>(strings, i)));
    return result;
}
