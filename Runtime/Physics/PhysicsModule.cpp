// The module's operations.
#include "Runtime/Physics/PhysicsModule.h"

#include "Platform/PhysX/MemoryStream.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionScripting.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxPhysicsSDK.h"

// Passes each call on to a component, the cooking and collision mesh functions, the physics
// manager or the kit's SDK, and keeps no state between calls. Calls that take a component or a
// stream forward their arguments without checking them here. Gravity and height field calls fetch
// the manager or the SDK anew each time and test it for null, so with physics off they give zero
// gravity, a null height field or a release that does nothing.
void PhysicsModule::SetRigidbodyState(Rigidbody& rigidbody, const RigidbodyState& state)
{
    rigidbody.SetPosition(state.position);
    rigidbody.SetRotation(state.rotation);
    rigidbody.SetVelocity(state.velocity);
    rigidbody.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Rigidbody& rigidbody, RigidbodyState& state)
{
    // Clearing first means a body without an actor yields a default state, not what the caller's
    // struct held before.
    state = RigidbodyState();
    if (NxActor* actor = rigidbody.GetActor())
    {
        // All four values come from the kit actor in world space, so they are the simulated state,
        // not one read from a transform.
        state.position = actor->getGlobalPosition();
        state.rotation = actor->getGlobalOrientationQuat();
        state.velocity = actor->getLinearVelocity();
        state.angularVelocity = actor->getAngularVelocity();
    }
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& rigidbody)
{
    return rigidbody.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // This is the manager's stored setting; the scene is not asked.
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void* PhysicsModule::CreateCollisionMesh(int type, MemoryStream& stream)
{
    // Only kConvexCollisionMesh selects a convex mesh; every other type value gives a triangle
    // mesh.
    return CreateCollisionMeshFromStream(type == kConvexCollisionMesh, stream);
}

void PhysicsModule::ReleaseTriangleMesh(NxTriangleMesh* mesh)
{
    // The flag means convex, as in CreateCollisionMesh, and has to match the kind the mesh was
    // created as.
    ReleaseCollisionMesh(false, mesh);
}

void PhysicsModule::ReleaseConvexMesh(NxConvexMesh* mesh)
{
    ReleaseCollisionMesh(true, mesh);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider& collider, float height)
{
    collider.SetHeight(height);
}

ScriptingObjectPtr PhysicsModule::ConvertCollision(Collision& collision)
{
    return CollisionToScripting(collision);
}

PPtr<PhysicMaterial> PhysicsModule::GetColliderMaterial(Collider& collider)
{
    return collider.GetMaterialReference();
}

PPtr<Mesh> PhysicsModule::GetMeshColliderMesh(MeshCollider& collider)
{
    return collider.GetSharedMeshReference();
}

bool PhysicsModule::CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits, MemoryStream& stream)
{
    return CookMeshIntoStream(mesh, convex, scale, typeBits, stream);
}

void* PhysicsModule::CookAndCreateMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits)
{
    return CookAndCreateCollisionMesh(mesh, convex, scale, typeBits);
}

MemoryStream* PhysicsModule::CookMeshToNewStream(Mesh& mesh, bool convex)
{
    return CookMeshIntoNewStream(mesh, convex);
}

void PhysicsModule::DeleteStream(MemoryStream* stream)
{
    // The label has to be the one the stream was allocated under, so streams from other labels
    // must not be passed in.
    ORVEL_DELETE(stream, kMemPhysics);
}

void PhysicsModule::ReleaseHeightField(NxHeightField* heightField)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The kit takes a reference, so null is filtered out before the dereference; without an SDK
    // there is nothing to release it through.
    if (heightField != nullptr && sdk != nullptr)
        sdk->releaseHeightField(*heightField);
}

NxHeightField* PhysicsModule::CreateHeightField(const NxHeightFieldDesc& desc)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // Callers have to handle null, which is the result whenever there is no SDK.
    return sdk != nullptr ? sdk->createHeightField(desc) : nullptr;
}

void PhysicsModule::UpdateSkinnedCloth(SkinnedCloth& cloth, const void* positions, const void* normals,
                                       const void* tangents, int stride)
{
    // One stride serves all three arrays, so positions, normals and tangents must be spaced alike,
    // as in an interleaved vertex buffer.
    cloth.SetSkinnedVertices(positions, normals, tangents, stride);
}
