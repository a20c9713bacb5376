// The enabled-flag binding's value rules.
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include <cstring>

#include "Runtime/Objects/Behaviour.h"

namespace {
const float kEnabledThreshold = 0.001f;
}

float MonoBehaviourPropertyBinding::GetFloatValue(const Behaviour& behaviour) const
{
    return behaviour.GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(Behaviour& behaviour, float value) const
{
    // Both comparisons are strict, so the threshold itself still means off, while 0.5 and -1 mean
    // on. NaN fails both and switches the behaviour off.
    behaviour.SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool isPPtrCurve) const
{
    // An object-reference curve is refused before its name is compared.
    return !isPPtrCurve && std::strcmp(attribute, "m_Enabled") == 0;
}
