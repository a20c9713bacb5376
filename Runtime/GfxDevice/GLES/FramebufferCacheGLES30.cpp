/*
 * Keeps one GL framebuffer for each combination of attached surfaces, and one renderbuffer for
 * each format and size, creating them on first request. A key holds plain surface pointers, so a
 * surface has to be passed to RemoveSurface before it is destroyed; otherwise a later surface at
 * the same address could match a stale entry. Binding is a separate step that also selects the
 * draw buffers and carries out discards pending on the surfaces. GL work needs a current context,
 * and ForgetNames drops everything without one.
 */
#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <algorithm>

namespace {
/// Colour attachments, then depth and stencil.
const int kMaxDiscards = kMaxColorSurfacesGLES30 + 2;

const char* FramebufferStatusName(GLenum status)
{
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "INCOMPLETE_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "INCOMPLETE_MISSING_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
            return "INCOMPLETE_DIMENSIONS";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "UNSUPPORTED";
        default:
            return "unknown error";
    }
}

bool IsAttachable(const RenderSurfaceGLES30* surface)
{
    return surface != nullptr && !surface->IsDummy();
}
}

// Gives the strict ordering the lookup relies on. Pointers go through std::less because the
// built-in < is unspecified for unrelated objects. Every colour slot is compared, even those past
// colorCount, so keys that differ only there are separate entries.
bool FramebufferKeyGLES30::operator<(const FramebufferKeyGLES30& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    if (depth != other.depth)
        return std::less<const RenderSurfaceGLES30*>()(depth, other.depth);
    if (face != other.face)
        return face < other.face;
    for (int i = 0; i < kMaxColorSurfacesGLES30; ++i)
        if (colors[i] != other.colors[i])
            return std::less<const RenderSurfaceGLES30*>()(colors[i], other.colors[i]);
    return false;
}

bool FramebufferKeyGLES30::operator==(const FramebufferKeyGLES30& other) const
{
    return !(*this < other) && !(other < *this);
}

// Both sides are compared as base pointers. Null is never held, although empty slots are null, so
// removing a null surface drops nothing.
bool FramebufferKeyGLES30::Holds(const RenderSurfaceBase* surface) const
{
    if (surface == nullptr)
        return false;
    if (depth != nullptr && static_cast<const RenderSurfaceBase*>(depth) == surface)
        return true;
    for (int i = 0; i < colorCount; ++i)
        if (colors[i] != nullptr && static_cast<const RenderSurfaceBase*>(colors[i]) == surface)
            return true;
    return false;
}

RenderSurfaceGLES30* FramebufferKeyGLES30::FirstColorAttachment() const
{
    for (int i = 0; i < colorCount; ++i)
        if (IsAttachable(colors[i]))
            return colors[i];
    return nullptr;
}

bool FramebufferKeyGLES30::HasColorAttachment() const
{
    return FirstColorAttachment() != nullptr;
}

// Without a current context the names cannot be deleted, so they are only forgotten.
FramebufferCacheGLES30::~FramebufferCacheGLES30()
{
    if (EAGLContext::GetCurrentContext() == nullptr) {
        ForgetNames();
        return;
    }
    for (auto& entry : m_Framebuffers)
        glDeleteFramebuffers(1, &entry.second->name);
    m_Framebuffers.clear();
    m_RenderBuffers.clear();
}

// Returns the cached record, or makes one. The cache owns the record, and the pointer lasts until
// the entry is removed. existingName matters only on a miss: a nonzero name is adopted as it is,
// with nothing attached or checked, and is later deleted like the cache's own.
FramebufferGLES30* FramebufferCacheGLES30::GetFramebuffer(const FramebufferKeyGLES30& key, GLuint existingName)
{
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second.get();
    std::unique_ptr<FramebufferGLES30> framebuffer(new FramebufferGLES30());
    framebuffer->key = key;
    if (existingName != 0) {
        framebuffer->name = existingName;
    } else {
        GLint previous = 0;
        // Attaching requires the new framebuffer to be bound, so the caller's binding is
        // remembered and put back afterwards.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GetGLESStateFunctions().genFramebuffers(1, &framebuffer->name);
        GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
        for (int i = 0; i < key.colorCount; ++i)
            if (IsAttachable(key.colors[i]))
                key.colors[i]->AttachColor(i, key.face);
        if (IsAttachable(key.depth))
            key.depth->AttachDepth(key.face);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete framebuffer is logged but still cached, so later requests for the key
        // return it without another message.
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ErrorString(FormatString("Framebuffer is not complete: %s", FramebufferStatusName(status)).c_str());
        GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    FramebufferGLES30* record = framebuffer.get();
    m_Framebuffers.emplace(key, std::move(framebuffer));
    return record;
}

RenderBufferGLES30* FramebufferCacheGLES30::GetRenderBuffer(GLenum format, int width, int height)
{
    const RenderBufferKey key(format, width, height);
    auto found = m_RenderBuffers.find(key);
    if (found != m_RenderBuffers.end())
        return found->second.get();
    RenderBufferGLES30* buffer = new RenderBufferGLES30(width, height, 1, format);
    m_RenderBuffers.emplace(key, std::unique_ptr<RenderBufferGLES30>(buffer));
    return buffer;
}

// A format of 0 leaves that attachment out. Repeated calls get the same renderbuffers, hence the
// same key and the same framebuffer.
FramebufferGLES30* FramebufferCacheGLES30::GetResolveFramebuffer(GLenum colorFormat, GLenum depthFormat, int width,
                                                                 int height)
{
    FramebufferKeyGLES30 key;
    if (colorFormat != 0) {
        key.colors[0] = GetRenderBuffer(colorFormat, width, height);
        key.colorCount = 1;
    }
    if (depthFormat != 0)
        key.depth = GetRenderBuffer(depthFormat, width, height);
    return GetFramebuffer(key);
}

int FramebufferCacheGLES30::RemoveSurface(const RenderSurfaceBase* surface)
{
    int removed = 0;
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();) {
        if (!entry->first.Holds(surface)) {
            ++entry;
            continue;
        }
        glDeleteFramebuffers(1, &entry->second->name);
        // erase returns the next entry, so the iterator is advanced by hand only for entries that
        // stay.
        entry = m_Framebuffers.erase(entry);
        ++removed;
    }
    return removed;
}

// Names are set to 0 before the records are destroyed, so no destructor finds a name that belongs
// to a lost context.
void FramebufferCacheGLES30::ForgetNames()
{
    for (auto& entry : m_Framebuffers)
        entry.second->name = 0;
    for (auto& entry : m_RenderBuffers)
        entry.second->renderbufferName = 0;
    m_Framebuffers.clear();
    m_RenderBuffers.clear();
}

// Binds the framebuffer, sets its draw buffers, then invalidates the attachments whose discard is
// pending. Each flag is cleared as it is collected, so one request discards once. Name 0 is the
// window's framebuffer, for which GL expects GL_COLOR, GL_DEPTH and GL_STENCIL instead of
// attachment names.
void BindFramebufferGLES30(FramebufferGLES30& framebuffer)
{
    const FramebufferKeyGLES30& key = framebuffer.key;
    const bool window = framebuffer.name == 0;
    // Slots without a real surface draw nowhere: GL wants GL_NONE at their place in the list.
    GLenum drawBuffers[kMaxColorSurfacesGLES30];
    GLsizei drawCount = 0;
    GLenum discards[kMaxDiscards];
    GLsizei discardCount = 0;
    for (int i = 0; i < key.colorCount; ++i) {
        RenderSurfaceGLES30* color = key.colors[i];
        drawBuffers[i] = IsAttachable(color) ? GL_COLOR_ATTACHMENT0 + GLenum(i) : GLenum(GL_NONE);
        // The count ends at the last real surface. Slots real, dummy, real, dummy give attachment
        // 0, GL_NONE, attachment 2 and a count of 3.
        if (drawBuffers[i] != GL_NONE)
            drawCount = i + 1;
        if (color != nullptr && color->IsDiscardPending()) {
            discards[discardCount++] = window ? GLenum(GL_COLOR) : GL_COLOR_ATTACHMENT0 + GLenum(i);
            color->SetDiscardPending(false);
        }
    }
    if (IsAttachable(key.depth) && key.depth->IsDiscardPending()) {
        discards[discardCount++] = window ? GLenum(GL_DEPTH) : GLenum(GL_DEPTH_ATTACHMENT);
        discards[discardCount++] = window ? GLenum(GL_STENCIL) : GLenum(GL_STENCIL_ATTACHMENT);
        key.depth->SetDiscardPending(false);
    }
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    if (window) {
        // The default framebuffer accepts a single entry here, GL_BACK or GL_NONE, so the list
        // built above does not apply.
        const GLenum back = GL_BACK;
        gl.drawBuffers(1, &back);
    } else {
        gl.drawBuffers(drawCount, drawBuffers);
    }
    // This acts on the bound framebuffer, so it has to follow the bind.
    if (discardCount > 0)
        gl.invalidateFramebuffer(GL_FRAMEBUFFER, discardCount, discards);
}

// Binds by name alone, without a cache record, and leaves pending discards untouched.
void BindDisplayFramebufferGLES30(GLuint name)
{
    const GLenum drawBuffer = name == 0 ? GLenum(GL_BACK) : GLenum(GL_COLOR_ATTACHMENT0);
    GetGLESStateFunctions().bindFramebuffer(GL_FRAMEBUFFER, name);
    GetGLESStateFunctions().drawBuffers(1, &drawBuffer);
}
