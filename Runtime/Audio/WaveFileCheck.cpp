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

bool ReadWaveFormat(const uint8_t* bytes, size_t size, FMOD_SOUND_FORMAT& format, std::string& error,
                    std::vector<std::string>& warnings)
{
    if (!HasWaveSignature(bytes, size))
    {
        error = "is not a WAV file";
        return false;
    }
    bool hasFormat = false;
    bool hasData = false;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint32_t dataSize = 0;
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
            channels = ReadLittle16(bytes + body + 2);
            rate = ReadLittle32(bytes + body + 4);
            byteRate = ReadLittle32(bytes + body + 8);
            blockAlign = ReadLittle16(bytes + body + 12);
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
            if (channels == 0 || channels > kMaximumWaveChannels || rate < AudioClip::kMinFileFrequency ||
                rate > AudioClip::kMaxFrequency)
            {
                error = "is a WAV file with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                        " Hz (a clip plays 1 to " + std::to_string(kMaximumWaveChannels) + " channels at " +
                        std::to_string(int(AudioClip::kMinFileFrequency)) + " to " +
                        std::to_string(int(AudioClip::kMaxFrequency)) + " Hz)";
                return false;
            }
            hasFormat = true;
        }
        else if (std::memcmp(bytes + at, "data", 4) == 0)
        {
            hasData = chunkSize > 0;
            dataSize = chunkSize;
        }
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
    case 8: format = FMOD_SOUND_FORMAT_PCM8; break;
    case 16: format = FMOD_SOUND_FORMAT_PCM16; break;
    case 24: format = FMOD_SOUND_FORMAT_PCM24; break;
    case 32: format = FMOD_SOUND_FORMAT_PCM32; break;
    default:
        error = "is a WAV file with " + std::to_string(bits) + "-bit samples";
        return false;
    }
    // The frames are read a block align apart: one that does not hold a frame of the channels'
    // samples leaves no way to read them as the header says.
    const uint32_t frameBytes = uint32_t(channels) * bits / 8;
    if (blockAlign != frameBytes)
    {
        error = "is a WAV file whose frames can not be read as its header says: its block align is " +
                std::to_string(blockAlign) + " bytes, but a frame of " + std::to_string(channels) + " channels of " +
                std::to_string(bits) + "-bit samples takes " + std::to_string(frameBytes);
        return false;
    }
    const uint64_t expectedByteRate = uint64_t(rate) * frameBytes;
    if (byteRate != expectedByteRate)
        warnings.push_back("is a WAV file whose header gives " + std::to_string(byteRate) + " bytes a second where " +
                           std::to_string(rate) + " Hz of " + std::to_string(frameBytes) + "-byte frames take " +
                           std::to_string(expectedByteRate) + " (the sample rate is played)");
    if (const uint32_t rest = dataSize % frameBytes)
        warnings.push_back("is a WAV file whose data chunk of " + std::to_string(dataSize) +
                           " bytes ends inside a frame of " + std::to_string(frameBytes) + " bytes; " +
                           std::to_string(rest) + (rest == 1 ? " byte" : " bytes") + " after its last whole frame " +
                           (rest == 1 ? "is" : "are") + " not played");
    return true;
}
