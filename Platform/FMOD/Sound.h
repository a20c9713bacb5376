// A sound: decoded sample data in its own PCM format, or a stream decoded while it plays (from
// memory, from a file region, from user file callbacks, or fed by a user PCM callback).
// Every call locks the owning system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class SoundDecoder;

/// Frees a sound that never reached its system's list.
struct SoundDeleter {
    void operator()(Sound* sound) const;
};

class Sound : public Memory::HookedObject {
public:
    /// Stops every channel playing the sound and frees it.
    FMOD_RESULT release();
    /// Byte range of a sample's data; the second region is always empty (no ring buffer here).
    FMOD_RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                     unsigned int* len2);
    FMOD_RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    /// Priority 0 (most important) to 256.
    FMOD_RESULT setDefaults(float frequency, float volume, float pan, int priority);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype);
    FMOD_RESULT getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits);
    /// Changes the loop, 2D/3D and rolloff bits; channels started later take them.
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getSystemObject(System** system);
    /// What the sound library found wrong with the header of the sound's encoded bytes and read
    /// past ("; " between lines); empty when nothing. The caller passes it on (this layer logs
    /// nothing).
    const std::string& GetHeaderComplaints() const { return m_HeaderComplaints; }

private:
    friend class System;
    friend class Channel;
    friend struct SoundDeleter;
    explicit Sound(System* system);
    ~Sound();

    /// Fills `frames` float frames starting at frame `start`; frames past the end are frames of
    /// the start when `loop`, else silence. Streams decode sequentially and keep a short window;
    /// `backwards` (a channel reading towards the start) places a new window before the frames.
    void Fetch(uint64_t start, size_t frames, bool loop, float* destination, bool backwards);
    bool IsStream() const { return (m_Mode & FMOD_CREATESTREAM) != 0; }
    void ReadStreamFrames(uint64_t start, size_t frames, float* destination, bool backwards);
    size_t ReadUserFrames(float* destination, size_t frames);

    System* m_System;
    FMOD_MODE m_Mode = 0;
    FMOD_SOUND_TYPE m_Type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT m_Format = FMOD_SOUND_FORMAT_NONE;
    int m_Channels = 0;
    float m_Frequency = 0;
    float m_DefaultVolume = 1.0f;
    float m_DefaultPan = 0.0f;
    int m_DefaultPriority = 128;
    uint64_t m_LengthFrames = 0;
    void* m_UserData = nullptr;
    bool m_Locked = false;

    /// Sample data in m_Format (samples only).
    Memory::Buffer<uint8_t> m_Samples{FMOD_MEMORY_SAMPLEDATA};
    /// Encoded bytes a stream from memory decodes from (a copy, unless open-memory-point).
    Memory::Buffer<uint8_t> m_StreamBytes{FMOD_MEMORY_STREAM_FILE};
    std::unique_ptr<SoundDecoder> m_Decoder;
    std::string m_HeaderComplaints;
    FMOD_SOUND_PCMREADCALLBACK m_PCMRead = nullptr;
    FMOD_SOUND_PCMSETPOSCALLBACK m_PCMSetPosition = nullptr;
    unsigned int m_UserChunkBytes = 0;
    /// The stream's decoded window: frames [windowStart, windowStart + windowFrames).
    Memory::Buffer<float> m_Window{FMOD_MEMORY_STREAM_DECODE};
    Memory::Buffer<uint8_t> m_UserBytes{FMOD_MEMORY_STREAM_DECODE};
    uint64_t m_WindowStart = 0;
    size_t m_WindowFrames = 0;
    uint64_t m_DecodeCursor = 0;
    /// The one voice a stream plays on (-1: none).
    int m_StreamVoice = -1;
};
}  // namespace FMOD
