// Test fixture of the OpenGL ES 3.0 device on a 16x8 framebuffer (RGBA8 colour, 24-bit depth
// with stencil) of a Mesa 3.x context, with the data-buffer pool emptied around each test and the
// device's buffer, framebuffer, vertex-array and draw calls counted through its state table.
#pragma once

#include "GLESCallCounts.h"
#include "GLESOffscreenTarget.h"
#include "GLESTestContext.h"

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include <memory>
#include <vector>

class GLES30DeviceTest : public GLESContextTest {
protected:
    static const int kWidth = 16;
    static const int kHeight = 8;

    void SetUp() override;
    void TearDown() override;
    /// Rebuilds the device with the capabilities as they are now (after a test changed them).
    void RecreateDevice();
    /// Starts counting calls (from zero).
    void CountCalls();
    /// Stops counting.
    void StopCounting();
    /// The pixel (x, y) of the current target, RGBA.
    std::vector<int> PixelAt(int x, int y) { return ReadDevicePixel(*m_Device, x, y); }
    void ClearTo(float r, float g, float b, float a = 1.0f) { ClearDeviceTo(*m_Device, r, g, b, a); }
    void Opaque() { SetOpaqueStates(*m_Device); }

    std::unique_ptr<GfxDeviceGLES30> m_Device;
    GLESStateFunctions m_SavedFunctions;
    GLESOffscreenFramebuffer m_Target;
};
