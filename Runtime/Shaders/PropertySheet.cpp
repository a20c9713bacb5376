/*
 * Stores property values in maps by name and keeps the vectors derived from textures in step with
 * them. A texture setter finds or creates the texture's record, changes its entry, and then writes
 * the "_ST" and "_TexelSize" companions through pointers held in the record. Those pointers lead
 * into the sheet's own vector map, whose nodes stay in place as it grows, or into the device's
 * built-in block. The entry keeps the plain scale and offset, while "_ST" holds the scale already
 * multiplied by the texture's UV scale. Arrays share one float buffer and are addressed by offset,
 * since the buffer may move when it grows.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
const char* const kScaleOffsetSuffix = "_ST";
const char* const kTexelSizeSuffix = "_TexelSize";
// Scale 1 and offset 0, which leave texture coordinates unchanged.
const Vector4f kDefaultScaleOffset(1, 1, 0, 0);
const Vector4f kNoTexelSize(1, 1, 1, 1);

// Callers use the component as an index from the vector's x, so a value outside 0..3 would write
// past the vector. It is logged and the caller gives up without a change.
bool IsValidComponent(int component)
{
    if (component >= 0 && component <= 3)
        return true;
    ErrorString(FormatString("Property component %d is out of range 0..3", component).c_str());
    return false;
}
}

namespace Quelmar {

PropertySheet::PropertySheet() : m_FloatBuffer(kMemDynamicArray) {}

// The texture map can't be copied like the others: its records hold owned entries and pointers
// into the source's vectors. Each entry is cloned and handed to this sheet, then the companions
// are looked up again so that they point into this sheet's vectors, or into the device block for
// built-in names. The sheet's own owner stays null.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Arrays(other.m_Arrays),
      m_FloatBuffer(other.m_FloatBuffer), m_ColorNames(other.m_ColorNames), m_Buffers(other.m_Buffers)
{
    for (const auto& source : other.m_Textures) {
        TextureProperty property;
        property.entry = new SheetTextureEntry(*source.second.entry);
        property.entry->SetOwner(this);
        BindCompanionVectors(source.first, property);
        if (source.second.scaleOffsetValue != nullptr)
            *property.scaleOffsetValue = *source.second.scaleOffsetValue;
        if (source.second.texelSizeValue != nullptr)
            *property.texelSizeValue = *source.second.texelSizeValue;
        m_Textures.emplace(source.first, property);
    }
}

// Only the entries are freed; the companion vectors belong to the vector map or to the device.
PropertySheet::~PropertySheet()
{
    for (auto& texture : m_Textures)
        delete texture.second.entry;
}

void PropertySheet::SetFloat(FastPropertyName name, float value)
{
    m_Floats[name] = value;
}

void PropertySheet::SetVector(FastPropertyName name, const float value[4])
{
    m_Vectors[name] = Vector4f(value[0], value[1], value[2], value[3]);
}

void PropertySheet::SetVector4(FastPropertyName name, float x, float y, float z, float w)
{
    m_Vectors[name] = Vector4f(x, y, z, w);
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int component, float value)
{
    if (!IsValidComponent(component))
        return;
    // emplace() returns the existing vector if there is one, so the other three components keep
    // their values.
    Vector4f& vector = m_Vectors.emplace(name, Vector4f(0, 0, 0, 0)).first->second;
    (&vector.x)[component] = value;
}

void PropertySheet::SetArray(FastPropertyName name, int count, const float* values)
{
    if (count < 0 || (count > 0 && values == nullptr)) {
        ErrorString("Property array needs a non-negative count and its values");
        return;
    }
    auto found = m_Arrays.find(name);
    // An array that is new or has outgrown its range gets fresh room at the end of the buffer.
    // With 10 floats in the buffer, growing an array from 4 to 6 gives it offset 10 and a buffer
    // of 16; its old 4 floats stay behind unused.
    if (found == m_Arrays.end() || found->second.count < count) {
        const int32_t offset = static_cast<int32_t>(m_FloatBuffer.size());
        m_FloatBuffer.resize_uninitialized(m_FloatBuffer.size() + size_t(count));
        found = m_Arrays.insert_or_assign(name, ArrayRange{offset, count}).first;
    }
    found->second.count = count;
    if (count > 0)
        std::memcpy(m_FloatBuffer.data() + found->second.offset, values, sizeof(float) * size_t(count));
}

// A name the device knows as a built-in vector resolves to the device's own storage, so writing
// the companion changes the device value directly and the initial value is not applied. Otherwise
// the vector is entered in this sheet, and one that is already there keeps its value.
Vector4f* PropertySheet::FindOrCreateCompanion(const char* name, const Vector4f& initial)
{
    int builtinIndex = 0;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && GetBuiltinVectorIndex(name, builtinIndex))
        return &device->GetBuiltinParamValues().GetWritableVectorParam(builtinIndex);
    return &m_Vectors.emplace(FastPropertyName(name), initial).first->second;
}

void PropertySheet::BindCompanionVectors(FastPropertyName name, TextureProperty& property)
{
    const std::string base = name.GetName();
    // Pointers already set are kept, so repeated calls don't redirect a companion.
    if (property.scaleOffsetValue == nullptr)
        property.scaleOffsetValue = FindOrCreateCompanion((base + kScaleOffsetSuffix).c_str(), kDefaultScaleOffset);
    if (property.texelSizeValue == nullptr)
        property.texelSizeValue = FindOrCreateCompanion((base + kTexelSizeSuffix).c_str(), kNoTexelSize);
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    auto found = m_Textures.find(name);
    if (found != m_Textures.end())
        return found->second;
    TextureProperty property;
    // The entry accepts any dimension until a declaration replaces it. Its companions are bound
    // before the record is stored, because the setters dereference both pointers without a check.
    property.entry = new SheetTextureEntry(kTexDimAny, nullptr, nullptr, 0);
    property.entry->SetOwner(this);
    BindCompanionVectors(name, property);
    return m_Textures.emplace(name, property).first->second;
}

void PropertySheet::AddDeclaredTexture(FastPropertyName name, int declaredDimension, const char* defaultTextureName,
                                       const char* matrixName, int texGenMode)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    // The entry is replaced whole, while the record and its companion pointers stay, so other
    // users of "_ST" see the same vector. Entry pointers fetched earlier through GetTextureEntry
    // are invalid from here on.
    delete property.entry;
    property.entry = new SheetTextureEntry(declaredDimension, defaultTextureName, matrixName, texGenMode);
    property.entry->SetOwner(this);
    property.entry->SetTexture(0, declaredDimension, nullptr, property.scaleOffsetValue);
    UpdateScaleOffsetValue(property);
}

// Recomputes "_ST" from the entry. A scale of 2 with a UV scale of 0.5 gives 1; offsets pass
// through unscaled. Both companions must be bound by then.
void PropertySheet::UpdateScaleOffsetValue(const TextureProperty& property)
{
    const SheetTextureEntry& entry = *property.entry;
    const Vector4f& placement = entry.GetScaleOffset();
    *property.scaleOffsetValue = Vector4f(entry.GetUVScaleX() * placement.x, entry.GetUVScaleY() * placement.y,
                                          placement.z, placement.w);
}

void PropertySheet::BindTexture(FastPropertyName name, TextureProperty& property, Texture* texture)
{
    SheetTextureEntry& entry = *property.entry;
    if (texture == nullptr) {
        // Unbinding resets the texel size and returns before the dimension check, which needs a
        // texture.
        entry.SetTexture(0, kTexDimNone, nullptr, property.scaleOffsetValue);
        *property.texelSizeValue = kNoTexelSize;
        return;
    }
    entry.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffsetValue);
    *property.texelSizeValue = Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                        float(texture->GetDataWidth()), float(texture->GetDataHeight()));
    // The check runs after binding and merely logs, so a mismatch does not undo the assignment.
    const int declared = entry.GetDeclaredDimension();
    if (declared != kTexDimAny && declared != texture->GetDimension())
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 GetTextureDimensionName(texture->GetDimension()), GetTextureDimensionName(declared),
                                 name.GetName())
                        .c_str());
}

void PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindCompanionVectors(name, property);
    BindTexture(name, property, texture);
    UpdateScaleOffsetValue(property);
}

void PropertySheet::SetTextureID(FastPropertyName name, TextureID texture, int width, int height, float texelSizeX,
                                 float texelSizeY, float uvScaleX, float uvScaleY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindCompanionVectors(name, property);
    SheetTextureEntry& entry = *property.entry;
    if (texture == 0) {
        entry.SetTexture(0, kTexDimNone, nullptr, property.scaleOffsetValue);
        *property.texelSizeValue = kNoTexelSize;
    } else {
        // Without a texture object the dimension is taken to be 2D and is not checked against the
        // declared one. The UV scale has to be set before "_ST" is recomputed below.
        entry.SetTexture(texture, kTexDim2D, nullptr, property.scaleOffsetValue);
        entry.SetUVScale(uvScaleX, uvScaleY);
        *property.texelSizeValue = Vector4f(texelSizeX, texelSizeY, float(width), float(height));
    }
    UpdateScaleOffsetValue(property);
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindCompanionVectors(name, property);
    BindTexture(name, property, texture);
    // The placement is set after binding, and "_ST" is then computed once more from the final
    // scale, offset and UV scale.
    property.entry->SetOffset(offsetX, offsetY);
    property.entry->SetScale(scaleX, scaleY);
    UpdateScaleOffsetValue(property);
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.entry->SetOffset(x, y);
    // The offset has no UV scale factor, so z and w can be written directly without touching the
    // scale.
    property.scaleOffsetValue->z = x;
    property.scaleOffsetValue->w = y;
}

void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.entry->SetScale(x, y);
    // The entry gets the plain scale and "_ST" the product, so a later change of texture can apply
    // its own UV scale to the same plain value.
    property.scaleOffsetValue->x = x * property.entry->GetUVScaleX();
    property.scaleOffsetValue->y = y * property.entry->GetUVScaleY();
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    if (!IsValidComponent(component))
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.entry->SetScaleOffsetComponent(component, value);
    // Components 0 and 1 are scales and take the UV factor; 2 and 3 are offsets and don't.
    // Component 0 with value 3 and a UV scale of 0.5 stores 3 in the entry and 1.5 in "_ST".
    float scaled = value;
    if (component == 0)
        scaled *= property.entry->GetUVScaleX();
    else if (component == 1)
        scaled *= property.entry->GetUVScaleY();
    (&property.scaleOffsetValue->x)[component] = scaled;
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // A name recorded just as a colour does not count, since it has no value of its own.
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Arrays.count(name) != 0 ||
           m_Textures.count(name) != 0 || m_Buffers.count(name) != 0;
}

const float* PropertySheet::GetArray(FastPropertyName name, int* count) const
{
    auto found = m_Arrays.find(name);
    if (found == m_Arrays.end())
        return nullptr;
    if (count != nullptr)
        *count = found->second.count;
    // Points into the shared buffer, so a later SetArray that grows it can invalidate the result.
    // When the name is absent, the count is left untouched.
    return m_FloatBuffer.data() + found->second.offset;
}

SheetTextureEntry* PropertySheet::GetTextureEntry(FastPropertyName name) const
{
    const TextureProperty* property = FindTextureRecord(name);
    return property != nullptr ? property->entry : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::FindTextureRecord(FastPropertyName name) const
{
    auto found = m_Textures.find(name);
    return found != m_Textures.end() ? &found->second : nullptr;
}

const int32_t* PropertySheet::GetBuffer(FastPropertyName name) const
{
    // Static, so the pointer returned for an absent name stays valid and callers need no null
    // test.
    static const int32_t kNoBuffer = 0;
    auto found = m_Buffers.find(name);
    return found != m_Buffers.end() ? &found->second : &kNoBuffer;
}

int PropertySheet::GetMemoryEstimate() const
{
    return 172 + 20 * int(m_Vectors.size()) + 12 * int(m_Arrays.size()) + int(m_FloatBuffer.size()) +
           16 * int(m_Textures.size()) + 8 * int(m_Floats.size() + m_ColorNames.size() + m_Buffers.size());
}

}  // namespace Quelmar
