// SDK life cycle, parameters, materials, group tables and the allocator contract.
#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Platform/PhysX/NxUserReports.h"
#include "Platform/PhysX/tests/KitTestSupport.h"

// Checks how the SDK is created and released, and how its parameters, materials, group tables and
// actors behave. The first two tests build an SDK of their own, because they look at what remains
// after its release; the others run on the KitTest fixture, which releases the SDK in TearDown. A
// second SDK is refused while one lives, so a test has to release its SDK before the next can
// start. Refused calls are observed through null results or the messages collected in the output
// stream.
TEST(PhysicsSDK, CreationChecksTheVersionAndAllowsOneSDK)
{
    CountingAllocator allocator;
    RecordingOutputStream output;
    NxSDKCreateError error;
    // A refused version must leave no SDK behind, or the valid creation that follows would fail
    // with NXCE_IN_USE_ERROR.
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000, &allocator, &output, NxPhysicsSDKDesc(), &error), nullptr);
    EXPECT_EQ(error, NXCE_WRONG_VERSION);
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output, NxPhysicsSDKDesc(), &error);
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(NxGetPhysicsSDK(), sdk);
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output, NxPhysicsSDKDesc(), &error), nullptr);
    EXPECT_EQ(error, NXCE_IN_USE_ERROR);
    sdk->release();
    EXPECT_EQ(NxGetPhysicsSDK(), nullptr);
}

TEST(PhysicsSDK, EveryAllocationGoesThroughTheAllocatorAndIsFreedOnRelease)
{
    // The allocator sits outside the inner block so that its balance can be read after the SDK and
    // the stream are gone.
    CountingAllocator allocator;
    RecordingOutputStream output;
    {
        NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output);
        ASSERT_NE(sdk, nullptr);
        NxInitCooking(nullptr, &output);
        NxScene* scene = sdk->createScene(NxSceneDesc());
        CubeMesh cube;
        NxTriangleMeshDesc meshDesc;
        meshDesc.numVertices = 8;
        meshDesc.numTriangles = 12;
        // One point is three 4-byte floats and one triangle is three 16-bit indices, hence strides
        // of 12 and 6.
        meshDesc.pointStrideBytes = 12;
        meshDesc.triangleStrideBytes = 6;
        meshDesc.points = cube.points.data();
        meshDesc.triangles = cube.indices.data();
        meshDesc.flags = NX_MF_16_BIT_INDICES;
        MemoryStream stream;
        ASSERT_TRUE(NxCookTriangleMesh(meshDesc, stream));
        NxTriangleMeshShapeDesc meshShape;
        meshShape.meshData = sdk->createTriangleMesh(stream);
        meshShape.ccdSkeleton = sdk->createCCDSkeleton(meshDesc);
        NxBoxShapeDesc box;
        box.dimensions = Vector3f(1, 1, 1);
        NxActorDesc actorDesc;
        actorDesc.shapes.push_back(&meshShape);
        actorDesc.shapes.push_back(&box);
        ASSERT_NE(scene->createActor(actorDesc), nullptr);
        NxMaterialDesc materialDesc;
        ASSERT_NE(scene->createMaterial(materialDesc), nullptr);
        // Without this check, an SDK that bypassed the allocator would also end with zero live
        // bytes and pass.
        EXPECT_GT(allocator.allocations, 8u);
        NxCloseCooking();
        // The scene, actor, mesh, skeleton and material are not released one by one, so this call
        // has to free them all.
        sdk->release();
    }
    EXPECT_EQ(allocator.liveBytes, 0u);
}

TEST_F(KitTest, ParametersKeepTheirValuesAndUnknownOnesAreRefused)
{
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
    sdk->setParameter(NX_BOUNCE_THRESHOLD, -2.5f);
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.5f);
    sdk->setParameter(NxParameter(NX_PARAMS_NUM_VALUES), 1.0f);
    // A single message shows that the two valid parameters were set without complaint.
    EXPECT_EQ(output.errors.size(), 1u);
    EXPECT_EQ(sdk->getParameter(NxParameter(500)), 0.0f);
}

TEST_F(KitTest, MaterialsHaveADefaultAtIndexZeroAndReuseFreedIndices)
{
    ASSERT_NE(scene->getMaterialFromIndex(0), nullptr);
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.4f;
    NxMaterial* first = scene->createMaterial(desc);
    NxMaterial* second = scene->createMaterial(desc);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The default material holds index 0, so new ones start at 1. Releasing index 1 while 2 is
    // still in use leaves a gap that the next creation fills.
    EXPECT_EQ(first->getMaterialIndex(), 1u);
    EXPECT_EQ(second->getMaterialIndex(), 2u);
    scene->releaseMaterial(*first);
    EXPECT_EQ(scene->getMaterialFromIndex(1), nullptr);
    EXPECT_EQ(scene->createMaterial(desc)->getMaterialIndex(), 1u);

    scene->releaseMaterial(*scene->getMaterialFromIndex(0));
    EXPECT_NE(scene->getMaterialFromIndex(0), nullptr);

    NxMaterialDesc bad;
    bad.restitution = 1.5f;
    EXPECT_EQ(scene->createMaterial(bad), nullptr);
    // Loading a refused descriptor must leave the material as it was, with restitution 0 and not
    // 1.5.
    second->loadFromDesc(bad);
    EXPECT_FLOAT_EQ(second->getRestitution(), 0.0f);
    // Restitution returns to 1.0 so that the axis of length 2 is what the refusal tests.
    bad.restitution = 1.0f;
    bad.flags = NX_MF_ANISOTROPIC;
    bad.dirOfAnisotropy = Vector3f(0, 2, 0);
    EXPECT_FALSE(bad.isValid());
}

TEST_F(KitTest, GroupTablesAreSymmetricAndBounded)
{
    EXPECT_TRUE(scene->getGroupCollisionFlag(3, 7));
    scene->setGroupCollisionFlag(3, 7, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(7, 3));
    // Groups run from 0 to 31, so 32 is the first one out of range and adds one error.
    scene->setGroupCollisionFlag(3, 32, false);
    EXPECT_EQ(output.errors.size(), 1u);
    scene->setActorGroupPairFlags(2, 1, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH);
    EXPECT_EQ(scene->getActorGroupPairFlags(1, 2), 6u);
    EXPECT_EQ(scene->getActorGroupPairFlags(0, 0), 0u);
}

TEST_F(KitTest, ShapesFollowTheirActorAndKinematicMovesApplyAtTheStep)
{
    NxBodyDesc body;
    body.mass = 1.0f;
    body.flags |= NX_BF_KINEMATIC;
    NxActorDesc desc;
    desc.body = &body;
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    NxSphereShapeDesc sphere;
    sphere.radius = 0.5f;
    sphere.localPose.position = Vector3f(0, 1, 0);
    NxShape* shape = actor->createShape(sphere);
    ASSERT_NE(shape, nullptr);
    // With density 0 the total mass of 2 is used, and the centre of mass moves to the sphere's
    // offset, y = 1.
    EXPECT_TRUE(actor->updateMassFromShapes(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(actor->getMass(), 2.0f);
    EXPECT_FLOAT_EQ(actor->getCMassLocalPosition().y, 1.0f);

    // This sets a target for the kinematic actor; its shape stays at x = 0 until the step has run.
    actor->moveGlobalPosition(Vector3f(5, 0, 0));
    EXPECT_FLOAT_EQ(shape->getGlobalPose().position.x, 0.0f);
    scene->simulate(1.0f / 60.0f);
    EXPECT_TRUE(scene->fetchResults(NX_RIGID_BODY_FINISHED, true));
    // The results of a step are handed out once, so a second fetch without a new simulate answers
    // false.
    EXPECT_FALSE(scene->fetchResults(NX_RIGID_BODY_FINISHED, true));
    EXPECT_FLOAT_EQ(shape->getGlobalPose().position.x, 5.0f);
    EXPECT_FLOAT_EQ(shape->getGlobalPose().position.y, 1.0f);

    MinMaxAABB bounds;
    shape->getWorldBounds(bounds);
    // The sphere's centre is at (5, 1, 0) with radius 0.5, so the bounds start at x = 4.5 and
    // reach y = 1.5.
    EXPECT_FLOAT_EQ(bounds.m_Min.x, 4.5f);
    EXPECT_FLOAT_EQ(bounds.m_Max.y, 1.5f);

    // Moving a shape in the world rewrites its local pose: the actor stays at (5, 0, 0), so the
    // local y becomes 3.
    shape->setGlobalPosition(Vector3f(5, 3, 0));
    EXPECT_FLOAT_EQ(shape->getLocalPose().position.y, 3.0f);
    EXPECT_EQ(scene->getNbDynamicShapes(), 1u);
    actor->releaseShape(*shape);
    EXPECT_EQ(actor->getNbShapes(), 0u);
}
