/*
 * Counts GL calls made through the program entry table and offers small helpers that clear, draw
 * to and read back a GfxDevice. InstallGLCallCounter saves the table and swaps in wrappers, which
 * raise a shared count and then forward to the saved entry, so GL still does the work. The install
 * must come before any wrapper runs, and whoever installs puts the table back afterwards.
 */
#include "GLESTestContext.h"

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstring>

namespace {
GLESProgramFunctions s_Wrapped;

void CountUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    ++GetGLCallCounts().uniform4fv;
    s_Wrapped.uniform4fv(location, count, value);
}
void CountUniform1iv(GLint location, GLsizei count, const GLint* value)
{
    ++GetGLCallCounts().uniform1iv;
    // Only the first integer is kept, so value must point to at least one.
    GetGLCallCounts().lastInts[0] = value[0];
    s_Wrapped.uniform1iv(location, count, value);
}
void CountCompileShader(GLuint shader)
{
    ++GetGLCallCounts().compileShader;
    s_Wrapped.compileShader(shader);
}
void CountLinkProgram(GLuint program)
{
    ++GetGLCallCounts().linkProgram;
    s_Wrapped.linkProgram(program);
}
}

GLCallCounts& GetGLCallCounts()
{
    static GLCallCounts counts;
    return counts;
}

void InstallGLCallCounter()
{
    GetGLCallCounts() = GLCallCounts();
    GLESProgramFunctions& table = GetGLESProgramFunctions();
    // The copy is taken before the entries change. The table must hold uncounted entries at this
    // point: saving a wrapper here would make it forward to itself without end.
    s_Wrapped = table;
    table.uniform4fv = CountUniform4fv;
    table.uniform1iv = CountUniform1iv;
    table.compileShader = CountCompileShader;
    table.linkProgram = CountLinkProgram;
}

std::vector<int> ReadDevicePixel(GfxDevice& device, int x, int y)
{
    uint8_t pixel[4] = {0, 0, 0, 0};
    // A failed capture is reported without ending the test, and the zeros set above are what the
    // caller gets if nothing was written.
    EXPECT_TRUE(device.CaptureScreenshot(x, y, 1, 1, pixel));
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void ClearDeviceTo(GfxDevice& device, float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    device.Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
}

void SetOpaqueStates(GfxDevice& device)
{
    device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthFunc = kFuncAlways;
    device.SetDepthState(device.CreateDepthState(depth));
}

// Sets the depth state only; blending, culling and matrices stay as the caller left them. The
// corners run clockwise in clip space, which matters once culling is on.
void DrawDeviceQuadAt(GfxDevice& device, float z, float r, float g, float b, CompareFunction test, bool write)
{
    GfxDepthState depth;
    depth.depthFunc = test;
    depth.depthWrite = write ? 1 : 0;
    device.SetDepthState(device.CreateDepthState(depth));
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(r, g, b, 1);
    device.ImmediateVertex(-1, -1, z);
    device.ImmediateVertex(-1, 1, z);
    device.ImmediateVertex(1, 1, z);
    device.ImmediateVertex(1, -1, z);
    device.ImmediateEnd();
}

void ResetDeviceView(GfxDevice& device, int width, int height)
{
    device.SetViewport(0, 0, width, height);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}
