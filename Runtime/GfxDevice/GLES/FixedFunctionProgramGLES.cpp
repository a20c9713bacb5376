/*
 * Links a vertex and a fragment shader into one GL program and gathers what later draws need from
 * it: its parameters, sampler units and a uniform cache. The constructor does all the setup once,
 * and Apply then binds the program and uploads uniforms through that cache. Both go through the
 * shared current-program cache, so the destructor has to keep that cache honest too.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"

#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

FixedFunctionProgramGLES::FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader, GfxDevice* device)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    const GLuint program = glCreateProgram();
    const GLSLAttributeBinding* attributes = GetGLSLAttributeTable();
    // Attribute locations take effect only at link time, so they are bound first. Locations at or
    // above the device's limit are skipped because GL rejects them.
    for (int i = 0; i < kGLSLAttributeCount; ++i)
        if (attributes[i].location >= 0 && attributes[i].location < GetGraphicsCaps().maxVertexAttribs)
            glBindAttribLocation(program, GLuint(attributes[i].location), attributes[i].name);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    GetGLESProgramFunctions().linkProgram(program);
    if (!IsProgramLinked(program)) {
        PrintGLSLLog(program, kGLSLProgram, nullptr);
        glDeleteProgram(program);
        return;
    }
    m_Program = program;
    // glUniform1i below writes to the program in use, so this one must be current first.
    UseProgramCached(CurrentProgramGLES(), m_Program);
    DiscoverUniforms(m_Program, m_Params, nullptr, false);
    for (int unit = 0; unit < kMaxFixedFunctionUnitsGLES; ++unit) {
        // Sampler N reads texture unit N; a location of -1 means the linked program has no such
        // sampler.
        const GLint location = glGetUniformLocation(m_Program, FormatString("u_sampler%d", unit).c_str());
        if (location != -1)
            glUniform1i(location, unit);
    }
    if (device != nullptr)
        for (const GpuProgramParameters::ConstantBuffer& buffer : m_Params.GetConstantBuffers())
            device->SetConstantBufferInfo(buffer.name, buffer.size);
    // The cache is built from m_Params, so it must follow DiscoverUniforms.
    m_Cache.Create(m_Params);
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    if (m_Program != 0) {
        // GL may give a deleted name to a new program. A stale cache entry would then make that
        // program look already bound. The two shaders are not deleted here.
        if (CurrentProgramGLES() == m_Program)
            InvalidateProgramCacheGLES();
        glDeleteProgram(m_Program);
    }
}

void FixedFunctionProgramGLES::Apply(const BuiltinShaderParams& builtins, ConstantBufferSetGLES* constantBuffers)
{
    UseProgramCached(CurrentProgramGLES(), m_Program);
    if (constantBuffers != nullptr && GetGraphicsCaps().hasUniformBuffers)
        constantBuffers->ResetBindings();
    UploadUniforms(m_Cache, m_Params, &builtins, nullptr);
}
