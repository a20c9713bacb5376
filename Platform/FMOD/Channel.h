// A channel: the handle of one playback on one of the system's virtual channels. A handle is
// not an object: its value names the system, the virtual channel and that channel's playback
// count, so a handle whose playback ended or was stolen by a more important sound answers
// FMOD_ERR_INVALID_HANDLE instead of reaching the channel's new playback. Never dereferenced;
// every call locks the owning system.
#pragma once

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class Channel {
public:
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    /// True while the playback lasts, paused or not.
    FMOD_RESULT isPlaying(bool* isplaying);
    /// True while more important channels take every real voice: it keeps time but is not heard.
    FMOD_RESULT isVirtual(bool* isvirtual);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    /// Hz; a negative frequency plays the sound backwards (past its start a looping sound goes
    /// on from its end, any other ends there).
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT getPan(float* pan);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    /// 0 most important to 256 least.
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT getPriority(int* priority);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT postype);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT postype);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo);
    FMOD_RESULT setChannelGroup(ChannelGroup* group);
    FMOD_RESULT getChannelGroup(ChannelGroup** group);
    /// Takes the loop (off, normal, bidi), 2D/3D and rolloff bits.
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getCurrentSound(Sound** sound);
    FMOD_RESULT getIndex(int* index);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity);
    FMOD_RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
    FMOD_RESULT get3DMinMaxDistance(float* mindistance, float* maxdistance);
    FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DDopplerLevel(float level);

private:
    Channel() = delete;
};
}  // namespace FMOD
