/*
 * Keeps the state shared by the OpenGL ES devices and sends GL only what differs from its record
 * of the last values set. State setters fill that record, and BeforeDrawCall turns it into a bound
 * program with its uniforms: the shader given by SetShadersThreadable, or else a fixed-function
 * program generated from lights, fog, texture units and alpha test and cached by that state.
 * Record and context have to agree, so code that changes GL directly must update the record or
 * invalidate it. Depth clears are also noted on the surface, which lets a repeated clear be
 * dropped while nothing has written to it.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLESCommon.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenGLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/StateTranslationGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const int kDepthFuncDisabled = kFuncDisabled;
// Alpha references up to this value count as near zero when SetBlendState decides whether to drop
// a "greater" test.
const float kNearZeroAlphaRef = 0.01f;
const int kNormalizationNormalize = 1;
const float kMaxSpecularExponent = 128.0f;
const int kMatrix4Rows = 4;

enum { kFilterPoint = 0, kFilterBilinear = 1, kFilterTrilinear = 2 };
enum { kWrapRepeat = 0, kWrapClamp = 1 };

// Min and max equations are optional in OpenGL ES 2.0, so SetBlendState has to tell them from the
// ones it can send without asking.
bool IsMinMax(BlendOp op)
{
    return op == kBlendOpMin || op == kBlendOpMax;
}

GLuint CompileGenerated(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    GetGLESProgramFunctions().compileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A failed compile is logged but the shader name is still returned, so the caller caches it
    // and the same source is not compiled again for each draw.
    if (!compiled) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        ErrorString((EngineString("fixed-function shader did not compile: ") + log).c_str());
    }
    return shader;
}

// Reduces a state to its vertex shader key, so that states differing only in combiners or alpha
// test share one shader. The vertex generator gets the full state; a field it starts to use must
// no longer be cleared here, or a cached shader would be reused wrongly.
FixedFunctionStateGLES VertexPart(const FixedFunctionStateGLES& state)
{
    FixedFunctionStateGLES key = state;
    std::memset(key.colorCombiners, 0, sizeof(key.colorCombiners));
    std::memset(key.alphaCombiners, 0, sizeof(key.alphaCombiners));
    key.alphaTest = 0;
    return key;
}

// The counterpart for fragment shaders: lights, texture matrices and switches are cleared, and the
// same rule binds the fragment generator. Two states that differ only in light count thus share a
// fragment shader.
FixedFunctionStateGLES FragmentPart(const FixedFunctionStateGLES& state)
{
    FixedFunctionStateGLES key = state;
    key.lightTypes = 0;
    key.textureMatrixFlags = 0;
    key.lightCount = 0;
    key.switches = 0;
    return key;
}
}

GfxDeviceGLESCommon::GfxDeviceGLESCommon(int apiLevel, int glslVersion)
    : InterimGLESDevice(apiLevel), m_GLSLVersion(glslVersion)
{
}

GfxDeviceGLESCommon::~GfxDeviceGLESCommon()
{
    // GL calls need a current context. Without one the shader names cannot be deleted, so the
    // tables are merely emptied.
    if (EAGLContext::GetCurrentContext() != nullptr)
        DeleteFixedFunctionCaches();
    else
        ForgetFixedFunctionCaches();
}

void GfxDeviceGLESCommon::DeleteFixedFunctionCaches()
{
    // The map owns its program objects, so clearing it destroys them, ahead of the shaders they
    // were built from.
    m_Programs.clear();
    for (auto& shader : m_VertexShaders)
        glDeleteShader(shader.second);
    for (auto& shader : m_FragmentShaders)
        glDeleteShader(shader.second);
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

void GfxDeviceGLESCommon::ForgetFixedFunctionCaches()
{
    m_Programs.clear();
    m_VertexShaders.clear();
    m_FragmentShaders.clear();
}

// Makes the record match no real state, so the next setters send their values instead of finding
// them already set. It issues no GL call itself, and it leaves m_CurrentDepth alone, which
// InvalidateCommonState sets afterwards.
void GfxDeviceGLESCommon::ResetStateRecord()
{
    m_AlphaFunc = 255;
    m_BlendEnabled = -1;
    std::fill(std::begin(m_BlendFactors), std::end(m_BlendFactors), -1);
    std::fill(std::begin(m_BlendOps), std::end(m_BlendOps), -1);
    m_CullMode = -1;
    m_StencilRef = -1;
    m_AlphaRef = -1.0f;
    m_PolygonOffset[0] = m_PolygonOffset[1] = -1000.0f;
    m_ColorMask = -1;
    m_ActiveUnit = -1;
    std::fill(std::begin(m_CurrentColor), std::end(m_CurrentColor), -1.0f);
    for (TextureUnitStateGLES& unit : m_Units)
        unit.Reset();
    m_UsedUnits = 0;
    m_LightCount = 0;
    std::fill(std::begin(m_LightTypes), std::end(m_LightTypes), int32_t(GfxVertexLight::kDirectional));
    m_PositionTexGenMask = 0;
    m_NormalTexGenMask = 0;
    m_CurrentProgram = nullptr;
    m_CurrentParams = nullptr;
    m_ParamsBuffer.clear();
    m_CurrentBlend = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    m_ScissorEnabled = false;
}

// Brings the record and the context to a known common state, for when the context's state can no
// longer be relied on. Some values become "unknown" and are sent by the next setter; others, such
// as depth, are set in GL right here.
void GfxDeviceGLESCommon::InvalidateCommonState()
{
    m_FogParams.mode = -1;
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    ResetStateRecord();
    InvalidateProgramCacheGLES();
    ApplyBackfaceMode();
    m_ImmediateVertices.clear();
    DisableAllVertexAttribsGLES20(GetGraphicsCaps().maxVertexAttribs);
    m_VertexColorPresent = true;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);

    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncDisabled;
    // Depth gets a real state object instead of an unknown one, so the three GL calls that follow
    // must express exactly this state; SetDepthState later sends only differences from it.
    m_CurrentDepth = CreateDepthState(depth);
    GL().depthFunc(GL_NEVER);
    GL().disable(GL_DEPTH_TEST);
    GL().depthMask(GL_FALSE);

    BuiltinShaderParams& builtins = m_BuiltinParams;
    const Vector4f ones(1, 1, 1, 1);
    // Relies on the material parameters having consecutive indices from emission to shininess.
    for (int i = kShaderVecFFMatEmission; i <= kShaderVecFFMatShininess; ++i)
        builtins.SetVectorParam(i, ones);
    builtins.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(0, 0, 0, 0));
    builtins.SetVectorParam(kShaderVecFFFogColor, Vector4f(0, 0, 0, 0));
    builtins.SetVectorParam(kShaderVecFFColor, ones);
    for (int i = 0; i < kMaxFixedFunctionUnitsGLES; ++i)
        builtins.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, Vector4f(0, 0, 0, 0));
}

void GfxDeviceGLESCommon::ApplyBackfaceMode()
{
    GL().frontFace(IsFrontFaceClockwise() ? GL_CW : GL_CCW);
}

void GfxDeviceGLESCommon::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    GLbitfield bits = 0;
    // The target has to be in place first: the color test below asks about the current target, and
    // glClear acts on the bound framebuffer.
    PrepareTargetForDraw();
    if ((clearFlags & kGfxClearColor) && CurrentTargetHasColor()) {
        // glClear obeys the color mask, so a partial mask would leave channels uncleared.
        // Forgetting the blend state makes the next SetBlendState restore its own mask even when
        // it is given the same state as before.
        if (m_ColorMask != kColorWriteAll) {
            GL().colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_ColorMask = kColorWriteAll;
            m_CurrentBlend = nullptr;
        }
        glClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth) {
        // Clearing depth needs the depth mask on. The record receives a matching state with writes
        // on and the test disabled, so the next SetDepthState sees the difference and sends
        // whatever it needs.
        GfxDepthState state;
        state.depthWrite = 1;
        state.depthFunc = kFuncDisabled;
        m_CurrentDepth = CreateDepthState(state);
        GL().depthFunc(GL_NEVER);
        GL().disable(GL_DEPTH_TEST);
        GL().depthMask(GL_TRUE);
        glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil) {
        glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    ++GetFrameStats().counters.clears;
}

void GfxDeviceGLESCommon::SetDrawsDiscarded(bool discarded)
{
    // The GL side is switched only on a change, and the comparison has to come before the base
    // class takes the new value.
    if (discarded != AreDrawsDiscarded())
        DiscardGLESDraws(discarded);
    GfxDevice::SetDrawsDiscarded(discarded);
}

// Drops the depth and stencil bits from a clear that would change nothing. After a full clear to
// depth 1 and stencil 0 with no depth-writing draw since, a second clear of color, depth and
// stencil with the same values becomes a color clear.
uint32_t GfxDeviceGLESCommon::WithoutUnwrittenDepthClear(uint32_t clearFlags, float depth, int stencil) const
{
    const uint32_t depthBits = kGfxClearDepth | kGfxClearStencil;
    const RenderSurfaceBase* surface = CurrentDepthSurface();
    if ((clearFlags & depthBits) == 0 || surface == nullptr)
        return clearFlags;
    const RenderSurfaceBase::DepthClearRecord& record = surface->depthClear;
    // Any doubt keeps the clear: the record must be intact, no write may have happened while the
    // depth surface was unknown, and both values must match exactly.
    if (record.cleared && record.unnamedWrites == m_UnnamedDepthWrites && record.depth == depth &&
        record.stencil == stencil)
        clearFlags &= ~depthBits;
    return clearFlags;
}

// Clears, then notes on the depth surface what it now holds, for WithoutUnwrittenDepthClear to
// compare against. The qualified call runs this class's Clear even if a derived class overrides
// it.
void GfxDeviceGLESCommon::ClearAndRecordDepth(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    GfxDeviceGLESCommon::Clear(clearFlags, color, depth, stencil);
    const uint32_t depthBits = kGfxClearDepth | kGfxClearStencil;
    RenderSurfaceBase* surface = CurrentDepthSurface();
    if (surface == nullptr || (clearFlags & depthBits) == 0)
        return;
    int scissor[4] = {0, 0, 0, 0};
    GetScissorRect(scissor);
    // glClear is limited by the scissor, so the record holds only if the rectangle covers the
    // surface. On a 100x100 surface, a scissor of 0, 0, 100, 50 fails because 0 + 50 is less than
    // 100.
    const bool whole = !IsScissorEnabled() || (surface->width > 0 && surface->height > 0 && scissor[0] <= 0 &&
                                               scissor[1] <= 0 && scissor[0] + scissor[2] >= surface->width &&
                                               scissor[1] + scissor[3] >= surface->height);
    RenderSurfaceBase::DepthClearRecord& record = surface->depthClear;
    // One flag vouches for depth and stencil together, so a clear of just one of them counts as
    // not cleared.
    record.cleared = (clearFlags & depthBits) == depthBits && whole ? 1 : 0;
    record.depth = depth;
    record.stencil = stencil;
    record.unnamedWrites = m_UnnamedDepthWrites;
}

// Applies color mask, blending and alpha test, each sent only when it differs from the record. A
// null state is remembered but sends nothing, so the next real state passes the pointer test.
void GfxDeviceGLESCommon::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_CurrentBlend && alphaRef == m_AlphaRef)
        return;
    m_CurrentBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendState& blend = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool blending = !blend.IsBlendingOff();

    int mask = CurrentTargetHasColor() ? int(blend.renderTargetWriteMask & kColorWriteAll) : 0;
    // On GPUs with this capability flag, a partial mask is widened to all channels while blending
    // into a multisampled target. A mask of 0 is left alone, so a draw meant to write no color
    // still writes none.
    if (caps.needsFullColorMaskWhenBlending && mask != 0 && mask != kColorWriteAll && blending &&
        IsCurrentTargetMultisampled())
        mask = kColorWriteAll;
    if (mask != m_ColorMask) {
        GL().colorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                       (mask & kColorWriteA) != 0);
        m_ColorMask = mask;
    }

    if (!blending) {
        // Factors and equations stay recorded while blending is off. Disabling GL_BLEND does not
        // change them in GL, so they need not be sent again when it returns.
        if (m_BlendEnabled != 0) {
            GL().disable(GL_BLEND);
            m_BlendEnabled = 0;
        }
    } else {
        const int factors[4] = {blend.srcBlend, blend.dstBlend, blend.srcBlendAlpha, blend.dstBlendAlpha};
        if (!std::equal(std::begin(factors), std::end(factors), m_BlendFactors)) {
            GL().blendFuncSeparate(
                TranslateBlendFactorGLES(factors[0], GL_ONE), TranslateBlendFactorGLES(factors[1], GL_ZERO),
                TranslateBlendFactorGLES(factors[2], GL_ONE), TranslateBlendFactorGLES(factors[3], GL_ZERO));
            std::copy(std::begin(factors), std::end(factors), m_BlendFactors);
        }
        const bool equationsDiffer = blend.blendOp != m_BlendOps[0] || blend.blendOpAlpha != m_BlendOps[1];
        const bool allowed = !(IsMinMax(blend.blendOp) || IsMinMax(blend.blendOpAlpha)) || caps.hasBlendMinMax ||
                             m_AlwaysAllowsBlendMinMax;
        // The recorded equations change only when GL was really called. If min or max is not
        // allowed, both the context and the record keep the earlier pair.
        if (equationsDiffer && allowed) {
            GL().blendEquationSeparate(TranslateBlendOpGLES(blend.blendOp), TranslateBlendOpGLES(blend.blendOpAlpha));
            m_BlendOps[0] = blend.blendOp;
            m_BlendOps[1] = blend.blendOpAlpha;
        }
        if (m_BlendEnabled != 1) {
            GL().enable(GL_BLEND);
            m_BlendEnabled = 1;
        }
    }

    int alphaFunc = blend.alphaTest;
    // With a reference of 0.005, "greater" rejects little more than fully transparent pixels, so
    // where both flags permit it the test is dropped.
    if (m_DropsNearZeroAlphaTest && caps.dropNearZeroAlphaTest && alphaFunc == kFuncGreater &&
        alphaRef <= kNearZeroAlphaRef)
        alphaFunc = kFuncDisabled;
    if (caps.hasAlphaTestQCOM && (alphaFunc != m_AlphaFunc || alphaRef != m_AlphaRef)) {
        typedef void (*AlphaFuncQCOM)(GLenum, GLclampf);
        const AlphaFuncQCOM alphaFuncQCOM = reinterpret_cast<AlphaFuncQCOM>(GetGLFunction("glAlphaFuncQCOM"));
        if (alphaFunc != kFuncDisabled && alphaFuncQCOM != nullptr) {
            alphaFuncQCOM(TranslateCompareFunctionGLES(alphaFunc, GL_ALWAYS, m_DisabledCompareFunction), alphaRef);
            GL().enable(GL_ALPHA_TEST_QCOM);
        } else if (alphaFunc == kFuncDisabled) {
            GL().disable(GL_ALPHA_TEST_QCOM);
        }
    }
    // Recorded even when no entry point was called, because GetFixedFunctionProgram builds the
    // alpha test into its shader key and BeforeDrawCall passes the reference as a uniform.
    m_AlphaFunc = alphaFunc;
    m_AlphaRef = alphaRef;
}

// Compares field by field instead of by pointer, so two different state objects with equal culling
// and bias cause no GL calls.
void GfxDeviceGLESCommon::SetRasterState(const DeviceRasterState* state)
{
    m_CurrentRaster = state;
    if (state == nullptr)
        return;
    const GfxRasterState& raster = state->sourceState;
    if (raster.cullMode != m_CullMode) {
        if (raster.cullMode == kCullOff) {
            GL().disable(GL_CULL_FACE);
        } else {
            GL().cullFace(raster.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            GL().enable(GL_CULL_FACE);
        }
        m_CullMode = raster.cullMode;
    }
    if (raster.slopeScaledDepthBias != m_PolygonOffset[0] || raster.depthBias != m_PolygonOffset[1]) {
        GL().polygonOffset(raster.slopeScaledDepthBias, raster.depthBias);
        // Polygon offset is enabled only if either term is nonzero; changing from 0, 0 to 0, 1
        // sends the values and turns it on.
        if (raster.slopeScaledDepthBias == 0.0f && raster.depthBias == 0.0f)
            GL().disable(GL_POLYGON_OFFSET_FILL);
        else
            GL().enable(GL_POLYGON_OFFSET_FILL);
        m_PolygonOffset[0] = raster.slopeScaledDepthBias;
        m_PolygonOffset[1] = raster.depthBias;
    }
}

void GfxDeviceGLESCommon::SetDepthState(const DeviceDepthState* state)
{
    // A null state is ignored here, not recorded, so m_CurrentDepth goes on describing what the
    // context holds.
    if (state == m_CurrentDepth || state == nullptr)
        return;
    const GfxDepthState& next = state->sourceState;
    // -1 stands for an unknown previous value and equals no real setting, so both function and
    // write mask are then sent.
    const int previousFunc = m_CurrentDepth != nullptr ? m_CurrentDepth->sourceState.depthFunc : -1;
    const int previousWrite = m_CurrentDepth != nullptr ? m_CurrentDepth->sourceState.depthWrite : -1;
    if (next.depthFunc != previousFunc) {
        if (next.depthFunc != kDepthFuncDisabled) {
            // The test is switched on only when it was off or unknown. Going from "less" to
            // "greater" changes just the function; coming from the disabled state sends the enable
            // as well.
            if (previousFunc == kDepthFuncDisabled || previousFunc < 0)
                GL().enable(GL_DEPTH_TEST);
            GL().depthFunc(TranslateCompareFunctionGLES(next.depthFunc, GL_LESS, m_DisabledCompareFunction));
        } else {
            GL().disable(GL_DEPTH_TEST);
        }
    }
    if (next.depthWrite != previousWrite)
        GL().depthMask(next.depthWrite != 0 ? GL_TRUE : GL_FALSE);
    m_CurrentDepth = state;
}

void GfxDeviceGLESCommon::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value is an argument of the GL stencil function, so a new reference alone
    // means sending the state again.
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    if (state == nullptr)
        return;
    const GfxStencilState& stencil = state->sourceState;
    if (stencil.stencilEnable)
        GL().enable(GL_STENCIL_TEST);
    else
        GL().disable(GL_STENCIL_TEST);
    // Without two-sided stencil the front face's function and operations serve both faces.
    const bool twoSided = GetGraphicsCaps().hasTwoSidedStencil;
    const GLenum front = twoSided ? GL_FRONT : GL_FRONT_AND_BACK;
    GL().stencilFuncSeparate(front,
                             TranslateCompareFunctionGLES(stencil.stencilFuncFront, GL_ALWAYS, m_DisabledCompareFunction),
                             stencilRef, stencil.readMask);
    GL().stencilOpSeparate(front, TranslateStencilOpGLES(stencil.stencilFailOpFront),
                           TranslateStencilOpGLES(stencil.stencilZFailOpFront),
                           TranslateStencilOpGLES(stencil.stencilPassOpFront));
    if (twoSided) {
        const GLenum backFunction =
            TranslateCompareFunctionGLES(stencil.stencilFuncBack, GL_ALWAYS, m_DisabledCompareFunction);
        GL().stencilFuncSeparate(GL_BACK, backFunction, stencilRef, stencil.readMask);
        GL().stencilOpSeparate(GL_BACK, TranslateStencilOpGLES(stencil.stencilFailOpBack),
                               TranslateStencilOpGLES(stencil.stencilZFailOpBack),
                               TranslateStencilOpGLES(stencil.stencilPassOpBack));
    }
    GL().stencilMask(stencil.writeMask);
    m_StencilRef = stencilRef;
}

// The color goes to the base class, to this record and to the current immediate vertex, so
// immediate vertices that follow take it without an ImmediateColor call of their own.
void GfxDeviceGLESCommon::SetColor(const float color[4])
{
    GfxDevice::SetColor(color);
    std::copy(color, color + 4, m_CurrentColor);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLESCommon::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                      const float emissive[4], float shininess)
{
    // Only diffuse keeps its alpha; the other three colors are forced to 1.
    const float opaqueAmbient[4] = {ambient[0], ambient[1], ambient[2], 1.0f};
    const float opaqueSpecular[4] = {specular[0], specular[1], specular[2], 1.0f};
    const float opaqueEmissive[4] = {emissive[0], emissive[1], emissive[2], 1.0f};
    // Material shininess from 0 to 1 is scaled to an exponent from 0 to 128: 0.5 gives 64, 3 is
    // capped at 128 and a negative value gives 0.
    const float exponent = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * kMaxSpecularExponent;
    GfxDevice::SetMaterial(opaqueAmbient, diffuse, opaqueSpecular, opaqueEmissive, exponent);
}

// Lights from startLight on are off, so it doubles as the number still in use. The clamp keeps
// that count between 0 and the device's maximum, since it ends up in the fixed-function key.
void GfxDeviceGLESCommon::DisableLights(int startLight)
{
    m_LightCount = std::max(0, std::min(startLight, GetGraphicsCaps().maxLights));
    GfxDevice::DisableLights(startLight);
}

// Notes what a unit now has bound, without binding it. The unit must be valid, as it indexes the
// array and shifts the mask bit unchecked.
void GfxDeviceGLESCommon::RecordUnitTexture(int unit, GLuint name, int dimension)
{
    TextureUnitStateGLES& record = m_Units[unit];
    m_UsedUnits = std::max(m_UsedUnits, unit + 1);
    record.texture = int32_t(name);
    record.dimension = dimension;
    if (record.texGen < 0)
        record.texGen = kTexGenNone;
    const uint32_t bit = 1u << unit;
    // The masks repeat each unit's needs as one bit per unit, so the "any unit" queries need no
    // loop. They have to be updated wherever a unit's needs may have changed.
    m_PositionTexGenMask = record.posNeeded ? (m_PositionTexGenMask | bit) : (m_PositionTexGenMask & ~bit);
    m_NormalTexGenMask = record.normalNeeded ? (m_NormalTexGenMask | bit) : (m_NormalTexGenMask & ~bit);
}

GLuint GfxDeviceGLESCommon::GetOrCreateTextureName(TextureID texture)
{
    GLuint name = GetNativeTextureName(texture);
    if (name == 0) {
        // glGenTextures only reserves a name; the texture object comes into being at its first
        // bind. Registering the name makes later calls return it instead of generating another.
        glGenTextures(1, &name);
        RegisterNativeTexture(texture, name);
    }
    return name;
}

void GfxDeviceGLESCommon::ActivateTextureUnit(int unit)
{
    // After ResetStateRecord the active unit is -1, which no valid unit equals, so the first call
    // always reaches GL.
    if (unit == m_ActiveUnit)
        return;
    GL().activeTexture(GL_TEXTURE0 + GLenum(unit));
    m_ActiveUnit = unit;
}

// For callers that changed a binding behind the record. A texture of -1 matches no recorded name,
// so the next SetTexture cannot mistake the unit for already bound. A negative unit means the
// active one.
void GfxDeviceGLESCommon::ForgetTextureUnitBinding(int unit)
{
    if (unit < 0)
        unit = m_ActiveUnit;
    if (unit >= 0 && unit < kMaxTextureUnitsGLES20) {
        m_Units[unit].texture = -1;
        return;
    }
    // The active unit is not known: any of them may have changed.
    for (TextureUnitStateGLES& record : m_Units)
        record.texture = -1;
}

void GfxDeviceGLESCommon::BindTextureForUpdate(TextureID texture, int dimension, float mipBias)
{
    // The name has to exist before SetTexture, which would otherwise be given a texture with
    // nothing to bind.
    GetOrCreateTextureName(texture);
    SetTexture(kShaderStageFragment, 0, 0, texture, dimension, mipBias);
    // A texture unit 0 holds already is not bound again, and the active unit may be another one:
    // the calls that follow go to the active unit's texture.
    ActivateTextureUnit(0);
}

// Sets sampling parameters through the binding point, so the texture is bound to unit 0 first and
// stays there unless unbindAfterwards asks for texture 0 in its place.
void GfxDeviceGLESCommon::ApplyTextureParams(TextureID texture, int dimension, GLenum target, int filter, int wrap,
                                             int anisoLevel, bool hasMipMap, float mipBias, bool unbindAfterwards)
{
    BindTextureForUpdate(texture, dimension, mipBias);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAnisoFilter)
        glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisoLevel, anisoLevel));
    const GLint wrapMode = wrap == kWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Trilinear filtering blends between levels, so without mipmaps it becomes bilinear. The
    // minification filter then also avoids the mipmap modes, under which GL would treat a
    // one-level texture as incomplete.
    if (filter == kFilterTrilinear && !hasMipMap)
        filter = kFilterBilinear;
    const GLint mag = filter == kFilterPoint ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    hasMipMap ? GLint(TranslateMipFilterGLES(filter)) : mag);
    if (unbindAfterwards)
        SetTexture(kShaderStageFragment, 0, 0, 0, kTexDim2D, mipBias);
}

void GfxDeviceGLESCommon::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                              const float matrix[16])
{
    if (unit < 0 || unit >= kMaxFixedFunctionUnitsGLES)
        return;
    TextureUnitStateGLES& record = m_Units[unit];
    record.SetTexGen(texGen);
    // The matrix is copied even when identity is set and then overwritten with an exact identity,
    // so the flag and the stored values cannot disagree.
    std::memcpy(record.textureMatrix.GetPtr(), matrix, sizeof(float) * 16);
    if (identity)
        record.textureMatrix.SetIdentity();
    record.identityMatrix = identity;
    const Matrix4x4f& m = record.textureMatrix;
    // The matrix is stored by columns, so elements 3, 7, 11 and 15 form its bottom row. Anything
    // but 0, 0, 0, 1 there makes the fourth coordinate vary and calls for a projective divide; an
    // m[11] of 1 is enough.
    record.isProjected = dimension == kTexDim2D && !identity &&
                         (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    const uint32_t bit = 1u << unit;
    m_PositionTexGenMask = record.posNeeded ? (m_PositionTexGenMask | bit) : (m_PositionTexGenMask & ~bit);
    m_NormalTexGenMask = record.normalNeeded ? (m_NormalTexGenMask | bit) : (m_NormalTexGenMask & ~bit);
}

TextureCombiners* GfxDeviceGLESCommon::CreateTextureCombiners(int count, const TextureCombinerStage* stages)
{
    // Null tells the caller that the combiners do not fit. With 16 vertex attributes, 12 stages
    // pass, while 13 fail because 13 + 3 reaches 16.
    if (count < 0 || count + 3 >= GetGraphicsCaps().maxVertexAttribs)
        return nullptr;
    return NewTextureCombiners(count, stages);
}

// Switches drawing to the fixed-function path: binds each stage's texture and stores its
// transform, constant color and combiners for the shader key. Both arrays need an entry for each
// unit used; stages beyond the limits are left out.
void GfxDeviceGLESCommon::SetTextureCombinersThreadable(const TextureCombiners& combiners,
                                                        const TextureBindingRecord* bindings, const ColorRGBA* colors)
{
    const int count = int(combiners.stages.size());
    const int units = std::min({count, GetGraphicsCaps().maxTexCoords, int(kMaxFixedFunctionUnitsGLES)});
    m_UsedUnits = units;
    for (int unit = 0; unit < units; ++unit) {
        const TextureBindingRecord& binding = bindings[unit];
        SetTexture(kShaderStageFragment, unit, unit, binding.textureID, binding.GetDimension(), binding.mipBias);
        SetTextureTransform(unit, binding.GetDimension(), binding.GetTexGen(), binding.IsIdentityMatrix(),
                            binding.matrix);
        TextureUnitStateGLES& record = m_Units[unit];
        record.envColor[0] = colors[unit].r;
        record.envColor[1] = colors[unit].g;
        record.envColor[2] = colors[unit].b;
        record.envColor[3] = colors[unit].a;
        record.colorCombiner = int32_t(combiners.stages[size_t(unit)].colorCombiner);
        record.alphaCombiner = int32_t(combiners.stages[size_t(unit)].alphaCombiner);
    }
    // Units beyond the new count lose their bits, so an earlier setup cannot still demand
    // positions or normals. Two units give a mask of 3. Shifting by 32 would be undefined, hence
    // the separate case.
    const uint32_t usedBits = units >= 32 ? ~0u : (1u << units) - 1u;
    m_PositionTexGenMask &= usedBits;
    m_NormalTexGenMask &= usedBits;
    // Without a current program, BeforeDrawCall takes the fixed-function path and the texture
    // generation queries start to answer.
    m_CurrentProgram = nullptr;
    m_CurrentParams = nullptr;
    ActivateTextureUnit(0);
}

void GfxDeviceGLESCommon::DeleteTexture(TextureID texture)
{
    // The GL name is read before anything is erased, as the map is the only way from the texture
    // ID to it.
    GLuint name = GetNativeTextureName(texture);
    if (name == 0)
        return;
    UntrackAllocation(reinterpret_cast<const void*>(intptr_t(texture)));
    glDeleteTextures(1, &name);
    // GL may hand the deleted name out again. A unit still recording it would make a new texture
    // with that name look already bound, and its bind would be skipped.
    for (TextureUnitStateGLES& unit : m_Units)
        if (unit.texture == int32_t(name))
            unit.Reset();
    GetTextureNameMap().Erase(texture);
}

// The pointer carries the GL name as a number and must not be dereferenced; an unregistered
// texture has name 0 and gives null.
void* GfxDeviceGLESCommon::GetNativeTexturePointer(TextureID texture) const
{
    return reinterpret_cast<void*>(uintptr_t(GetNativeTextureName(texture)));
}

void GfxDeviceGLESCommon::UpdateShaderParameters(GpuProgramSet& programs, int fogMode)
{
    GlslGpuProgramGLES* program = dynamic_cast<GlslGpuProgramGLES*>(programs.program);
    // The returned program is not used; the call is made so that the variant for this fog mode is
    // prepared with its parameters.
    if (program != nullptr && programs.createInfo != nullptr)
        program->GetGLProgramForFog(fogMode, programs.GetParams(fogMode), *programs.createInfo, this);
}

void GfxDeviceGLESCommon::SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                                               const uint8_t* const paramsBuffer[])
{
    // A GLSL program covers all stages as one object, so the fragment slot alone is read. Another
    // program type or an empty slot yields null, and drawing falls back to fixed function.
    GlslGpuProgramGLES* program = dynamic_cast<GlslGpuProgramGLES*>(programs[kShaderStageFragment]);
    m_CurrentProgram = program;
    m_CurrentParams = program != nullptr ? params[kShaderStageFragment] : nullptr;
    m_ParamsBuffer.clear();
    if (m_CurrentParams != nullptr && paramsBuffer[kShaderStageFragment] != nullptr) {
        const uint8_t* values = paramsBuffer[kShaderStageFragment];
        // The values are copied because the draw reads them later, in BeforeDrawCall, when the
        // caller's buffer may have been reused. With no buffer the copy stays empty and the draw
        // passes null.
        m_ParamsBuffer.assign(values, values + m_CurrentParams->GetValueBufferSize());
    }
}

// Finds or builds the program for the current fixed-function state. There are three caches: whole
// programs by full state, and vertex and fragment shaders by their reduced keys, so a new
// combination often links shaders that are already compiled.
FixedFunctionProgramGLES* GfxDeviceGLESCommon::GetFixedFunctionProgram()
{
    FixedFunctionInputsGLES inputs;
    inputs.lighting = m_FFLighting;
    inputs.separateSpecular = m_FFSeparateSpecular;
    inputs.colorMaterial = m_FFColorMaterial;
    inputs.lightCount = m_LightCount;
    for (int light = 0; light < kMaxFixedFunctionLights; ++light)
        inputs.lightTypes[light] = m_LightTypes[light];
    inputs.usedUnits = std::min(m_UsedUnits, int(kMaxFixedFunctionUnitsGLES));
    // Only a pointer to the live records is passed; the state built from them must not outlast a
    // change to the units without being rebuilt.
    inputs.units = m_Units;
    inputs.fogMode = m_FogParams.mode;
    inputs.alphaTest = m_AlphaFunc;
    inputs.alphaTestByEntryPoint = GetGraphicsCaps().hasAlphaTestQCOM;
    inputs.primitive = m_ImmediateType;
    FixedFunctionStateGLES state;
    BuildFixedFunctionState(inputs, state);

    auto found = m_Programs.find(state);
    if (found != m_Programs.end())
        return found->second.get();
    const FixedFunctionStateGLES vertexKey = VertexPart(state);
    auto vertex = m_VertexShaders.find(vertexKey);
    if (vertex == m_VertexShaders.end())
        vertex = m_VertexShaders
                     .emplace(vertexKey,
                              CompileGenerated(GL_VERTEX_SHADER, GenerateFixedFunctionVertexShader(state, m_GLSLVersion)))
                     .first;
    const FixedFunctionStateGLES fragmentKey = FragmentPart(state);
    auto fragment = m_FragmentShaders.find(fragmentKey);
    if (fragment == m_FragmentShaders.end())
        fragment = m_FragmentShaders
                       .emplace(fragmentKey, CompileGenerated(GL_FRAGMENT_SHADER, GenerateFixedFunctionFragmentShader(
                                                                                      state, m_GLSLVersion)))
                       .first;
    // The lookup inserts an empty entry, which is filled at once. The map keeps ownership, and
    // callers get a plain pointer valid until the caches are cleared.
    auto& program = m_Programs[state];
    program.reset(new FixedFunctionProgramGLES(vertex->second, fragment->second, this));
    return program.get();
}

void GfxDeviceGLESCommon::SetMatrixUniform(GLint location, const float* matrix, int rows)
{
    if (rows == kMatrix4Rows) {
        GetGLESProgramFunctions().uniformMatrix4fv(location, 1, GL_FALSE, matrix);
        return;
    }
    float upper[9];
    // Matrices are stored by columns of four, so the 3x3 part is elements 0, 1, 2, 4, 5, 6, 8, 9
    // and 10, not the first nine. Any row count other than 4 is handled as 3.
    for (int column = 0; column < kMatrix3Rows; ++column)
        for (int row = 0; row < kMatrix3Rows; ++row)
            upper[column * kMatrix3Rows + row] = matrix[column * kMatrix4Rows + row];
    GetGLESProgramFunctions().uniformMatrix3fv(location, 1, GL_FALSE, upper);
}

void GfxDeviceGLESCommon::UploadBuiltinMatrix(GLuint program, const GpuProgramParameters&, const char* name,
                                              const float* matrix, int rows)
{
    const GLint location = glGetUniformLocation(program, name);
    // GL returns -1 for a uniform the program does not use, so a shader pays only for the matrices
    // it reads. The value goes to the program in use, which must therefore be this one.
    if (location >= 0)
        SetMatrixUniform(location, matrix, rows);
}

// Prepares a draw from the recorded state. Built-in parameters are filled before the program is
// applied, because applying reads them; matrices and property overrides follow, because glUniform
// calls write to the program then in use.
void GfxDeviceGLESCommon::BeforeDrawCall(bool)
{
    PrepareTargetForDraw();
    // GL writes depth only with the depth test enabled, so a write flag with a disabled function
    // does not count. An enabled stencil does, as the clear record vouches for stencil too.
    const bool writesDepth =
        (m_CurrentDepth != nullptr && m_CurrentDepth->sourceState.depthWrite != 0 &&
         m_CurrentDepth->sourceState.depthFunc != kDepthFuncDisabled) ||
        (m_CurrentStencil != nullptr && m_CurrentStencil->sourceState.stencilEnable);
    if (writesDepth) {
        if (RenderSurfaceBase* depthSurface = CurrentDepthSurface())
            depthSurface->depthClear.cleared = 0;
        else
            ++m_UnnamedDepthWrites;
    }
    // When the mesh has no color stream, the attribute takes one constant value for all vertices.
    if (!m_VertexColorPresent)
        glVertexAttrib4fv(kAttribColor, m_FFColor);
    Matrix4x4f worldView;
    GetWorldViewMatrix(worldView);
    BuiltinShaderParams& builtins = m_BuiltinParams;
    if (m_FFLighting) {
        // The material array is ordered ambient, diffuse, specular, emission, unlike the
        // parameters written here.
        builtins.SetVectorParam(kShaderVecFFMatEmission, ToVector(m_FFMaterial[3]));
        builtins.SetVectorParam(kShaderVecFFMatAmbient, ToVector(m_FFMaterial[0]));
        builtins.SetVectorParam(kShaderVecFFMatDiffuse, ToVector(m_FFMaterial[1]));
        builtins.SetVectorParam(kShaderVecFFMatSpecular, ToVector(m_FFMaterial[2]));
        builtins.SetVectorParam(kShaderVecFFMatShininess,
                                Vector4f(m_FFShininess, m_FFShininess, m_FFShininess, m_FFShininess));
    }
    if (m_FogParams.mode > kFogDisabled) {
        const FogParams& fog = m_FogParams;
        builtins.SetVectorParam(kShaderVecFFFogColor, Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a));
        float terms[4];
        GlslGpuProgramGLES::ComputeFogParams(fog, terms);
        builtins.SetVectorParam(kShaderVecFFFogParams, Vector4f(terms[0], terms[1], terms[2], terms[3]));
    }
    builtins.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(m_AlphaRef, m_AlphaRef, m_AlphaRef, m_AlphaRef));
    for (int i = 0; i < std::min(m_UsedUnits, int(kMaxFixedFunctionUnitsGLES)); ++i)
        builtins.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, ToVector(m_Units[i].envColor));

    // The variant stays -1 on the fixed-function path, which later skips the property overrides.
    const GpuProgramParameters* params = nullptr;
    int variant = -1;
    if (m_CurrentProgram != nullptr && m_CurrentParams != nullptr) {
        variant = m_CurrentProgram->ApplyGpuProgram(*this, const_cast<GpuProgramParameters&>(*m_CurrentParams),
                                                    m_ParamsBuffer.empty() ? nullptr : m_ParamsBuffer.data(),
                                                    GetConstantBufferSet());
        params = m_CurrentParams;
    } else {
        FixedFunctionProgramGLES* program = GetFixedFunctionProgram();
        if (program == nullptr || program->GetGLProgram() == 0)
            return;
        program->Apply(builtins, GetConstantBufferSet());
        params = &program->GetParams();
    }
    const GLuint glProgram = CurrentProgramGLES();
    Matrix4x4f mvp;
    MultiplyMatrices4x4(&builtins.GetMatrixParam(kShaderMatProj), &worldView, &mvp);
    Matrix4x4f transposed;
    TransposeMatrix4x4(&worldView, &transposed);
    // With normalization mode 1 the inverses undo the object's uniform scale.
    Matrix4x4f scaledWorldView = worldView;
    Matrix4x4f scaledWorld = m_WorldMatrix;
    if (m_NormalizationMode == kNormalizationNormalize) {
        // Only the upper 3x3 part is scaled, so the translation survives. If the world matrix
        // scales by 2 and this factor is 0.5, the product has unit-length axes and the inverses
        // carry no scale.
        const float scale = builtins.GetInstanceScale().w;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) {
                scaledWorldView.Get(row, column) *= scale;
                scaledWorld.Get(row, column) *= scale;
            }
    }
    Matrix4x4f inverseWorldView, invTrans, worldToObject;
    InvertMatrix4x4General3D(scaledWorldView.GetPtr(), inverseWorldView.GetPtr());
    // Normals need the inverse transpose: under a non-uniform scale the plain matrix would tilt
    // them off their surface.
    TransposeMatrix4x4(&inverseWorldView, &invTrans);
    InvertMatrix4x4General3D(scaledWorld.GetPtr(), worldToObject.GetPtr());
    const struct {
        const char* name;
        const Matrix4x4f* matrix;
    } uploads[] = {{"glstate_matrix_mvp", &mvp},
                   {"glstate_matrix_modelview0", &worldView},
                   {"glstate_matrix_transpose_modelview0", &transposed},
                   {"glstate_matrix_invtrans_modelview0", &invTrans},
                   {"_Object2World", &m_WorldMatrix},
                   {"_World2Object", &worldToObject}};
    for (const auto& upload : uploads)
        UploadBuiltinMatrix(glProgram, *params, upload.name, upload.matrix->GetPtr(), kMatrix4Rows);
    UploadBuiltinMatrix(glProgram, *params, "_glesNormalMatrix", scaledWorldView.GetPtr(), kMatrix3Rows);
    // Units not in use still get an identity matrix, so a program that reads them never sees one
    // left from an earlier draw. An unknown generation mode is logged and gets the identity too.
    for (int unit = 0; unit < kMaxFixedFunctionUnitsGLES; ++unit) {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        if (unit < m_UsedUnits) {
            const TextureUnitStateGLES& record = m_Units[unit];
            if (record.texGen > kTexGenCubeNormal)
                ErrorString(FormatString("Unknown TexGen mode %d", record.texGen).c_str());
            else
                matrix = TextureGenerationMatrix(record, worldView, m_WorldMatrix);
        }
        UploadBuiltinMatrix(glProgram, *params, FormatString("glstate_matrix_texture%d", unit).c_str(),
                            matrix.GetPtr(), kMatrix4Rows);
    }
    FinishDrawSetup(*params);
    // A renderer's own property values override the material's for this draw, on the program's
    // plain uniforms (a value inside a uniform block keeps the block's). A matrix uniform takes
    // only a matrix value; a 3x3 one its upper-left part.
    if (variant >= 0)
        for (const MaterialPropertyValue& property : m_MaterialProperties) {
            int block = -1;
            const GpuProgramParameters::ValueParameter* param = params->FindParam(property.name, &block);
            if (param == nullptr || block != -1)
                continue;
            if (param->rows > 1) {
                if (property.isMatrix && (param->rows == kMatrix4Rows || param->rows == kMatrix3Rows))
                    SetMatrixUniform(param->index, property.matrix.GetPtr(), param->rows);
                continue;
            }
            // At most four columns are sent, as the property value is a vector of four floats; the
            // flag marks parameters that are not floats.
            SetUniformColumns(m_CurrentProgram->GetUniformCache(variant), param->type != kShaderParamFloat,
                              param->index, &property.value.x, std::min<int>(param->columns, 4));
        }
    // The properties belong to one draw and would otherwise leak into the next.
    m_MaterialProperties.clear();
}

void GfxDeviceGLESCommon::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediateType = type;
    m_ImmediateVertices.clear();
}

void GfxDeviceGLESCommon::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_ImmediateVertices.size();
    const size_t group = m_ImmediateType == kPrimitiveTriangles ? 3 : 4;
    // A long batch is drawn in pieces, split only between whole primitives: triangles at multiples
    // of 3, others at multiples of 4, which also keeps line pairs together. Begin empties the
    // list, but the current color, normal and coordinates carry over.
    if (count >= size_t(kImmediateBatchVertices) && count % group == 0) {
        ImmediateEnd();
        ImmediateBegin(m_ImmediateType);
    }
    m_ImmediateCurrent.position[0] = x;
    m_ImmediateCurrent.position[1] = y;
    m_ImmediateCurrent.position[2] = z;
    // The vertex is stored as a copy of the current attributes, so color, normal and coordinates
    // must be set before the position they belong to.
    m_ImmediateVertices.push_back(m_ImmediateCurrent);
}

void GfxDeviceGLESCommon::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateCurrent.normal[0] = x;
    m_ImmediateCurrent.normal[1] = y;
    m_ImmediateCurrent.normal[2] = z;
}

void GfxDeviceGLESCommon::ImmediateColor(float r, float g, float b, float a)
{
    const float components[4] = {r, g, b, a};
    // Components are clamped to 0 to 1 before scaling, as converting an out-of-range float to a
    // byte is undefined. The fraction is cut off: 0.5 gives 127.
    for (int i = 0; i < 4; ++i)
        m_ImmediateCurrent.color[i] = uint8_t(std::min(std::max(components[i], 0.0f), 1.0f) * 255.0f);
}

void GfxDeviceGLESCommon::ImmediateTexCoordAll(float x, float y, float z)
{
    // Coordinates go to all units the device and the vertex layout both have, so the array is not
    // overrun on a GPU with many units.
    const int units = std::min(GetGraphicsCaps().maxTexImageUnits, int(kImmediateTexCoordUnits));
    for (int unit = 0; unit < units; ++unit) {
        float* coord = m_ImmediateCurrent.texCoords[unit];
        coord[0] = x;
        coord[1] = y;
        coord[2] = z;
    }
}

void GfxDeviceGLESCommon::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kMaxFixedFunctionUnitsGLES) {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* coord = m_ImmediateCurrent.texCoords[unit];
    coord[0] = x;
    coord[1] = y;
    coord[2] = z;
}

// Draws n vertices from the attributes already set up and counts the primitives: 7 vertices make 2
// triangles, a strip of 5 makes 3, and a strip of 1 is raised from -1 to 0. Other types return
// without drawing or counting.
void GfxDeviceGLESCommon::DrawImmediateArrays(int n)
{
    int primitives = 0;
    switch (m_ImmediateType) {
        case kPrimitiveTriangles:
            GL().drawArrays(GL_TRIANGLES, 0, n);
            primitives = n / 3;
            break;
        case kPrimitiveTriangleStripDeprecated:
            GL().drawArrays(GL_TRIANGLE_STRIP, 0, n);
            primitives = std::max(n - 2, 0);
            break;
        case kPrimitiveLines:
            GL().drawArrays(GL_LINES, 0, n);
            primitives = n / 2;
            break;
        default:
            return;
    }
    m_Stats.AddDrawCall(primitives, n);
}

bool GfxDeviceGLESCommon::IsPositionRequiredForTexGen(int unit) const
{
    // Texture generation belongs to the fixed-function path, so with a shader program set, or for
    // a unit not in use, no position is needed.
    if (unit < 0 || unit >= m_UsedUnits || m_CurrentProgram != nullptr)
        return false;
    return m_Units[unit].posNeeded;
}

bool GfxDeviceGLESCommon::IsNormalRequiredForTexGen(int unit) const
{
    if (unit < 0 || unit >= m_UsedUnits || m_CurrentProgram != nullptr)
        return false;
    return m_Units[unit].normalNeeded;
}

bool GfxDeviceGLESCommon::IsPositionRequiredForTexGenAny() const
{
    // Reads the mask instead of the units, so its answer is right only as long as the setters keep
    // the bits in step with the records.
    return m_PositionTexGenMask != 0 && m_CurrentProgram == nullptr;
}

bool GfxDeviceGLESCommon::IsNormalRequiredForTexGenAny() const
{
    return m_NormalTexGenMask != 0 && m_CurrentProgram == nullptr;
}

// Hands out both masks as they stand, without the test for a current program that the single
// queries make.
TexGenChannelNeeds GfxDeviceGLESCommon::GetTexGenChannelNeeds() const
{
    TexGenChannelNeeds needs;
    needs.positionUnits = m_PositionTexGenMask;
    needs.normalUnits = m_NormalTexGenMask;
    needs.unitCount = GetGraphicsCaps().maxTexUnits;
    return needs;
}
