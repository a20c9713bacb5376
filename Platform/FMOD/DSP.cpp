// DSP calls under the system lock, and the processing of one block.
#include "Platform/FMOD/DSP.h"

#include <algorithm>
#include <cstring>

#include "Platform/FMOD/DSPEffects.h"
#include "Platform/FMOD/System.h"

namespace FMOD {
// Runs one block of interleaved samples through a unit and guards the unit's settings with the
// system mutex. Process tries its routes in order: pass-through when bypassed or inactive, the
// built-in effect, the read callback, and last a plain copy. Parameters are stored raw here and
// interpreted by the effect when it next runs. A unit is in use through its owner group's chain or
// through a voice, and remove clears both links.
#define DSP_CALL() std::lock_guard<std::recursive_mutex> dspLock(m_System->m_Mutex)

DSP::DSP(System* system, FMOD_DSP_TYPE type) : m_System(system), m_Type(type)
{
    // The read callback receives m_State, so this is its way back to the unit.
    m_State.instance = this;
}

// Defined here because unique_ptr needs the complete DSPEffect type to delete it, and the header
// just forward-declares that type.
DSP::~DSP() = default;

void DSP::Detach()
{
    if (m_Owner != nullptr)
    {
        std::vector<DSP*>& chain = m_Owner->m_DSPs;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        m_Owner = nullptr;
    }
}

void DSP::Process(const float* in, float* out, unsigned int frames, int channels, int rate)
{
    const size_t samples = size_t(frames) * size_t(channels);
    if (m_Bypass || !m_Active)
    {
        // The effect is not run, so its delay lines stand still and an echo later goes on from
        // where it stopped.
        if (in != out)
            std::memmove(out, in, samples * sizeof(float));
        return;
    }
    if (m_Effect)
    {
        m_Effect->Process(in, out, frames, channels, rate, m_Parameters);
        return;
    }
    if (m_Description.read != nullptr)
    {
        // The callback gets its own copy of the input, so it may write its output in place.
        if (in == out)
        {
            m_InputCopy.assign(in, in + samples);
            in = m_InputCopy.data();
        }
        m_Description.read(&m_State, const_cast<float*>(in), out, frames, channels, channels);
        return;
    }
    if (in != out)
        std::memmove(out, in, samples * sizeof(float));
}

FMOD_RESULT DSP::release()
{
    // Copied to a local so that nothing after DestroyDSP reads a member of the freed unit.
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->m_Mutex);
    system->DestroyDSP(this);
    return FMOD_OK;
}

FMOD_RESULT DSP::remove()
{
    DSP_CALL();
    Detach();
    // A voice holds its DSP without setting m_Owner, so Detach alone would leave the voice
    // pointing here.
    for (Voice& voice : m_System->m_Voices)
    {
        if (voice.inUse && voice.dsp == this)
            voice.dsp = nullptr;
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    DSP_CALL();
    m_Bypass = bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    DSP_CALL();
    if (bypass == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = m_Bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active)
{
    DSP_CALL();
    m_Active = active;
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* active)
{
    DSP_CALL();
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = m_Active;
    return FMOD_OK;
}

FMOD_RESULT DSP::setParameter(int index, float value)
{
    DSP_CALL();
    if (index < 0 || index >= m_ParameterCount)
        return FMOD_ERR_INVALID_PARAM;
    // Stored unclamped: a low-pass cutoff of 50000 reads back as 50000, while the filter uses at
    // most 22000.
    m_Parameters[index] = value;
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value)
{
    DSP_CALL();
    if (value == nullptr || index < 0 || index >= m_ParameterCount)
        return FMOD_ERR_INVALID_PARAM;
    *value = m_Parameters[index];
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* numparams)
{
    DSP_CALL();
    if (numparams == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numparams = m_ParameterCount;
    return FMOD_OK;
}

FMOD_RESULT DSP::setUserData(void* userdata)
{
    DSP_CALL();
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT DSP::getUserData(void** userdata)
{
    DSP_CALL();
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT DSP::getType(FMOD_DSP_TYPE* type)
{
    DSP_CALL();
    if (type == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *type = m_Type;
    return FMOD_OK;
}
}  // namespace FMOD
