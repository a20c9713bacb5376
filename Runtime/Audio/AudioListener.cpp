// Audio listeners: listener 0's attributes each frame, and the listener's filter chain.
#include "Runtime/Audio/AudioListener.h"

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"

namespace {
// Feeds the listener's transform to the sound system and hangs the game object's filter DSPs on
// the manager's group. Joining the manager records a starting position, and each later update
// derives the velocity from the position saved before it. The filter chain is reapplied when the
// listener joins, when a component is added and when the sound system is restored. Without a
// manager or game object these steps do nothing.
Transform* TransformOf(const AudioListener& listener)
{
    GameObject* gameObject = listener.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

void LogFMODFailure(FMOD_RESULT result)
{
    if (result != FMOD_OK)
        ErrorString(FMOD_ErrorString(result));
}
}  // namespace

AudioListener::~AudioListener()
{
    listNode.RemoveFromList();
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler<&AudioListener::DidAddComponent>(kOnDidAddComponent);
}

// Reapplies the whole chain whichever component was added, so the DSPs end up in component order
// again.
void AudioListener::DidAddComponent(Component*)
{
    ApplyFilters();
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerIfExists();
    FMOD::ChannelGroup* group = manager != nullptr ? manager->GetFXIgnoreVolGroup() : nullptr;
    GameObject* gameObject = GetGameObject();
    if (group == nullptr || gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        FMOD::DSP* dsp = nullptr;
        // Built-in filters are tried first, then script behaviours; other components leave dsp
        // null and are skipped.
        if (AudioFilter* filter = dynamic_cast<AudioFilter*>(component))
            dsp = filter->GetOrCreateDSP();
        else if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(component))
            dsp = behaviour->GetOrCreateAudioFilterDSP();
        if (dsp == nullptr)
            continue;
        // The DSP may still be connected from an earlier pass, so it is taken out before being
        // added again. Repeating this for each component in turn keeps their relative order and
        // avoids double connections.
        LogFMODFailure(dsp->remove());
        LogFMODFailure(group->addDSP(dsp));
    }
}

void AudioListener::ReleaseSoundSystemObjects()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // Script filters are not released here; AudioCustomFilter::CleanupAll covers them when the
        // sound system closes.
        if (AudioFilter* filter = dynamic_cast<AudioFilter*>(gameObject->GetComponentPtrAtIndex(i)))
            filter->ReleaseDSP();
    }
}

void AudioListener::AddToManager()
{
    // Starts the velocity from the current place. With a last position at the origin, a listener
    // enabled at x = 100 would report 5000 units per second at 50 steps per second.
    if (Transform* transform = TransformOf(*this))
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveListener(*this);
    // Runs even when the manager is gone, so the node does not stay linked.
    listNode.RemoveFromList();
}

void AudioListener::AudioUpdate()
{
    // This and AudioFixedUpdate test opposite conditions, so one kind of step does the work and
    // the movement is not measured twice.
    if (!UpdatesInFixedStep())
        DoUpdate();
}

void AudioListener::AudioFixedUpdate()
{
    if (UpdatesInFixedStep())
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    Transform* transform = TransformOf(*this);
    AudioManager* manager = GetAudioManagerIfExists();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // A move of 0.5 units at an inverse delta time of 50 gives 25 units per second; with no host
    // callback the factor is 0 and so is the velocity.
    const Vector3f velocity = (position - m_LastPosition) * GetAudioInverseDeltaTime();
    const Vector3f forward = DirectionOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = DirectionOrZero(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    // Up goes before forward; both are vectors, so a swap would compile unnoticed.
    manager->SetListenerAttributes(position, velocity, up, forward);
    // Saved only after the velocity is computed, otherwise the difference would be zero.
    m_LastPosition = position;
}

void RegisterClass_AudioListener()
{
    if (!Object::IsClassIDRegistered(AudioBehaviour::kClassID))
        RegisterClass_AudioBehaviour();
    Object::RegisterClass(AudioListener::kClassID, AudioBehaviour::kClassID, "AudioListener", sizeof(AudioListener),
                          CreateObjectOfClass<AudioListener>, false);
}
