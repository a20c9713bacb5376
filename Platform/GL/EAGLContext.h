// A rendering context of one OpenGL ES API over an EGL context, grouped with the contexts it
// shares objects with. Gives a bound renderbuffer its storage from a drawable and presents it;
// a present holds the renderer to one frame ahead of the GPU, as a display's swap chain does.
// Main thread only.
#pragma once

#include "Platform/GL/EAGLDrawable.h"
#include "Platform/GL/GLES.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <map>
#include <memory>
#include <vector>

enum EAGLRenderingAPI { kEAGLRenderingAPIOpenGLES1 = 1, kEAGLRenderingAPIOpenGLES2 = 2, kEAGLRenderingAPIOpenGLES3 = 3 };

class EAGLContext;

/// The contexts that share textures, buffers and renderbuffers.
class EAGLSharegroup {
public:
    EGLContext GetShareContext() const;

private:
    friend class EAGLContext;
    std::vector<EAGLContext*> m_Members;
};

class EAGLContext {
public:
    /// A new context of the API in a new sharegroup, or in `sharegroup` when given; null when
    /// the simulated GPU does not offer the API or EGL cannot make the context.
    static EAGLContext* Create(EAGLRenderingAPI api, const std::shared_ptr<EAGLSharegroup>& sharegroup = nullptr);
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    EAGLRenderingAPI GetAPI() const { return m_API; }
    const std::shared_ptr<EAGLSharegroup>& GetSharegroup() const { return m_Sharegroup; }
    EGLContext GetEGLContext() const { return m_Context; }

    /// Makes the context current on this thread (null: none); false when EGL refuses.
    static bool SetCurrentContext(EAGLContext* context);
    static EAGLContext* GetCurrentContext();
    /// The largest texture side (GL_MAX_TEXTURE_SIZE) of the GL context current on this thread;
    /// 0 when none is current.
    static int GetCurrentMaxTextureSize();

    /// Gives the renderbuffer bound to `target` storage of the drawable's pixel size and colour
    /// format; a null drawable releases the storage. The context must be current.
    bool RenderbufferStorageFromDrawable(GLenum target, EAGLDrawable* drawable);
    /// Presents the renderbuffer bound to `target`, which must have storage from a drawable.
    /// Off a window the frame's commands are flushed with a fence behind them, and the call
    /// returns once the frame presented before it is finished (where the display offers fences:
    /// EGL_KHR_fence_sync): the GPU is never more than the frame just presented behind.
    bool PresentRenderbuffer(GLenum target);
    unsigned GetPresentCount() const { return m_PresentCount; }

private:
    EAGLContext(EAGLRenderingAPI api, EGLContext context, const std::shared_ptr<EAGLSharegroup>& sharegroup);

    EAGLRenderingAPI m_API;
    EGLContext m_Context;
    std::shared_ptr<EAGLSharegroup> m_Sharegroup;
    void FencePresentedFrame();

    std::map<GLuint, EAGLDrawable*> m_DrawableStorage;
    unsigned m_PresentCount = 0;
    // The fence behind the last presented frame's commands; none before the first present.
    EGLSyncKHR m_PresentedFrameFence = EGL_NO_SYNC_KHR;
};
