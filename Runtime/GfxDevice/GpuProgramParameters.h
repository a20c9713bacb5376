// The uniform values, textures and buffers one GPU program reads, each keyed by a property name
// ID, and the layout of the value buffer that the material system fills before every draw.
// Built-in per-draw matrices and the scale vector go to a fixed table the device fills itself.
#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include <cstdint>
#include <utility>
#include <vector>

enum ShaderParamType : int32_t { kShaderParamFloat = 0, kShaderParamInt = 1, kShaderParamBool = 2 };

/// Bytes a parameter takes in the value buffer (and in a property-name collection).
const int32_t kVectorValueBytes = 16;
/// A count word and at most 16 floats.
const int32_t kMatrixValueBytes = 68;
const int32_t kTextureValueBytes = 80;
const int32_t kBufferValueBytes = 4;
const int kMaxMatrixValueFloats = 16;

/// A texture's binding as the value buffer carries it (and what a texture property gives a
/// fixed-function unit): the texture, the mip bias, a 16-bit field of dimension, tex-gen mode and
/// identity flag, and the texture matrix.
struct TextureBindingRecord {
    enum : uint16_t { kDimensionMask = 0x000F, kTexGenShift = 4, kTexGenMask = 0x00F0, kIdentityMatrixBit = 0x0100 };

    TextureID textureID = 0;
    /// Passed through from the caller; the device does not read it.
    int32_t unitValue = 0;
    float mipBias = 0.0f;
    /// Bits 0-3 dimension, bits 4-7 tex-gen mode (signed 4 bits), bit 8 identity matrix.
    uint16_t flags = 0;
    uint16_t reserved = 0;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    int GetDimension() const { return flags & kDimensionMask; }
    /// Sign-extended from its four bits, so an unset mode (-1) reads back as -1.
    int GetTexGen() const { return int(int8_t(uint8_t(flags & kTexGenMask)) >> kTexGenShift); }
    bool IsIdentityMatrix() const { return (flags & kIdentityMatrixBit) != 0; }
    void SetFlags(int dimension, int texGen, bool identity)
    {
        flags = uint16_t((dimension & kDimensionMask) | ((texGen << kTexGenShift) & kTexGenMask) |
                         (identity ? kIdentityMatrixBit : 0));
    }
};
static_assert(sizeof(TextureBindingRecord) == kTextureValueBytes, "texture bindings take 80 bytes");

/// Where prepared values come from (the material's property sheet, the global sheet, the
/// built-in block); implemented by the material system.
class GpuProgramPropertySource {
public:
    virtual ~GpuProgramPropertySource() {}
    virtual float GetFloat(ShaderPropertyID id) const = 0;
    virtual Vector4f GetVector(ShaderPropertyID id) const = 0;
    /// Writes up to `count` floats; returns how many it wrote.
    virtual int GetValueArray(ShaderPropertyID id, int count, float* out) const = 0;
    virtual TextureBindingRecord GetTexture(ShaderPropertyID id, int dimension) const = 0;
    virtual int32_t GetBuffer(ShaderPropertyID id) const = 0;
};

/// The ordinary property names a program reads and their value bytes.
struct PropertyNamesSet {
    std::vector<ShaderPropertyID> names;
    int32_t valueSize = 0;
    void Add(ShaderPropertyID id, int32_t bytes);
};

class GpuProgramParameters {
public:
    struct ValueParameter {
        ShaderPropertyID name;
        /// GL uniform location, or the byte offset inside its uniform block.
        int32_t index;
        int32_t arraySize;
        ShaderParamType type;
        uint8_t rows;
        uint8_t columns;
    };
    struct TextureParameter {
        ShaderPropertyID name;
        int32_t unit;
        int32_t sampler;
        int32_t dimension;
    };
    struct BufferParameter {
        ShaderPropertyID name;
        int32_t index;
    };
    struct ConstantBuffer {
        ShaderPropertyID name;
        std::vector<ValueParameter> params;
        int32_t size;
        int32_t bindIndex;
    };
    struct BuiltinParam {
        int32_t location = -1;
        int16_t rows = 0;
        int16_t columns = 0;
        int32_t constantBuffer = -1;
    };
    enum { kBuiltinTableSize = kShaderInstanceMatCount + kShaderInstanceScaleCount };
    enum State { kEmpty = 0, kChanged = 1, kSorted = 2 };

    void AddVectorParam(int location, ShaderParamType type, int columns, const char* name, int constantBuffer,
                        PropertyNamesSet* names);
    void AddMatrixParam(int location, const char* name, int rows, int columns, int constantBuffer,
                        PropertyNamesSet* names);
    void AddTextureParam(int unit, int sampler, const char* name, int dimension, PropertyNamesSet* names);
    void AddBufferParam(int index, const char* name, PropertyNamesSet* names);
    /// Returns the index of the new constant buffer.
    int AddConstantBuffer(const char* name, int size, int bindIndex);

    /// Sorts the lists by name ID (signed, ascending) and rebuilds the lookup when changed.
    void MakeReady();
    /// The parameter of the name, and its constant buffer (-1: the plain list), or null.
    const ValueParameter* FindParam(ShaderPropertyID name, int* constantBuffer = nullptr) const;
    /// Writes the values in sorted order into `buffer` (at least GetValueBufferSize bytes) and
    /// returns the end of what it wrote.
    uint8_t* PrepareValues(const GpuProgramPropertySource& source, uint8_t* buffer);

    const BuiltinParam& GetBuiltin(int index) const { return m_Builtins[index]; }
    int32_t GetValueBufferSize() const { return m_ValueBufferSize; }
    State GetState() const { return m_State; }
    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }

private:
    void AddValue(const ValueParameter& param, int constantBuffer, int32_t bytes, PropertyNamesSet* names);
    uint8_t* PrepareList(const std::vector<ValueParameter>& params, const GpuProgramPropertySource& source,
                         uint8_t* out) const;

    std::vector<ValueParameter> m_ValueParams;
    /// Name ID and position: constant buffer in the low 16 bits (-1: the plain list), index in
    /// the high 16 bits.
    std::vector<std::pair<ShaderPropertyID, int32_t>> m_Lookup;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinParam m_Builtins[kBuiltinTableSize];
    int32_t m_ValueBufferSize = 0;
    State m_State = kEmpty;
};
