/*
 * Gives each test a new device on an offscreen target and keeps a copy of the state entry table,
 * which TearDown puts back after any counting.
 */
#include "GLES20DeviceFixture.h"


void GLES20DeviceTest::SetUp()
{
    GLESContextTest::SetUp();
    if (HasFatalFailure())
        return;
    m_SavedFunctions = GetGLESStateFunctions();
    m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth16);
    InitGraphicsCapsGLES20(m_Caps->Caps(), 512);
    RecreateDevice();
}

void GLES20DeviceTest::RecreateDevice()
{
    // The old device is destroyed first, and the target is bound before the new device is
    // constructed.
    m_Device.reset();
    m_Target.Bind();
    m_Device.reset(new GfxDeviceGLES20());
    ResetDeviceView(*m_Device, kWidth, kHeight);
}

void GLES20DeviceTest::TearDown()
{
    // Restored before the device goes, so its destructor runs without counting wrappers.
    GetGLESStateFunctions() = m_SavedFunctions;
    m_Device.reset();
    m_Target.Destroy();
    GLESContextTest::TearDown();
}

void GLES20DeviceTest::CountCalls()
{
    CountGLESStateCalls(m_SavedFunctions);
}

std::vector<int> GLES20DeviceTest::PixelAt(int x, int y)
{
    return ReadDevicePixel(*m_Device, x, y);
}

void GLES20DeviceTest::ClearTo(float r, float g, float b, float a)
{
    ClearDeviceTo(*m_Device, r, g, b, a);
}

void GLES20DeviceTest::Opaque()
{
    SetOpaqueStates(*m_Device);
}
