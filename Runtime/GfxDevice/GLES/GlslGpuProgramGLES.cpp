/*
 * Builds a GL program from one GLSL text holding two stages and keeps a slot per fog mode for
 * patched versions of it. The constructor links slot 0 and stores both stage sources;
 * `GetGLProgramForFog` later patches copies of them and links another slot through the same
 * `CompileAndLink`. `ApplyGpuProgram` picks the slot matching the device's fog, binds it and walks
 * a packed byte stream of values. It builds nothing itself, so a fog variant must be requested
 * before the draw that needs it. The per-object setters at the end rely on slot 0 being bound
 * already.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Shaders/GlslFogPatching.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Density factors of the exponential-squared and exponential fog terms: sqrt(1 / ln 2), 1 / ln 2.
const float kExp2FogScale = 1.2011224f;
// These scales turn a base-two exponential into the natural one: 2^(-1.442695 * x) equals e^(-x).
// Squaring 1.2011224 gives the same 1.442695, as the squared form needs.
const float kExpFogScale = 1.442695f;
// A linear range no longer than this counts as empty, which keeps `ComputeFogParams` from dividing
// by zero or nearly zero.
const float kMinLinearFogRange = 0.0001f;
/// Units whose texture matrix and tex-gen mode a binding also sets.
const int kTextureTransformUnits = 8;

// Also zeroes the caller's name, so a second call does nothing. The failure path of
// `GetGLProgramForFog` needs that, because the destructor visits the same slot again.
void DeleteShader(GLuint& shader)
{
    if (shader != 0)
        glDeleteShader(shader);
    shader = 0;
}
}

// Every early return leaves `m_NotSupported` true and comes before `m_Source` is set, which is how
// `GetGLProgramForFog` knows there is no base program to patch.
GlslGpuProgramGLES::GlslGpuProgramGLES(const char* text, GpuProgramCreateInfo& info, GfxDevice* device)
{
    m_Kind = kKindGLSLES;
    info.status = 1;
    // Uniform locations and texture units are numbered separately in each linked program, so
    // parameters found for one slot do not fit another.
    info.paramsPerFogMode = true;
    // A program without stages cannot draw: unsupported, so that a fallback is chosen.
    m_NotSupported = true;
    if (text == nullptr || text[0] == '\0')
        return;
    m_GLNames[0] = glCreateProgram();
    const EngineString source(text);
    EngineString vertexBody, fragmentBody, withoutVertex, outside;
    // The second call searches what the first one left over, so `outside` ends up as the text
    // belonging to neither stage. It is put in front of both bodies, giving each stage the shared
    // declarations.
    ExtractDefineBlock(vertexBody, "VERTEX", source, withoutVertex);
    ExtractDefineBlock(fragmentBody, "FRAGMENT", withoutVertex, outside);
    const EngineString vertex = outside + vertexBody;
    const EngineString fragment = outside + fragmentBody;
    if (!CompileAndLink(0, vertex, fragment, &info.channels)) {
        PrintGLSLLog(m_GLNames[0], kGLSLProgram, nullptr);
        ErrorString(FormatString("Warning: Creation of shader '%s' failed.", GetGLSLShaderName()).c_str());
        return;
    }
    m_VertexSource = vertex;
    m_Source = fragment;

    info.params.reset(new GpuProgramParameters());
    GpuProgramParameters& params = *info.params;
    // Discovery assigns sampler units with glUniform1i, which writes to the current program, so
    // the new program must be bound first.
    UseProgramCached(CurrentProgramGLES(), m_GLNames[0]);
    DiscoverUniforms(m_GLNames[0], params, info.names, true);
    RegisterConstantBuffers(params, device);
    m_Variants[0].cache.Create(params);
    // The texture count is known only after discovery. With 8 units available, 8 textures pass and
    // 9 leave the program marked unsupported, though it stays linked.
    if (int(params.GetTextureParams().size()) <= GetGraphicsCaps().maxTexUnits)
        m_NotSupported = false;
    else
        ErrorString(FormatString("Warning: Shader '%s' exceeds the number of texture image units, marking as "
                                 "unsupported.",
                                 GetGLSLShaderName())
                        .c_str());
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // Slots that were never built, or that came from a cached binary, hold zero shader names, and
    // `DeleteShader` skips those.
    for (int v = 0; v < kFogModeCount; ++v) {
        DeleteShader(m_Variants[v].vertexShader);
        DeleteShader(m_Variants[v].fragmentShader);
        if (m_GLNames[v] != 0) {
            // GL may hand out a deleted program name again. If the cached name were kept, a new
            // program could look as if it were already in use and never be bound.
            if (CurrentProgramGLES() == m_GLNames[v])
                InvalidateProgramCacheGLES();
            glDeleteProgram(m_GLNames[v]);
        }
    }
}

void GlslGpuProgramGLES::RegisterConstantBuffers(const GpuProgramParameters& params, GfxDevice* device)
{
    if (device == nullptr)
        return;
    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
        device->SetConstantBufferInfo(buffer.name, buffer.size);
}

// Slot 0 derives its locations from the source text and fills `bindings`. Other slots ignore both
// arguments and copy the locations of program 0, so vertex inputs set up for one slot fit all of
// them; program 0 must be linked by then.
bool GlslGpuProgramGLES::SetUpAttributes(int variant, const EngineString& vertexSource,
                                         VertexChannelBindings* bindings)
{
    if (variant == 0)
        return BindProgramAttributes(vertexSource, bindings, m_GLNames[0]);
    CopyProgramAttributes(m_GLNames[variant], m_GLNames[0]);
    return true;
}

// On failure the shader objects stay in the slot: the constructor leaves them to the destructor,
// while `GetGLProgramForFog` deletes them at once.
bool GlslGpuProgramGLES::CompileAndLink(int v, const EngineString& vertexSource, const EngineString& fragmentSource,
                                        VertexChannelBindings* bindings)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLuint program = m_GLNames[v];
    Variant& variant = m_Variants[v];
    EngineString cacheKey;
    if (caps.hasProgramBinary) {
        cacheKey = ShaderBinaryCacheKey(vertexSource, fragmentSource, v);
        uint32_t format = 0;
        std::vector<uint8_t> binary;
        // Attributes are set up on this path too, because for slot 0 this is what fills
        // `bindings`. If any of the three steps fails, control falls through to compiling the
        // sources.
        if (ReadCachedProgramBinary(cacheKey, format, binary) && SetUpAttributes(v, vertexSource, bindings) &&
            LoadProgramBinary(program, format, binary))
            return true;
    }
    // A plain text search, made before any shader object exists, so an unsupported vertex texture
    // is reported by name instead of as a compile error.
    if (caps.maxVertexTextureUnits == 0 && (Contains(vertexSource, "texture2D") || Contains(vertexSource, "tex2D"))) {
        ErrorString(FormatString("GLES20: %s:\n", GetGLSLShaderName()).c_str());
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    variant.vertexShader = glCreateShader(GL_VERTEX_SHADER);
    // Attribute locations take effect only at the next link, so they must be set before
    // `linkProgram` below.
    SetUpAttributes(v, vertexSource, bindings);
    if (!CompileShader(variant.vertexShader, kGLSLVertexShader, vertexSource))
        return false;
    variant.fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    if (!CompileFragmentShader(variant.fragmentShader, fragmentSource))
        return false;
    glAttachShader(program, variant.vertexShader);
    glAttachShader(program, variant.fragmentShader);
    GetGLESProgramFunctions().linkProgram(program);
    if (!IsProgramLinked(program)) {
        PrintGLSLLog(program, kGLSLProgram, nullptr);
        return false;
    }
    if (caps.hasProgramBinary)
        StoreCachedProgram(program, cacheKey);
    return true;
}

// A slot already built returns at once and leaves `params` untouched; only the call that builds
// the variant fills it.
int GlslGpuProgramGLES::GetGLProgramForFog(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo& info,
                                           GfxDevice* device)
{
    if (fogMode <= 0 || fogMode >= kFogModeCount || m_Variants[fogMode].failed || m_Source.empty())
        return 0;
    Variant& variant = m_Variants[fogMode];
    if (m_GLNames[fogMode] != 0)
        return fogMode;
    EngineString vertex = m_VertexSource;
    EngineString fragment = m_Source;
    const bool vertexColor = CanUseVertexFogColor(vertex, GetGraphicsCaps().maxVaryings);
    // Patching works on the local copies, so the stored sources stay free of fog code for the
    // other modes.
    if (!PatchShaderFog(vertex, fragment, fogMode, vertexColor)) {
        ErrorString("failed to patch fog code into shader");
        variant.failed = true;
        return 0;
    }
    m_GLNames[fogMode] = glCreateProgram();
    if (!CompileAndLink(fogMode, vertex, fragment, &info.channels)) {
        // Clearing both the names and the slot makes `ApplyGpuProgram` fall back to slot 0, and
        // `failed` stops later calls from compiling again.
        DeleteShader(variant.vertexShader);
        DeleteShader(variant.fragmentShader);
        glDeleteProgram(m_GLNames[fogMode]);
        m_GLNames[fogMode] = 0;
        variant.failed = true;
        return 0;
    }
    UseProgramCached(CurrentProgramGLES(), m_GLNames[fogMode]);
    DiscoverUniforms(m_GLNames[fogMode], params, nullptr, true);
    RegisterConstantBuffers(params, device);
    // `DiscoverUniforms` skips these two names, so their locations are looked up here. A uniform
    // the linker dropped gives -1.
    variant.fogParamsLocation = glGetUniformLocation(m_GLNames[fogMode], "_orvel_FogParams");
    variant.fogColorLocation = glGetUniformLocation(m_GLNames[fogMode], "_orvel_FogColor");
    params.MakeReady();
    variant.cache.Create(params, variant.fogColorLocation, variant.fogParamsLocation);
    return fogMode;
}

// With linear fog, distance * out[2] + out[3] is 1 at the start and 0 at the end. For start 10 and
// end 110 the terms are -0.01 and 1.1: distance 10 gives 1, distance 110 gives 0. In other modes,
// or with an empty range, both stay 0.
void GlslGpuProgramGLES::ComputeFogParams(const FogParams& fog, float out[4])
{
    out[0] = fog.density * kExp2FogScale;
    out[1] = fog.density * kExpFogScale;
    out[2] = 0.0f;
    out[3] = 0.0f;
    const float range = fog.end - fog.start;
    if (fog.mode == kFogLinear && std::fabs(range) > kMinLinearFogRange) {
        out[2] = -1.0f / range;
        out[3] = fog.end / range;
    }
}

namespace {
/// One value of a uniform block into its buffer at its offset: a vector's columns, or a matrix's
/// columns each padded to four floats as the block layout keeps them.
void WriteBlockValue(ConstantBufferSetGLES& buffers, int index, const GpuProgramParameters::ValueParameter& param,
                     const uint8_t* value)
{
    float floats[kMaxMatrixValueFloats] = {};
    if (param.rows == 1) {
        std::memcpy(floats, value, kVectorValueBytes);
        // Only the declared columns are written: three columns send 12 bytes and leave the
        // following four in the buffer untouched.
        const int columns = std::max(1, std::min(int(param.columns), 4));
        buffers.SetConstant(index, param.index, floats, int(sizeof(float)) * columns);
        return;
    }
    std::memcpy(floats, value, sizeof(floats));
    // A 3x3 matrix sends 48 bytes, three columns of four floats with the fourth float of each
    // zero.
    const int size = std::max(1, std::min(int(param.rows), 4));
    float columns[16] = {};
    for (int column = 0; column < size; ++column)
        for (int row = 0; row < size; ++row)
            columns[column * 4 + row] = floats[column * 4 + row];
    buffers.SetConstant(index, param.index, columns, int(sizeof(float)) * 4 * size);
}
}

// `values` must hold plain uniforms, then block values, then textures, in the order of `params`,
// since the stream is read by position alone. A null stream still binds the program and sets fog.
int GlslGpuProgramGLES::ApplyGpuProgram(GfxDevice& device, GpuProgramParameters& params, const uint8_t* values,
                                        ConstantBufferSetGLES* constantBuffers)
{
    const FogParams& fog = device.GetFogParams();
    int mode = fog.mode > 0 && fog.mode < kFogModeCount ? fog.mode : 0;
    // A variant that was never built (or failed) draws without fog.
    if (m_GLNames[mode] == 0)
        mode = 0;
    Variant& variant = m_Variants[mode];
    UseProgramCached(CurrentProgramGLES(), m_GLNames[mode]);
    const uint8_t* cursor = values;
    if (cursor != nullptr) {
        UploadUniforms(variant.cache, params, nullptr, &cursor);
        for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers()) {
            const int index = constantBuffers != nullptr
                                  ? constantBuffers->FindConstantBuffer(buffer.name, buffer.bindIndex, buffer.size)
                                  : -1;
            for (const GpuProgramParameters::ValueParameter& param : buffer.params) {
                // A single vector is stored bare; anything else has a four-byte integer in front
                // of its floats, which is stepped over.
                const bool single = param.rows == 1 && param.arraySize == 1;
                if (index >= 0)
                    WriteBlockValue(*constantBuffers, index, param, single ? cursor : cursor + sizeof(int32_t));
                // The cursor advances even when the block has no buffer, otherwise every later
                // value would be read from the wrong place.
                cursor += single ? kVectorValueBytes : kMatrixValueBytes;
            }
        }
        for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams()) {
            TextureBindingRecord record;
            // Copied out because a position in the byte stream need not be aligned for the record
            // type.
            std::memcpy(&record, cursor, sizeof(record));
            cursor += kTextureValueBytes;
            device.SetTexture(kShaderStageFragment, texture.unit, texture.unit, record.textureID,
                              record.GetDimension(), record.mipBias);
            if (texture.unit >= 0 && texture.unit < kTextureTransformUnits)
                device.SetTextureTransform(texture.unit, record.GetDimension(), record.GetTexGen(),
                                           record.IsIdentityMatrix(), record.matrix);
        }
    }
    // Fog values come from the device, not from the stream, and slot 0 has no fog uniforms to set.
    if (mode > 0) {
        const float color[4] = {fog.color.r, fog.color.g, fog.color.b, fog.color.a};
        float terms[4];
        ComputeFogParams(fog, terms);
        SetUniform4(variant.cache, false, variant.fogColorLocation, color);
        SetUniform4(variant.cache, false, variant.fogParamsLocation, terms);
    }
    return mode;
}

// Goes through the cache of slot 0, so the location must come from that program. Int and bool
// values take the same route.
void GlslGpuProgramGLES::ApplyBlockValue(ShaderParamType type, int location, const float* value, int columns)
{
    SetUniformColumns(m_Variants[0].cache, type != kShaderParamFloat, location, value, columns);
}

// Expects 16 floats in column order and uploads them directly to the bound program, without going
// through the uniform cache.
void GlslGpuProgramGLES::ApplyBlockMatrix(int location, const float* matrix)
{
    GetGLESProgramFunctions().uniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// Passes infinity where `ApplyGpuProgram` passes the record's mip bias, as no bias is supplied
// here. The texture transform is left alone.
void GlslGpuProgramGLES::ApplyBlockTexture(GfxDevice& device, int unit, int, TextureID texture, int dimension)
{
    device.SetTexture(kShaderStageFragment, unit, unit, texture, dimension, std::numeric_limits<float>::infinity());
}
