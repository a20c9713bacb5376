// The curves between gamma-space colour values (as stored) and linear-space values (as shaders
// read them when the active colour space is linear).
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"

float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
/// Converts r, g and b; alpha stays as given.
ColorRGBA GammaToLinearSpace(const ColorRGBA& color);
ColorRGBA LinearToGammaSpace(const ColorRGBA& color);
