// The clip rectangle of everything the GUI draws: its matrix maps the rectangle onto the opaque
// inside of the 16 by 16 GUI clip texture, so that the GUI shaders hide what falls outside by
// sampling that texture at the transformed position. Main thread only.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

/// Side of the GUI clip texture in texels.
constexpr int kGUIClipTextureSize = 16;

/// Maps the rectangle onto [1/16, 15/16]; an empty or negative side maps every point onto the
/// transparent frame.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);
/// Makes the rectangle the clip of what is drawn next and hands its matrix to the device.
void SetGUIClipRect(const Rectf& rect);
/// (0, 0, 1, 1) until the first SetGUIClipRect.
const Rectf& GetGUIClipRect();
