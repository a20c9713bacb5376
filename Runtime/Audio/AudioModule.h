// The audio module as the rest of the engine calls it: the operations the player loop, the
// player pause, level loading, quitting and the script-behaviour bindings reach through the
// module interface, forwarding to the audio manager. One instance, made by RegisterAudioModule.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Mono/ScriptAudioFilterModule.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"

class AudioClip;
class WWW;

class AudioModule : public IScriptAudioFilterModule {
public:
    /// Pauses (true for any state but running) or resumes all audio.
    void SetPause(bool paused);
    /// Once per fixed step.
    void FixedUpdate();
    /// Once per frame, after the late-update pass.
    void Update();
    /// Every video texture (camera capture) stopped at quit, updated once a frame, paused
    /// before a level loads.
    void StopVideoTextures();
    void UpdateVideoTextures();
    void PauseVideoTextures();
    /// A new clip (registered, reset, its 3D flag set) fed by the download; null, with the clip
    /// destroyed again, when the download cannot feed one.
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, FMOD_SOUND_TYPE audioType);
    /// A new clip named after the last path component of the source's name, holding its bytes as
    /// compressed-in-memory Ogg Vorbis; null when they give no sound.
    AudioClip* CreateAudioClipFromOggData(const std::string& sourceName, const void* bytes, size_t size);
    /// True when the extension names a known audio type other than Ogg Vorbis.
    bool IsFormatSupported(const char* extension);
    /// The script filter's DSP, created when missing.
    FMOD::DSP* GetCustomFilterDSP(ScriptAudioFilter* filter) override;
    /// A new script filter (AudioCustomFilter) for the behaviour, which owns it.
    ScriptAudioFilter* CreateCustomFilter(MonoBehaviour* owner) override;
    /// The script filter's DSP, or null.
    FMOD::DSP* GetExistingCustomFilterDSP(ScriptAudioFilter* filter) override;
    void SetDSPBypass(FMOD::DSP* dsp, bool bypass) override;
    void AttachNewCustomFilter(MonoBehaviour& owner) override;
    /// The manager's settings applied again (its after-load operation with that mode).
    void ApplyAudioSettings(AwakeFromLoadMode mode);
};

/// The audio module, or null before RegisterAudioModule ran.
AudioModule* GetAudioModule();
/// Once at start-up, after RegisterAudioClasses: creates the module and installs it for the
/// script behaviours' audio filters.
void RegisterAudioModule();
