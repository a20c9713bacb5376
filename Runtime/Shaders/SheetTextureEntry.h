// SheetTextureEntry: a texture property of a property sheet. It knows which texture it shows
// (device texture ID and, when there is one, the texture object it is registered with), the
// dimension the shader declared, the tiling and offset with the texture matrix they make, the
// mip bias and UV scale taken from the texture, and the texture to show when none is bound. It
// keeps the sheet's "_ST" vector of the property in step and turns itself into the record the
// device binds for one texture unit. Main thread only.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/SheetTextureEntryBase.h"
#include "Runtime/Textures/TextureDimension.h"

#include <cstdint>

class Texture;
namespace Quelmar {
class PropertySheet;
}

class SheetTextureEntry final : public SheetTextureEntryBase {
public:
    /// An entry of a declared Texture property: dimension and declared dimension as declared, no
    /// texture, identity placement; the matrix and default texture names may be empty.
    SheetTextureEntry(int declaredDimension, const char* defaultTextureName, const char* matrixName, int texGenMode);
    /// Every value copied; unowned, no "_ST" vector; registers with the source's texture.
    SheetTextureEntry(const SheetTextureEntry& other);
    SheetTextureEntry& operator=(const SheetTextureEntry&) = delete;
    /// Unregisters from its texture.
    ~SheetTextureEntry();

    /// Binds a device texture and optionally its object; see the class comment for what a
    /// texture object brings. A declared dimension other than "any" that differs from the
    /// object's dimension is logged; the texture stays bound.
    void SetTexture(TextureID texture, int dimension, Texture* textureObject, Vector4f* scaleOffsetValue);
    /// Binds a device texture that has no texture object. Meant for the rendering core's binding of a
    /// texture's unscaled (padded) copy with its UV scale; no render loop of the player binds such a copy,
    /// so nothing calls it yet.
    void SetRawTexture(TextureID texture, float uvScaleX, float uvScaleY);

    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    /// Component 0..3: scale x, scale y, offset x, offset y.
    void SetScaleOffsetComponent(int component, float value);
    /// Uses the matrix instead of a matrix property.
    void SetMatrix(const Matrix4x4f& matrix);
    /// Uses the identity matrix and no matrix property.
    void SetIdentityMatrix();
    void SetTexGen(int mode) { m_TexGen = mode; }
    /// Stores the bias and marks the owner sheet's material pass state dirty.
    void SetMipBias(float bias) override;
    /// Stores the scale, updates the "_ST" vector and marks the owner's pass state dirty.
    void SetUVScale(float x, float y) override;

    /// Fills the unit record. An entry with nothing to show takes the default texture of its
    /// declared dimension first (2D for "none" and "any").
    void MakeUnitRecord(int unitValue, ShaderPropertyID matrixProperty, const Quelmar::PropertySheet* sheet,
                        TextureBindingRecord& out);

    int GetDimension() const { return m_Dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    Texture* GetTexture() const { return GetRegisteredTexture(); }
    Quelmar::PropertySheet* GetOwner() const { return m_Owner; }
    void SetOwner(Quelmar::PropertySheet* owner) { m_Owner = owner; }
    Vector4f* GetScaleOffsetValue() const { return m_ScaleOffsetValue; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetMipBias() const { return m_MipBias; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    ShaderPropertyID GetMatrixProperty() const { return m_MatrixProperty; }
    /// (scale x, scale y, offset x, offset y).
    const Vector4f& GetScaleOffset() const { return m_ScaleOffset; }
    bool IsIdentityMatrix() const { return m_IdentityMatrix; }
    int GetTexGen() const { return m_TexGen; }
    ShaderPropertyID GetDefaultTextureName() const { return m_DefaultTextureName; }

private:
    void RegisterWith(Texture* texture);
    void Unregister();
    TextureID FindDefaultTextureID() const;
    void MarkOwnerDirty() const;

    int32_t m_Dimension;
    int32_t m_DeclaredDimension;
    TextureID m_TextureID = 0;
    TextureID m_EffectiveTextureID = 0;
    Quelmar::PropertySheet* m_Owner = nullptr;
    Vector4f* m_ScaleOffsetValue = nullptr;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix;
    ShaderPropertyID m_MatrixProperty = kNoShaderPropertyID;
    Vector4f m_ScaleOffset;
    bool m_IdentityMatrix = true;
    int32_t m_TexGen = 0;
    ShaderPropertyID m_DefaultTextureName = kNoShaderPropertyID;
};
