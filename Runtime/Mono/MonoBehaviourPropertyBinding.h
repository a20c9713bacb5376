// The animation binding of a script component's enabled flag: a curve on "m_Enabled" reads 1
// or 0 and switches the behaviour on for any value outside (-0.001, 0.001). The animation
// binding cache registers it for class 114 under custom binding type 24 once that cache exists.
#pragma once

#include <cstdint>

class Behaviour;

class MonoBehaviourPropertyBinding {
public:
    enum { kBindingType = 24 };

    float GetFloatValue(const Behaviour& behaviour) const;
    void SetFloatValue(Behaviour& behaviour, float value) const;
    void SetPPtrValue(Behaviour&, int32_t) const {}
    int32_t GetPPtrValue(const Behaviour&) const { return 0; }
    /// True only for "m_Enabled" on a curve that is not an object-reference curve.
    bool GenerateBinding(const char* attribute, bool isPPtrCurve) const;
    /// 100001: a bool.
    int GetValueType() const { return 100001; }
};
