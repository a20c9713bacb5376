/*
 * Hands out shared GUI materials and remembers them by instance ID, one slot per kind. The public
 * getters all go through GetGUIMaterial, which tries to make the clip texture, returns the
 * remembered material if it still resolves, and otherwise finds the shader and makes a new one.
 */
#include "Runtime/GUIRendering/GUIMaterials.h"

#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace {

enum GUIMaterialKind { kBlitMaterial, kBlendMaterial, kClipTextMaterial, kGUIMaterialCount };

// Indexed by GUIMaterialKind, so the order must follow the enumerators.
const char* const kShaderNames[kGUIMaterialCount] = {
    "Internal-GUITextureBlit.shader",
    "Internal-GUITextureClip.shader",
    "Internal-GUITextureClipText.shader",
};

int32_t s_Materials[kGUIMaterialCount];
GUIShaderLookupFunction s_ShaderLookup;

Shader* FindBuiltinShader(const char* name)
{
    // An installed lookup has the last word: its null is returned without trying the built-in
    // resources.
    if (s_ShaderLookup != nullptr)
        return s_ShaderLookup(name);
    if (!AreBuiltinResourcesInitialized())
        return nullptr;
    return static_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, name));
}

Material* GetGUIMaterial(GUIMaterialKind kind)
{
    // On every request: the clip texture can be made only once the shader globals exist, which
    // may be after a material was first asked for (and made).
    InitializeGUIClipTexture();
    if (Material* material = PPtr<Material>(s_Materials[kind]))
        return material;
    Shader* shader = FindBuiltinShader(kShaderNames[kind]);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSaveHideFlags);
    // A failed creation leaves 0 in the slot, so the next request tries again.
    s_Materials[kind] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

} // namespace

Material* GetGUIBlitMaterial()
{
    return GetGUIMaterial(kBlitMaterial);
}

Material* GetGUIBlendMaterial()
{
    return GetGUIMaterial(kBlendMaterial);
}

Material* GetGUIClipTextMaterial()
{
    return GetGUIMaterial(kClipTextMaterial);
}

void SetGUIShaderLookup(GUIShaderLookupFunction lookup)
{
    s_ShaderLookup = lookup;
}

// Clears only the slots; an installed shader lookup stays in force.
void ForgetGUIMaterials()
{
    for (int32_t& material : s_Materials)
        material = 0;
}
