// The script filter behind a script behaviour with "OnAudioFilterRead": a custom DSP whose read
// callback hands each block to the script on the mixer thread, in the shared filter array, and
// takes the changed samples back. Its DSP joins a source's wet group or the listener's group
// like a built-in filter's, or a source without a clip plays it as its sound (the player).
// Made and destroyed on the main thread; the read callback runs on the mixer thread.
#pragma once

#include <atomic>

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Mono/ScriptAudioFilterModule.h"

class AudioSource;
class MonoBehaviour;
typedef struct _MonoDomain MonoDomain;

class AudioCustomFilter : public ScriptAudioFilter {
public:
    /// Creates the DSP (Init).
    explicit AudioCustomFilter(MonoBehaviour* owner);
    /// Cleanup.
    ~AudioCustomFilter() override;
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    /// Makes the DSP when missing, bypassed until the behaviour's enable clears it.
    void Init();
    /// The DSP, made when missing; null when the sound system refused it.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    /// Stops a source that plays the DSP, then releases the DSP (waiting for a running block).
    void Cleanup();

    MonoBehaviour* GetOwner() const { return m_Owner; }
    AudioSource* GetPlayer() const { return m_Player; }
    void SetPlayer(AudioSource* source) { m_Player = source; }
    bool IsInCallback() const { return m_InCallback.load(); }

    /// Cleanup of every live script filter (the sound system closes).
    static void CleanupAll();
    /// The script filter a DSP belongs to, or null for any other DSP.
    static AudioCustomFilter* FromDSP(FMOD::DSP* dsp);

    /// On the mixer thread: the block through the owner's "OnAudioFilterRead", in chunks of the
    /// filter array's capacity. A disabled owner, a missing instance or a throwing script (logged
    /// once per block) passes the input through unchanged.
    static FMOD_RESULT ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inchannels,
                                    int outchannels);

private:
    void Process(const float* in, float* out, unsigned int length, int channels);

    MonoDomain* m_ScriptDomain = nullptr;
    FMOD::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Owner;
    std::atomic<bool> m_InCallback{false};
    AudioSource* m_Player = nullptr;
};
