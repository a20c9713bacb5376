// EAGLContext over Mesa's EGL: the requested API is what the context reports, whatever
// version Mesa hands out for it; sharing goes through any live member of the group.
#include "Platform/GL/EAGLContext.h"

#include "Platform/GL/GLPlatform.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <algorithm>

namespace {
// Mirrors the last successful SetCurrentContext and owns nothing; the destructor clears it so it
// cannot point to a deleted context.
EAGLContext* s_CurrentContext = nullptr;

// Filled completely or not at all, so callers may test one pointer and use all three.
struct FenceFunctions {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
};

// The fence functions where the platform's display offers them; all null otherwise.
const FenceFunctions& Fences()
{
    static FenceFunctions s_Functions;
    static EGLDisplay s_Display = EGL_NO_DISPLAY;
    EGLDisplay display = GLPlatform::GetDisplay();
    // The lookup is repeated when the display changes, because the extension and its functions
    // belong to one display.
    if (display != s_Display) {
        s_Display = display;
        s_Functions = FenceFunctions();
        if (display != EGL_NO_DISPLAY &&
            GLPlatform::HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
            s_Functions.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
            s_Functions.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
            s_Functions.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
            if (s_Functions.create == nullptr || s_Functions.wait == nullptr || s_Functions.destroy == nullptr)
                s_Functions = FenceFunctions();
        }
    }
    return s_Functions;
}

// Asks the context current on this thread; 0 means that no renderbuffer is bound.
GLuint BoundRenderbuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}
}

EGLContext EAGLSharegroup::GetShareContext() const
{
    // An empty group yields no share context, so the next context starts a fresh set of objects.
    return m_Members.empty() ? EGL_NO_CONTEXT : m_Members.front()->GetEGLContext();
}

EAGLContext::EAGLContext(EAGLRenderingAPI api, EGLContext context, const std::shared_ptr<EAGLSharegroup>& sharegroup)
    : m_API(api), m_Context(context), m_Sharegroup(sharegroup)
{
    // The group keeps plain pointers while the context holds the group alive; the destructor takes
    // the entry out again.
    m_Sharegroup->m_Members.push_back(this);
}

EAGLContext* EAGLContext::Create(EAGLRenderingAPI api, const std::shared_ptr<EAGLSharegroup>& sharegroup)
{
    if (!GLPlatform::Initialize() || !GLPlatform::IsApiSupported(api))
        return nullptr;
    std::shared_ptr<EAGLSharegroup> group = sharegroup ? sharegroup : std::make_shared<EAGLSharegroup>();
    // The value of the API enum doubles as the OpenGL ES major version.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, static_cast<EGLint>(api), EGL_NONE};
    EGLContext context =
        eglCreateContext(GLPlatform::GetDisplay(), GLPlatform::GetConfig(), group->GetShareContext(), attributes);
    if (context == EGL_NO_CONTEXT) {
        ErrorString(FormatString("EAGLContext: no OpenGL ES %d context (EGL error 0x%04X)", static_cast<int>(api),
                                 eglGetError())
                        .c_str());
        return nullptr;
    }
    return new EAGLContext(api, context, group);
}

EAGLContext::~EAGLContext()
{
    // Unbinding comes first: EGL puts off destroying a context that is still current.
    if (s_CurrentContext == this)
        SetCurrentContext(nullptr);
    if (m_PresentedFrameFence != EGL_NO_SYNC_KHR && Fences().destroy != nullptr)
        Fences().destroy(GLPlatform::GetDisplay(), m_PresentedFrameFence);
    std::vector<EAGLContext*>& members = m_Sharegroup->m_Members;
    // Leaves the group before the EGL context dies, so GetShareContext cannot hand out a destroyed
    // one.
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
    eglDestroyContext(GLPlatform::GetDisplay(), m_Context);
}

bool EAGLContext::SetCurrentContext(EAGLContext* context)
{
    EGLDisplay display = GLPlatform::GetDisplay();
    if (context == nullptr) {
        if (display != EGL_NO_DISPLAY)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        s_CurrentContext = nullptr;
        return true;
    }
    EGLSurface surface = GLPlatform::GetCurrentDrawSurface();
    // On failure the earlier context stays recorded, just as EGL leaves the earlier one bound.
    if (!eglMakeCurrent(display, surface, surface, context->m_Context))
        return false;
    s_CurrentContext = context;
    return true;
}

EAGLContext* EAGLContext::GetCurrentContext()
{
    return s_CurrentContext;
}

int EAGLContext::GetCurrentMaxTextureSize()
{
    // Asks EGL itself and not s_CurrentContext, since GL calls have no defined result without a
    // context.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? int(size) : 0;
}

// Gives the bound renderbuffer storage of the drawable's size and remembers the pair for
// PresentRenderbuffer. This context should be the current one, because the binding is read from
// the current context but recorded here.
bool EAGLContext::RenderbufferStorageFromDrawable(GLenum target, EAGLDrawable* drawable)
{
    GLuint renderbuffer = BoundRenderbuffer();
    if (target != GL_RENDERBUFFER || renderbuffer == 0)
        return false;
    if (drawable == nullptr) {
        // A null drawable releases the storage and forgets the pair, so presenting this
        // renderbuffer then returns false.
        glRenderbufferStorage(target, GL_RGBA8, 0, 0);
        m_DrawableStorage.erase(renderbuffer);
        return true;
    }
    GLenum format = drawable->GetDrawableProperties().colorFormat == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8;
    glRenderbufferStorage(target, format, static_cast<GLsizei>(drawable->GetDrawableWidth()),
                          static_cast<GLsizei>(drawable->GetDrawableHeight()));
    if (glGetError() != GL_NO_ERROR)
        return false;
    // Recorded after the storage succeeded. The pointer is not owned, so the drawable has to
    // outlive the entry.
    m_DrawableStorage[renderbuffer] = drawable;
    return true;
}

bool EAGLContext::PresentRenderbuffer(GLenum target)
{
    auto found = m_DrawableStorage.find(BoundRenderbuffer());
    if (target != GL_RENDERBUFFER || found == m_DrawableStorage.end())
        return false;
    EAGLDrawable* drawable = found->second;
    ++m_PresentCount;
    // The window shows the first drawable presented (the main display's layer).
    static EAGLDrawable* s_WindowDrawable = nullptr;
    // Being static, the choice holds across all contexts; later drawables take the fence path
    // instead.
    if (GLPlatform::IsWindowed() && s_WindowDrawable == nullptr)
        s_WindowDrawable = drawable;
    if (GLPlatform::IsWindowed() && s_WindowDrawable == drawable)
        GLPlatform::PresentRenderbufferToWindow(found->first, drawable->GetDrawableWidth(), drawable->GetDrawableHeight());
    else
        FencePresentedFrame();
    drawable->DidPresentRenderbuffer();
    return true;
}

// Without the wait nothing holds a run back whose frames cost the CPU little: frame after frame
// queued up for the software rasterizer, and the first finish (the quit's) waited for them all.
void EAGLContext::FencePresentedFrame()
{
    const FenceFunctions& fences = Fences();
    if (fences.create == nullptr) {
        glFlush();
        return;
    }
    EGLDisplay display = GLPlatform::GetDisplay();
    // The fence goes in behind the frame's commands and before the flush, so the flush submits it
    // too. The wait below passes no flush flag and relies on that.
    EGLSyncKHR fence = fences.create(display, EGL_SYNC_FENCE_KHR, nullptr);
    glFlush();
    // Without a new fence the older one is kept, and the next present waits for it.
    if (fence == EGL_NO_SYNC_KHR)
        return;
    if (m_PresentedFrameFence != EGL_NO_SYNC_KHR) {
        // Waits for the previous frame, not this one: presenting frame 3 blocks until frame 2 is
        // done, so the CPU and the rasterizer can overlap by one frame but no backlog builds up.
        fences.wait(display, m_PresentedFrameFence, 0, EGL_FOREVER_KHR);
        fences.destroy(display, m_PresentedFrameFence);
    }
    m_PresentedFrameFence = fence;
}
