// The serialized form of the sphere, capsule, raycast and mesh colliders: their type trees against
// dumps of the fields as the file format lays them out, and write-read-write round trips that
// reproduce the same bytes and values. A loaded mesh collider whose shape no longer matches its
// fields is made anew.
#include <string>

#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Physics/tests/TypeTreeGoldenSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

using ColliderSerializationTest = ColliderTest;

/// Writes the object, reads the bytes into a fresh one of its class and writes that again.
void ExpectByteIdenticalRoundTrip(Object& object, Object& fresh)
{
    // A fresh object is filled from these bytes alone, so a value that is lost or misread on the
    // way in makes the second write differ. A field that neither writing nor reading touches would
    // leave both buffers equal, which is why callers also compare getters afterwards.
    dynamic_array<uint8_t> bytes, again;
    WriteObjectToVector(object, bytes);
    ReadObjectFromVector(fresh, bytes);
    WriteObjectToVector(fresh, again);
    // The sizes have to agree before std::equal runs, since it is given no end for the second
    // range and would read past a shorter one. A failed ASSERT leaves only this helper, and the
    // calling test goes on to its own checks.
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin()));
}

TEST_F(ColliderSerializationTest, TypeTreesMatchTheDumpsOfTheFileFormat)
{
    // MakeCollider records each game object with the fixture, so these plain pointers stay valid
    // until TearDown destroys the objects.
    Collider* colliders[] = {&MakeCollider<SphereCollider>("Sphere", Vector3f()),
                             &MakeCollider<CapsuleCollider>("Capsule", Vector3f()),
                             &MakeCollider<RaycastCollider>("Probe", Vector3f()),
                             &MakeCollider<MeshCollider>("Mesh", Vector3f())};
    for (Collider* collider : colliders)
        ExpectTypeTreeMatchesGolden(*collider);
}

TEST_F(ColliderSerializationTest, BodyAndForceTypeTreesMatchTheirDumpsAndRoundTrip)
{
    Rigidbody& body = Make<Rigidbody>();
    body.SetMass(2.5f);
    body.SetDrag(0.25f);
    body.SetIsKinematic(true);
    body.SetInterpolation(2);
    // Two separate bits, 66 together, so the check below shows that the whole mask survives and
    // not just a single constraint.
    body.SetConstraints(2 | 64);
    body.SetCollisionDetectionMode(1);
    ConstantForce& force = Make<ConstantForce>();
    force.SetForce(Vector3f(1, 2, 3));
    force.SetRelativeTorque(Vector3f(-1, 0, 4));
    Object* objects[] = {&body, &force};
    for (Object* object : objects)
        ExpectTypeTreeMatchesGolden(*object);
    // The copy has none of the setters called on it, so the values checked below can only have
    // come through the bytes or be its own defaults.
    Rigidbody& bodyCopy = Make<Rigidbody>();
    ExpectByteIdenticalRoundTrip(body, bodyCopy);
    EXPECT_EQ(2.5f, bodyCopy.GetMass());
    EXPECT_TRUE(bodyCopy.GetIsKinematic());
    EXPECT_EQ(2, bodyCopy.GetInterpolation());
    EXPECT_EQ(2 | 64, bodyCopy.GetConstraints());
    EXPECT_EQ(1, bodyCopy.GetCollisionDetectionMode());
    ConstantForce& forceCopy = Make<ConstantForce>();
    ExpectByteIdenticalRoundTrip(force, forceCopy);
    EXPECT_EQ(Vector3f(1, 2, 3), forceCopy.GetForce());
    EXPECT_EQ(Vector3f(-1, 0, 4), forceCopy.GetRelativeTorque());

    // A mass of 0 in a file reads as the smallest mass.
    body.SetMass(0.0f);
    Rigidbody& fromFile = Make<Rigidbody>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(body, bytes);
    ReadObjectFromVector(fromFile, bytes);
    // The expected 1e-7f is checked only after this call on the loaded body. The test says nothing
    // about the mass between the read and the consistency check.
    fromFile.CheckConsistency();
    EXPECT_EQ(1e-7f, fromFile.GetMass());
}

TEST_F(ColliderSerializationTest, PrimitiveCollidersRoundTripByteIdentical)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f());
    sphere.SetRadius(1.25f);
    sphere.SetCenter(Vector3f(1, 2, 3));
    sphere.SetIsTrigger(true);
    SphereCollider& sphereCopy = Make<SphereCollider>();
    ExpectByteIdenticalRoundTrip(sphere, sphereCopy);
    // Exact comparison is right here and in the blocks below: the floats are copied as bytes and
    // never recomputed, so no tolerance is needed.
    EXPECT_EQ(1.25f, sphereCopy.GetRadius());
    EXPECT_EQ(Vector3f(1, 2, 3), sphereCopy.GetCenter());
    EXPECT_TRUE(sphereCopy.GetIsTrigger());

    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f());
    capsule.SetRadius(0.75f);
    capsule.SetHeight(3.5f);
    capsule.SetDirection(2);
    capsule.SetCenter(Vector3f(-1, 0, 4));
    CapsuleCollider& capsuleCopy = Make<CapsuleCollider>();
    ExpectByteIdenticalRoundTrip(capsule, capsuleCopy);
    EXPECT_EQ(0.75f, capsuleCopy.GetRadius());
    EXPECT_EQ(3.5f, capsuleCopy.GetHeight());
    EXPECT_EQ(2, capsuleCopy.GetDirection());
    EXPECT_EQ(Vector3f(-1, 0, 4), capsuleCopy.GetCenter());

    RaycastCollider& probe = MakeCollider<RaycastCollider>("Probe", Vector3f());
    probe.SetLength(2.5f);
    probe.SetCenter(Vector3f(0, 1, 0));
    RaycastCollider& probeCopy = Make<RaycastCollider>();
    ExpectByteIdenticalRoundTrip(probe, probeCopy);
    EXPECT_EQ(2.5f, probeCopy.GetLength());
    EXPECT_EQ(Vector3f(0, 1, 0), probeCopy.GetCenter());
}

TEST_F(ColliderSerializationTest, ALoadedMeshColliderWhoseShapeNoLongerMatchesIsMadeAnew)
{
    Mesh& mesh = Make<Mesh>();
    const Vector3f corners[] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
    mesh.SetVertices(corners, 4);
    mesh.SetSubMeshCount(1);
    // Six indices make two triangles, (0, 2, 1) and (0, 3, 2), which share the diagonal from
    // corner 0 to corner 2 and together cover the square.
    const uint32_t quad[] = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(mesh.SetTriangles(quad, 6, 0));

    MeshCollider& collider = MakeCollider<MeshCollider>("Mesh", Vector3f());
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(nullptr, collider.GetShape());
    // The isTriangleMesh call gives null for a shape of another type, so this pins down the
    // starting point: without the convex flag the collider holds a triangle mesh, and the hull
    // found later must be a new shape.
    ASSERT_NE(nullptr, collider.GetShape()->isTriangleMesh());

    // The same collider's data with the hull asked for, as a changed file would bring it.
    MeshCollider& convex = Make<MeshCollider>();
    // One vector carries both trips: the collider's data goes into the second object, and comes
    // back with only the convex flag changed.
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(collider, bytes);
    ReadObjectFromVector(convex, bytes);
    convex.SetConvex(true);
    WriteObjectToVector(convex, bytes);
    // The read replaces the fields while the collider still holds its triangle mesh shape.
    // AwakeAfterLoad is the step after which shape and fields must agree again, so the shape is
    // looked at only then.
    ReadObjectFromVector(collider, bytes);
    collider.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_NE(nullptr, collider.GetShape()->isConvexMesh());
    // Instance IDs are compared because the reference to the mesh has to survive both trips; a
    // rebuilt shape alone would not prove that.
    EXPECT_EQ(mesh.GetInstanceID(), collider.GetSharedMeshReference().GetInstanceID());

    MeshCollider& copy = Make<MeshCollider>();
    ExpectByteIdenticalRoundTrip(collider, copy);
    EXPECT_TRUE(copy.GetConvex());
    EXPECT_EQ(mesh.GetInstanceID(), copy.GetSharedMeshReference().GetInstanceID());
}

}  // namespace
