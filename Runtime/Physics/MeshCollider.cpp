// The mesh collider: cooking its mesh into a kit mesh and the shape over it.
#include "Runtime/Physics/MeshCollider.h"

#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxShapeDesc.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {
const char* const kCookingFailed = "The mesh collider's mesh could not be cooked; the collider has no shape.";
const int kTriangleCorners = 3;
}  // namespace

MeshCollider::MeshCollider(MemoryLabel label)
    : Collider(label), m_Convex(false), m_KitMesh(nullptr), m_KitMeshIsConvex(false)
{
}

MeshCollider::~MeshCollider() { MeshCollider::Cleanup(); }

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::ReleaseKitMesh()
{
    if (m_KitMesh == nullptr)
        return;
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
    {
        if (m_KitMeshIsConvex)
            sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(m_KitMesh));
        else
            sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(m_KitMesh));
    }
    m_KitMesh = nullptr;
}

void MeshCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseKitMesh();
}

void* MeshCollider::CookKitMesh(Mesh& mesh)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (sdk == nullptr || vertexCount == 0)
        return nullptr;
    std::vector<uint32_t> indices;
    mesh.GetTriangles(indices);
    if (indices.size() < size_t(kTriangleCorners) && !m_Convex)
        return nullptr;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    std::vector<Vector3f> points;
    points.reserve(vertexCount);
    StrideIterator<Vector3f> vertex = mesh.GetVertexBegin();
    for (uint32_t i = 0; i < vertexCount; ++i, ++vertex)
        points.push_back(Scale(*vertex, scale));

    MemoryStream stream;
    m_KitMeshIsConvex = m_Convex;
    if (m_Convex)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = vertexCount;
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = points.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        if (!NxCookConvexMesh(desc, stream))
            return nullptr;
        return sdk->createConvexMesh(stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = vertexCount;
    desc.numTriangles = uint32_t(indices.size() / kTriangleCorners);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = sizeof(uint32_t) * kTriangleCorners;
    desc.points = points.data();
    desc.triangles = indices.data();
    if (!NxCookTriangleMesh(desc, stream))
        return nullptr;
    return sdk->createTriangleMesh(stream);
}

void MeshCollider::CreateShape()
{
    Cleanup();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
        return;
    m_KitMesh = CookKitMesh(*mesh);
    if (m_KitMesh == nullptr)
    {
        ErrorStringObject(kCookingFailed, this);
        return;
    }
    if (m_KitMeshIsConvex)
    {
        NxConvexShapeDesc desc;
        desc.meshData = static_cast<NxConvexMesh*>(m_KitMesh);
        AttachShape(desc, true);
    }
    else
    {
        NxTriangleMeshShapeDesc desc;
        desc.meshData = static_cast<NxTriangleMesh*>(m_KitMesh);
        AttachShape(desc, true);
    }
    if (m_Shape == nullptr)
        ReleaseKitMesh();
}

void MeshCollider::ApplyScale()
{
    if (m_Shape != nullptr)
        CreateShape();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    Cleanup();
    CreateShapeIfActive();
}

void MeshCollider::SetConvex(bool convex)
{
    if (convex == m_Convex)
        return;
    m_Convex = convex;
    Cleanup();
    CreateShapeIfActive();
}

void RegisterClass_MeshCollider()
{
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(MeshCollider::kClassID, Collider::kClassID, "MeshCollider", sizeof(MeshCollider),
                          CreateObjectOfClass<MeshCollider>, false);
}
