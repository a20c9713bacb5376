// The module's operations, each a forward to the audio manager when one is loaded.
#include "Runtime/Audio/AudioModule.h"

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Capture/BaseVideoTexture.h"

namespace {
// Connects engine-side callers with the audio objects behind them, keeping no audio state of its
// own beyond the single module pointer. Pause, update and settings calls look the manager up
// afresh each time and do nothing when there is none, while the video texture calls go to static
// functions and need no manager. Clip creation runs in two stages, a blank clip first and then its
// data, and a clip whose data fails is destroyed. Script filters pass through as the interface
// type and are cast back here.
AudioModule* s_Module = nullptr;
}

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    BaseVideoTexture::StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    BaseVideoTexture::UpdateVideoTextures();
}

void AudioModule::PauseVideoTextures()
{
    BaseVideoTexture::PauseVideoTextures();
}

namespace {
AudioClip* NewClip()
{
    AudioClip* clip =
        static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    // Produce can give null, which both creators test for before they touch the clip.
    if (clip != nullptr)
        clip->Reset();
    return clip;
}
}  // namespace

AudioClip* AudioModule::CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, FMOD_SOUND_TYPE audioType)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->Set3D(threeD);
    if (!clip->InitFromWWW(download, stream, audioType))
    {
        // The clip already exists as an object here, so returning null without destroying it would
        // leave it behind with no owner.
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateAudioClipFromOggData(const std::string& sourceName, const void* bytes, size_t size)
{
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    // Only the part after the last slash is kept: "music/boss.ogg" has its slash at index 5, so
    // substr(6) gives "boss.ogg". A name with no slash is used whole, and one that ends in a slash
    // gives an empty name.
    const size_t slash = sourceName.find_last_of('/');
    clip->SetName((slash == std::string::npos ? sourceName : sourceName.substr(slash + 1)).c_str());
    if (!clip->InitFromMemory(bytes, size, false, false, kAudioCompressedInMemory, false, FMOD_SOUND_TYPE_OGGVORBIS,
                              FMOD_SOUND_FORMAT_PCM16))
    {
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsFormatSupported(const char* extension)
{
    return IsAudioFormatSupported(extension);
}

FMOD::DSP* AudioModule::GetCustomFilterDSP(ScriptAudioFilter* filter)
{
    // The unchecked downcast relies on the filter being an AudioCustomFilter, which is what
    // CreateCustomFilter makes. A null filter gives a null DSP.
    return filter != nullptr ? static_cast<AudioCustomFilter*>(filter)->GetOrCreateDSP() : nullptr;
}

ScriptAudioFilter* AudioModule::CreateCustomFilter(MonoBehaviour* owner)
{
    return owner != nullptr ? new AudioCustomFilter(owner) : nullptr;
}

FMOD::DSP* AudioModule::GetExistingCustomFilterDSP(ScriptAudioFilter* filter)
{
    return filter != nullptr ? static_cast<AudioCustomFilter*>(filter)->GetDSP() : nullptr;
}

void AudioModule::SetDSPBypass(FMOD::DSP* dsp, bool bypass)
{
    if (dsp != nullptr)
        dsp->setBypass(bypass);
}

void AudioModule::AttachNewCustomFilter(MonoBehaviour& owner)
{
    GameObject* gameObject = owner.GetGameObject();
    if (gameObject == nullptr)
        return;
    // The new filter is not passed along: the sources and listeners on the owner's object are
    // asked to run their own filter step. A component that is neither is skipped.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (AudioSource* source = dynamic_cast<AudioSource*>(component))
            source->AttachFilters();
        else if (AudioListener* listener = dynamic_cast<AudioListener*>(component))
            listener->ApplyFilters();
    }
}

void AudioModule::ApplyAudioSettings(AwakeFromLoadMode mode)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AwakeAfterLoad(mode);
}

AudioModule* GetAudioModule()
{
    return s_Module;
}

void RegisterAudioModule()
{
    if (s_Module != nullptr)
        return;
    // The pointer is set before it is handed on, and the test above makes a second call harmless:
    // it neither replaces the module nor installs it again.
    s_Module = new AudioModule();
    SetScriptAudioFilterModule(s_Module);
}
