// The renderer operations that reach into materials: the serialized material list, private
// material copies, and material property values for the animation bindings.
#include "Runtime/Renderers/Renderer.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"

#include "Runtime/Shaders/Material.h"

template <class TransferFunction>
void Renderer::TransferMaterials(TransferFunction& transfer)
{
    transfer.Transfer(m_Materials, "m_Materials");
}

// Renderers of the subsystems above this one transfer the material list through these.
template void Renderer::TransferMaterials(BinaryWriteTransfer& transfer);
template void Renderer::TransferMaterials(BinaryReadTransfer& transfer);
template void Renderer::TransferMaterials(PPtrRemapTransfer& transfer);
template void Renderer::TransferMaterials(TypeTreeTransfer& transfer);

IMPLEMENT_OBJECT_SERIALIZE(Renderer)
IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)
// The skinned renderer's fields follow the material list, whose transfer is defined here.
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

Material* Renderer::GetInstantiatedMaterial(int index)
{
    Material* material = index >= 0 && size_t(index) < m_Materials.size() ? m_Materials[size_t(index)] : nullptr;
    Material* copy = Material::GetInstantiatedMaterial(material, GetInstanceID(), false);
    if (copy != material)
    {
        if (size_t(index) >= m_Materials.size())
            SetMaterialCount(index + 1);
        SetMaterialRaw(PPtr<Material>(copy != nullptr ? copy->GetInstanceID() : 0), index);
    }
    return copy;
}

bool GetMaterialPropertyValue(const Renderer& renderer, int propertyID, int kind, int component, float& out)
{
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
    return false;
}
