// The mesh collider: choosing shared or private cooked data, the shape over it, and its upkeep.
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsHost.h"

// The list node is built with this collider as its owner, so that a mesh's user list can lead back
// to it. No shape or mesh link exists until CreateShape runs.
MeshCollider::MeshCollider(MemoryLabel label)
    : Collider(label),
      m_SmoothSphereCollisions(false),
      m_Convex(false),
      m_SharedMeshData(false),
      m_BuiltFromMesh(0),
      m_MeshUser(this)
{
}

MeshCollider::~MeshCollider()
{
    // Cleanup has to run here: once this destructor ends, virtual calls no longer reach this
    // class's override, and a private kit mesh would stay unreleased.
    MeshCollider::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void* MeshCollider::GetKitMesh() const
{
    if (m_Shape == nullptr)
        return nullptr;
    // The shape itself is asked for its kind, because m_Convex may already hold a new value that
    // the existing shape does not have yet.
    if (NxConvexShape* convex = m_Shape->isConvexMesh())
        return &convex->getConvexMesh();
    if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh())
        return &triangles->getTriangleMesh();
    return nullptr;
}

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Transfer writes the fields without touching the shape, so the two may disagree here.
        // With a triangle shape and a loaded m_Convex of true, the test compares false with true
        // and the shape is made again.
        if ((m_Shape->isConvexMesh() != nullptr) != m_Convex)
            CreateShape();
        // CreateShape can end without a shape, for example when the mesh has no triangles, so the
        // pointer is tested again.
        if (m_Shape != nullptr)
        {
            uint32_t meshFlags = 0;
            if (NxConvexShape* convex = m_Shape->isConvexMesh())
                meshFlags = convex->getMeshFlags();
            else if (NxTriangleMeshShape* triangles = m_Shape->isTriangleMesh())
                meshFlags = triangles->getMeshFlags();
            if (((meshFlags & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0) != m_SmoothSphereCollisions)
                CreateShape();
            // Returns at once when the shape already stems from this mesh, so only a changed
            // reference costs another build.
            SetSharedMesh(m_Mesh);
        }
    }
    Super::AwakeAfterLoad(mode);
}

void MeshCollider::Reset()
{
    Super::Reset();
    // The flags go first, so that a shape made here already has them.
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !m_Mesh.IsNull())
        return;
    // m_Mesh is null at this point, so equality below means that the filter has no mesh to offer
    // either.
    const PPtr<Mesh> filterMesh = GetPhysicsMeshFilterMesh(*gameObject);
    if (filterMesh == m_Mesh)
        return;
    m_Mesh = filterMesh;
    Cleanup();
    CreateShapeIfActive();
}

void MeshCollider::CreateShape()
{
    // Must come before m_SharedMeshData is assigned below: Cleanup reads that flag to decide
    // whether the old kit mesh is released. With the new value, a shared mesh could be released or
    // a private one kept forever.
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_BuiltFromMesh = 0;
        return;
    }
    m_BuiltFromMesh = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;

    Matrix4x4f scale;
    scale.SetIdentity();
    Transform* transform = QueryTransform();
    // Zero type bits mean no scale to bake in; a missing transform counts as unscaled.
    const int typeBits = transform != nullptr ? transform->GetWorldScaleMatrix(scale) : 0;
    void* kitMesh;
    if (typeBits != 0 || mesh->GetCollisionCache().IsStale())
    {
        m_SharedMeshData = false;
        kitMesh = CookAndCreateCollisionMesh(*mesh, m_Convex, scale, typeBits);
    }
    else
    {
        m_SharedMeshData = true;
        kitMesh = m_Convex ? mesh->GetSharedConvexMesh() : mesh->GetSharedTriangleMesh();
    }
    if (kitMesh == nullptr)
        return;
    // Linked before the attach; if that fails, CreateShapeFromMeshData clears the node again.
    mesh->AddObjectUser(m_MeshUser);
    CreateShapeFromMeshData(kitMesh, m_Convex);
}

void MeshCollider::CreateShapeFromMeshData(void* kitMesh, bool convex)
{
    const uint32_t meshFlags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0;
    if (convex)
    {
        NxConvexShapeDesc desc;
        desc.meshData = static_cast<NxConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        AttachShape(desc, true);
    }
    else
    {
        NxTriangleMeshShapeDesc desc;
        desc.meshData = static_cast<NxTriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        AttachShape(desc, true);
    }
    // An attach that failed (logged) leaves a private kit mesh nothing uses.
    if (m_Shape == nullptr)
    {
        m_MeshUser.Clear();
        ReleaseUnusedPrivateMesh(kitMesh, convex);
    }
}

void MeshCollider::ReleaseUnusedPrivateMesh(void* kitMesh, bool convex)
{
    if (!m_SharedMeshData)
        ReleaseCollisionMesh(convex, kitMesh);
}

void MeshCollider::Cleanup()
{
    m_MeshUser.Clear();
    m_BuiltFromMesh = 0;
    if (m_Shape == nullptr)
        return;
    // Kind and kit mesh are read while the shape still exists, since the base cleanup drops it.
    // The kit mesh goes last, because the SDK refuses to release one that a shape still uses.
    const bool convex = m_Shape->isConvexMesh() != nullptr;
    void* kitMesh = GetKitMesh();
    Collider::Cleanup();
    ReleaseUnusedPrivateMesh(kitMesh, convex);
}

void MeshCollider::Rebuild()
{
    if (m_Shape == nullptr)
        return;
    const bool convex = m_Shape->isConvexMesh() != nullptr;
    void* kitMesh = GetKitMesh();
    // The base version is called on purpose: this class's Cleanup would also release a private kit
    // mesh and leave the mesh's users, while the next line needs both kept.
    Collider::Cleanup();
    CreateShapeFromMeshData(kitMesh, convex);
}

void MeshCollider::ApplyTransformChange(int flags)
{
    if (m_Shape == nullptr)
    {
        CreateShapeIfActive();
        return;
    }
    Super::ApplyTransformChange(flags);
}

void MeshCollider::ApplyScale()
{
    if (m_Shape != nullptr)
        CreateShape();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // The zero test lets a null mesh through when nothing was built, so that the stored reference
    // is still cleared.
    if (m_BuiltFromMesh != 0 && mesh.GetInstanceID() == m_BuiltFromMesh)
        return;
    m_Mesh = mesh;
    Cleanup();
    // A disabled collider stays without a shape: it takes the new mesh when it is enabled.
    CreateShapeIfActive();
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    // Without a shape only the flag changes; the next CreateShape reads it.
    if (m_Shape != nullptr)
        CreateShape();
}

void RegisterClass_MeshCollider()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(MeshCollider::kClassID, Collider::kClassID, "MeshCollider", sizeof(MeshCollider),
                          CreateObjectOfClass<MeshCollider>, false);
}

void InitializeClass_MeshCollider()
{
    RegisterMessageHandler<&MeshCollider::MeshDeleted>(kOnDidModifyMeshDelete);
}
