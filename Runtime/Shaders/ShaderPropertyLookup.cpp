/*
 * Resolves a shader property id to a float, vector, buffer, texture or matrix array while a pass
 * is drawn. An id is first sorted into invalid, built-in or ordinary: built-in ids are answered
 * from the device's parameters, ordinary ones from the material sheet and then the global sheet,
 * and what remains gets a default. Buffer lookups skip the built-in step. Each main lookup reports
 * through an optional output which source answered, and SheetPropertySource uses that report to
 * tell a real array from a default one.
 */
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/MatrixFloats.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/TextureDimension.h"

#include <algorithm>
#include <cstring>

namespace {

void Report(PropertyLookupSource* out, PropertyLookupSource source)
{
    if (out != nullptr)
        *out = source;
}

/// The material sheet, then the global sheet, with their source codes.
struct SheetOrder {
    const Quelmar::PropertySheet* sheets[2];
    PropertyLookupSource sources[2];
    // Either pointer may be null, so loops over the pair must test each one. The two arrays share
    // an index: sources[i] is the code to report for sheets[i].
    explicit SheetOrder(const Quelmar::PropertySheet* sheet)
        : sheets{sheet, GetGlobalProperties()}, sources{kLookupMaterialSheet, kLookupGlobalSheet}
    {
    }
};

// Null when there is no device; callers then treat a built-in id as having no value.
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
    // A built-in id never reaches the sheets: without a device, or when it is not a vector in
    // range, the result is zero and the source is kLookupDefault.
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
        // Both kinds are tried in one sheet before moving to the next, so a material float hides a
        // global vector. With 0.5 in the material and (1, 2, 3, 4) in the global sheet, the result
        // is (0.5, 0, 0, 0).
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
    // Invalid and built-in ids skip this block and go to LookupVector, which also reports their
    // source.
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
            // The reverse order of LookupVector: a float is preferred, and a vector in the same
            // sheet supplies its x component.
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
    // A zero handle in the material sheet counts as unset and lets the global sheet answer.
    if (sheet != nullptr && *sheet->GetBuffer(name) != 0) {
        Report(source, kLookupMaterialSheet);
        return *sheet->GetBuffer(name);
    }
    const Quelmar::PropertySheet* global = GetGlobalProperties();
    // Here presence decides, not the value: a global entry holding 0 is returned as 0 with
    // kLookupGlobalSheet as its source.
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
    // Set before any return, so a false result leaves both outputs at -1.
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
    // The first sheet with an entry answers, even if that entry holds no texture; unlike
    // LookupTexture, this neither checks the fit nor follows the entry's default texture name.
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

namespace {
// The texture and dimension come from the caller, while tex-gen mode, mip bias and matrix come
// from the entry.
TextureBindingRecord RecordOfEntry(const SheetTextureEntry& entry, TextureID texture, int dimension)
{
    TextureBindingRecord record;
    record.textureID = texture;
    record.SetFlags(dimension, entry.GetTexGen(), entry.IsIdentityMatrix());
    record.mipBias = entry.GetMipBias();
    std::memcpy(record.matrix, entry.GetMatrix().GetPtr(), sizeof(record.matrix));
    return record;
}

// Texture id 0 means no texture and is refused even when any dimension is wanted.
bool Fits(TextureID texture, int dimension, int wanted)
{
    return texture != 0 && (wanted == kTexDimAny || dimension == wanted);
}

/// The device's built-in texture of the id, when it fits.
bool BuiltinTexture(FastPropertyName name, int wanted, TextureBindingRecord& record)
{
    const BuiltinShaderParams* builtins = DeviceBuiltins();
    if (builtins == nullptr || !name.IsBuiltinTexture() || name.BuiltinIndex() >= kShaderTexCount)
        return false;
    // The record is written only after the fit test, so on false the caller's record is unchanged.
    // The mip bias is not set here and keeps the value the record came with.
    const BuiltinTextureEnv& env = builtins->GetTextureParam(name.BuiltinIndex());
    if (!Fits(env.textureID, env.dimension, wanted))
        return false;
    record.textureID = env.textureID;
    record.SetFlags(env.dimension, env.texGen, env.identityMatrix);
    std::memcpy(record.matrix, env.matrix.GetPtr(), sizeof(record.matrix));
    return true;
}
}

TextureBindingRecord LookupTexture(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int dimension,
                                   PropertyLookupSource* source)
{
    TextureBindingRecord record;
    const FastPropertyName name(id);
    // A built-in id that does not fit falls through to the default record at the end; the sheets
    // are not searched for it.
    if (name.IsValid() && name.IsBuiltin()) {
        if (BuiltinTexture(name, dimension, record)) {
            Report(source, kLookupBuiltin);
            return record;
        }
    } else if (name.IsValid()) {
        const Quelmar::PropertySheet* global = GetGlobalProperties();
        const SheetTextureEntry* own = sheet != nullptr ? sheet->GetTextureEntry(name) : nullptr;
        if (own != nullptr) {
            if (Fits(own->GetTextureID(), own->GetDimension(), dimension)) {
                Report(source, kLookupMaterialSheet);
                return RecordOfEntry(*own, own->GetTextureID(), own->GetDimension());
            }
            // Reached when the material has an entry whose texture is missing or of the wrong
            // dimension. The default texture it names is tried before the global entry of the
            // property itself.
            const FastPropertyName fallback(own->GetDefaultTextureName());
            if (fallback.IsValid() && fallback.IsBuiltin()) {
                if (BuiltinTexture(fallback, dimension, record)) {
                    Report(source, kLookupBuiltin);
                    return record;
                }
            } else if (fallback.IsValid() && global != nullptr) {
                // Only one step is followed: if the global entry of the default name does not fit,
                // that entry's own default name is not looked at.
                const SheetTextureEntry* entry = global->GetTextureEntry(fallback);
                if (entry != nullptr && Fits(entry->GetTextureID(), entry->GetDimension(), dimension)) {
                    Report(source, kLookupGlobalSheet);
                    return RecordOfEntry(*entry, entry->GetTextureID(), entry->GetDimension());
                }
            }
        }
        // Also the path for a material without an entry for this property, or with no material
        // sheet at all.
        const SheetTextureEntry* shared = global != nullptr ? global->GetTextureEntry(name) : nullptr;
        if (shared != nullptr && Fits(shared->GetTextureID(), shared->GetDimension(), dimension)) {
            Report(source, kLookupGlobalSheet);
            return RecordOfEntry(*shared, shared->GetTextureID(), shared->GetDimension());
        }
    }
    // The default entry of the wanted dimension: no texture, identity placement. A stage without a property
    // (id -1) gets it too, as a default: no sheet holds that id.
    record = TextureBindingRecord();
    // The flags carry the wanted dimension although no texture is bound, with tex-gen mode 0 and
    // the identity mark set.
    record.SetFlags(dimension, 0, true);
    Report(source, kLookupDefault);
    return record;
}

int LookupMatrixArray(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int wanted, float* out,
                      PropertyLookupSource* source)
{
    const FastPropertyName name(id);
    // Built-in and identity answers hold one matrix at most: wanted 12 gives 12 floats, wanted 64
    // gives 16. The returned count, not the wanted one, tells how much of the output was written.
    const int identityCount = std::min(std::max(wanted, 0), kMatrixFloats);
    Matrix4x4f identity;
    identity.SetIdentity();
    if (!name.IsValid()) {
        Report(source, kLookupNoProperty);
        std::memcpy(out, identity.GetPtr(), sizeof(float) * size_t(identityCount));
        return identityCount;
    }
    if (name.IsBuiltin()) {
        const BuiltinShaderParams* builtins = DeviceBuiltins();
        if (builtins != nullptr && name.IsBuiltinMatrix() && name.BuiltinIndex() < kShaderMatCount) {
            Report(source, kLookupBuiltin);
            std::memcpy(out, builtins->GetMatrixParam(name.BuiltinIndex()).GetPtr(), sizeof(float) * size_t(identityCount));
            return identityCount;
        }
    } else {
        const SheetOrder order(sheet);
        for (int i = 0; i < 2; ++i) {
            const Quelmar::PropertySheet* candidate = order.sheets[i];
            if (candidate == nullptr)
                continue;
            int available = 0;
            const float* values = candidate->GetArray(name, &available);
            // Up to one matrix, the array must be complete: with 16 wanted, an array of 12 is
            // passed over and the next sheet is tried. Above that a shorter array is accepted, so
            // with 64 wanted and 32 available, 32 floats are copied.
            if (values != nullptr && (wanted > kMatrixFloats || available >= wanted)) {
                const int written = std::min(available, wanted);
                std::memcpy(out, values, sizeof(float) * size_t(written));
                Report(source, order.sources[i]);
                return written;
            }
        }
    }
    // Also reached by a built-in id that is not a matrix in range, or when there is no device.
    Report(source, kLookupDefault);
    std::memcpy(out, identity.GetPtr(), sizeof(float) * size_t(identityCount));
    return identityCount;
}

int SheetPropertySource::GetValueArray(ShaderPropertyID id, int count, float* out) const
{
    if (count <= 0)
        return 0;
    PropertyLookupSource source = kLookupDefault;
    const int written = LookupMatrixArray(m_Sheet, id, count, out, &source);
    // An identity default is reported as 0 floats, so the caller can tell that no value was found.
    // The output has been overwritten by then, so its contents count only when the result is above
    // 0.
    return source == kLookupDefault || source == kLookupNoProperty ? 0 : written;
}

TextureBindingRecord SheetPropertySource::GetTexture(ShaderPropertyID id, int dimension) const
{
    // The source is not asked for: a missing texture shows in the record itself, which then holds
    // no texture but still carries the wanted dimension.
    return LookupTexture(m_Sheet, id, dimension);
}
