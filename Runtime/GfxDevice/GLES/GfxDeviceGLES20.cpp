/*
 * Implements the OpenGL ES 2.0 device on top of the common GLES device: start-up and teardown,
 * texture binding, immediate-mode drawing and the creation of vertex buffers. Immediate vertices
 * collect in `m_ImmediateVertices` until `ImmediateEnd` streams them through the dynamic vertex
 * buffer, sets the attributes and draws. Texture units and render targets are cached, so after
 * foreign GL code has run `InvalidateState` must be called before the caches are relied on again.
 * It also drops pending immediate vertices and the quad index buffer, which the next quad draw
 * creates anew.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {
const int kQuadCount = 2048;
const int kIndicesPerQuad = 6;
const int kQuadIndexUploadBytes = 12288;
const int kGLES20ShadingLanguageVersion = 200;

}

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLESCommon(2, kGLES20ShadingLanguageVersion)
{
    // The quad indices are computed once and kept on the CPU, so the GL buffer can be filled again
    // after a release without rebuilding them.
    m_QuadIndices.resize(size_t(kQuadCount) * kIndicesPerQuad);
    FillQuadTriangleIndices(m_QuadIndices.data(), kQuadCount);
    PrintToConsole("Creating OpenGLES2.0 graphics device\n");
    m_PlaceholderColor.colorSurface = 1;
    m_DefaultBackColor.colorSurface = 1;
    m_DefaultBackColor.backBuffer = 1;
    m_DefaultBackDepth.backBuffer = 1;
    // Back buffers that are already set are kept; otherwise the device's own member surfaces take
    // their place. This comes before the current targets are chosen, and those in turn before
    // `InvalidateState` applies them.
    if (m_BackBufferColor == nullptr)
        m_BackBufferColor = &m_DefaultBackColor;
    if (m_BackBufferDepth == nullptr)
        m_BackBufferDepth = &m_DefaultBackDepth;
    m_CurrentTargets = BackBufferTargets();
    m_AppliedTargets = m_CurrentTargets;
    m_DynamicVBO.reset(new DynamicGLES2VBO(*this));
    InvalidateState();
    m_Renderer = kGfxRendererGLES20;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // Deleting GL names needs a current context. Without one, the explicit clean-up below is
    // skipped.
    if (EAGLContext::GetCurrentContext() == nullptr)
        return;
    ReleaseImmediateBuffers();
    m_DynamicVBO.reset();
    for (const auto& entry : m_Framebuffers)
        glDeleteFramebuffers(1, &entry.second);
    m_Framebuffers.clear();
}

void GfxDeviceGLES20::ReleaseImmediateBuffers()
{
    if (m_QuadIndexBuffer != 0)
        glDeleteBuffers(1, &m_QuadIndexBuffer);
    // Zero means "not created", which is what `ImmediateEnd` tests before it builds the buffer
    // again.
    m_QuadIndexBuffer = 0;
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES20::InvalidateState()
{
    InvalidateCommonState();
    ReleaseImmediateBuffers();
    // Foreign GL code may have bound any framebuffer.
    m_TargetsApplied = false;
    ApplyRenderTargets();
}

void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dimension, float)
{
    // A unit outside the range is ignored before it can index `m_Units` or form an invalid GL
    // enum.
    if (unit < 0 || unit >= kMaxTextureUnitsGLES20)
        return;
    const GLuint name = GetNativeTextureName(texture);
    // The unit is selected before the cache check because glBindTexture acts on the active unit.
    // It therefore changes even when the texture turns out to be bound there already.
    if (unit != m_ActiveUnit) {
        GL().activeTexture(GL_TEXTURE0 + GLenum(unit));
        m_ActiveUnit = unit;
    }
    // Cached entries count only below `m_UsedUnits`; a unit at or above that limit is bound
    // whatever its entry holds.
    if (unit < m_UsedUnits && m_Units[unit].texture == int32_t(name))
        return;
    if (dimension == kTexDimCubeGLES)
        GL().bindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == kTexDim2D)
        GL().bindTexture(GL_TEXTURE_2D, name);
    RecordUnitTexture(unit, name, dimension);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMap, int)
{
    // Every dimension other than cube is handled as a 2D texture here.
    const GLenum target = dimension == kTexDimCubeGLES ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    ApplyTextureParams(texture, dimension, target, filter, wrap, anisoLevel, hasMipMap, 0.0f, true);
}

void GfxDeviceGLES20::ImmediateEnd()
{
    const int n = int(m_ImmediateVertices.size());
    if (n == 0)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Starts from no enabled arrays, so attributes left over from an earlier mesh draw cannot make
    // GL read through their old pointers.
    DisableAllVertexAttribsGLES20(caps.maxVertexAttribs);
    // Each immediate vertex carries a colour, and the flag has to be set before `BeforeDrawCall`
    // runs.
    m_VertexColorPresent = true;
    // The vertices go to a streaming buffer of the dynamic buffer (or its client memory).
    const int bytes = int(size_t(n) * sizeof(ImmediateVertexGLES));
    void* streamed = m_DynamicVBO->BeginStream(GL_ARRAY_BUFFER, bytes, false);
    // If no streaming memory is available the draw is dropped, and the vertices are cleared so
    // that they do not leak into the next batch.
    if (streamed == nullptr) {
        m_ImmediateVertices.clear();
        return;
    }
    std::memcpy(streamed, m_ImmediateVertices.data(), size_t(bytes));
    const GLuint vertexBuffer = m_DynamicVBO->EndStream(false);
    // Buffer name 0 means the data stayed in client memory, so the attribute pointers must be real
    // addresses. With a real buffer the base is null and the same expressions become byte offsets
    // into it.
    const uint8_t* base = vertexBuffer == 0 ? static_cast<const uint8_t*>(streamed) : nullptr;
    // Must precede the glVertexAttribPointer calls, since each one records the array buffer bound
    // at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (m_ImmediateType == kPrimitiveQuads) {
        // Created on the first quad draw, and again after `ReleaseImmediateBuffers` has reset the
        // name to 0.
        if (m_QuadIndexBuffer == 0) {
            GL().genBuffers(1, &m_QuadIndexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexUploadBytes, m_QuadIndices.data(), GL_STATIC_DRAW);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        }
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ImmediateVertexGLES, position));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImmediateVertexGLES, normal));
    glEnableVertexAttribArray(kAttribColor);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ImmediateVertexGLES, color));
    // Stops at the smallest of three limits. With 8 vertex attributes the second one allows i up
    // to 4, which is location 7, however many texture coordinates the caps report.
    for (int i = 0;
         i < caps.maxTexCoords && i + kAttribFirstTexCoord < caps.maxVertexAttribs && i < kImmediateTexCoordUnits;
         ++i) {
        glEnableVertexAttribArray(GLuint(kAttribFirstTexCoord + i));
        // Each set has three floats, so set 2 starts 24 bytes after the beginning of `texCoords`.
        glVertexAttribPointer(GLuint(kAttribFirstTexCoord + i), 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(ImmediateVertexGLES, texCoords) + sizeof(float) * 3 * size_t(i));
    }
    BeforeDrawCall(true);
    if (m_ImmediateType == kPrimitiveQuads) {
        // Four vertices make two triangles: n = 8 gives 3 * (8 / 2) = 12 indices, counted in the
        // statistics as 4 triangles and 8 vertices.
        GL().drawElements(GL_TRIANGLES, 3 * (n / 2), GL_UNSIGNED_SHORT, nullptr);
        m_Stats.AddDrawCall(n / 2, n);
    } else {
        DrawImmediateArrays(n);
    }
    // Unbinding matters for later code that passes client pointers, which GL would read as offsets
    // while a buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttribsGLES20(caps.maxVertexAttribs);
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::RecreateGraphicsResources()
{
    // The old context's names are gone: forget them without deleting. The reload of textures,
    // shaders and render textures is not done here: the shell keeps the main display's context
    // for the whole run, so nothing recreates a context and nothing calls this.
    m_QuadIndexBuffer = 0;
    ForgetFixedFunctionCaches();
    ForgetFramebuffers();
    // Covers the vertex buffers that `CreateVBO` linked into this list.
    for (VBO* vbo = m_VBOList; vbo != nullptr; vbo = vbo->GetNextInList())
        vbo->ForgetGLBuffers();
    m_DynamicVBO->RecreateBuffers();
    // Has to come last: it calls `ReleaseImmediateBuffers`, which would delete a stale quad buffer
    // name in the new context had it not been zeroed above, and it applies the render targets once
    // the old framebuffers are forgotten.
    InvalidateState();
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = new GLES2VBO(*this);
    // Linking lets `RecreateGraphicsResources` reach the buffer when its GL names must be
    // forgotten.
    vbo->LinkInto(m_VBOList);
    return vbo;
}

DynamicVBO* GfxDeviceGLES20::GetDynamicVBO()
{
    return m_DynamicVBO.get();
}

DynamicGLES2VBO& GfxDeviceGLES20::GetDynamicVBOGLES20()
{
    return *m_DynamicVBO;
}

GfxDevice* CreateGfxDeviceGLES20(int systemMemoryMB)
{
    // The capabilities are probed before the device is built, so code run by the constructor
    // already finds them filled in. This needs a current context.
    InitGraphicsCapsGLES20(gGraphicsCaps, systemMemoryMB);
    return new GfxDeviceGLES20();
}
