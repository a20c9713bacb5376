/*
 * Overrides live in two arrays: small descriptors (name, shape, offset) and one flat float buffer
 * that the offsets index. The typed adds all end in AddProperty, the one place that appends
 * floats, so offsets stay valid until Clear empties both arrays together. Colours are converted to
 * linear on the way in and back again in GetColor, while textures travel as raw ID bits.
 * ApplyMaterialPropertyList unpacks each descriptor, in append order, into the value struct the
 * device takes.
 */
#include "Runtime/Shaders/MaterialPropertyList.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const int kMaxColumns = 4;
const int kColorChannelsConverted = 3;
}

void MaterialPropertyList::AddProperty(ShaderPropertyID id, const float* values, int rows, int columns, int arraySize)
{
    // A refused entry leaves both arrays untouched, so no descriptor is stored without its floats.
    if (rows < 1 || columns < 1 || rows > kMaxColumns || columns > kMaxColumns || arraySize < 1 || values == nullptr) {
        ErrorString("Material property needs 1 to 4 rows and columns, an array size of at least 1 and its values");
        return;
    }
    Property property;
    property.nameIndex = id;
    property.rows = uint8_t(rows);
    property.columns = uint8_t(columns);
    property.texDim = 0;
    property.arraySize = arraySize;
    // The offset is read before the buffer grows, so it names the first new float: a float
    // followed by a vector gives offsets 0 and 1 and five floats in all.
    property.offset = static_cast<int32_t>(m_Values.size());
    // Doubling the capacity (1, 2, 4, 8 from an empty list) keeps reallocations rare when many
    // properties are appended.
    if (m_Properties.size() == m_Properties.capacity())
        m_Properties.reserve(m_Properties.empty() ? 1 : m_Properties.size() * 2);
    m_Properties.push_back(property);
    const size_t count = size_t(rows) * size_t(columns) * size_t(arraySize);
    // The new floats are left unset because the copy below fills them all. `values` must not point
    // into this list's own buffer, which the resize may move.
    m_Values.resize_uninitialized(m_Values.size() + count);
    std::memcpy(m_Values.data() + property.offset, values, sizeof(float) * count);
}

void MaterialPropertyList::AddFloat(ShaderPropertyID id, float value)
{
    AddProperty(id, &value, 1, 1, 1);
}

void MaterialPropertyList::AddVector(ShaderPropertyID id, const float value[4])
{
    AddProperty(id, value, 1, 4, 1);
}

void MaterialPropertyList::AddMatrix(ShaderPropertyID id, const Matrix4x4f& value)
{
    AddProperty(id, value.GetPtr(), 4, 4, 1);
}

void MaterialPropertyList::AddColor(ShaderPropertyID id, const ColorRGBA& color)
{
    const ColorRGBA stored = IsActiveColorSpaceLinear() ? GammaToLinearSpace(color) : color;
    const float values[4] = {stored.r, stored.g, stored.b, stored.a};
    AddProperty(id, values, 1, 4, 1);
}

void MaterialPropertyList::AddTexture(ShaderPropertyID id, int dimension, TextureID texture)
{
    float bits;
    static_assert(sizeof(bits) == sizeof(texture), "a texture ID fits one value slot");
    // The bits are copied, not converted: a numeric cast to float could round a large ID, and
    // ApplyMaterialPropertyList copies the same bits back out.
    std::memcpy(&bits, &texture, sizeof(bits));
    AddProperty(id, &bits, 1, 1, 1);
    // The fixed arguments above pass AddProperty's checks, so the last entry is the one just
    // added. A non-zero dimension is what marks it as a texture.
    m_Properties.back().texDim = uint8_t(dimension);
}

void MaterialPropertyList::SetFloatComponent(ShaderPropertyID id, float value, int columns, int component)
{
    if (columns < 1 || columns > kMaxColumns || component < 0 || component >= columns) {
        ErrorString("Material property component is outside its columns");
        return;
    }
    for (const Property& property : m_Properties) {
        if (property.nameIndex != id)
            continue;
        // The first entry with the name decides, even if a later duplicate has the wanted shape.
        // Only the one component changes.
        if (property.rows == 1 && property.columns == columns && property.arraySize == 1)
            m_Values[size_t(property.offset + component)] = value;
        else
            ErrorString("The material property is different from already stored property.");
        return;
    }
    // Setting component 2 of 4 to 0.5 on an absent name appends (0, 0, 0.5, 0).
    float values[kMaxColumns] = {0, 0, 0, 0};
    values[component] = value;
    AddProperty(id, values, 1, columns, 1);
}

void MaterialPropertyList::SetColorComponent(ShaderPropertyID id, float value, int columns, int component)
{
    // Alpha is stored as given on every other colour path, so it is not converted here either.
    if (IsActiveColorSpaceLinear() && component < kColorChannelsConverted)
        value = GammaToLinearSpace(value);
    SetFloatComponent(id, value, columns, component);
}

const float* MaterialPropertyList::Find(ShaderPropertyID id, int rows, int columns) const
{
    for (const Property& property : m_Properties)
        if (property.nameIndex == id && property.rows == rows && property.columns == columns)
            return m_Values.data() + property.offset;
    return nullptr;
}

bool MaterialPropertyList::GetColor(ShaderPropertyID id, ColorRGBA& out) const
{
    const float* values = Find(id, 1, 4);
    if (values == nullptr)
        return false;
    const ColorRGBA stored(values[0], values[1], values[2], values[3]);
    out = IsActiveColorSpaceLinear() ? LinearToGammaSpace(stored) : stored;
    return true;
}

void MaterialPropertyList::Clear()
{
    m_Properties.clear();
    m_Values.clear();
}

void ApplyMaterialPropertyList(const MaterialPropertyList& properties)
{
    std::vector<MaterialPropertyValue> values;
    values.reserve(properties.GetProperties().size());
    const float* data = properties.GetValues().data();
    for (const MaterialPropertyList::Property& property : properties.GetProperties())
    {
        MaterialPropertyValue value;
        value.name = property.nameIndex;
        value.value = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        // At most four floats fit the vector: a single float fills x and leaves the zeros set
        // above, and a 4 x 4 matrix puts its first four here and all sixteen in the matrix field
        // below.
        const int count = std::min(4, int(property.rows) * int(property.columns));
        float* out = &value.value.x;
        for (int i = 0; i < count; ++i)
            out[i] = data[property.offset + i];
        if (property.texDim != 0) {
            static_assert(sizeof(value.texture) == sizeof(float), "a texture ID fills one value slot");
            std::memcpy(&value.texture, data + property.offset, sizeof(value.texture));
            value.textureDimension = property.texDim;
        }
        if (property.rows == kMaxColumns && property.columns == kMaxColumns && property.arraySize == 1) {
            value.isMatrix = true;
            std::memcpy(value.matrix.GetPtr(), data + property.offset, sizeof(float) * kMaxColumns * kMaxColumns);
        }
        values.push_back(value);
    }
    GetGfxDevice()->SetMaterialProperties(values);
}
