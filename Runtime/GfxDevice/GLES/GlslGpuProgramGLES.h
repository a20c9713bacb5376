// The GPU program of both OpenGL ES devices: a program text with a vertex and a fragment stage,
// linked with the fixed attribute locations, its uniforms discovered into parameters, and up to
// three more linked variants with fog patched in, each built on first use.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/UniformCacheGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class GfxDevice;

/// The stage argument of `GfxDevice::SetTexture`.
enum GpuShaderStage { kShaderStageVertex = 0, kShaderStageFragment = 1 };

class ConstantBufferSetGLES;

class GlslGpuProgramGLES : public GpuProgramGL {
public:
    /// Builds variant 0; `device` (may be null) gets the program's uniform blocks.
    GlslGpuProgramGLES(const char* text, GpuProgramCreateInfo& info, GfxDevice* device = nullptr);
    ~GlslGpuProgramGLES() override;

    /// The variant for the fog mode, built when first asked for: its index, 0 when it cannot be
    /// built (remembered). `params` receives the variant's parameters.
    int GetGLProgramForFog(int fogMode, GpuProgramParameters& params, GpuProgramCreateInfo& info,
                           GfxDevice* device = nullptr);
    /// Binds the variant of the device's fog mode, uploads the prepared values and textures and
    /// sets the fog uniforms; returns the fog mode used. The values of uniform blocks are written
    /// into `constantBuffers` at their offsets (skipped without a set).
    int ApplyGpuProgram(GfxDevice& device, GpuProgramParameters& params, const uint8_t* values,
                        ConstantBufferSetGLES* constantBuffers = nullptr);

    GLuint GetGLProgram(int variant) const { return m_GLNames[variant]; }
    bool IsVariantFailed(int variant) const { return m_Variants[variant].failed; }
    UniformCacheGLES& GetUniformCache(int variant) { return m_Variants[variant].cache; }
    const EngineString& GetVertexSource() const { return m_VertexSource; }
    const EngineString& GetFragmentSource() const { return m_Source; }

    /// The four fog terms of the device's fog for the program's fog uniform.
    static void ComputeFogParams(const FogParams& fog, float out[4]);

    /// Sets a per-object property value or matrix on the bound variant 0 program.
    void ApplyBlockValue(ShaderParamType type, int location, const float* value, int columns);
    void ApplyBlockMatrix(int location, const float* matrix);
    static void ApplyBlockTexture(GfxDevice& device, int unit, int sampler, TextureID texture, int dimension);

private:
    struct Variant {
        UniformCacheGLES cache;
        GLuint vertexShader = 0;
        GLuint fragmentShader = 0;
        GLint fogColorLocation = -1;
        GLint fogParamsLocation = -1;
        bool failed = false;
    };

    bool CompileAndLink(int variant, const EngineString& vertexSource, const EngineString& fragmentSource,
                        VertexChannelBindings* bindings);
    bool SetUpAttributes(int variant, const EngineString& vertexSource, VertexChannelBindings* bindings);
    void RegisterConstantBuffers(const GpuProgramParameters& params, GfxDevice* device);

    Variant m_Variants[kFogModeCount];
    EngineString m_VertexSource;
};
