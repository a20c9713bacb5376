// Test fixture of the OpenGL ES 2.0 device on a 16x8 window framebuffer of Mesa, with counts of
// the buffer, framebuffer and draw calls the device makes through its state entry table.
#pragma once

#include "GLESCallCounts.h"
#include "GLESOffscreenTarget.h"
#include "GLESTestContext.h"

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

#include <memory>
#include <vector>

class GLES20DeviceTest : public GLESContextTest {
protected:
    static const int kWidth = 16;
    static const int kHeight = 8;

    void SetUp() override;
    void TearDown() override;
    /// Rebuilds the device with the capabilities as they are now (after a test changed them).
    void RecreateDevice();
    /// Starts counting calls (from zero).
    void CountCalls();
    /// The pixel (x, y) of the current target, RGBA.
    std::vector<int> PixelAt(int x, int y);
    void ClearTo(float r, float g, float b, float a = 1.0f);
    void Opaque();

    std::unique_ptr<GfxDeviceGLES20> m_Device;
    GLESStateFunctions m_SavedFunctions;
    GLESOffscreenFramebuffer m_Target;
};
