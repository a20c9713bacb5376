// Audio listeners: listener 0's attributes each frame.
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"

namespace {
Transform* TransformOf(const AudioListener& listener)
{
    GameObject* gameObject = listener.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}
}  // namespace

AudioListener::~AudioListener()
{
    listNode.RemoveFromList();
}

void AudioListener::AddToManager()
{
    if (Transform* transform = TransformOf(*this))
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddListener(*this);
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveListener(*this);
    listNode.RemoveFromList();
}

void AudioListener::AudioUpdate()
{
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
    const Vector3f velocity = (position - m_LastPosition) * GetAudioInverseDeltaTime();
    const Vector3f forward = DirectionOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = DirectionOrZero(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    manager->SetListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void RegisterClass_AudioListener()
{
    if (!Object::IsClassIDRegistered(AudioBehaviour::kClassID))
        RegisterClass_AudioBehaviour();
    Object::RegisterClass(AudioListener::kClassID, AudioBehaviour::kClassID, "AudioListener", sizeof(AudioListener),
                          CreateObjectOfClass<AudioListener>, false);
}
