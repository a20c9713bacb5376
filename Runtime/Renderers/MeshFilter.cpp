/*
 * Passes a mesh reference from the filter to the mesh renderer on the same game object. Loading
 * and added components go through AssignMeshToRenderer, which compares first, while SetSharedMesh
 * stores the reference and passes it on at once. The filter works without a renderer: it keeps the
 * reference until one is there.
 */
#include "Runtime/Renderers/MeshFilter.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialization/NameAliases.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

namespace {
// Looks for the exact class, so a component of a derived class is not found. Null without a game
// object.
MeshRenderer* GetMeshRenderer(GameObject* gameObject)
{
    return gameObject != nullptr
               ? static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(MeshRenderer::kClassID))
               : nullptr;
}
}  // namespace

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    AssignMeshToRenderer();
}

// The mesh goes to the mesh renderer of the game object. The legacy mesh particle emitter (class
// 87), which would take it too, is not a registered class here, so no game object has one.
void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = GetMeshRenderer(GetGameObject()))
        renderer->SetSharedMesh(m_Mesh);
}

void MeshFilter::SetSharedMesh(Mesh* mesh)
{
    // Instance ID 0 stands for no mesh.
    SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0));
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = Mesh::GetInstantiatedMesh(m_Mesh, *this);
    const int32_t id = mesh != nullptr ? mesh->GetInstanceID() : 0;
    // If the returned mesh is the one already referenced, the renderer is not told again.
    if (id != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(id));
    return mesh;
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    MeshRenderer* renderer = GetMeshRenderer(gameObject);
    // Skipping an equal reference spares the renderer needless work when unrelated components are
    // added.
    if (renderer != nullptr && renderer->GetSharedMeshPPtr() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}

void RegisterClass_MeshFilter()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(MeshFilter::kClassID, Component::kClassID, "MeshFilter", sizeof(MeshFilter),
                          CreateObjectOfClass<MeshFilter>, false);
}

void InitializeClass_MeshFilter()
{
    // Covers a renderer added after the filter, which has missed the earlier hand-over.
    RegisterMessageHandler<&MeshFilter::AssignMeshToRenderer>(kOnDidAddComponent);
    // Serialized data may use either name for the field and for its type.
    RegisterFieldNameAlias("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeNameAlias("PPtr<LodMesh>", "PPtr<Mesh>");
}
