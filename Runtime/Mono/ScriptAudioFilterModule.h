// What script behaviours ask of the audio module for "OnAudioFilterRead": creating the
// behaviour's script filter, its DSP and the DSP's bypass. The audio module installs itself
// when it registers; without it no script has an audio filter. Main thread only.
#pragma once

namespace FMOD {
class DSP;
}
class MonoBehaviour;

/// The audio module's object behind a behaviour's script filter; the behaviour owns it and
/// deletes it through this destructor.
class ScriptAudioFilter {
public:
    virtual ~ScriptAudioFilter() {}
};

class IScriptAudioFilterModule {
public:
    virtual ~IScriptAudioFilterModule() {}
    /// The filter's DSP, created when missing; null when the sound system cannot make one.
    virtual FMOD::DSP* GetCustomFilterDSP(ScriptAudioFilter* filter) = 0;
    /// A new script filter calling the owner's "OnAudioFilterRead".
    virtual ScriptAudioFilter* CreateCustomFilter(MonoBehaviour* owner) = 0;
    /// The filter's DSP, or null.
    virtual FMOD::DSP* GetExistingCustomFilterDSP(ScriptAudioFilter* filter) = 0;
    virtual void SetDSPBypass(FMOD::DSP* dsp, bool bypass) = 0;
    /// The behaviour's filter DSP was made at its enable, after the source and the listener of
    /// its game object collected their filters (a script added to a playing source): they
    /// collect them again, as when a component is added.
    virtual void AttachNewCustomFilter(MonoBehaviour& owner) = 0;
};

/// Null until the audio module registered.
IScriptAudioFilterModule* GetScriptAudioFilterModule();
void SetScriptAudioFilterModule(IScriptAudioFilterModule* module);
