// Test fixture support: a current OpenGL ES 2.0 or 3.0 context on an EGL pbuffer with the
// capabilities probed into the global record (restored afterwards), and a counter of GL calls
// made through the common layer's entry table.
#pragma once

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class GLESContextTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The probe sets up the binary cache: keep its files in a device root of the test.
        char pattern[] = "/tmp/orvel-glestest-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        Device::SetDeviceRoot(m_Root);
        m_Context.reset(EAGLContext::Create(GetParam() == 3 ? kEAGLRenderingAPIOpenGLES3 : kEAGLRenderingAPIOpenGLES2));
        ASSERT_NE(nullptr, m_Context);
        EAGLContext::SetCurrentContext(m_Context.get());
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        ProbeGraphicsCapsGLES(m_Caps->Caps(), GetParam(), 512);
        m_SavedFunctions = GetGLESProgramFunctions();
        InvalidateProgramCacheGLES();
    }
    void TearDown() override
    {
        GetGLESProgramFunctions() = m_SavedFunctions;
        InvalidateProgramCacheGLES();
        m_Caps.reset();
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        SetShaderBinaryCacheFolder("");
        Device::SetDeviceRoot("");
        DeleteFileOrDirectory(m_Root.c_str());
    }
    int Version() const { return GetParam() == 3 ? 300 : 200; }

    std::unique_ptr<EAGLContext> m_Context;
    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    GLESProgramFunctions m_SavedFunctions;
    std::string m_Root;
};

class GfxDevice;

/// The pixel (x, y) of the device's current target, RGBA.
std::vector<int> ReadDevicePixel(GfxDevice& device, int x, int y);
/// Clears colour and depth.
void ClearDeviceTo(GfxDevice& device, float r, float g, float b, float a = 1.0f);
/// The viewport over the whole target and identity projection, view and world matrices.
void ResetDeviceView(GfxDevice& device, int width, int height);
/// No blending, no culling, depth test always.
void SetOpaqueStates(GfxDevice& device);
/// A quad over the whole target at depth z (clip space), in the colour, with the depth test and
/// depth writes given.
void DrawDeviceQuadAt(GfxDevice& device, float z, float r, float g, float b, CompareFunction test, bool write);

/// Counts of calls through the entry table while installed.
struct GLCallCounts {
    int uniform4fv = 0;
    int uniform1iv = 0;
    int compileShader = 0;
    int linkProgram = 0;
    GLint lastInts[4] = {};
};
GLCallCounts& GetGLCallCounts();
/// Replaces the counted entries with counting wrappers of the current ones (and zeroes the counts).
void InstallGLCallCounter();
