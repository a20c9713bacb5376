#include "Runtime/IMGUI/GUIClipRect.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
/// Where the opaque inside of the clip texture begins and how much of the texture it spans.
constexpr float kClipInsideStart = 1.0f / kGUIClipTextureSize;
constexpr float kClipInsideSpan = 1.0f - 2.0f * kClipInsideStart;

Rectf s_ClipRect(0.0f, 0.0f, 1.0f, 1.0f);

/// Scale and translation of one axis; an empty side sends every point to the frame at 0.
void ClipAxis(float start, float size, float& scale, float& translation)
{
    if (size > 0.0f) {
        scale = kClipInsideSpan / size;
        translation = kClipInsideStart - start * scale;
    } else {
        scale = 0.0f;
        translation = 0.0f;
    }
}
}

Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    ClipAxis(rect.x, rect.width, matrix.Get(0, 0), matrix.Get(0, 3));
    ClipAxis(rect.y, rect.height, matrix.Get(1, 1), matrix.Get(1, 3));
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    s_ClipRect = rect;
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().SetMatrixParam(kShaderMatGUIClip, MakeGUIClipTextureMatrix(rect));
}

const Rectf& GetGUIClipRect()
{
    return s_ClipRect;
}
