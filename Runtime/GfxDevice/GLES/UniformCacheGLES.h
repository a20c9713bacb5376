// The last values sent to each uniform location of one linked program, so that an unchanged
// value issues no GL call, and the upload of a program's plain value parameters through it.
#pragma once

#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <cstdint>

class BuiltinShaderParams;

class UniformCacheGLES {
public:
    UniformCacheGLES() {}
    ~UniformCacheGLES();
    UniformCacheGLES(const UniformCacheGLES&) = delete;
    UniformCacheGLES& operator=(const UniformCacheGLES&) = delete;

    /// Sizes the cache for the parameters' single-row values and the extra locations (-1
    /// ignored); every byte starts as 0xFF so that the first upload always happens.
    void Create(const GpuProgramParameters& params, int extraLocation1 = -1, int extraLocation2 = -1);
    void Destroy();
    int Count() const { return m_Count; }
    /// The 16-byte slot of a location, or null outside the cache.
    float* Slot(int location) const;

private:
    float* m_Slots = nullptr;
    int m_Count = 0;
};

/// Sends the first N floats of `value` unless the cache slot holds them already; integer
/// uniforms get each float truncated toward zero.
void SetUniform1(UniformCacheGLES& cache, bool integer, int location, const float* value);
void SetUniform2(UniformCacheGLES& cache, bool integer, int location, const float* value);
void SetUniform3(UniformCacheGLES& cache, bool integer, int location, const float* value);
void SetUniform4(UniformCacheGLES& cache, bool integer, int location, const float* value);
void SetUniformColumns(UniformCacheGLES& cache, bool integer, int location, const float* value, int columns);

/// Uploads the plain value parameters in sorted order. With `cursor` the values are read one
/// after the other from the prepared value buffer (advanced past them); without, from the
/// built-in block at each parameter's built-in slot.
void UploadUniforms(UniformCacheGLES& cache, GpuProgramParameters& params, const BuiltinShaderParams* builtins,
                    const uint8_t** cursor);
