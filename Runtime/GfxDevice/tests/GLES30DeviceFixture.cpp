/*
 * Gives each test a new device on an offscreen target, restoring the state entry table afterwards.
 * The data-buffer pool is shared between tests, so it is emptied at both ends.
 */
#include "GLES30DeviceFixture.h"

#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES30.h"

void GLES30DeviceTest::SetUp()
{
    GLESContextTest::SetUp();
    if (HasFatalFailure())
        return;
    m_SavedFunctions = GetGLESStateFunctions();
    DataBufferPoolGLES30::Get().DeleteAll();
    m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth24Stencil8);
    InitGraphicsCapsGLES30(m_Caps->Caps(), 512);
    RecreateDevice();
}

void GLES30DeviceTest::RecreateDevice()
{
    m_Device.reset();
    m_Target.Bind();
    m_Device.reset(new GfxDeviceGLES30());
    ResetDeviceView(*m_Device, kWidth, kHeight);
}

void GLES30DeviceTest::TearDown()
{
    GetGLESStateFunctions() = m_SavedFunctions;
    m_Device.reset();
    // Comes after the device is gone but before the base TearDown.
    DataBufferPoolGLES30::Get().DeleteAll();
    m_Target.Destroy();
    GLESContextTest::TearDown();
}

void GLES30DeviceTest::CountCalls()
{
    CountGLESStateCalls(m_SavedFunctions);
}

void GLES30DeviceTest::StopCounting()
{
    // Only the table is put back; the counts so far stay readable.
    GetGLESStateFunctions() = m_SavedFunctions;
}
