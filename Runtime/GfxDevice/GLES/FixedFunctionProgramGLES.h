// A linked generated fixed-function program: its GL program, the shaders it was linked from,
// its parameters (all built-ins) and their uniform cache.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/UniformCacheGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class BuiltinShaderParams;
class ConstantBufferSetGLES;
class GfxDevice;

class FixedFunctionProgramGLES {
public:
    /// Links the two compiled shaders; a failed link prints the log and keeps program 0.
    FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader, GfxDevice* device = nullptr);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    /// Binds the program, forgets the uniform-buffer bindings (with uniform buffers) and uploads
    /// its uniforms from the built-in block.
    void Apply(const BuiltinShaderParams& builtins, ConstantBufferSetGLES* constantBuffers = nullptr);

    GLuint GetGLProgram() const { return m_Program; }
    GpuProgramParameters& GetParams() { return m_Params; }
    UniformCacheGLES& GetUniformCache() { return m_Cache; }

private:
    UniformCacheGLES m_Cache;
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParameters m_Params;
};
