// Version packing: bits 31-24 major, 23-20 minor, 19-16 patch, 15-13 release type, 11-0 build.
#include "Runtime/Core/Strings/NumericVersion.h"

namespace {
// Packs as binary 100 in bits 15-13, so it sets bit 15 and ranks above the d, a and b types of the
// same version.
const uint32_t kReleaseFinal = 4;

uint32_t DigitValue(char c)
{
    return c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0;
}

uint32_t ReleaseType(char letter)
{
    switch (letter)
    {
    case 'd': case 'D': return 1;
    case 'a': case 'A': return 2;
    case 'b': case 'B': return 3;
    case 'f': case 'F': case 'r': case 'R': return kReleaseFinal;
    default: return 0;
    }
}

uint32_t Pack(uint32_t major, uint32_t minor, uint32_t patch, uint32_t release, uint32_t build)
{
    // Each decimal digit gets its own nibble, so the hex form reads like the version: major 10
    // gives 0x10 in the top byte, build 123 gives 0x123 at the bottom.
    return (major / 10 % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (patch % 10) << 16 |
           (release & 7) << 13 | (build / 100 % 10) << 8 | (build / 10 % 10) << 4 | (build % 10);
}

// A "." followed by a character gives that character's digit.
bool ReadDottedDigit(const char*& text, uint32_t& digit)
{
    if (text[0] != '.' || text[1] == 0)
        return false;
    digit = DigitValue(text[1]);
    text += 2;
    return true;
}
}

uint32_t ParseNumericVersion(const char* text)
{
    if (!text || !*text)
        return 0;
    uint32_t major = DigitValue(*text++);
    if (*text >= '0' && *text <= '9')
        major = major * 10 + DigitValue(*text++);

    uint32_t minor = 0, patch = 0;
    if (ReadDottedDigit(text, minor))
        ReadDottedDigit(text, patch);
    // A lone trailing dot counts as the end, so "3.2." packs like "3.2".
    if (*text == 0 || (text[0] == '.' && text[1] == 0))
        return Pack(major, minor, patch, kReleaseFinal, 0);

    uint32_t release = ReleaseType(*text++);
    uint32_t build = 0;
    // Takes at most three characters, the room Pack has for the build; a non-digit among them
    // counts as a 0 digit.
    for (int i = 0; i < 3 && *text; ++i)
        build = build * 10 + DigitValue(*text++);
    return Pack(major, minor, patch, release, build);
}
