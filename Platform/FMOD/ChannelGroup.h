// A channel group: a node of the mixing tree. Its channels and child groups are summed, run
// through its DSP chain in order, scaled by its volume and added into its parent. Every call
// locks the owning system.
#pragma once

#include <string>
#include <vector>

#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class ChannelGroup : public Memory::HookedObject {
public:
    /// Its channels and child groups move to the master group; its DSPs are detached. The
    /// master group cannot be released.
    FMOD_RESULT release();
    /// Moves `group` (from wherever it hangs) under this group.
    FMOD_RESULT addGroup(ChannelGroup* group);
    /// Appends the DSP to the chain (it must be detached first).
    FMOD_RESULT addDSP(DSP* dsp);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT getName(char* name, int namelen);
    FMOD_RESULT getNumGroups(int* numgroups);
    FMOD_RESULT getGroup(int index, ChannelGroup** group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT getNumDSPs(int* numdsps);
    FMOD_RESULT getNumChannels(int* numchannels);

private:
    friend class System;
    friend class Channel;
    friend class DSP;
    ChannelGroup(System* system, const char* name, bool master);
    ~ChannelGroup() = default;
    void Detach();

    System* m_System;
    std::string m_Name;
    bool m_Master;
    float m_Volume = 1.0f;
    bool m_Paused = false;
    bool m_Mute = false;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<DSP*> m_DSPs;
};
}  // namespace FMOD
