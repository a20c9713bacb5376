// Setting the device viewport from a float pixel rectangle, as GUI and camera code hand it over.
#pragma once

#include "Runtime/Core/Math/Rectf.h"

/// x and y rounded to floor(v + 0.5), width and height to v + 0.5 truncated (a negative size
/// gives 0); the result becomes the current device's viewport (nothing without a device).
void SetGLViewport(const Rectf& rect);
