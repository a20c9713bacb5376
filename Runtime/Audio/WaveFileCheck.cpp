#include "Runtime/Audio/WaveFileCheck.h"

#include "Runtime/Audio/AudioClip.h"

#include <cstring>

namespace {

const uint16_t kWavePCMFormat = 1;
const uint16_t kWaveExtensibleFormat = 0xFFFE;
const uint16_t kMaximumWaveChannels = 8;
/// An extensible format chunk: the PCM fields, the extension's size, valid bits, channel mask and
/// the sub-format's GUID.
const uint32_t kWaveExtensibleChunkSize = 40;
const uint8_t kWavePCMSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t ReadLittle32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t ReadLittle16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

}  // namespace

bool HasWaveSignature(const uint8_t* bytes, size_t size)
{
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool ReadWaveFormat(const uint8_t* bytes, size_t size, FMOD_SOUND_FORMAT& format, std::string& error)
{
    if (!HasWaveSignature(bytes, size))
    {
        error = "is not a WAV file";
        return false;
    }
    bool hasFormat = false;
    bool hasData = false;
    uint16_t bits = 0;
    for (size_t at = 12; at + 8 <= size;)
    {
        const uint32_t chunkSize = ReadLittle32(bytes + at + 4);
        const size_t body = at + 8;
        if (chunkSize > size - body)
        {
            error = "is a WAV file whose chunk '" + std::string(reinterpret_cast<const char*>(bytes + at), 4) +
                    "' runs past its end";
            return false;
        }
        if (std::memcmp(bytes + at, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
            {
                error = "is a WAV file with a short format chunk";
                return false;
            }
            const uint16_t tag = ReadLittle16(bytes + body);
            const uint16_t channels = ReadLittle16(bytes + body + 2);
            const uint32_t rate = ReadLittle32(bytes + body + 4);
            bits = ReadLittle16(bytes + body + 14);
            if (tag != kWavePCMFormat && tag != kWaveExtensibleFormat)
            {
                error = "is a WAV file that does not hold PCM samples";
                return false;
            }
            if (tag == kWaveExtensibleFormat && chunkSize < kWaveExtensibleChunkSize)
            {
                error = "is a WAV file whose extensible format chunk is " + std::to_string(chunkSize) +
                        " bytes, too short to name its sample format";
                return false;
            }
            if (tag == kWaveExtensibleFormat && std::memcmp(bytes + body + 24, kWavePCMSubFormat, 16) != 0)
            {
                error = "is a WAV file that does not hold PCM samples";
                return false;
            }
            if (channels == 0 || channels > kMaximumWaveChannels || rate == 0 || rate > AudioClip::kMaxFrequency)
            {
                error = "is a WAV file with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                        " Hz (a clip plays 1 to " + std::to_string(kMaximumWaveChannels) + " channels at 1 to " +
                        std::to_string(int(AudioClip::kMaxFrequency)) + " Hz)";
                return false;
            }
            hasFormat = true;
        }
        else if (std::memcmp(bytes + at, "data", 4) == 0)
            hasData = chunkSize > 0;
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!hasFormat || !hasData)
    {
        error = hasFormat ? "is a WAV file without samples" : "is a WAV file without a format chunk";
        return false;
    }
    switch (bits)
    {
    case 8:
        format = FMOD_SOUND_FORMAT_PCM8;
        return true;
    case 16:
        format = FMOD_SOUND_FORMAT_PCM16;
        return true;
    case 24:
        format = FMOD_SOUND_FORMAT_PCM24;
        return true;
    case 32:
        format = FMOD_SOUND_FORMAT_PCM32;
        return true;
    default:
        error = "is a WAV file with " + std::to_string(bits) + "-bit samples";
        return false;
    }
}
