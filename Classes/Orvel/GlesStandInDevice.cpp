// The stand-in device's GL work: render targets by framebuffer, a black clear and a
// full-screen textured quad drawn with a two-line GLSL ES 1.00 program.
#include "Classes/Orvel/GlesStandInDevice.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/GlesHelper.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/EngineString.h"

namespace {
const char* const kBlitVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_uv;\n"
    "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
const char* const kBlitFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";

GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        ErrorString((EngineString("blit shader did not compile: ") + log).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}

GlesStandInDevice::GlesStandInDevice(int apiLevel) : m_ApiLevel(apiLevel) {}

GlesStandInDevice::~GlesStandInDevice()
{
    if (EAGLContext::GetCurrentContext() != nullptr) {
        if (m_BlitProgram != 0)
            glDeleteProgram(m_BlitProgram);
        GLuint buffer = m_BlitBuffer;
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
    }
}

void GlesStandInDevice::FinishRendering()
{
    glFinish();
}

void GlesStandInDevice::ClearColorBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesStandInDevice::SetDepthTestAndWritesOff()
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

void GlesStandInDevice::SetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    RenderSurfaceBase* sized = color != nullptr ? color : depth;
    if (sized == nullptr)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, sized->framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(sized->width), static_cast<GLsizei>(sized->height));
}

bool GlesStandInDevice::PrepareBlitProgram()
{
    if (m_BlitProgram != 0)
        return true;
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kBlitVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kBlitFragmentShader);
    if (vertex == 0 || fragment == 0)
        return false;
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        ErrorString("blit program did not link");
        glDeleteProgram(program);
        return false;
    }
    m_BlitProgram = program;
    m_BlitTextureUniform = glGetUniformLocation(program, "u_texture");

    static const float kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    m_BlitBuffer = buffer;
    return true;
}

void GlesStandInDevice::DrawTextureFullScreen(unsigned textureName)
{
    if (!PrepareBlitProgram())
        return;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(m_BlitProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glUniform1i(m_BlitTextureUniform, 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_BlitBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    ++m_Stats.drawCalls;
    m_Stats.triangles += 2;
    m_Stats.vertices += 4;
}

void GlesStandInDevice::PresentFrame()
{
    ++m_PresentedFrames;
    OrvelFrameStats stats = m_Stats;
    m_Stats = OrvelFrameStats();
    NotifyShellPresent(&stats);
}

RenderSurfaceBase* GlesStandInDevice::MakeSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                  unsigned renderbufferName, unsigned width, unsigned height,
                                                  bool highPrecision, int samples, bool backBuffer, bool isColor)
{
    RenderSurfaceBase* surface = existing;
    if (surface == nullptr) {
        surface = new RenderSurfaceBase();
        ++m_LiveSurfaces;
    }
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = width;
    surface->height = height;
    surface->samples = samples < 1 ? 1 : samples;
    surface->highPrecision = highPrecision;
    surface->backBuffer = backBuffer;
    surface->isColor = isColor;
    return surface;
}

RenderSurfaceBase* GlesStandInDevice::CreateDisplayColorSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                                unsigned renderbufferName, unsigned width,
                                                                unsigned height, bool use32bitColor, int samples,
                                                                bool backBuffer)
{
    return MakeSurface(existing, textureName, renderbufferName, width, height, use32bitColor, samples, backBuffer, true);
}

RenderSurfaceBase* GlesStandInDevice::CreateDisplayDepthSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                                unsigned renderbufferName, unsigned width,
                                                                unsigned height, bool use24bitDepth, int samples,
                                                                bool backBuffer)
{
    return MakeSurface(existing, textureName, renderbufferName, width, height, use24bitDepth, samples, backBuffer, false);
}

void GlesStandInDevice::DestroyDisplaySurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_ActiveColor == surface)
        m_ActiveColor = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    delete surface;
    --m_LiveSurfaces;
}

void GlesStandInDevice::SetDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, unsigned framebuffer)
{
    if (color != nullptr)
        color->framebuffer = framebuffer;
    if (depth != nullptr)
        depth->framebuffer = framebuffer;
}
