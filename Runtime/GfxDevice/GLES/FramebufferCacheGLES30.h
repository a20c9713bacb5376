// The framebuffers of the OpenGL ES 3.0 device, one per combination of render surfaces ever made
// current, and the single-sampled render buffers used for resolves, read-backs and grabs; both
// made on first use and kept until a surface they hold is destroyed. Binding a framebuffer sets
// its draw buffers and invalidates the attachments whose discard was deferred. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"

#include <map>
#include <memory>
#include <tuple>

enum { kMaxColorSurfacesGLES30 = 4 };

/// The identity of a framebuffer: its surfaces and the cube face.
struct FramebufferKeyGLES30 {
    int32_t colorCount = 0;
    RenderSurfaceGLES30* colors[kMaxColorSurfacesGLES30] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES30* depth = nullptr;
    /// -1 when not a cube face.
    int32_t face = -1;

    /// Ordered by colour count, depth surface, face, then the colour surfaces in slot order.
    bool operator<(const FramebufferKeyGLES30& other) const;
    bool operator==(const FramebufferKeyGLES30& other) const;
    bool Holds(const RenderSurfaceBase* surface) const;
    /// Some colour slot below the count holds a surface that is not a dummy.
    bool HasColorAttachment() const;
    /// The first colour surface below the count that is not a dummy, or null.
    RenderSurfaceGLES30* FirstColorAttachment() const;
};

struct FramebufferGLES30 {
    GLuint name = 0;
    FramebufferKeyGLES30 key;
};

class FramebufferCacheGLES30 {
public:
    FramebufferCacheGLES30() = default;
    /// Deletes the GL framebuffers and the intermediate render buffers (context current).
    ~FramebufferCacheGLES30();
    FramebufferCacheGLES30(const FramebufferCacheGLES30&) = delete;
    FramebufferCacheGLES30& operator=(const FramebufferCacheGLES30&) = delete;

    /// The framebuffer of the key, made on a miss: around `existingName` when given, else a new
    /// GL framebuffer with the surfaces attached and its completeness checked (an incomplete one
    /// logs its status and is kept).
    FramebufferGLES30* GetFramebuffer(const FramebufferKeyGLES30& key, GLuint existingName = 0);
    /// The single-sampled render buffer of the format and size, made on a miss.
    RenderBufferGLES30* GetRenderBuffer(GLenum format, int width, int height);
    /// The framebuffer of intermediate render buffers of the two formats (none for 0).
    FramebufferGLES30* GetResolveFramebuffer(GLenum colorFormat, GLenum depthFormat, int width, int height);
    /// Deletes every framebuffer that holds the surface; returns how many.
    int RemoveSurface(const RenderSurfaceBase* surface);
    /// Forgets every GL name and frees the records without GL calls (the context is gone).
    void ForgetNames();

    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    size_t GetRenderBufferCount() const { return m_RenderBuffers.size(); }

private:
    typedef std::tuple<GLenum, int, int> RenderBufferKey;
    std::map<FramebufferKeyGLES30, std::unique_ptr<FramebufferGLES30>> m_Framebuffers;
    std::map<RenderBufferKey, std::unique_ptr<RenderBufferGLES30>> m_RenderBuffers;
};

/// Binds the framebuffer to GL_FRAMEBUFFER, sets its draw buffers and invalidates the
/// attachments of its surfaces whose discard is pending (clearing the flags).
void BindFramebufferGLES30(FramebufferGLES30& framebuffer);
/// Binds a display's (or the window's) framebuffer with its one draw buffer.
void BindDisplayFramebufferGLES30(GLuint name);
