// The abstract base of the built-in filter components (class 181): each puts one DSP effect of
// the sound system on the sound of its game object. The filter owns the DSP, creates it by type
// on first demand, bypasses it while the component is disabled and pushes the component's fields
// into the DSP's parameters (Update). A source or listener on the game object decides where in
// the graph the DSP sits. Main thread only.
#pragma once

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"

class AudioFilter : public Behaviour, public AudioSystemClient {
public:
    typedef Behaviour Super;
    enum { kClassID = kAudioFilterClassID };

    /// FMOD_DSP_TYPE_NONE for a filter that makes no DSP.
    AudioFilter(MemoryLabel label, FMOD_DSP_TYPE dspType) : Behaviour(label), m_DSPType(dspType) {}
    /// Releases the DSP.
    ~AudioFilter() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The behaviour's after-load, then the parameters pushed.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Makes the DSP when missing, pushes the parameters and un-bypasses it.
    void AddToManager() override;
    /// Bypasses the DSP; it stays where it is in the graph.
    void RemoveFromManager() override;

    /// The DSP, made when missing (bypassed while the component is disabled); null when the
    /// sound system is missing or refused it.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    void ReleaseDSP();
    /// The sound system closes: the DSP goes; the next demand makes it again.
    void ReleaseSoundSystemObjects() override { ReleaseDSP(); }
    void RestoreSoundSystemObjects() override {}

protected:
    /// Nothing without a DSP.
    void SetParameter(int index, float value);

private:
    FMOD_DSP_TYPE m_DSPType;
    FMOD::DSP* m_DSP = nullptr;
};

/// Registers class 181 "AudioFilter" (abstract), and Behaviour first when needed.
void RegisterClass_AudioFilter();

/// A concrete filter's registration under its name, with AudioFilter first when needed.
template <class T>
void RegisterAudioFilterClass(const char* name)
{
    if (!Object::IsClassIDRegistered(AudioFilter::kClassID))
        RegisterClass_AudioFilter();
    Object::RegisterClass(T::kClassID, AudioFilter::kClassID, name, sizeof(T), CreateObjectOfClass<T>, false);
}
