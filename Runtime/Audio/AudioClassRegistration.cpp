// The audio classes' registration hooks.
#include "Runtime/Audio/AudioClassRegistration.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAudioClasses()
{
    AddClassRegistrationHook(AudioManager::kClassID, RegisterClass_AudioManager, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioBehaviour::kClassID, RegisterClass_AudioBehaviour, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioClip::kClassID, RegisterClass_AudioClip, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioListener::kClassID, RegisterClass_AudioListener, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioReverbZone::kClassID, RegisterClass_AudioReverbZone, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AudioSource::kClassID, RegisterClass_AudioSource, nullptr, nullptr, nullptr);
}
