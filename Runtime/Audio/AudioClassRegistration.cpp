// The audio classes' registration hooks.
#include "Runtime/Audio/AudioClassRegistration.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterAudioClasses()
{
    AddClassRegistrationHook(AudioManager::kClassID, RegisterClass_AudioManager, nullptr, nullptr, nullptr);
}
