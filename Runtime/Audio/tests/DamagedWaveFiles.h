// A real WAV file made by sox (one channel of 16-bit samples at 22050 Hz, a tenth of a second of
// a tone) and copies of it whose format chunk is damaged or whose header does not fit its bytes,
// for the tests of what loads a clip.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace DamagedWaveFiles {

/// Makes the file at `path` with sox; its bytes, empty when sox failed.
inline std::string MakeWithSox(const std::string& path)
{
    const std::string command = "sox -q -n -r 22050 -b 16 -c 1 '" + path + "' synth 0.1 sine 440 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The offset of the body of the file's "fmt " chunk, or 0 when it has none.
inline size_t FormatBody(const std::string& wav)
{
    for (size_t at = 12; at + 8 <= wav.size();)
    {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "fmt ") == 0)
            return at + 8;
        at += 8 + size + (size & 1u);
    }
    return 0;
}

struct Damage {
    const char* name;
    /// Field offset in the format chunk's body, its size in bytes, the value written there.
    size_t offset;
    int bytes;
    uint32_t value;
};

/// The damaged format fields: an extensible tag on a 16-byte chunk, and rates of 0, the
/// largest a signed int holds and the largest an unsigned one holds.
inline std::vector<Damage> FormatDamages()
{
    return {
        {"extensible tag on a short chunk", 0, 2, 0xFFFE},
        {"rate 0", 4, 4, 0},
        {"rate 0x7FFFFFFF", 4, 4, 0x7FFFFFFF},
        {"rate 0xFFFFFFFF", 4, 4, 0xFFFFFFFF},
    };
}

/// A copy of the file with the damage written (little-endian) into its format chunk.
inline std::string Damaged(const std::string& wav, const Damage& damage)
{
    std::string copy = wav;
    const size_t body = FormatBody(wav);
    for (int i = 0; i < damage.bytes && body != 0; ++i)
        copy[body + damage.offset + size_t(i)] = char((damage.value >> (8 * i)) & 0xFF);
    return copy;
}

/// The offset of the file's "data" chunk (its identifier), or 0 when it has none.
inline size_t DataChunk(const std::string& wav)
{
    for (size_t at = 12; at + 8 <= wav.size();)
    {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "data") == 0)
            return at;
        at += 8 + size + (size & 1u);
    }
    return 0;
}

/// Copies of the file whose header and bytes disagree, each with what the header check says.
struct Mismatch {
    const char* name;
    std::string bytes;
    const char* problem;
};

inline std::vector<Mismatch> HeaderMismatches(const std::string& wav)
{
    const char* const pastTheEnd = "is a WAV file whose chunk 'data' runs past its end";
    const size_t data = DataChunk(wav);
    uint32_t dataSize = 0;
    std::memcpy(&dataSize, wav.data() + data + 4, 4);
    auto withDataSize = [&](uint32_t size, size_t keep) {
        std::string copy = wav.substr(0, keep);
        for (int i = 0; i < 4; ++i)
            copy[data + 4 + size_t(i)] = char((size >> (8 * i)) & 0xFF);
        return copy;
    };
    std::vector<Mismatch> mismatches = {
        {"a data chunk past the end", withDataSize(dataSize + 1000, wav.size()), pastTheEnd},
        {"cut short by a byte", wav.substr(0, wav.size() - 1), pastTheEnd},
        {"cut short by half", wav.substr(0, data + 8 + dataSize / 2), pastTheEnd},
        {"a data chunk of size 0", withDataSize(0, data + 8), "is a WAV file without samples"},
        {"9 channels", Damaged(wav, {"", 2, 2, 9}),
         "is a WAV file with 9 channels at 22050 Hz (a clip plays 1 to 8 channels at 1 to 1000000 Hz)"},
        {"7 bits a sample", Damaged(wav, {"", 14, 2, 7}), "is a WAV file with 7-bit samples"},
    };
    return mismatches;
}

}  // namespace DamagedWaveFiles
