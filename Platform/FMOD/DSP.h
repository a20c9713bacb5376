// A DSP unit: a built-in effect created by type, or a custom one whose read callback gets each
// block. It sits in one channel group's chain, or is played on a channel as a sound of its own.
// Every call locks the owning system, so releasing a DSP waits for a block that runs it.
#pragma once

#include <memory>
#include <vector>

#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class DSPEffect;

class DSP : public Memory::HookedObject {
public:
    /// Detaches it, silences a channel that plays it and frees it.
    FMOD_RESULT release();
    /// Takes it out of its group's chain and off a channel that plays it.
    FMOD_RESULT remove();
    /// A bypassed DSP passes its input through.
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    /// An inactive DSP passes its input through as well.
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value);
    FMOD_RESULT getNumParameters(int* numparams);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getType(FMOD_DSP_TYPE* type);

    enum { kMaxParameters = 16 };

private:
    friend class System;
    friend class Channel;
    friend class ChannelGroup;
    DSP(System* system, FMOD_DSP_TYPE type);
    ~DSP();
    /// in and out may be the same buffer.
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate);
    void Detach();

    System* m_System;
    FMOD_DSP_TYPE m_Type;
    FMOD_DSP_DESCRIPTION m_Description{};
    FMOD_DSP_STATE m_State{};
    bool m_Bypass = false;
    bool m_Active = true;
    float m_Parameters[kMaxParameters] = {};
    int m_ParameterCount = 0;
    void* m_UserData = nullptr;
    ChannelGroup* m_Owner = nullptr;
    std::unique_ptr<DSPEffect> m_Effect;
    std::vector<float> m_InputCopy;
};
}  // namespace FMOD
