// Render-state values of a pass: each is a literal or a reference to a material property,
// resolved when the pass is applied.
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyNames.h"

struct StateValue {
    float value = 0.0f;
    /// -1: use `value`.
    ShaderPropertyID property = kNoShaderPropertyID;

    StateValue() = default;
    StateValue(float v, ShaderPropertyID p = kNoShaderPropertyID) : value(v), property(p) {}
    bool operator==(const StateValue& o) const { return value == o.value && property == o.property; }
};

struct StateColor {
    StateValue r, g, b, a;
    /// The colour as one vector property; -1 when none.
    ShaderPropertyID vectorProperty = kNoShaderPropertyID;

    StateColor() = default;
    StateColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};
