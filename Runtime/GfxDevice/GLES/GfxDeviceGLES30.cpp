/*
 * Drives rendering through OpenGL ES 3.0 on top of the state cache of the common GLES device.
 * Large immediate-mode batches and the shared quad index buffer take their storage from a global
 * buffer pool, which is told of each frame's end and emptied with the device. The back buffer's
 * first clear of a frame is only marked in BeginFrame; Clear absorbs it, or a later step such as
 * EndFrame carries it out. Builtin matrices go to plain uniforms or into constant buffers, which
 * FinishDrawSetup commits. A context must be current and the caps filled in before the device is
 * constructed.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES30.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GfxDevice/GLES/VertexArraysGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <cmath>
#include <limits>
#include <cstddef>
#include <vector>

namespace {
const int kGLES30ShadingLanguageVersion = 300;
const int kTexDimNone = 1;
const int kImmediateTexCoordAttribs = 8;
const int kMatrix4Bytes = 64;
/// A 3x3 matrix in a block: three columns of a vec4 each, the last column's padding not written.
const int kMatrix3BlockBytes = 44;

GLenum TextureTarget(int dimension)
{
    if (dimension == kTexDim3D)
        return GL_TEXTURE_3D;
    return dimension == kTexDimCube ? GLenum(GL_TEXTURE_CUBE_MAP) : GLenum(GL_TEXTURE_2D);
}

// With a buffer name, base is null and the pointer is just an offset into the buffer; with name 0
// it is an address in client memory. ImmediateEnd passes one pair or the other.
VertexAttribGLES30 ImmediateAttrib(GLuint buffer, const uint8_t* base, size_t offset, int format, int dimension)
{
    VertexAttribGLES30 attrib;
    attrib.buffer = buffer;
    attrib.offset = base + offset;
    attrib.format = format;
    attrib.dimension = dimension;
    attrib.stride = int(sizeof(ImmediateVertexGLES));
    return attrib;
}
}

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLESCommon(3, kGLES30ShadingLanguageVersion)
{
    SetDropsNearZeroAlphaTest(false);
    SetAlwaysAllowsBlendMinMax(true);
    SetDisabledCompareFunction(GL_NEVER);
    // Whatever framebuffer is bound now is kept as the window's, so this must be read before
    // anything binds another one.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_WindowFramebuffer = GLuint(framebuffer);
    PrintToConsole("Creating OpenGL ES 3.0 graphics device\n");
    m_Stats.ResetFrameStats();
    InvalidateState();
    m_Renderer = kGfxRendererGLES30;
    m_CurrentBlend = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_BackColorDummy.reset(new DummyRenderSurfaceGLES30(viewport[2], viewport[3]));
    m_BackColorDummy->colorSurface = 1;
    m_BackColorDummy->backBuffer = 1;
    m_BackDepthDummy.reset(new DummyRenderSurfaceGLES30(viewport[2], viewport[3]));
    m_BackDepthDummy->backBuffer = 1;
    SetBackBufferColorSurface(m_BackColorDummy.get());
    SetBackBufferDepthSurface(m_BackDepthDummy.get());
    ReturnToBackBuffer();
}

// The device's own buffers are let go first and the pool is emptied after them, so that the quad
// index buffer is not handed back to a pool whose buffers are already deleted.
GfxDeviceGLES30::~GfxDeviceGLES30()
{
    TransformFeedbackSkinningInfo::ReleaseSkinningPrograms();
    m_DynamicVBO.reset();
    m_FramebufferCache.reset();
    ReleaseQuadIndexBuffer();
    // The pooled buffers belong to this device's context: the next device starts with none.
    DataBufferPoolGLES30::Get().DeleteAll();
    // The dummies die with the device, so pointers to them are cleared; a surface that someone
    // else set is left alone.
    if (m_BackBufferColor == m_BackColorDummy.get())
        m_BackBufferColor = nullptr;
    if (m_BackBufferDepth == m_BackDepthDummy.get())
        m_BackBufferDepth = nullptr;
}

void GfxDeviceGLES30::InvalidateState()
{
    // A vertex array left bound by other code would take the attribute resets.
    glBindVertexArray(0);
    InvalidateCommonState();
    m_ImmediateCurrent = ImmediateVertexGLES();
    ReleaseQuadIndexBuffer();
    // Foreign code may have bound any framebuffer: the back buffer is current again.
    m_CurrentFramebuffer = nullptr;
    m_BoundBackBuffer = kUnknownFramebuffer;
    // During construction the surfaces may not be set yet; the constructor returns to the back
    // buffer itself once they are.
    if (m_BackBufferColor != nullptr || m_BackBufferDepth != nullptr)
        ReturnToBackBuffer();
    // Foreign code may draw into the back buffer next (a plugin event): the first-use clear comes first.
    ClearPendingBackBuffer();
}

void GfxDeviceGLES30::ReleaseQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != nullptr)
        m_QuadIndexBuffer->Release();
    m_QuadIndexBuffer = nullptr;
}

void GfxDeviceGLES30::SetTexture(int, int unit, int, TextureID texture, int dimension, float mipBias)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES20 || dimension == kTexDimNone)
        return;
    const GLuint name = GetNativeTextureName(texture);
    if (name == 0)
        return;
    // Returns early when the unit already holds this name, leaving the active unit and the
    // recorded bias unchanged. A caller that goes on to change the bound texture must therefore
    // not assume that this unit is active.
    if (unit < m_UsedUnits && m_Units[unit].texture == int32_t(name))
        return;
    if (unit != m_ActiveUnit) {
        GL().activeTexture(GL_TEXTURE0 + GLenum(unit));
        m_ActiveUnit = unit;
    }
    GL().bindTexture(TextureTarget(dimension), name);
    RecordUnitTexture(unit, name, dimension);
    // Positive infinity means that no bias is given; the recorded value then stays.
    if (!(std::isinf(mipBias) && mipBias > 0.0f))
        m_Units[unit].mipBias = mipBias;
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMap, int)
{
    ApplyTextureParams(texture, dimension, TextureTarget(dimension), filter, wrap, anisoLevel, hasMipMap,
                       std::numeric_limits<float>::infinity(), false);
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    if (GetNativeTextureName(texture) == 0)
        return;
    GfxDeviceGLESCommon::DeleteTexture(texture);
    if (GetGraphicsCaps().isMaliEmulator) {
        GLuint unused = 0;
        glGenTextures(1, &unused);
    }
}

void GfxDeviceGLES30::SetConstantBufferInfo(int id, int size)
{
    m_ConstantBuffers.SetConstantBufferInfo(id, size);
}

// Null means that GPU skinning is not available; the other skinning calls accept a null info.
GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetGraphicsCaps().hasTransformFeedbackSkinning)
        return nullptr;
    return ORVEL_NEW(TransformFeedbackSkinningInfo, kMemGfxDevice)(*this);
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (info != nullptr)
        ORVEL_DELETE(info, kMemGfxDevice);
}

// A null info with flushNow still flushes, so skinning queued earlier for other meshes is not held
// back.
void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool flushNow)
{
    if (info != nullptr)
        info->QueueSkinning(flushNow);
    else if (flushNow)
        TransformFeedbackSkinningInfo::Flush();
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, skin, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (info != nullptr)
        info->UpdateSourceBones(boneCount, poses);
}

VBO* GfxDeviceGLES30::CreateVBO()
{
    GLES3VBO* vbo = new GLES3VBO(*this);
    // The list is what lets RecreateGraphicsResources find each VBO again to rebuild its buffers.
    vbo->LinkInto(m_VBOList);
    return vbo;
}

DynamicVBO* GfxDeviceGLES30::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO.reset(new DynamicGLES3VBO(*this));
    return m_DynamicVBO.get();
}

bool GfxDeviceGLES30::CurrentTargetHasColor() const
{
    return m_CurrentFramebuffer == nullptr || m_CurrentFramebuffer->key.HasColorAttachment();
}

void GfxDeviceGLES30::BeginFrame()
{
    GfxDevice::BeginFrame();
    if (!GetGraphicsCaps().clearRenderTargetOnFirstUse)
        return;
    if (m_CurrentFramebuffer != nullptr)
        ReturnToBackBuffer();
    // Only marked here: if the frame's first act is an unscissored clear, Clear takes this one
    // over and the buffer is cleared once instead of twice.
    m_BackBufferClearPending = true;
}

void GfxDeviceGLES30::ClearPendingBackBuffer()
{
    if (!m_BackBufferClearPending)
        return;
    m_BackBufferClearPending = false;
    // glClear obeys the scissor rectangle, so the test is off while the whole buffer is cleared,
    // both in GL and in the cached flag, and both are put back afterwards.
    const bool scissor = m_ScissorEnabled;
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    m_ScissorEnabled = false;
    glViewport(0, 0, 4096, 4096);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ClearAndRecordDepth(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    m_ScissorEnabled = scissor;
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    const uint32_t depthBits = kGfxClearDepth | kGfxClearStencil;
    // Parts that were not asked for get the first-use values, in case the pending clear is merged
    // below. A colour-only clear then becomes colour, depth 1 and stencil 0 in one call.
    const float depthValue = (clearFlags & kGfxClearDepth) != 0 ? depth : 1.0f;
    const int stencilValue = (clearFlags & kGfxClearStencil) != 0 ? stencil : 0;
    const float* clearColor = color;
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // With the scissor on, this clear reaches only its rectangle and cannot stand for the whole
    // buffer, so the pending clear is done separately first.
    if (m_BackBufferClearPending && !m_ScissorEnabled) {
        // The whole back buffer is cleared here: what this clear leaves alone gets the first-use
        // values.
        m_BackBufferClearPending = false;
        if ((clearFlags & kGfxClearColor) == 0)
            clearColor = black;
        clearFlags |= kGfxClearColor | depthBits;
    } else {
        ClearPendingBackBuffer();
        clearFlags = WithoutUnwrittenDepthClear(clearFlags, depthValue, stencilValue);
        if (clearFlags == 0)
            return;
    }
    ClearAndRecordDepth(clearFlags, clearColor, depthValue, stencilValue);
}

RenderSurfaceBase* GfxDeviceGLES30::CurrentDepthSurface() const
{
    if (m_CurrentFramebuffer != nullptr)
        return m_ActiveDepth;
    // On a back buffer only a depth surface of the framebuffer bound is named.
    if (m_ActiveDepth != nullptr && m_BoundBackBuffer != kUnknownFramebuffer &&
        BackBufferFramebuffer(nullptr, m_ActiveDepth) == m_BoundBackBuffer)
        return m_ActiveDepth;
    return nullptr;
}

void GfxDeviceGLES30::EndFrame()
{
    ClearPendingBackBuffer();
    if (m_CurrentFramebuffer == nullptr) {
        // GL names the depth of framebuffer 0 GL_DEPTH, and that of a framebuffer object
        // GL_DEPTH_ATTACHMENT; the wrong one is a GL error.
        const GLenum depth = m_BoundBackBuffer == 0 ? GLenum(GL_DEPTH) : GLenum(GL_DEPTH_ATTACHMENT);
        GL().invalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
        // Invalidated depth has undefined contents, so a record of it being cleared must not
        // survive, or a later clear could be dropped as needless. Without a known surface a
        // counter is raised instead.
        if (RenderSurfaceBase* depthSurface = CurrentDepthSurface())
            depthSurface->depthClear.cleared = 0;
        else
            ++m_UnnamedDepthWrites;
    }
    DataBufferPoolGLES30::Get().NextFrame();
    GfxDevice::EndFrame();
}

void GfxDeviceGLES30::ImmediateEnd()
{
    const int n = int(m_ImmediateVertices.size());
    if (n == 0)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    const int bytes = n * int(sizeof(ImmediateVertexGLES));
    DataBufferGLES30* vertices = nullptr;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(m_ImmediateVertices.data());
    // Large batches are copied to a pooled buffer; smaller ones are drawn straight from client
    // memory under buffer name 0. Setting base to null afterwards turns the attribute pointers
    // into offsets.
    if (bytes >= kImmediatePooledBytes) {
        vertices = pool.Acquire(bytes, kDataBufferVertexDynamic);
        vertices->Upload(0, bytes, base);
        base = nullptr;
    }
    // Built on the first quad batch and kept until ReleaseQuadIndexBuffer. The indices depend only
    // on a quad's position in the batch, so one buffer serves batches of up to kImmediateQuads
    // quads.
    if (m_ImmediateType == kPrimitiveQuads && m_QuadIndexBuffer == nullptr) {
        std::vector<uint16_t> indices(size_t(kImmediateQuads) * kQuadTriangleIndices);
        FillQuadTriangleIndices(indices.data(), kImmediateQuads);
        const int indexBytes = int(indices.size() * sizeof(uint16_t));
        m_QuadIndexBuffer = pool.Acquire(indexBytes, kDataBufferIndexStatic);
        m_QuadIndexBuffer->AllocateStorage(indexBytes, indices.data());
    }

    const GLuint buffer = vertices != nullptr ? vertices->GetName() : 0;
    VertexAttribSetGLES30 set;
    set.Set(kAttribPosition,
            ImmediateAttrib(buffer, base, offsetof(ImmediateVertexGLES, position), kChannelFormatFloat, 3));
    set.Set(kAttribColor, ImmediateAttrib(buffer, base, offsetof(ImmediateVertexGLES, color), kChannelFormatColor, 1));
    set.Set(kAttribNormal, ImmediateAttrib(buffer, base, offsetof(ImmediateVertexGLES, normal), kChannelFormatFloat, 3));
    // Three floats per unit put unit 2 at 24 bytes past texCoords. The second bound keeps the
    // attribute index within what the GPU offers.
    for (int unit = 0; unit < kImmediateTexCoordAttribs && kAttribFirstTexCoord + unit < caps.maxVertexAttribs; ++unit)
        set.Set(kAttribFirstTexCoord + unit,
                ImmediateAttrib(buffer, base, offsetof(ImmediateVertexGLES, texCoords) + sizeof(float) * 3 * size_t(unit),
                                kChannelFormatFloat, 3));
    m_VertexColorPresent = true;
    BeforeDrawCall(true);
    ApplyVertexAttribSetGLES30(set);

    if (m_ImmediateType == kPrimitiveQuads) {
        // Corners left over from an incomplete quad are not drawn: 10 vertices give 2 quads, 12
        // indices and 4 triangles.
        const int quads = n / kQuadCorners;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer->GetName());
        GL().drawElements(GL_TRIANGLES, kQuadTriangleIndices * quads, GL_UNSIGNED_SHORT, nullptr);
        // While an element buffer is bound, GL reads index pointers as offsets into it, so a later
        // draw with client indices needs it unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_QuadIndexBuffer->MarkUsed();
        m_Stats.AddDrawCall(2 * quads, n);
    } else {
        DrawImmediateArrays(n);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (vertices != nullptr) {
        vertices->MarkUsed();
        vertices->Release();
    }
    m_ImmediateVertices.clear();
}

// Tries three places in turn: a plain uniform, the builtin instance matrix slot, and a block
// member of that name. If none has it, the call does nothing.
void GfxDeviceGLES30::UploadBuiltinMatrix(GLuint program, const GpuProgramParameters& params, const char* name,
                                          const float* matrix, int rows)
{
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0) {
        SetMatrixUniform(location, matrix, rows);
        return;
    }
    if (params.GetConstantBuffers().empty())
        return;
    int block = -1;
    int offset = -1;
    int builtin = 0;
    if (GetBuiltinInstanceMatrixIndex(name, builtin)) {
        block = params.GetBuiltin(builtin).constantBuffer;
        offset = params.GetBuiltin(builtin).location;
    } else if (const GpuProgramParameters::ValueParameter* param =
                   params.FindParam(GetShaderPropertyID(name), &block)) {
        offset = param->index;
    }
    if (block < 0 || block >= int(params.GetConstantBuffers().size()) || offset < 0)
        return;
    const GpuProgramParameters::ConstantBuffer& record = params.GetConstantBuffers()[size_t(block)];
    const int buffer = m_ConstantBuffers.FindConstantBuffer(record.name, record.bindIndex, record.size);
    if (buffer < 0)
        return;
    if (rows != kMatrix3Rows) {
        m_ConstantBuffers.SetConstant(buffer, offset, matrix, kMatrix4Bytes);
        return;
    }
    // The source has 4 floats per column, of which the first three are taken and the fourth is
    // zeroed. Of these 12 floats only 11 are sent, 44 bytes, because the block layout may place
    // another value in the last column's padding.
    float columns[12];
    for (int column = 0; column < kMatrix3Rows; ++column)
        for (int row = 0; row < 4; ++row)
            columns[column * 4 + row] = row < kMatrix3Rows ? matrix[column * 4 + row] : 0.0f;
    m_ConstantBuffers.SetConstant(buffer, offset, columns, kMatrix3BlockBytes);
}

void GfxDeviceGLES30::FinishDrawSetup(const GpuProgramParameters& params)
{
    if (!GetGraphicsCaps().hasUniformBuffers)
        return;
    // The lookups must fall between the reset and the commit, once for each block of the program
    // about to draw; their results are not needed here.
    m_ConstantBuffers.ResetBindings();
    for (const GpuProgramParameters::ConstantBuffer& block : params.GetConstantBuffers())
        m_ConstantBuffers.FindConstantBuffer(block.name, block.bindIndex, block.size);
    m_ConstantBuffers.CommitBuffers();
}

void GfxDeviceGLES30::RecreateGraphicsResources()
{
    // The names of the lost context are abandoned, never deleted: the new context may use them.
    // Textures, shaders and render textures are not reloaded here: the shell keeps the main
    // display's context for the whole run, so nothing recreates a context and nothing calls this.
    DataBufferPoolGLES30::Get().ForgetAll();
    DataBufferPoolGLES30::Get().Abandon(m_QuadIndexBuffer);
    for (VBO* vbo = m_VBOList; vbo != nullptr; vbo = vbo->GetNextInList())
        vbo->RecreateBuffers();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateBuffers();
    ForgetFixedFunctionCaches();
    if (m_FramebufferCache != nullptr)
        m_FramebufferCache->ForgetNames();
    m_CurrentFramebuffer = nullptr;
    m_ConstantBuffers.RecreateBuffers();
    // The new context may have another window framebuffer, and it must be known before
    // InvalidateState returns to the back buffer.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_WindowFramebuffer = GLuint(framebuffer);
    InvalidateState();
}

// The caps come first because the device's methods read them. The caller owns the device returned.
GfxDevice* CreateGfxDeviceGLES30(int systemMemoryMB)
{
    InitGraphicsCapsGLES30(gGraphicsCaps, systemMemoryMB);
    return new GfxDeviceGLES30();
}
