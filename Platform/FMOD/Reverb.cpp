// 3D reverb calls under the system lock.
#include "Platform/FMOD/Reverb.h"

#include <cmath>

#include "Platform/FMOD/System.h"

namespace FMOD {
// Keeps one 3D reverb's position, distances, properties and active flag. The public calls change
// or copy them under the system's mutex, while WeightAt takes no lock itself and gives the mixer
// the weight by which it picks one reverb per block.
#define REVERB_CALL() std::lock_guard<std::recursive_mutex> reverbLock(m_System->m_Mutex)

Reverb::Reverb(System* system) : m_System(system)
{
    m_Properties.Environment = -1;
    m_Properties.EnvDiffusion = 1.0f;
    // At -10000 millibels, or -100 dB, the room levels make a new reverb practically silent until
    // setProperties is called.
    m_Properties.Room = -10000;
    m_Properties.RoomHF = -10000;
    m_Properties.DecayTime = 1.0f;
    m_Properties.DecayHFRatio = 1.0f;
    m_Properties.DecayLFRatio = 1.0f;
    m_Properties.HFReference = 5000.0f;
    m_Properties.LFReference = 250.0f;
}

float Reverb::WeightAt(const FMOD_VECTOR& listener) const
{
    const float dx = listener.x - m_Position.x, dy = listener.y - m_Position.y, dz = listener.z - m_Position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Testing the minimum first keeps equal distances away from the division by zero below. With
    // 10 and 30, a listener at 15 gets 15 / 20 = 0.75.
    if (distance <= m_MinDistance)
        return 1.0f;
    if (distance >= m_MaxDistance)
        return 0.0f;
    return (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
}

FMOD_RESULT Reverb::release()
{
    // The system is held in a local so that nothing is read through this object after
    // DestroyReverb; the caller's pointer must not be used again.
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->m_Mutex);
    system->DestroyReverb(this);
    return FMOD_OK;
}

FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance)
{
    REVERB_CALL();
    // Written as negated comparisons so that NaN is refused too. The check comes before any write,
    // so a refused call changes nothing.
    if (!(mindistance >= 0) || !(maxdistance >= mindistance))
        return FMOD_ERR_INVALID_PARAM;
    // A null position keeps the old one and updates only the distances.
    if (position != nullptr)
        m_Position = *position;
    m_MinDistance = mindistance;
    m_MaxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance)
{
    REVERB_CALL();
    if (position != nullptr)
        *position = m_Position;
    if (mindistance != nullptr)
        *mindistance = m_MinDistance;
    if (maxdistance != nullptr)
        *maxdistance = m_MaxDistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties)
{
    REVERB_CALL();
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Copied whole and without range checks, so the caller's record is not needed afterwards.
    m_Properties = *properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties)
{
    REVERB_CALL();
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = m_Properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setActive(bool active)
{
    REVERB_CALL();
    // An inactive reverb weighs 0 in MixBlock but keeps its settings.
    m_Active = active;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getActive(bool* active)
{
    REVERB_CALL();
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = m_Active;
    return FMOD_OK;
}
}  // namespace FMOD
