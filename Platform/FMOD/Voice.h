// The state of one virtual channel, owned by its system and guarded by the system's lock; and
// the packing of channel handles.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
struct Voice {
    /// Counts playbacks on this channel; part of every handle given out for it.
    uint32_t generation = 1;
    bool inUse = false;
    Sound* sound = nullptr;
    /// A DSP played as the channel's sound.
    DSP* dsp = nullptr;
    ChannelGroup* group = nullptr;
    FMOD_MODE mode = 0;
    bool paused = false;
    bool mute = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    float pan = 0.0f;
    int priority = 128;
    /// Read position in frames, 32.32 fixed point.
    uint64_t position = 0;
    bool hasStartClock = false;
    uint64_t startClock = 0;
    bool hasEndClock = false;
    uint64_t endClock = 0;
    void* userData = nullptr;
    /// Order of starting, so the oldest of equals is stolen first.
    uint64_t playOrder = 0;
    FMOD_REVERB_CHANNELPROPERTIES reverb{0, 0, 0, nullptr};

    FMOD_VECTOR position3D{0, 0, 0};
    FMOD_VECTOR velocity3D{0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    FMOD_VECTOR coneOrientation{0, 0, 1};
    float spread = 0.0f;
    float panLevel3D = 1.0f;
    float dopplerLevel = 1.0f;

    /// Computed by System::update for 3D channels: distance gain, pan and doppler factor.
    float gain3D = 1.0f;
    float pan3D = 0.0f;
    float doppler = 1.0f;
    /// Chosen by the mixer each block.
    bool isVirtual = false;
    float audibility = 0.0f;
    /// Set when the playback reached its end during a block.
    bool finished = false;
};

/// Handles pack (system slot + 1, channel index, generation) into a value that is never null.
namespace ChannelHandle {
inline Channel* Make(int systemSlot, int index, uint32_t generation)
{
    const uint64_t value =
        (uint64_t(systemSlot + 1) << 52) | (uint64_t(uint32_t(index) & 0xFFFF) << 36) | (uint64_t(generation) << 4);
    return reinterpret_cast<Channel*>(uintptr_t(value));
}
inline int SystemSlot(const Channel* channel)
{
    return int((uint64_t(uintptr_t(channel)) >> 52) & 0xF) - 1;
}
inline int Index(const Channel* channel)
{
    return int((uint64_t(uintptr_t(channel)) >> 36) & 0xFFFF);
}
inline uint32_t Generation(const Channel* channel)
{
    return uint32_t(uint64_t(uintptr_t(channel)) >> 4);
}
}  // namespace ChannelHandle
}  // namespace FMOD

namespace FMOD {
/// The live system a handle names, or null.
System* SystemOfHandle(const Channel* channel);
}  // namespace FMOD
