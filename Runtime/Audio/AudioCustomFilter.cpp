// Script filters: the custom DSP, the mixer-thread call of "OnAudioFilterRead" through the shared
// filter array, and the clean-up that waits for a running call.
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {
/// Every live script filter (main thread only).
std::vector<AudioCustomFilter*> s_Filters;

// Only reports the failure; the caller decides whether to carry on.
void LogFMODFailure(FMOD_RESULT result)
{
    if (result != FMOD_OK)
        ErrorString(FMOD_ErrorString(result));
}

/// The input block as the output, frame by frame over the channels both have; others silent.
void PassThrough(const float* in, float* out, unsigned int length, int inchannels, int outchannels)
{
    // With no output buffer or no output channels there is nowhere to write, so even silence is
    // skipped.
    if (out == nullptr || outchannels <= 0)
        return;
    // Without input the output is still filled, since the buffer's earlier contents would
    // otherwise be heard.
    if (in == nullptr || inchannels <= 0)
    {
        std::fill(out, out + size_t(length) * size_t(outchannels), 0.0f);
        return;
    }
    if (inchannels == outchannels)
    {
        // When both pointers are the same the block is already in place; memmove also allows the
        // two ranges to overlap.
        if (in != out)
            std::memmove(out, in, size_t(length) * size_t(inchannels) * sizeof(float));
        return;
    }
    // With 2 channels in and 6 out, shared is 2: channels 0 and 1 are copied and 2 to 5 get 0.
    // With 6 in and 2 out, input channels 2 to 5 are dropped.
    const int shared = std::min(inchannels, outchannels);
    for (unsigned int frame = 0; frame < length; ++frame)
    {
        for (int c = 0; c < outchannels; ++c)
            out[size_t(frame) * size_t(outchannels) + size_t(c)] =
                c < shared ? in[size_t(frame) * size_t(inchannels) + size_t(c)] : 0.0f;
    }
}
}  // namespace

// The DSP may still be null afterwards, when there is no sound system yet; GetOrCreateDSP tries
// again.
AudioCustomFilter::AudioCustomFilter(MonoBehaviour* owner) : m_Owner(owner)
{
    s_Filters.push_back(this);
    Init();
}

// The DSP holds a raw pointer to this object as its user data, so it has to be released before the
// object's memory goes.
AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
    s_Filters.erase(std::remove(s_Filters.begin(), s_Filters.end(), this), s_Filters.end());
}

// Can be called repeatedly: the script domain is refreshed each time, while the DSP is created
// only if there is none.
void AudioCustomFilter::Init()
{
    // Written only when it changes: the mixer thread may be reading it.
    MonoDomain* domain = IsScriptingRuntimeRunning() ? mono_domain_get() : nullptr;
    if (domain != m_ScriptDomain)
        m_ScriptDomain = domain;
    if (m_DSP != nullptr)
        return;
    AudioManager* manager = GetAudioManagerIfExists();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    // The shared arrays are made here, on the main thread, before any block needs them.
    manager->GetScriptBuffers();
    FMOD_DSP_DESCRIPTION description;
    // Zeroing leaves every callback that is not set below null, which the sound system takes as
    // not provided.
    std::memset(&description, 0, sizeof(description));
    description.read = ReadCallback;
    // ReadCallback and FromDSP get back from the DSP to the filter through this pointer.
    description.userdata = this;
    FMOD::DSP* dsp = nullptr;
    const FMOD_RESULT result = system->createDSP(&description, &dsp);
    if (result != FMOD_OK)
    {
        LogFMODFailure(result);
        return;
    }
    // A bypassed unit does not run its read callback, so the script is not called until the bypass
    // is lifted.
    dsp->setBypass(true);
    // Stored only after success, so a failed creation leaves null and the next Init tries again.
    m_DSP = dsp;
}

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    Init();
    return m_DSP;
}

// Does nothing without a DSP, so a repeated call returns at once. Afterwards GetOrCreateDSP can
// build a new DSP for the same filter.
void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    if (AudioSource* player = m_Player)
    {
        // Cleared before Stop, so code reached from Stop that looks at this filter no longer finds
        // the player.
        m_Player = nullptr;
        player->Stop(true);
    }
    // Release takes the sound system's lock, so a block that is calling the script ends first.
    LogFMODFailure(m_DSP->release());
    m_DSP = nullptr;
}

void AudioCustomFilter::CleanupAll()
{
    // Iterates over a copy, so a change to s_Filters during a Cleanup does not invalidate the
    // loop.
    const std::vector<AudioCustomFilter*> filters = s_Filters;
    for (AudioCustomFilter* filter : filters)
        filter->Cleanup();
}

// Maps a DSP back to its filter, or null for a DSP that belongs to none.
AudioCustomFilter* AudioCustomFilter::FromDSP(FMOD::DSP* dsp)
{
    if (dsp == nullptr)
        return nullptr;
    void* userData = nullptr;
    if (dsp->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return nullptr;
    for (AudioCustomFilter* filter : s_Filters)
    {
        // The user data is only compared as an address, never dereferenced, because a foreign DSP
        // may carry anything there. The second test also requires that the DSP is the filter's
        // current one.
        if (filter == userData && filter->m_DSP == dsp)
            return filter;
    }
    return nullptr;
}

// Returns FMOD_OK on every path; when the script can not be run, the input is passed on instead of
// an error.
FMOD_RESULT AudioCustomFilter::ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length,
                                            int inchannels, int outchannels)
{
    void* userData = nullptr;
    // Process takes a single channel count for both buffers, so blocks with differing counts never
    // reach it.
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != FMOD_OK ||
        userData == nullptr || inchannels != outchannels || inchannels <= 0 || in == nullptr)
    {
        PassThrough(in, out, length, inchannels, outchannels);
        return FMOD_OK;
    }
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    MonoBehaviour* owner = filter->m_Owner;
    if (owner == nullptr || !owner->GetEnabled())
    {
        PassThrough(in, out, length, inchannels, outchannels);
        return FMOD_OK;
    }
    filter->m_InCallback = true;
    // A mixer thread must be attached to the script domain before it runs managed code; the main
    // thread needs no attaching and calls Process directly. If attaching fails, the block passes
    // through unfiltered.
    const bool attach = !CurrentThread::IsMainThread() && IsScriptingRuntimeRunning() && filter->m_ScriptDomain != nullptr;
    const bool attached = attach && AttachScriptingThread(filter->m_ScriptDomain) != 0;
    if (attached || !attach)
        filter->Process(in, out, length, inchannels);
    else
        PassThrough(in, out, length, inchannels, outchannels);
    // Detaches only what this call attached, so the main thread stays attached.
    if (attached)
        DetachScriptingThread();
    filter->m_InCallback = false;
    return FMOD_OK;
}

void AudioCustomFilter::Process(const float* in, float* out, unsigned int length, int channels)
{
    MonoBehaviour& owner = *m_Owner;
    ScriptingMethodPtr method = owner.GetMethod(kAudioFilterReadSlot);
    ScriptingObjectPtr instance = owner.GetInstance();
    AudioManager* manager = GetAudioManagerIfExists();
    AudioScriptBuffers* buffers = manager != nullptr ? manager->GetScriptBuffers() : nullptr;
    const int capacity = buffers != nullptr ? buffers->GetFilterCapacity() : 0;
    // Capacity is 0 without a manager or buffers, so the last test covers those cases too. It also
    // guarantees that at least one whole frame fits; otherwise chunkFrames would be 0 and the loop
    // would never advance.
    if (method == nullptr || instance == nullptr || capacity < channels)
    {
        PassThrough(in, out, length, channels, channels);
        return;
    }
    // One script filter at a time uses the shared array; a block larger than the array is served
    // in chunks of whole frames.
    MutexLocker lock(buffers->GetFilterMutex());
    // The division rounds down to whole frames: a capacity of 10 with 4 channels gives 2 frames,
    // so a block of 5 frames runs as chunks of 2, 2 and 1.
    const unsigned int chunkFrames = unsigned(capacity / channels);
    bool logged = false;
    for (unsigned int done = 0; done < length;)
    {
        const unsigned int frames = std::min(length - done, chunkFrames);
        const int count = int(frames) * channels;
        const float* chunkIn = in + size_t(done) * size_t(channels);
        float* chunkOut = out + size_t(done) * size_t(channels);
        // Requested for each chunk because the last one can be shorter.
        ScriptingArrayPtr array = buffers->GetFilterArray(count);
        float* elements = static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float)));
        std::memcpy(elements, chunkIn, size_t(count) * sizeof(float));
        ScriptingArguments arguments;
        arguments.AddArray(array);
        arguments.AddInt(channels);
        ScriptingExceptionPtr exception = nullptr;
        InvokeScriptingMethod(method, instance, arguments, &exception);
        if (exception != nullptr)
        {
            // A script that throws in every chunk is logged once per block, not once per chunk.
            if (!logged)
                LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), owner.GetInstanceID(), "");
            logged = true;
            // Puts the chunk's input in the output, discarding whatever the script had changed in
            // the array before it threw. The input and output may be the same buffer, hence
            // memmove.
            std::memmove(chunkOut, chunkIn, size_t(count) * sizeof(float));
        }
        else
            std::memcpy(chunkOut, elements, size_t(count) * sizeof(float));
        done += frames;
    }
}
