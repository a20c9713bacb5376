// 128-bit globally unique identifiers as four 32-bit words, and their text form: 32 lowercase
// hex digits, 8 per word in word order, each word written from its lowest nibble up.
#pragma once

#include <cstdint>
#include <string>

struct GUID {
    uint32_t data[4];

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const GUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const GUID& other) const { return !(*this == other); }
    bool operator<(const GUID& other) const
    {
        for (int i = 0; i < 4; ++i) {
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        }
        return false;
    }
};

/// A new random (version 4) UUID, its 16 bytes read little-endian into the four words.
GUID GenerateGUID();
std::string GUIDToString(const GUID& guid);
