// GUID generation from the system's random source and the GUID text form.
#include "Runtime/Core/Utilities/GUID.h"

#include <cerrno>
#include <sys/random.h>

#include "Runtime/Core/Log/LogAssert.h"

namespace {

bool FillRandom(unsigned char* bytes, size_t count)
{
    size_t filled = 0;
    while (filled < count) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // resumes at the first unfilled byte.
        ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += size_t(got);
    }
    return true;
}

}  // namespace

GUID GenerateGUID()
{
    unsigned char bytes[16];
    if (!FillRandom(bytes, sizeof(bytes))) {
        ErrorString("Could not read the system's random source for a GUID");
        // All zero is the value IsValid rejects, so callers can detect the failure. A generated
        // GUID cannot be zero, because the version and variant bits below are set.
        return GUID{{0, 0, 0, 0}};
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    GUID guid;
    for (int word = 0; word < 4; ++word) {
        const unsigned char* b = bytes + 4 * word;
        // Shifts instead of a memory copy keep the words the same on any byte order.
        guid.data[word] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return guid;
}

std::string GUIDToString(const GUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word) {
        uint32_t value = guid.data[word];
        // The lowest nibble comes first, so the word 0x12345678 is written "87654321"; text in the
        // usual highest-first order would not match.
        for (int nibble = 0; nibble < 8; ++nibble)
            text[size_t(word * 8 + nibble)] = kDigits[(value >> (4 * nibble)) & 0xf];
    }
    return text;
}
