// Registration of the audio components' base class.
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Objects/ClassRegistry.h"

void RegisterClass_AudioBehaviour()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(AudioBehaviour::kClassID, Behaviour::kClassID, "AudioBehaviour", sizeof(AudioBehaviour),
                          CreateNothing, true);
}
