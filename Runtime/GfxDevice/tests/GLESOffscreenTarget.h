// Off-screen drawing for suites and benchmarks that bring their own set-up: an OpenGL ES 2.0 or
// 3.0 context current on a pbuffer with the device root in a fresh temporary folder and the
// capabilities record overridden, and a framebuffer of renderbuffers to draw into.
#pragma once

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstdlib>
#include <memory>
#include <string>

/// A current OpenGL ES 2.0 (or 3.0) context for one suite: the device root in a fresh temporary
/// folder (the capability probe keeps its shader binary cache there), and the capabilities record
/// overridden until Stop, probed by Start when asked.
class GLESTestSession {
public:
    /// False, with nothing left current, when the folder or the context cannot be made. The
    /// folder is named after the suite; `api` is 2 or 3.
    bool Start(const char* suiteName, bool probeCaps, int api = 2)
    {
        std::string pattern = std::string("/tmp/orvel-") + suiteName + "-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr)
            return false;
        m_Root = pattern;
        Device::SetDeviceRoot(m_Root);
        m_Context.reset(EAGLContext::Create(api == 3 ? kEAGLRenderingAPIOpenGLES3 : kEAGLRenderingAPIOpenGLES2));
        if (m_Context == nullptr)
        {
            Stop();
            return false;
        }
        EAGLContext::SetCurrentContext(m_Context.get());
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        if (probeCaps)
            ProbeGraphicsCapsGLES(m_Caps->Caps(), api == 3 ? 3 : 2, kMaxTextureSizeForTests);
        return true;
    }
    /// Restores the capabilities record, drops the context and deletes the folder.
    void Stop()
    {
        m_Caps.reset();
        if (m_Context != nullptr)
            EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        SetShaderBinaryCacheFolder("");
        Device::SetDeviceRoot("");
        if (!m_Root.empty())
            DeleteFileOrDirectory(m_Root.c_str());
        m_Root.clear();
    }
    /// Makes the session's context current again (after another was).
    void MakeCurrent() { EAGLContext::SetCurrentContext(m_Context.get()); }
    GraphicsCaps& Caps() { return m_Caps->Caps(); }
    /// The temporary folder, for files a suite writes beside its frames.
    const std::string& Root() const { return m_Root; }

    /// The texture size limit the suites probe with.
    static const int kMaxTextureSizeForTests = 512;

private:
    std::string m_Root;
    std::unique_ptr<EAGLContext> m_Context;
    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
};

/// A framebuffer of renderbuffers of one size: RGBA8 colour and, when asked, a 16-bit depth or a
/// packed 24-bit depth with 8-bit stencil. Create leaves it bound.
class GLESOffscreenFramebuffer {
public:
    enum Depth { kNoDepth, kDepth16, kDepth24Stencil8 };

    void Create(int width, int height, Depth depth)
    {
        glGenRenderbuffers(1, &m_Color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        if (depth != kNoDepth)
        {
            glGenRenderbuffers(1, &m_Depth);
            glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
            glRenderbufferStorage(GL_RENDERBUFFER, depth == kDepth16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8_OES,
                                  width, height);
        }
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
        if (depth != kNoDepth)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        if (depth == kDepth24Stencil8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer); }
    bool IsComplete() const
    {
        Bind();
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    /// Deletes what Create made (the context must still be current).
    void Destroy()
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Color);
        if (m_Depth != 0)
            glDeleteRenderbuffers(1, &m_Depth);
        m_Framebuffer = m_Color = m_Depth = 0;
    }
    GLuint Framebuffer() const { return m_Framebuffer; }

private:
    GLuint m_Color = 0, m_Depth = 0, m_Framebuffer = 0;
};
