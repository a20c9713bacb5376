// MaterialPropertyList: property values that override a material's for one draw or one renderer
// (animated properties, terrain and GUI drawing). Flat and append-only: built, drawn with and
// cleared, so appends are cheap and lookups linear. Names may repeat; lookups take the first.
// Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include <cstdint>

class MaterialPropertyList {
public:
    /// One entry: rows x columns x arraySize floats from `offset` in the value buffer. A texture
    /// entry is 1 x 1 holding the texture ID's bit pattern, with its dimension.
    struct Property {
        ShaderPropertyID nameIndex;
        uint8_t rows;
        uint8_t columns;
        uint8_t texDim;
        int32_t arraySize;
        int32_t offset;
    };

    MaterialPropertyList() : m_Properties(kMemDynamicArray), m_Values(kMemDynamicArray) {}

    void AddProperty(ShaderPropertyID id, const float* values, int rows, int columns, int arraySize);
    void AddFloat(ShaderPropertyID id, float value);
    void AddVector(ShaderPropertyID id, const float value[4]);
    void AddMatrix(ShaderPropertyID id, const Matrix4x4f& value);
    /// r, g and b go in linear when the active colour space is linear; alpha as given.
    void AddColor(ShaderPropertyID id, const ColorRGBA& color);
    void AddTexture(ShaderPropertyID id, int dimension, TextureID texture);

    /// Sets component k of the first 1 x columns entry of the name, or appends one of zeros;
    /// an entry of another shape logs an error and stays as it is.
    void SetFloatComponent(ShaderPropertyID id, float value, int columns, int component);
    void SetFloat(ShaderPropertyID id, float value) { SetFloatComponent(id, value, 1, 0); }
    /// The same for a colour: in linear space r, g and b are converted first (alpha never).
    void SetColorComponent(ShaderPropertyID id, float value, int columns, int component);

    /// The values of the first entry with the name and shape, or null.
    const float* Find(ShaderPropertyID id, int rows, int columns) const;
    const float* GetFloat(ShaderPropertyID id) const { return Find(id, 1, 1); }
    const float* GetVector(ShaderPropertyID id) const { return Find(id, 1, 4); }
    /// A 1 x 4 entry, back in gamma space when the colour space is linear; false when absent
    /// (the output left alone).
    bool GetColor(ShaderPropertyID id, ColorRGBA& out) const;

    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetValues() const { return m_Values; }
    bool IsEmpty() const { return m_Properties.empty(); }
    void Clear();
    /// Replaces the properties and values with a copy of the other list's.
    void CopyFrom(const MaterialPropertyList& other)
    {
        m_Properties = other.m_Properties;
        m_Values = other.m_Values;
    }

private:
    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Values;
};

/// Hands the list's values to the device as the draw's material property overrides.
void ApplyMaterialPropertyList(const MaterialPropertyList& properties);
