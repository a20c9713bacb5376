/*
 * Sends shader uniform values to the current GL program and skips those that have not changed.
 * UploadUniforms walks the parameter list and takes each value from a prepared buffer or the
 * built-in block. Single vectors then pass through SetUniformN, which compares them with the
 * location's slot, while everything else goes to UploadMatrix and reaches GL on each call. The
 * slots describe one linked program, so that program must be in use during an upload, and a
 * relink, which resets its uniforms, needs Create again.
 */
#include "Runtime/GfxDevice/GLES/UniformCacheGLES.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
const size_t kSlotBytes = 16;
const int kSlotFloats = 4;
// Keeps the low 30 bits, the slot number, and clears the top two bits.
const int32_t kBuiltinSlotMask = 0x3FFFFFFF;

// Reports whether the slot already holds the value and stores it if not, so a false result obliges
// the caller to upload.
bool SameAsCached(UniformCacheGLES& cache, int location, const float* value, int count)
{
    float* slot = cache.Slot(location);
    // A location without a slot counts as changed, so its value is uploaded on each call.
    if (slot == nullptr)
        return false;
    // The comparison is bitwise: 0.0 and -0.0 differ and cause a harmless upload, while a NaN with
    // the same bits matches.
    if (std::memcmp(slot, value, sizeof(float) * size_t(count)) == 0)
        return true;
    std::memcpy(slot, value, sizeof(float) * size_t(count));
    return false;
}

// `count` must be 1 to 4, because it picks the setter by index: 3 floats use entry 2, the
// 3-component call.
void SetUniformN(UniformCacheGLES& cache, bool integer, int location, const float* value, int count)
{
    if (SameAsCached(cache, location, value, count))
        return;
    const GLESProgramFunctions& gl = GetGLESProgramFunctions();
    if (integer) {
        // Conversion happens after the cache test, so the slot holds the floats, not the truncated
        // integers.
        GLint ints[kSlotFloats];
        for (int i = 0; i < kSlotFloats; ++i)
            ints[i] = i < count ? GLint(value[i]) : 0;
        void (*const setters[])(GLint, GLsizei, const GLint*) = {gl.uniform1iv, gl.uniform2iv, gl.uniform3iv,
                                                                 gl.uniform4iv};
        setters[count - 1](location, 1, ints);
    } else {
        void (*const setters[])(GLint, GLsizei, const GLfloat*) = {gl.uniform1fv, gl.uniform2fv, gl.uniform3fv,
                                                                   gl.uniform4fv};
        setters[count - 1](location, 1, value);
    }
}

void UploadMatrix(const GpuProgramParameters::ValueParameter& param, const float* values)
{
    const GLESProgramFunctions& gl = GetGLESProgramFunctions();
    if (param.rows == 3 && param.columns == 3) {
        // The source keeps four floats per column, so elements 3, 7 and 11 are skipped to pack
        // nine floats tightly.
        const float upperLeft[9] = {values[0], values[1], values[2], values[4], values[5],
                                    values[6], values[8], values[9], values[10]};
        gl.uniformMatrix3fv(param.index, 1, GL_FALSE, upperLeft);
    } else {
        gl.uniformMatrix4fv(param.index, 1, GL_FALSE, values);
    }
}
}

UniformCacheGLES::~UniformCacheGLES()
{
    Destroy();
}

void UniformCacheGLES::Create(const GpuProgramParameters& params, int extraLocation1, int extraLocation2)
{
    // Frees the slots of an earlier Create, which would otherwise leak.
    Destroy();
    int largest = std::max(extraLocation1, extraLocation2);
    // Matrices and arrays are uploaded without the cache, so their locations do not enlarge it.
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
        if (param.rows == 1 && param.arraySize == 1)
            largest = std::max(largest, param.index);
    const GpuProgramParameters::BuiltinParam& scale = params.GetBuiltin(kShaderInstanceMatCount);
    largest = std::max(largest, scale.location);
    // Locations start at 0, so a largest location of 6 needs 7 slots, 112 bytes.
    m_Count = largest + 1;
    m_Slots = static_cast<float*>(std::aligned_alloc(kSlotBytes, kSlotBytes * size_t(m_Count)));
    // Four 0xFF bytes read as a NaN, which no ordinary value matches.
    std::memset(m_Slots, 0xFF, kSlotBytes * size_t(m_Count));
}

void UniformCacheGLES::Destroy()
{
    std::free(m_Slots);
    // Cleared so that a second Destroy frees null and Slot returns null until the next Create.
    m_Slots = nullptr;
    m_Count = 0;
}

float* UniformCacheGLES::Slot(int location) const
{
    if (m_Slots == nullptr || location < 0 || location >= m_Count)
        return nullptr;
    return m_Slots + size_t(location) * kSlotFloats;
}

void SetUniform1(UniformCacheGLES& cache, bool integer, int location, const float* value)
{
    SetUniformN(cache, integer, location, value, 1);
}
void SetUniform2(UniformCacheGLES& cache, bool integer, int location, const float* value)
{
    SetUniformN(cache, integer, location, value, 2);
}
void SetUniform3(UniformCacheGLES& cache, bool integer, int location, const float* value)
{
    SetUniformN(cache, integer, location, value, 3);
}
void SetUniform4(UniformCacheGLES& cache, bool integer, int location, const float* value)
{
    SetUniformN(cache, integer, location, value, 4);
}

void SetUniformColumns(UniformCacheGLES& cache, bool integer, int location, const float* value, int columns)
{
    // Clamped to the setters that exist: 0 columns sends one float, 6 sends four.
    SetUniformN(cache, integer, location, value, std::max(1, std::min(columns, kSlotFloats)));
}

void UploadUniforms(UniformCacheGLES& cache, GpuProgramParameters& params, const BuiltinShaderParams* builtins,
                    const uint8_t** cursor)
{
    params.MakeReady();
    // Sent when neither a buffer nor a matching built-in supplies the value; it is large enough
    // for the biggest matrix.
    static const float kZero[kMaxMatrixValueFloats] = {};
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams()) {
        const bool single = param.rows == 1 && param.arraySize == 1;
        const float* values = kZero;
        if (cursor != nullptr) {
            const uint8_t* at = *cursor;
            // The cursor moves by a fixed size per kind, so a two-column vector still consumes
            // kVectorValueBytes. The buffer must have been written in this same parameter order.
            if (single) {
                values = reinterpret_cast<const float*>(at);
                *cursor = at + kVectorValueBytes;
            } else {
                // Matrix entries start with a 32-bit integer, which is stepped over to reach the
                // floats.
                values = reinterpret_cast<const float*>(at + sizeof(int32_t));
                *cursor = at + kMatrixValueBytes;
            }
        } else if (builtins != nullptr) {
            const int slot = param.name & kBuiltinSlotMask;
            // Exactly one of the two kind bits must be set and the slot must be in range;
            // otherwise the zeros stay.
            if ((param.name & kBuiltinMatrixBit) && !(param.name & kBuiltinVectorBit) && slot < kShaderMatCount)
                values = builtins->GetMatrixParam(slot).m_Data;
            else if ((param.name & kBuiltinVectorBit) && !(param.name & kBuiltinMatrixBit) && slot < kShaderVecCount)
                values = builtins->GetVectorParam(slot).GetPtr();
        }
        if (single)
            SetUniformColumns(cache, param.type != kShaderParamFloat, param.index, values, param.columns);
        else
            UploadMatrix(param, values);
    }
}
