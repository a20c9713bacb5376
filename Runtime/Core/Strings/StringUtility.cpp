// Number, comparison and hex helpers of the engine's byte strings.
#include "Runtime/Core/Strings/StringUtility.h"

#include "Runtime/Core/Strings/FormatString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

EngineString IntToString(int value)
{
    return FormatString("%i", value);
}

int StringToInt(const char* text)
{
    if (!text)
        return 0;
    // strtol saturates at the limits of long when the text overflows, so the clamps below also
    // cover numbers too long for long itself.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float SimpleStringToFloat(const char* text, int* charactersUsed)
{
    int used = 0;
    double value = 0.0;
    bool negative = false;
    if (text)
    {
        // A sign is consumed even when no digit follows, so "-" alone reports one character used.
        if (text[used] == '+' || text[used] == '-')
            negative = text[used++] == '-';
        while (IsDigit(text[used]))
            value = value * 10.0 + (text[used++] - '0');
        if (text[used] == '.')
        {
            ++used;
            double factor = 0.1;
            while (IsDigit(text[used]))
            {
                // Each fraction digit weighs a tenth of the one before: "-1.25x" adds 2 * 0.1 and
                // 5 * 0.01 to 1, stops at the x, reports 5 characters used and gives -1.25. The
                // sum is kept in double and narrowed once, at the return.
                value += (text[used++] - '0') * factor;
                factor *= 0.1;
            }
        }
    }
    if (charactersUsed)
        *charactersUsed = used;
    return static_cast<float>(negative ? -value : value);
}

EngineString ToLower(const EngineString& text)
{
    EngineString lower = text;
    for (char& c : lower)
        c = FoldAscii(c);
    return lower;
}

EngineString Trim(const EngineString& text)
{
    static const char kWhiteSpace[] = " \t\n\v\f\r";
    const size_t begin = text.find_first_not_of(kWhiteSpace);
    // Text of nothing but white space, or no text, has no first character to keep and would leave
    // no valid start for substr. Past this test the search from the end must find something too:
    // for "  ab " begin is 2, the last kept index 3 and the length 2.
    if (begin == EngineString::npos)
        return EngineString();
    return text.substr(begin, text.find_last_not_of(kWhiteSpace) - begin + 1);
}

bool StartsWith(const char* text, const char* prefix)
{
    // strncmp stops at the terminator of a text shorter than the prefix, so it reads no further;
    // an empty prefix matches any text.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool StartsWith(const EngineString& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

int CompareCaseInsensitive(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Signed bytes put UTF-8 lead and continuation bytes before ASCII: 0xE9 is -23, so against
        // "a" (97) the result is -120. Sorted data that relies on this order breaks if the type
        // changes.
        signed char left = static_cast<signed char>(FoldAscii(*a));
        signed char right = static_cast<signed char>(FoldAscii(*b));
        if (left != right)
            return left - right;
        if (left == 0)
            return 0;
    }
}

int CompareCaseInsensitive(const EngineString& a, const EngineString& b)
{
    // Going through c_str() ends the comparison at the first zero byte, even if a string holds
    // more after it.
    return CompareCaseInsensitive(a.c_str(), b.c_str());
}

int StringCompare(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char left = static_cast<signed char>(*a);
        signed char right = static_cast<signed char>(*b);
        if (left != right)
            return left - right;
        if (left == 0)
            return 0;
    }
}

EngineString Concat(const char* a, const char* b)
{
    EngineString result(a);
    result += b;
    return result;
}

EngineString Concat(const EngineString& a, const char* b)
{
    EngineString result(a);
    result += b;
    return result;
}

void BytesToHex(const void* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        out[i * 2] = kDigits[in[i] >> 4];
        out[i * 2 + 1] = kDigits[in[i] & 0xF];
    }
}

EngineString BytesToHexString(const void* bytes, size_t count)
{
    // The string needs its full length first, because BytesToHex writes through a bare pointer and
    // cannot grow it.
    EngineString result(count * 2, '\0');
    BytesToHex(bytes, count, &result[0]);
    return result;
}

void HexStringToBytes(const char* hex, size_t count, void* out)
{
    unsigned char* bytes = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i)
    {
        int value = 0;
        for (int half = 0; half < 2; ++half)
        {
            char c = hex[i * 2 + half];
            // The first digit is moved up by the multiplication when the second arrives: "3f"
            // gives 3, then 3 * 16 + 15 = 63.
            value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        }
        bytes[i] = static_cast<unsigned char>(value);
    }
}
