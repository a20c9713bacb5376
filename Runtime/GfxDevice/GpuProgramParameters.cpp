/*
 * Collects the parameters of one program and turns them into a packed value buffer. The Add
 * methods sort each parameter by name into the built-in table or the ordinary lists, growing the
 * buffer size and marking the lists changed for the ordinary ones. MakeReady then orders the value
 * lists and builds the lookup that FindParam searches. PrepareValues calls MakeReady itself and
 * writes the values in list order, without names, so whoever reads the buffer has to walk the same
 * lists in the same order.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

namespace {
const int32_t kPlainList = -1;

int32_t PackPosition(int constantBuffer, int index)
{
    // Index 3 in constant buffer 2 packs to 0x00030002, and index 3 in the plain list to
    // 0x0003FFFF. The mask keeps the sign bits of -1 out of the index half.
    return static_cast<int32_t>((static_cast<uint32_t>(index) << 16) | (static_cast<uint32_t>(constantBuffer) & 0xFFFFu));
}

int UnpackConstantBuffer(int32_t position)
{
    // The 16-bit signed cast turns 0xFFFF back into -1, the plain list; without it the result
    // would be 65535.
    return static_cast<int16_t>(position & 0xFFFF);
}

int UnpackIndex(int32_t position)
{
    // Shifted as unsigned, so an index of 0x8000 or more does not come back negative.
    return static_cast<int>(static_cast<uint32_t>(position) >> 16);
}

template <typename T>
uint8_t* Write(uint8_t* out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}
}

void PropertyNamesSet::Add(ShaderPropertyID id, int32_t bytes)
{
    // Built-in names are neither listed nor counted, so valueSize can be smaller than the
    // program's own value buffer size. Names are not compared with those already present: one
    // added twice is listed and counted twice.
    if (IsBuiltinShaderPropertyID(id))
        return;
    names.push_back(id);
    valueSize += bytes;
}

void GpuProgramParameters::AddValue(const ValueParameter& param, int constantBuffer, int32_t bytes,
                                    PropertyNamesSet* names)
{
    // An index that names no existing constant buffer, -1 included, puts the parameter in the
    // plain list. A buffer therefore has to be added before its parameters.
    if (constantBuffer >= 0 && constantBuffer < static_cast<int>(m_ConstantBuffers.size()))
        m_ConstantBuffers[size_t(constantBuffer)].params.push_back(param);
    else
        m_ValueParams.push_back(param);
    // Grown while adding, so the buffer size is known before MakeReady has run.
    m_ValueBufferSize += bytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Add(param.name, bytes);
}

void GpuProgramParameters::AddVectorParam(int location, ShaderParamType type, int columns, const char* name,
                                          int constantBuffer, PropertyNamesSet* names)
{
    int index = 0;
    // Scale entries follow the instance matrices in the built-in table. Returning here keeps them
    // out of the value buffer, the lookup and the collected names.
    if (GetBuiltinScaleIndex(name, index)) {
        BuiltinParam& builtin = m_Builtins[kShaderInstanceMatCount + index];
        builtin.location = location;
        builtin.rows = 1;
        builtin.columns = static_cast<int16_t>(columns);
        builtin.constantBuffer = constantBuffer;
        return;
    }
    ValueParameter param = {GetShaderPropertyID(name), location, 1, type, 1, static_cast<uint8_t>(columns)};
    AddValue(param, constantBuffer, kVectorValueBytes, names);
}

void GpuProgramParameters::AddMatrixParam(int location, const char* name, int rows, int columns, int constantBuffer,
                                          PropertyNamesSet* names)
{
    int index = 0;
    // A built-in matrix only fills its table slot; a second one with the same index overwrites the
    // first.
    if (GetBuiltinInstanceMatrixIndex(name, index)) {
        BuiltinParam& builtin = m_Builtins[index];
        builtin.location = location;
        builtin.rows = static_cast<int16_t>(rows);
        builtin.columns = static_cast<int16_t>(columns);
        builtin.constantBuffer = constantBuffer;
        return;
    }
    ValueParameter param = {GetShaderPropertyID(name), location, 1, kShaderParamFloat, static_cast<uint8_t>(rows),
                            static_cast<uint8_t>(columns)};
    AddValue(param, constantBuffer, kMatrixValueBytes, names);
}

void GpuProgramParameters::AddTextureParam(int unit, int sampler, const char* name, int dimension,
                                           PropertyNamesSet* names)
{
    TextureParameter param = {GetShaderPropertyID(name), unit, -1, dimension};
    // Textures and buffers keep the order in which they were added; MakeReady sorts only the value
    // parameters.
    m_TextureParams.push_back(param);
    m_ValueBufferSize += kTextureValueBytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Add(param.name, kTextureValueBytes);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyNamesSet* names)
{
    BufferParameter param = {GetShaderPropertyID(name), index};
    m_BufferParams.push_back(param);
    m_ValueBufferSize += kBufferValueBytes;
    m_State = kChanged;
    if (names != nullptr)
        names->Add(param.name, kBufferValueBytes);
}

int GpuProgramParameters::AddConstantBuffer(const char* name, int size, int bindIndex)
{
    ConstantBuffer buffer;
    buffer.name = GetShaderPropertyID(name);
    buffer.size = size;
    buffer.bindIndex = bindIndex;
    m_ConstantBuffers.push_back(buffer);
    m_State = kChanged;
    // The index stays good for the life of the list, since constant buffers are appended and never
    // reordered. The lookup relies on that too.
    return static_cast<int>(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::MakeReady()
{
    // Covers both a list that is already sorted and one to which nothing was ever added.
    if (m_State != kChanged)
        return;
    const auto byName = [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; };
    m_Lookup.clear();
    std::sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    // Positions are taken after the sort, because they are indices into the sorted list.
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_Lookup.emplace_back(m_ValueParams[i].name, PackPosition(kPlainList, static_cast<int>(i)));
    for (size_t c = 0; c < m_ConstantBuffers.size(); ++c) {
        std::vector<ValueParameter>& params = m_ConstantBuffers[c].params;
        std::sort(params.begin(), params.end(), byName);
        for (size_t i = 0; i < params.size(); ++i)
            m_Lookup.emplace_back(params[i].name, PackPosition(static_cast<int>(c), static_cast<int>(i)));
    }
    // Stability matters for a name found in several lists: the plain list was entered first, then
    // the buffers by index, and FindParam returns the first match.
    std::stable_sort(m_Lookup.begin(), m_Lookup.end(),
                     [](const std::pair<ShaderPropertyID, int32_t>& a, const std::pair<ShaderPropertyID, int32_t>& b) {
                         return a.first < b.first;
                     });
    m_State = kSorted;
}

const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(ShaderPropertyID name,
                                                                            int* constantBuffer) const
{
    // Searches the lookup as MakeReady last built it, so parameters added since then are not taken
    // into account. When nothing matches, the caller's constantBuffer is left untouched. The
    // returned pointer leads into the lists and does not outlast further adding or sorting.
    for (const auto& entry : m_Lookup) {
        if (entry.first != name)
            continue;
        const int buffer = UnpackConstantBuffer(entry.second);
        const int index = UnpackIndex(entry.second);
        if (constantBuffer != nullptr)
            *constantBuffer = buffer;
        if (buffer == kPlainList)
            return &m_ValueParams[size_t(index)];
        return &m_ConstantBuffers[size_t(buffer)].params[size_t(index)];
    }
    return nullptr;
}

uint8_t* GpuProgramParameters::PrepareList(const std::vector<ValueParameter>& params,
                                           const GpuProgramPropertySource& source, uint8_t* out) const
{
    for (const ValueParameter& param : params) {
        // Matrices and arrays share one form, a count word followed by room for 16 floats (4 + 64
        // = 68 bytes). Everything else takes one four-float vector.
        if (param.rows > 1 || param.arraySize > 1) {
            float values[kMaxMatrixValueFloats] = {};
            // The source's answer is clamped to 0 to 16, so the copy below stays inside both the
            // local array and the reserved room.
            const int count =
                std::max(0, std::min(source.GetValueArray(param.name, kMaxMatrixValueFloats, values), kMaxMatrixValueFloats));
            out = Write(out, static_cast<int32_t>(count));
            // With a count of 9, 36 bytes are copied and the pointer still moves on by 64; the
            // last 28 bytes keep whatever the buffer held.
            std::memcpy(out, values, sizeof(float) * size_t(count));
            // A short array still takes the whole reserved room.
            out += kMatrixValueBytes - static_cast<int32_t>(sizeof(int32_t));
        } else if (param.columns == 1) {
            // A single float is padded with zeros to a full vector, matching the 16 bytes that
            // AddVectorParam reserved for it.
            out = Write(out, Vector4f(source.GetFloat(param.name), 0.0f, 0.0f, 0.0f));
        } else {
            out = Write(out, source.GetVector(param.name));
        }
    }
    return out;
}

uint8_t* GpuProgramParameters::PrepareValues(const GpuProgramPropertySource& source, uint8_t* buffer)
{
    // Has to come before any writing, as sorting decides where each value lands.
    MakeReady();
    uint8_t* out = PrepareList(m_ValueParams, source, buffer);
    for (const ConstantBuffer& constantBuffer : m_ConstantBuffers)
        out = PrepareList(constantBuffer.params, source, out);
    for (const TextureParameter& texture : m_TextureParams)
        out = Write(out, source.GetTexture(texture.name, texture.dimension));
    for (const BufferParameter& bufferParam : m_BufferParams)
        out = Write(out, source.GetBuffer(bufferParam.name));
    // For one vector, one 4x4 matrix and one texture, the end lies 16 + 68 + 80 = 164 bytes after
    // the start.
    return out;
}
