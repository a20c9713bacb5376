// The audio components' base class: velocity update mode and registration.
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace {
/// A direction this short (or shorter) counts as none.
const float kDirectionEpsilon = 0.00001f;
}  // namespace

Vector3f DirectionOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    // A NaN length fails this comparison too and gives the zero vector, so no division by zero can
    // happen.
    return length > kDirectionEpsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

bool AudioBehaviour::UpdatesInFixedStep()
{
    if (m_VelocityUpdateMode == kVelocityUpdateModeAuto)
    {
        // Without a game object the mode stays auto, so a later call tries again.
        GameObject* gameObject = GetGameObject();
        if (gameObject == nullptr)
            return false;
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*gameObject);
    }
    return m_VelocityUpdateMode == kVelocityUpdateModeFixed;
}

void RegisterClass_AudioBehaviour()
{
    // The base is named as parent below, so it has to be registered first; the check avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(AudioBehaviour::kClassID, Behaviour::kClassID, "AudioBehaviour", sizeof(AudioBehaviour),
                          CreateNothing, true);
}
