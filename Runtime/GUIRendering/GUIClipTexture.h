// The GUI clip texture: 16 by 16 alpha texels, opaque inside a one-texel transparent frame,
// sampled by the GUI shaders at the coordinates the clip matrix gives. Made on first need, kept
// for the run, and bound in the global property sheet as "_GUIClipTexture". Main thread only.
#pragma once

#include <cstdint>

class Texture2D;

/// Makes the clip texture and binds it globally unless it exists; nothing before the global
/// property sheet exists.
void InitializeGUIClipTexture();
/// Null before InitializeGUIClipTexture.
Texture2D* GetGUIClipTexture();
/// The value of a clip texel: 0 on the frame, 255 inside.
uint8_t GUIClipTexelValue(int x, int y, int width, int height);
/// Forgets the texture (the object registry owns it); for engine clean-up and tests.
void ForgetGUIClipTexture();
