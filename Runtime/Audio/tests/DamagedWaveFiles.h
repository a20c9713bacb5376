// A real WAV file made by sox (one channel of 16-bit samples at 22050 Hz, a tenth of a second of
// a tone), Debian's alsa-utils sounds, and copies of them whose format chunk is damaged, whose
// fields disagree or whose header does not fit its bytes, for the tests of what loads a clip.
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
         "is a WAV file with 9 channels at 22050 Hz (a clip plays 1 to 8 channels at 1000 to 1000000 Hz)"},
        {"7 bits a sample", Damaged(wav, {"", 14, 2, 7}), "is a WAV file with 7-bit samples"},
    };
    return mismatches;
}

/// The sounds of Debian's alsa-utils the tests damage: PCM WAV files of one channel of 16-bit
/// samples at 48000 Hz.
inline std::vector<std::string> AlsaSoundNames()
{
    return {"Front_Center", "Noise"};
}

/// The bytes of the alsa-utils sound of that name, empty when it is missing.
inline std::string ReadAlsaSound(const std::string& name)
{
    std::ifstream file(std::string(ORVEL_TEST_ALSA_SOUNDS_DIR) + "/" + name + ".wav", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// A copy of the file whose header disagrees with itself, and what the header check says of it:
/// the problem that refuses it, or (with no problem) the warning it is taken with.
struct Disagreement {
    std::string name;
    std::string bytes;
    std::string problem;
    std::string warning;
};

/// One field of the format chunk (or the data chunk's size) changed so that it disagrees with the
/// others: byte rates that only repeat the rate and block align are taken with a warning, as is
/// a data chunk that ends inside a frame; block aligns that do not hold a frame, a channel count
/// the block align does not hold, and a rate no mixer plays are refused. `wav` is a PCM WAV file
/// whose header is consistent.
inline std::vector<Disagreement> FieldDisagreements(const std::string& wav)
{
    const size_t body = FormatBody(wav);
    const auto field = [&](size_t offset, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(uint8_t(wav[body + offset + size_t(i)])) << (8 * i);
        return value;
    };
    const uint32_t channels = field(2, 2), rate = field(4, 4), bits = field(14, 2);
    const uint32_t frame = channels * bits / 8;
    const std::string shape = std::to_string(rate) + " Hz of " + std::to_string(frame) + "-byte frames take " +
                              std::to_string(uint64_t(rate) * frame) + " (the sample rate is played)";
    const auto byteRate = [&](uint32_t value) {
        return Disagreement{"byte rate " + std::to_string(value), Damaged(wav, {"", 8, 4, value}), "",
                            "is a WAV file whose header gives " + std::to_string(value) + " bytes a second where " +
                                shape};
    };
    const auto blockAlign = [&](uint32_t value, uint32_t channelCount) {
        return "is a WAV file whose frames can not be read as its header says: its block align is " +
               std::to_string(value) + " bytes, but a frame of " + std::to_string(channelCount) + " channels of " +
               std::to_string(bits) + "-bit samples takes " + std::to_string(channelCount * bits / 8);
    };
    const size_t data = DataChunk(wav);
    uint32_t dataSize = 0;
    std::memcpy(&dataSize, wav.data() + data + 4, 4);
    // One byte fewer: the last frame is cut in half, and the byte left over is the chunk's padding.
    std::string oddData = wav;
    const uint32_t odd = dataSize - 1;
    for (int i = 0; i < 4; ++i)
        oddData[data + 4 + size_t(i)] = char((odd >> (8 * i)) & 0xFF);
    std::vector<Disagreement> cases = {
        byteRate(0),
        byteRate(1),
        byteRate(0xFFFFFFFF),
        byteRate(2 * rate * frame),
        {"block align 0", Damaged(wav, {"", 12, 2, 0}), blockAlign(0, channels), ""},
        {"block align 1", Damaged(wav, {"", 12, 2, 1}), blockAlign(1, channels), ""},
        {"block align of two frames", Damaged(wav, {"", 12, 2, 2 * frame}), blockAlign(2 * frame, channels), ""},
        {"block align 65535", Damaged(wav, {"", 12, 2, 65535}), blockAlign(65535, channels), ""},
        {"twice the channels", Damaged(wav, {"", 2, 2, 2 * channels}), blockAlign(frame, 2 * channels), ""},
        {"rate 1", Damaged(wav, {"", 4, 4, 1}),
         "is a WAV file with " + std::to_string(channels) +
             " channels at 1 Hz (a clip plays 1 to 8 channels at 1000 to 1000000 Hz)",
         ""},
        {"odd data size", oddData, "",
         "is a WAV file whose data chunk of " + std::to_string(odd) + " bytes ends inside a frame of " +
             std::to_string(frame) + " bytes; " + std::to_string(odd % frame) +
             (odd % frame == 1 ? " byte after its last whole frame is not played"
                               : " bytes after its last whole frame are not played")},
    };
    return cases;
}

}  // namespace DamagedWaveFiles
