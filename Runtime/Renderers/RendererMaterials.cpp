// The renderer operations that reach into materials: the serialized material list, private
// material copies, and material property values for the animation bindings.
#include "Runtime/Renderers/Renderer.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Sprite.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Renderers/SpriteRenderer.h"

#if __has_include("Runtime/Shaders/Material.h")
#include "Runtime/Shaders/Material.h"
#define ORVEL_RENDERER_HAS_MATERIAL 1
#endif

template <class TransferFunction>
void Renderer::TransferMaterials(TransferFunction& transfer)
{
#ifdef ORVEL_RENDERER_HAS_MATERIAL
    transfer.Transfer(m_Materials, "m_Materials");
#else
    transfer.Transfer(reinterpret_cast<dynamic_array<PPtr<Object>>&>(m_Materials), "m_Materials");
#endif
}

IMPLEMENT_OBJECT_SERIALIZE(Renderer)
IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

Material* Renderer::GetInstantiatedMaterial(int index)
{
#ifdef ORVEL_RENDERER_HAS_MATERIAL
    Material* material = index >= 0 && size_t(index) < m_Materials.size() ? m_Materials[size_t(index)] : nullptr;
    Material* copy = Material::GetInstantiatedMaterial(material, GetInstanceID(), false);
    if (copy != material)
    {
        if (size_t(index) >= m_Materials.size())
            SetMaterialCount(index + 1);
        SetMaterialRaw(PPtr<Material>(copy != nullptr ? copy->GetInstanceID() : 0), index);
    }
    return copy;
#else
    (void)index;
    return nullptr;
#endif
}

bool GetMaterialPropertyValue(const Renderer& renderer, int propertyID, int kind, int component, float& out)
{
#ifdef ORVEL_RENDERER_HAS_MATERIAL
    const FastPropertyName name(propertyID);
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        Material* material = renderer.GetMaterialPPtr(i);
        if (material == nullptr || !material->HasProperty(name))
            continue;
        if (kind == kAnimatedFloat)
            out = material->GetFloat(name);
        else
        {
            const ColorRGBA color = material->GetColor(name);
            out = (&color.r)[component];
        }
        return true;
    }
#else
    (void)renderer, (void)propertyID, (void)kind, (void)component, (void)out;
#endif
    return false;
}
