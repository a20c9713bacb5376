// Quelmar::PropertySheet: the values of shader properties by property name: floats, four-float
// vectors, float arrays and matrices (in one growing float buffer), textures with their "_ST"
// and "_TexelSize" companion vectors, the names declared as colours, and buffer handles. A
// shader's default sheet, each material's sheet and the one global sheet are of this kind.
// Reference counted; the maps are changed and read on the main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/SheetTextureEntry.h"

#include <cstdint>
#include <map>
#include <set>

class Texture;

/// The holder of a material's sheet: told when a texture entry changes what the pass binds.
class PropertySheetOwner {
public:
    virtual void SetPassStateDirty() = 0;

protected:
    ~PropertySheetOwner() = default;
};

namespace Quelmar {

class PropertySheet : public ThreadSharedObject {
public:
    /// A texture property: its entry (owned by the sheet) and its two companion vectors, which
    /// live in the sheet's vectors or in the device's built-in block.
    struct TextureProperty {
        SheetTextureEntry* entry = nullptr;
        Vector4f* scaleOffsetValue = nullptr;
        Vector4f* texelSizeValue = nullptr;
    };
    /// `count` floats of the float buffer starting at `offset`.
    struct ArrayRange {
        int32_t offset;
        int32_t count;
    };
    typedef std::map<FastPropertyName, float> Floats;
    typedef std::map<FastPropertyName, Vector4f> Vectors;
    typedef std::map<FastPropertyName, ArrayRange> Arrays;
    typedef std::map<FastPropertyName, TextureProperty> Textures;
    typedef std::set<FastPropertyName> ColorNames;
    typedef std::map<FastPropertyName, int32_t> Buffers;

    PropertySheet();
    /// A copy with its own texture entries (bound like the source's) and no owner.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    // Setters; each enters the name when absent.
    void SetFloat(FastPropertyName name, float value);
    void SetVector(FastPropertyName name, const float value[4]);
    void SetVector4(FastPropertyName name, float x, float y, float z, float w);
    /// Component 0..3; a new vector starts as (0, 0, 0, 0).
    void SetVectorComponent(FastPropertyName name, int component, float value);
    /// Reuses the array's place while it is large enough, else moves it to the buffer's end.
    void SetArray(FastPropertyName name, int count, const float* values);
    /// Binds the texture (or unbinds for null), sets "_TexelSize" and "_ST". A texture whose
    /// dimension differs from a declared one is logged and stays bound.
    void SetTexture(FastPropertyName name, Texture* texture);
    /// Binds a device texture without a texture object; id 0 unbinds.
    void SetTextureID(FastPropertyName name, TextureID texture, int width, int height, float texelSizeX,
                      float texelSizeY, float uvScaleX, float uvScaleY);
    void SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureScale(FastPropertyName name, float x, float y);
    /// Component 0..3: scale x, scale y, offset x, offset y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void AddColorName(FastPropertyName name) { m_ColorNames.insert(name); }
    /// The texture slot of a shader's Texture declaration: declared dimension, default texture
    /// name, matrix property name and tex-gen mode, nothing bound; replaces an existing slot.
    void AddDeclaredTexture(FastPropertyName name, int declaredDimension, const char* defaultTextureName,
                            const char* matrixName, int texGenMode);

    // Getters.
    bool HasProperty(FastPropertyName name) const;
    bool IsColorName(FastPropertyName name) const { return m_ColorNames.count(name) != 0; }
    /// The first float and the count, or null.
    const float* GetArray(FastPropertyName name, int* count) const;
    SheetTextureEntry* GetTextureEntry(FastPropertyName name) const;
    const TextureProperty* FindTextureRecord(FastPropertyName name) const;
    /// The stored handle, or a shared zero.
    const int32_t* GetBuffer(FastPropertyName name) const;
    int GetMemoryEstimate() const;

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Arrays& GetArrays() const { return m_Arrays; }
    const Textures& GetTextures() const { return m_Textures; }
    const ColorNames& GetColorNames() const { return m_ColorNames; }
    const Buffers& GetBuffers() const { return m_Buffers; }
    const dynamic_array<float>& GetFloatBuffer() const { return m_FloatBuffer; }

    PropertySheetOwner* GetOwner() const { return m_Owner; }
    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }

protected:
    ~PropertySheet() override;

private:
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);
    void BindCompanionVectors(FastPropertyName name, TextureProperty& property);
    Vector4f* FindOrCreateCompanion(const char* name, const Vector4f& initial);
    /// Binds or unbinds the entry and sets "_TexelSize", with the sheet's dimension check.
    void BindTexture(FastPropertyName name, TextureProperty& property, Texture* texture);
    static void UpdateScaleOffsetValue(const TextureProperty& property);

    Floats m_Floats;
    Vectors m_Vectors;
    Arrays m_Arrays;
    dynamic_array<float> m_FloatBuffer;
    Textures m_Textures;
    ColorNames m_ColorNames;
    Buffers m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};

}  // namespace Quelmar
