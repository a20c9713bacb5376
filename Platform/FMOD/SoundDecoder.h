// Decoding of encoded sound data with libsndfile: from bytes in memory or from the user file
// callbacks of a creation record, read as float frames (streams) or in the data's own PCM
// format (samples). Raw PCM (no header) is read in the layout the caller gives. Used by one
// thread at a time (the sound's owner holds the system lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
/// Bytes per sample of a PCM format; 0 for formats that are not plain PCM.
int BytesPerSample(FMOD_SOUND_FORMAT format);
/// Converts samples of a PCM format into floats in [-1, 1).
void ConvertToFloat(FMOD_SOUND_FORMAT format, const uint8_t* source, float* destination, size_t samples);

/// The layout of headerless PCM: little-endian samples of `format`, `channels` interleaved.
struct RawPCMLayout {
    FMOD_SOUND_FORMAT format;
    int channels;
    int frequency;
};

class SoundDecoder {
public:
    /// Over bytes that stay valid for the decoder's life; `raw` reads them as headerless PCM.
    static std::unique_ptr<SoundDecoder> OpenMemory(const uint8_t* data, size_t size, FMOD_RESULT& result,
                                                    const RawPCMLayout* raw = nullptr);
    /// Over the creation record's user file callbacks (name is handed to the open callback).
    static std::unique_ptr<SoundDecoder> OpenUserFile(const char* name, const FMOD_CREATESOUNDEXINFO& exinfo,
                                                      FMOD_RESULT& result, const RawPCMLayout* raw = nullptr);
    ~SoundDecoder();

    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }
    uint64_t LengthFrames() const { return m_Frames; }
    FMOD_SOUND_TYPE Type() const { return m_Type; }
    /// The PCM format a sample of this data keeps (float for compressed data).
    FMOD_SOUND_FORMAT NativeFormat() const { return m_Format; }

    /// What the sound library found wrong with the header and read past ("; " between lines),
    /// empty when nothing.
    const std::string& HeaderComplaints() const { return m_HeaderComplaints; }

    /// Reads up to `frames` frames as floats; the number read (0 at the end or on an error).
    size_t ReadFloat(float* destination, size_t frames);
    /// Reads up to `frames` frames in NativeFormat.
    size_t ReadNative(uint8_t* destination, size_t frames);
    bool Seek(uint64_t frame);

    struct Source;

private:
    SoundDecoder() = default;
    bool OpenHandle(FMOD_RESULT& result, const RawPCMLayout* raw);
    void KeepHeaderComplaints(void* file);

    std::unique_ptr<Source> m_Source;
    void* m_File = nullptr;
    int m_Channels = 0;
    int m_Frequency = 0;
    uint64_t m_Frames = 0;
    FMOD_SOUND_TYPE m_Type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT m_Format = FMOD_SOUND_FORMAT_NONE;
    std::string m_HeaderComplaints;
};
}  // namespace FMOD
