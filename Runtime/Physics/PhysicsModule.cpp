// The module's operations. Those whose components (rigidbodies, colliders, mesh cooking, terrain,
// cloth) are not part of this program yet answer their neutral result.
#include "Runtime/Physics/PhysicsModule.h"

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Physics/PhysicsManager.h"

void PhysicsModule::SetRigidbodyState(Rigidbody&, const RigidbodyState&) {}

void PhysicsModule::GetRigidbodyState(Rigidbody&, RigidbodyState& state)
{
    state = RigidbodyState();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody&)
{
    return Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void* PhysicsModule::CreateCollisionMesh(int type, MemoryStream& stream)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    if (type == kConvexCollisionMesh)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void PhysicsModule::ReleaseTriangleMesh(NxTriangleMesh* mesh)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk != nullptr && mesh != nullptr)
        sdk->releaseTriangleMesh(*mesh);
}

void PhysicsModule::ReleaseConvexMesh(NxConvexMesh* mesh)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk != nullptr && mesh != nullptr)
        sdk->releaseConvexMesh(*mesh);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider&, float) {}

ScriptingObjectPtr PhysicsModule::ConvertCollision(Collision&)
{
    return nullptr;
}

PPtr<PhysicMaterial> PhysicsModule::GetColliderMaterial(Collider&)
{
    return PPtr<PhysicMaterial>();
}

PPtr<Mesh> PhysicsModule::GetMeshColliderMesh(MeshCollider&)
{
    return PPtr<Mesh>();
}

bool PhysicsModule::CookMesh(Mesh&, bool, const Matrix4x4f&, int, MemoryStream&)
{
    return false;
}

void* PhysicsModule::CookAndCreateMesh(Mesh&, bool, const Matrix4x4f&, int)
{
    return nullptr;
}

MemoryStream* PhysicsModule::CookMeshToNewStream(Mesh&, bool)
{
    return ORVEL_NEW(MemoryStream, kMemPhysics)();
}

void PhysicsModule::DeleteStream(MemoryStream* stream)
{
    ORVEL_DELETE(stream, kMemPhysics);
}

void PhysicsModule::ReleaseHeightField(NxHeightField*) {}

NxHeightField* PhysicsModule::CreateHeightField(const NxHeightFieldDesc&)
{
    return nullptr;
}

void PhysicsModule::UpdateSkinnedCloth(SkinnedCloth&, const void*, const void*, int) {}
