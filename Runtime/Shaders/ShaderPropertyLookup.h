// Where a pass finds the value of a property while it is drawn: the material's sheet, else the
// global sheet, else the device's built-in parameters, else a default. Each answer says where
// it came from. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include <cstdint>

namespace Quelmar {
class PropertySheet;
}

enum PropertyLookupSource {
    kLookupMaterialSheet = 0,
    kLookupGlobalSheet = 1,
    kLookupBuiltin = 2,
    kLookupNoProperty = 3,
    kLookupDefault = 4
};

/// The float of the property: a built-in vector's first component, 0 when unknown.
float LookupFloat(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, PropertyLookupSource* source = nullptr);
/// The vector of the property; the zero vector when unknown.
Vector4f LookupVector(const Quelmar::PropertySheet* sheet, ShaderPropertyID id,
                      PropertyLookupSource* source = nullptr);
/// The buffer handle of the property: a sheet's only when non-zero, 0 when unknown.
int32_t LookupBuffer(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, PropertyLookupSource* source = nullptr);

/// The texture bound for a stage of `dimension`: a built-in texture, the material sheet's entry
/// (else the texture its property names as default), the global sheet's, else no texture of
/// that dimension (source 4). An entry fits when it holds a texture of the wanted dimension, or
/// any texture when the wanted dimension is "any".
TextureBindingRecord LookupTexture(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int dimension,
                                   PropertyLookupSource* source = nullptr);
/// Up to `wanted` floats of a matrix array: a built-in matrix, else a sheet's array when `wanted`
/// exceeds 16 or the array holds at least `wanted` floats, else the identity. Returns the count.
int LookupMatrixArray(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int wanted, float* out,
                      PropertyLookupSource* source = nullptr);

/// The dimension and tex-gen mode of the texture entry the sheet (else the global sheet, or the
/// device for a built-in) holds under the id; false, with (-1, -1), when there is none.
bool LookupTextureDimensionAndTexGen(const Quelmar::PropertySheet* sheet, ShaderPropertyID id, int& dimension,
                                     int& texGen);

/// The values a GPU program reads, found by the lookups above for one material sheet (may be null).
class SheetPropertySource : public GpuProgramPropertySource {
public:
    explicit SheetPropertySource(const Quelmar::PropertySheet* sheet) : m_Sheet(sheet) {}

    float GetFloat(ShaderPropertyID id) const override { return LookupFloat(m_Sheet, id); }
    Vector4f GetVector(ShaderPropertyID id) const override { return LookupVector(m_Sheet, id); }
    /// A sheet's float array, else a built-in matrix, else nothing.
    int GetValueArray(ShaderPropertyID id, int count, float* out) const override;
    /// A sheet's texture entry, else a built-in texture slot, else no texture.
    TextureBindingRecord GetTexture(ShaderPropertyID id, int dimension) const override;
    int32_t GetBuffer(ShaderPropertyID id) const override { return LookupBuffer(m_Sheet, id); }

private:
    const Quelmar::PropertySheet* m_Sheet;
};
