#include "GLES20DeviceFixture.h"

#include "Runtime/Core/Math/Matrix4x4f.h"

namespace {
GLESStateFunctions s_Wrapped;

void CountGenBuffers(GLsizei count, GLuint* buffers)
{
    GetGLES20CallCounts().genBuffers += count;
    s_Wrapped.genBuffers(count, buffers);
}
void CountBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    ++GetGLES20CallCounts().bufferData;
    s_Wrapped.bufferData(target, size, data, usage);
}
void CountBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    ++GetGLES20CallCounts().bufferSubData;
    s_Wrapped.bufferSubData(target, offset, size, data);
}
void CountGenFramebuffers(GLsizei count, GLuint* framebuffers)
{
    GetGLES20CallCounts().genFramebuffers += count;
    s_Wrapped.genFramebuffers(count, framebuffers);
}
void CountDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    GetGLES20CallCounts().draws.push_back({mode, count});
    s_Wrapped.drawArrays(mode, first, count);
}
void CountDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    GetGLES20CallCounts().draws.push_back({mode, count});
    s_Wrapped.drawElements(mode, count, type, indices);
}
}

GLES20CallCounts& GetGLES20CallCounts()
{
    static GLES20CallCounts counts;
    return counts;
}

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
    m_Device.reset();
    m_Target.Bind();
    m_Device.reset(new GfxDeviceGLES20());
    m_Device->SetViewport(0, 0, kWidth, kHeight);
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetWorldMatrix(identity);
}

void GLES20DeviceTest::TearDown()
{
    GetGLESStateFunctions() = m_SavedFunctions;
    m_Device.reset();
    m_Target.Destroy();
    GLESContextTest::TearDown();
}

void GLES20DeviceTest::CountCalls()
{
    GetGLES20CallCounts() = GLES20CallCounts();
    GLESStateFunctions& table = GetGLESStateFunctions();
    s_Wrapped = m_SavedFunctions;
    table.genBuffers = CountGenBuffers;
    table.bufferData = CountBufferData;
    table.bufferSubData = CountBufferSubData;
    table.genFramebuffers = CountGenFramebuffers;
    table.drawArrays = CountDrawArrays;
    table.drawElements = CountDrawElements;
}

std::vector<int> GLES20DeviceTest::PixelAt(int x, int y)
{
    uint8_t pixel[4] = {0, 0, 0, 0};
    EXPECT_TRUE(m_Device->CaptureScreenshot(x, y, 1, 1, pixel));
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void GLES20DeviceTest::ClearTo(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
}

void GLES20DeviceTest::Opaque()
{
    m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthFunc = kFuncAlways;
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
}
