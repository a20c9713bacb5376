// The audio classes' registration hooks.
#include "Runtime/Audio/AudioClassRegistration.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Capture/WebCamTexture.h"
#include "Runtime/Objects/ClassRegistry.h"

// Each call hands over a class ID and a pointer to the function that registers that class,
// followed by optional functions that stay null where a class needs none. No registration function
// is called directly here.
void RegisterAudioClasses()
{
    AddClassRegistrationHook(AudioManager::kClassID, RegisterClass_AudioManager, nullptr, nullptr, nullptr);
    // The base is added ahead of components that build on it, yet its own function also registers
    // Behaviour when that is absent, so it does not depend on an earlier hook for its parent.
    AddClassRegistrationHook(AudioBehaviour::kClassID, RegisterClass_AudioBehaviour, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioClip::kClassID, RegisterClass_AudioClip, nullptr, nullptr, nullptr);
    // The third argument carries the class's InitializeClass; the listener, the source and the
    // webcam texture supply one.
    AddClassRegistrationHook(AudioListener::kClassID, RegisterClass_AudioListener, AudioListener::InitializeClass, nullptr,
                             nullptr);
    AddClassRegistrationHook(AudioReverbZone::kClassID, RegisterClass_AudioReverbZone, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioSource::kClassID, RegisterClass_AudioSource, AudioSource::InitializeClass, nullptr,
                             nullptr);
    // The common filter base is added before the concrete filters, such as the chorus filter, that
    // derive from it.
    AddClassRegistrationHook(AudioFilter::kClassID, RegisterClass_AudioFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioReverbFilter::kClassID, RegisterClass_AudioReverbFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioHighPassFilter::kClassID, RegisterClass_AudioHighPassFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioChorusFilter::kClassID, RegisterClass_AudioChorusFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioEchoFilter::kClassID, RegisterClass_AudioEchoFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioLowPassFilter::kClassID, RegisterClass_AudioLowPassFilter, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioDistortionFilter::kClassID, RegisterClass_AudioDistortionFilter, nullptr, nullptr,
                             nullptr);
    // The last argument is the cleanup function, and this is the only entry that passes one.
    AddClassRegistrationHook(WebCamTexture::kClassID, RegisterClass_WebCamTexture, WebCamTexture::InitializeClass,
                             nullptr, WebCamTexture::CleanupClass);
}
