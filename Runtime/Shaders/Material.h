// Material: the asset every draw binds: a shader plus the values of its properties. It keeps
// the saved properties (serialized) and a run-time property sheet built from the shader's
// default sheet with the saved values applied, which drawing reads. Render loops set up one pass
// of it at a time; scripts and animation change its values. Main thread only.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>
#include <map>
#include <vector>

class Material;
class Shader;
struct VertexChannelBindings;

/// Makes the instance copy of a procedural material (class 185); the caller then sets its name,
/// renderer, Material fields and property sheet.
typedef Material* (*ProceduralMaterialCloneFunction)(Material& source);

/// A saved texture property: the texture and its placement.
struct MaterialTexEnv {
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "OrvelTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale", kMetaValueTypeNode);
        transfer.Transfer(m_Offset, "m_Offset", kMetaValueTypeNode);
    }
};

/// The saved properties, each map in ascending property order.
struct MaterialSavedProperties {
    std::map<FastPropertyName, MaterialTexEnv> m_TexEnvs;
    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, ColorRGBA> m_Colors;

    static const char* GetTypeString() { return "OrvelPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

class Material : public NamedObject, public PropertySheetOwner {
public:
    typedef NamedObject Super;
    enum { kClassID = kMaterialClassID };
    /// The render queue of a material whose shader is not built (while shaders are released).
    static const int kUnbuiltShaderQueue = 2000;

    explicit Material(MemoryLabel label);
    ~Material() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    int GetRuntimeMemoryBytes() const override;

    // Shader.
    /// The shader, or the error shader when there is none (or it no longer exists).
    Shader* GetShader() const;
    PPtr<Shader> GetShaderReference() const { return m_Shader; }
    /// With a shader: stores it and rebuilds the sheet. Null only clears the reference.
    void SetShader(Shader* shader);
    void BuildProperties();
    void SetShaderKeywords(const std::vector<EngineString>& names);
    const std::vector<EngineString>& GetShaderKeywords() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }
    /// The tag's value text in the shader's active subshader (or any when `activeOnly` is
    /// false); `defaultValue` when the shader has none.
    EngineString GetTag(const EngineString& tag, bool activeOnly, const EngineString& defaultValue) const;
    /// Passes of the active subshader; 0 while the shader is not built.
    int GetPassCount() const;
    /// The custom queue when set (0 or more), else the shader's; 2000 while it is not built.
    int GetActualRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }

    // Properties; every setter first builds the sheet when there is none.
    void SetFloat(FastPropertyName name, float value);
    float GetFloat(FastPropertyName name) const;
    void SetColor(FastPropertyName name, const ColorRGBA& color);
    /// One component (0-3); used by animation.
    void SetColorComponent(FastPropertyName name, int component, float value);
    ColorRGBA GetColor(FastPropertyName name) const;
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetTexture(FastPropertyName name, Texture* texture);
    /// From the saved properties; null when absent.
    Texture* GetTexture(FastPropertyName name) const;
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    /// Component 0-3: scale x, scale y, offset x, offset y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    bool HasProperty(FastPropertyName name) const;
    /// Copies the other's saved properties and sheet (not its shader, keywords or queue); a
    /// null source is refused with an error.
    void CopyPropertiesFromMaterial(Material* other);

    /// The run-time sheet; built when missing (null while the shader is not built).
    const Quelmar::PropertySheet* GetProperties();
    const Quelmar::PropertySheet* GetPropertiesIfBuilt() const { return m_Properties; }
    const MaterialSavedProperties& GetSavedProperties() const { return m_SavedProperties; }
    MaterialSavedProperties& GetWritableSavedProperties() { return m_SavedProperties; }
    uint32_t GetStateHash() const { return m_StateHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    int32_t GetOwnerRenderer() const { return m_OwnerRenderer; }

    // Drawing.
    /// The active subshader of the shader's run-time form; 0 while there is none.
    int GetActiveSubShaderIndex() const;
    /// Sets up pass `pass` of the subshader; the vertex inputs to draw with, or null.
    const VertexChannelBindings* SetPass(int pass, int subShader);
    /// The same with another shader's pass and this material's values (replacement shaders).
    const VertexChannelBindings* SetPassWithShader(int pass, Shader* shader, int subShader);
    const VertexChannelBindings* SetShadowCasterPass(int subShader);
    const VertexChannelBindings* SetShadowCollectorPass(int subShader);
    const VertexChannelBindings* SetShadowCasterPassWithShader(Shader* shader, int subShader);
    const VertexChannelBindings* SetShadowCollectorPassWithShader(Shader* shader, int subShader);

    void SetPassStateDirty() override { m_PassStateDirty = true; }
    bool IsPassStateDirty() const { return m_PassStateDirty; }
    void DropPassCache();
    void UpdateHashes();
    void UpdateHashesForProperty(FastPropertyName name);

    // Creation.
    /// A new material of the shader named after it; null (with an error) without a shader.
    static Material* CreateMaterial(Shader* shader, int hideFlags);
    /// A new material with the source's shader and saved properties.
    static Material* CreateMaterialCopy(const Material& source, int hideFlags);
    /// The material of the "Diffuse" shader (else the error shader), made again once the shader it
    /// was made from is no longer the one the script mapper names.
    static Material* GetDefaultMaterial();
    /// The material kept under `cache`, made from the shader the script mapper names `shaderName`;
    /// made again (the old one destroyed) when it has gone or its shader is no longer that one, so a
    /// replaced or unloaded shader never leaves a cached material drawing with the error shader.
    /// Null while the shader is missing.
    static Material* GetMaterialOfNamedShader(int32_t& cache, const char* shaderName, int hideFlags);
    /// A material without a shader; it draws with the error shader.
    static Material* GetEmptyMaterial();
    /// The renderer's own copy of the material (null stands for the default material); a procedural
    /// material's copy is made by the installed clone function.
    static Material* GetInstantiatedMaterial(Material* material, int32_t rendererInstanceID, bool allowOutsidePlayMode);
    /// Installed by the procedural materials' class registration.
    static void SetProceduralMaterialCloneFunction(ProceduralMaterialCloneFunction function);

    /// Every material drops its cached pass state (after shaders were released).
    static void DropAllPassCaches();
    /// Every material recomputes its hashes (after shaders were rebuilt).
    static void UpdateAllHashes();

    /// NamedObject's fields, "m_Shader", "m_ShaderKeywords", "m_CustomRenderQueue", "m_SavedProperties".
    DECLARE_OBJECT_SERIALIZE()

private:
    void ReleaseProperties();
    void EnsureProperties();
    /// Converts to linear space when the name is a colour and the colour space is linear.
    Vector4f ColorForSheet(FastPropertyName name, const ColorRGBA& color) const;
    const VertexChannelBindings* ApplyPass(Quelmar::Pass* pass, Shader& shader, bool useCache);

    PPtr<Shader> m_Shader;
    Quelmar::PropertySheet* m_Properties = nullptr;
    bool m_PassStateDirty = false;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRenderer = 0;
    MaterialSavedProperties m_SavedProperties;
    std::vector<EngineString> m_ShaderKeywords;
    ShaderKeywordSet m_ShaderKeywordSet;
    uint32_t m_ShadowCollectorHash = 0;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateHash = 0;
};

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

/// Sets up a pass of the material made (once per name) from the shader found by name; the
/// rendering core's built-in effects draw through it. The vertex channels of the pass, or null when
/// the shader is not found.
const VertexChannelBindings* SetupInternalShaderMaterialPass(const char* shaderName, int pass);

/// Registers class 21 "Material".
void RegisterClass_Material();
