// A 3D reverb: a position with a minimum and maximum distance and a set of reverb properties.
// The mixer feeds the channels' reverb sends through the reverb unit with the properties of
// the active reverb nearest the listener, weighted by its distance. Every call locks the system.
#pragma once

#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class Reverb : public Memory::HookedObject {
public:
    FMOD_RESULT release();
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance);
    FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);

private:
    friend class System;
    friend class Channel;
    explicit Reverb(System* system);
    ~Reverb() = default;
    /// 1 within the minimum distance of the listener, falling to 0 at the maximum.
    float WeightAt(const FMOD_VECTOR& listener) const;

    System* m_System;
    FMOD_VECTOR m_Position{0, 0, 0};
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    FMOD_REVERB_PROPERTIES m_Properties{};
    bool m_Active = true;
};
}  // namespace FMOD
