#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>

namespace {
const int kMatrixFloats = 16;

void Report(PropertyLookupSource* out, PropertyLookupSource source)
{
    if (out != nullptr)
        *out = source;
}

/// The material sheet, then the global sheet, with their source codes.
struct SheetOrder {
    const Quelmar::PropertySheet* sheets[2];
    PropertyLookupSource sources[2];
    explicit SheetOrder(const Quelmar::PropertySheet* sheet)
        : sheets{sheet, GetGlobalProperties()}, sources{kLookupMaterialSheet, kLookupGlobalSheet}
    {
    }
};

const BuiltinShaderParams* DeviceBuiltins()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}
}

Vector4f LookupVector(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, PropertyLookupSource* source)
{
    const FastPropertyName name(id);
    if (!name.IsValid()) {
        Report(source, kLookupNoProperty);
        return Vector4f(0, 0, 0, 0);
    }
    if (name.IsBuiltin()) {
        const BuiltinShaderParams* builtins = DeviceBuiltins();
        if (builtins != nullptr && name.IsBuiltinVector() && name.BuiltinIndex() < kShaderVecCount) {
            Report(source, kLookupBuiltin);
            return builtins->GetVectorParam(name.BuiltinIndex());
        }
        Report(source, kLookupDefault);
        return Vector4f(0, 0, 0, 0);
    }
    const SheetOrder order(sheet);
    for (int i = 0; i < 2; ++i) {
        const Quelmar::PropertySheet* candidate = order.sheets[i];
        if (candidate == nullptr)
            continue;
        const auto vector = candidate->GetVectors().find(name);
        if (vector != candidate->GetVectors().end()) {
            Report(source, order.sources[i]);
            return vector->second;
        }
        const auto value = candidate->GetFloats().find(name);
        if (value != candidate->GetFloats().end()) {
            Report(source, order.sources[i]);
            return Vector4f(value->second, 0, 0, 0);
        }
    }
    Report(source, kLookupDefault);
    return Vector4f(0, 0, 0, 0);
}

float LookupFloat(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, PropertyLookupSource* source)
{
    const FastPropertyName name(id);
    if (name.IsValid() && !name.IsBuiltin()) {
        const SheetOrder order(sheet);
        for (int i = 0; i < 2; ++i) {
            const Quelmar::PropertySheet* candidate = order.sheets[i];
            if (candidate == nullptr)
                continue;
            const auto value = candidate->GetFloats().find(name);
            if (value != candidate->GetFloats().end()) {
                Report(source, order.sources[i]);
                return value->second;
            }
            const auto vector = candidate->GetVectors().find(name);
            if (vector != candidate->GetVectors().end()) {
                Report(source, order.sources[i]);
                return vector->second.x;
            }
        }
        Report(source, kLookupDefault);
        return 0.0f;
    }
    return LookupVector(sheet, id, source).x;
}

int32_t LookupBuffer(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, PropertyLookupSource* source)
{
    const FastPropertyName name(id);
    if (!name.IsValid()) {
        Report(source, kLookupNoProperty);
        return 0;
    }
    if (sheet != nullptr && *sheet->GetBuffer(name) != 0) {
        Report(source, kLookupMaterialSheet);
        return *sheet->GetBuffer(name);
    }
    const Quelmar::PropertySheet* global = GetGlobalProperties();
    if (global != nullptr && global->GetBuffers().count(name) != 0) {
        Report(source, kLookupGlobalSheet);
        return *global->GetBuffer(name);
    }
    Report(source, kLookupDefault);
    return 0;
}

bool LookupTextureDimensionAndTexGen(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int& dimension,
                                     int& texGen)
{
    dimension = texGen = -1;
    const FastPropertyName name(id);
    if (!name.IsValid())
        return false;
    if (name.IsBuiltin()) {
        const BuiltinShaderParams* builtins = DeviceBuiltins();
        if (builtins == nullptr || !name.IsBuiltinTexture() || name.BuiltinIndex() >= kShaderTexCount)
            return false;
        const BuiltinTextureEnv& env = builtins->GetTextureParam(name.BuiltinIndex());
        dimension = env.dimension;
        texGen = env.texGen;
        return true;
    }
    for (const Quelmar::PropertySheet* candidate : SheetOrder(sheet).sheets) {
        const SheetTextureEntry* entry = candidate != nullptr ? candidate->GetTextureEntry(name) : nullptr;
        if (entry != nullptr) {
            dimension = entry->GetDimension();
            texGen = entry->GetTexGen();
            return true;
        }
    }
    return false;
}

int SheetPropertySource::GetValueArray(ShaderPropertyID id, int count, float* out) const
{
    const FastPropertyName name(id);
    if (!name.IsValid() || count <= 0)
        return 0;
    if (name.IsBuiltinMatrix()) {
        const BuiltinShaderParams* builtins = DeviceBuiltins();
        if (builtins == nullptr || name.BuiltinIndex() >= kShaderMatCount)
            return 0;
        const int written = std::min(count, kMatrixFloats);
        std::memcpy(out, builtins->GetMatrixParam(name.BuiltinIndex()).GetPtr(), sizeof(float) * size_t(written));
        return written;
    }
    const SheetOrder order(m_Sheet);
    for (const Quelmar::PropertySheet* candidate : order.sheets) {
        if (candidate == nullptr)
            continue;
        int available = 0;
        const float* values = candidate->GetArray(name, &available);
        if (values != nullptr) {
            const int written = std::min(count, available);
            std::memcpy(out, values, sizeof(float) * size_t(written));
            return written;
        }
    }
    return 0;
}

TextureBindingRecord SheetPropertySource::GetTexture(ShaderPropertyID id, int dimension) const
{
    TextureBindingRecord record;
    record.dimension = dimension;
    const FastPropertyName name(id);
    if (!name.IsValid())
        return record;
    if (name.IsBuiltinTexture()) {
        const BuiltinShaderParams* builtins = DeviceBuiltins();
        if (builtins != nullptr && name.BuiltinIndex() < kShaderTexCount) {
            const BuiltinTextureEnv& env = builtins->GetTextureParam(name.BuiltinIndex());
            record.textureID = env.textureID;
            record.texGen = env.texGen;
            std::memcpy(record.matrix, env.matrix.GetPtr(), sizeof(record.matrix));
        }
        return record;
    }
    const SheetOrder order(m_Sheet);
    for (const Quelmar::PropertySheet* candidate : order.sheets) {
        const SheetTextureEntry* entry = candidate != nullptr ? candidate->GetTextureEntry(name) : nullptr;
        if (entry == nullptr)
            continue;
        record.textureID = entry->GetEffectiveTextureID();
        record.texGen = entry->GetTexGen();
        record.mipBias = entry->GetMipBias();
        std::memcpy(record.matrix, entry->GetMatrix().GetPtr(), sizeof(record.matrix));
        return record;
    }
    return record;
}
