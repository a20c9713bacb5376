// The primitive factory's services over the built-in resources, the mesh filter, the physics
// module, the default material and the renderers' material slots.
#include "Runtime/Player/PrimitiveServices.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>

namespace {
// The factory hands over the first component derived from the class each operation names.
class EnginePrimitiveServices final : public PrimitiveServices {
public:
    Object* GetBuiltinMesh(const char* fileName) override
    {
        return GetBuiltinResourceManager().GetResource(Mesh::kClassID, fileName);
    }
    void SetSharedMesh(Component& meshFilter, Object* mesh) override
    {
        static_cast<MeshFilter&>(meshFilter).SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0));
    }
    void SetCapsuleHeight(Component& capsuleCollider, float height) override
    {
        if (IPhysics* physics = GetIPhysics())
            physics->SetCapsuleHeight(static_cast<CapsuleCollider&>(capsuleCollider), height);
    }
    Object* GetDefaultMaterial() override { return Material::GetDefaultMaterial(); }
    void SetMaterial(Component& renderer, int slot, Object* material) override
    {
        Renderer& target = static_cast<Renderer&>(renderer);
        target.SetMaterialCount(std::max(target.GetMaterialCount(), slot + 1));
        target.SetMaterialRaw(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0), slot);
    }
};
}

void InstallPrimitiveServices(bool install)
{
    static EnginePrimitiveServices s_Services;
    SetPrimitiveServices(install ? &s_Services : nullptr);
}
