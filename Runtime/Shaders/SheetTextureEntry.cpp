#include "Runtime/Shaders/SheetTextureEntry.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/MatrixFloats.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Textures/DefaultTextures.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>
#include <cstring>

namespace {
/// Scale and offset this close to identity count as identity.
const float kPlacementEpsilon = 0.000001f;

bool IsEmptyName(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

/// The matrix a matrix property names, through the draw-time lookup (a device built-in, else the material
/// sheet's array, else the global sheet's, else the identity).
Matrix4x4f LookupMatrix(const Quelmar::PropertySheet* sheet, ShaderPropertyID id)
{
    Matrix4x4f result;
    LookupMatrixArray(sheet, id, kMatrixFloats, result.GetPtr());
    return result;
}
}

SheetTextureEntry::SheetTextureEntry(int declaredDimension, const char* defaultTextureName, const char* matrixName,
                                     int texGenMode)
    : m_Dimension(declaredDimension), m_DeclaredDimension(declaredDimension), m_ScaleOffset(1, 1, 0, 0),
      m_TexGen(texGenMode)
{
    m_Matrix.SetIdentity();
    m_IdentityMatrix = IsEmptyName(matrixName);
    if (!m_IdentityMatrix)
        m_MatrixProperty = GetShaderPropertyID(matrixName);
    if (!IsEmptyName(defaultTextureName))
        m_DefaultTextureName = GetShaderPropertyID(defaultTextureName);
}

SheetTextureEntry::SheetTextureEntry(const SheetTextureEntry& other)
    : SheetTextureEntryBase(other), m_Dimension(other.m_Dimension), m_DeclaredDimension(other.m_DeclaredDimension),
      m_TextureID(other.m_TextureID), m_EffectiveTextureID(other.m_EffectiveTextureID), m_UVScaleX(other.m_UVScaleX),
      m_UVScaleY(other.m_UVScaleY), m_MipBias(other.m_MipBias), m_Matrix(other.m_Matrix),
      m_MatrixProperty(other.m_MatrixProperty), m_ScaleOffset(other.m_ScaleOffset),
      m_IdentityMatrix(other.m_IdentityMatrix), m_TexGen(other.m_TexGen),
      m_DefaultTextureName(other.m_DefaultTextureName)
{
    if (other.GetRegisteredTexture() != nullptr)
        RegisterWith(other.GetRegisteredTexture());
}

SheetTextureEntry::~SheetTextureEntry()
{
    Unregister();
}

void SheetTextureEntry::RegisterWith(Texture* texture)
{
    texture->AddSheetEntry(this);
}

void SheetTextureEntry::Unregister()
{
    if (Texture* texture = GetRegisteredTexture())
        texture->RemoveSheetEntry(this, GetRegisteredIndex());
}

void SheetTextureEntry::MarkOwnerDirty() const
{
    if (m_Owner != nullptr && m_Owner->GetOwner() != nullptr)
        m_Owner->GetOwner()->SetPassStateDirty();
}

TextureID SheetTextureEntry::FindDefaultTextureID() const
{
    const FastPropertyName name(m_DefaultTextureName);
    if (!name.IsValid())
        return 0;
    if (name.IsBuiltin()) {
        GfxDevice* device = GetGfxDevice();
        if (!name.IsBuiltinTexture() || device == nullptr)
            return 0;
        return device->GetBuiltinParamValues().GetTextureParam(name.BuiltinIndex()).textureID;
    }
    const Quelmar::PropertySheet* global = GetGlobalProperties();
    const SheetTextureEntry* entry = global != nullptr ? global->GetTextureEntry(name) : nullptr;
    return entry != nullptr ? entry->GetEffectiveTextureID() : 0;
}

void SheetTextureEntry::SetTexture(TextureID texture, int dimension, Texture* textureObject,
                                   Vector4f* scaleOffsetValue)
{
    m_ScaleOffsetValue = scaleOffsetValue;
    m_TextureID = texture;
    m_EffectiveTextureID = texture != 0 ? texture : FindDefaultTextureID();
    m_Dimension = dimension;
    m_UVScaleX = m_UVScaleY = 1.0f;
    m_MipBias = 0.0f;
    if (textureObject == nullptr)
        return;
    m_UVScaleX = textureObject->GetUVScaleX();
    m_UVScaleY = textureObject->GetUVScaleY();
    m_MipBias = textureObject->GetMipMapBias();
    if (textureObject != GetRegisteredTexture()) {
        Unregister();
        RegisterWith(textureObject);
    }
    const int textureDimension = textureObject->GetDimension();
    if (m_DeclaredDimension != kTexDimAny && m_DeclaredDimension != textureDimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 GetTextureDimensionName(textureDimension), GetTextureDimensionName(m_DeclaredDimension))
                        .c_str());
}

void SheetTextureEntry::SetRawTexture(TextureID texture, float uvScaleX, float uvScaleY)
{
    m_EffectiveTextureID = texture;
    m_MipBias = 0.0f;
    Unregister();
    m_UVScaleX = uvScaleX;
    m_UVScaleY = uvScaleY;
    m_ScaleOffsetValue = nullptr;
}

void SheetTextureEntry::SetScale(float x, float y)
{
    if (std::fabs(x - 1.0f) < kPlacementEpsilon && std::fabs(y - 1.0f) < kPlacementEpsilon) {
        m_ScaleOffset.x = m_ScaleOffset.y = 1.0f;
        m_Matrix[0] = m_Matrix[5] = 1.0f;
        return;
    }
    m_ScaleOffset.x = x;
    m_ScaleOffset.y = y;
    m_Matrix[0] = x;
    m_Matrix[5] = y;
    m_IdentityMatrix = false;
}

void SheetTextureEntry::SetOffset(float x, float y)
{
    if (std::fabs(x) < kPlacementEpsilon && std::fabs(y) < kPlacementEpsilon) {
        m_ScaleOffset.z = m_ScaleOffset.w = 0.0f;
        m_Matrix[12] = m_Matrix[13] = 0.0f;
        return;
    }
    m_ScaleOffset.z = x;
    m_ScaleOffset.w = y;
    m_Matrix[12] = x;
    m_Matrix[13] = y;
    m_IdentityMatrix = false;
}

void SheetTextureEntry::SetScaleOffsetComponent(int component, float value)
{
    if (component < 0 || component > 3) {
        ErrorString(FormatString("Texture scale/offset component %d is out of range 0..3", component).c_str());
        return;
    }
    m_IdentityMatrix = false;
    (&m_ScaleOffset.x)[component] = value;
    m_Matrix[0] = m_ScaleOffset.x;
    m_Matrix[5] = m_ScaleOffset.y;
    m_Matrix[12] = m_ScaleOffset.z;
    m_Matrix[13] = m_ScaleOffset.w;
}

void SheetTextureEntry::SetMatrix(const Matrix4x4f& matrix)
{
    m_MatrixProperty = kNoShaderPropertyID;
    m_Matrix = matrix;
    m_IdentityMatrix = false;
}

void SheetTextureEntry::SetIdentityMatrix()
{
    m_MatrixProperty = kNoShaderPropertyID;
    m_Matrix.SetIdentity();
    m_IdentityMatrix = true;
}

void SheetTextureEntry::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerDirty();
}

void SheetTextureEntry::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    if (m_ScaleOffsetValue != nullptr)
        *m_ScaleOffsetValue = Vector4f(x * m_ScaleOffset.x, y * m_ScaleOffset.y, m_ScaleOffset.z, m_ScaleOffset.w);
    MarkOwnerDirty();
}

void SheetTextureEntry::MakeUnitRecord(int unitValue, ShaderPropertyID matrixProperty,
                                       const Quelmar::PropertySheet* sheet, TextureBindingRecord& out)
{
    out = TextureBindingRecord();
    if (m_EffectiveTextureID == 0) {
        const bool untyped = m_DeclaredDimension == kTexDimNone || m_DeclaredDimension == kTexDimAny;
        m_EffectiveTextureID = GetDefaultTextureForDimension(untyped ? int(kTexDim2D) : m_DeclaredDimension);
        if (m_Dimension == kTexDimNone || m_Dimension == kTexDimAny)
            m_Dimension = kTexDim2D;
    }
    out.textureID = m_EffectiveTextureID;
    out.unitValue = unitValue;
    out.mipBias = m_MipBias;
    Matrix4x4f matrix = m_Matrix;
    bool identity = false;
    if (matrixProperty != kNoShaderPropertyID)
        matrix = LookupMatrix(sheet, matrixProperty);
    else if (m_MatrixProperty != kNoShaderPropertyID)
        matrix = LookupMatrix(sheet, m_MatrixProperty);
    else
        identity = m_IdentityMatrix;
    if (m_UVScaleX != 1.0f || m_UVScaleY != 1.0f) {
        for (int column = 0; column < 4; ++column) {
            matrix[column * 4 + 0] *= m_UVScaleX;
            matrix[column * 4 + 1] *= m_UVScaleY;
        }
        identity = false;
    }
    std::memcpy(out.matrix, matrix.GetPtr(), sizeof(out.matrix));
    out.SetFlags(m_Dimension, m_TexGen, identity);
}
