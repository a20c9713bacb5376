// Start-up and shut-down through the registration hooks: the SDK, the scenes and their materials,
// pair and group flags, the published module and hooks, the field aliases, a failing SDK, and the
// cloth slot sizing.
#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxCooking.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/tests/PhysicsTestSupport.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {

// Aliases are keyed by class and current field name, and each entry holds the older names accepted
// for that field. Asking with older and current swapped therefore finds nothing. A table that does
// not exist counts as having no alias.
bool HasFieldAlias(const char* className, const char* older, const char* current)
{
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    if (aliases == nullptr)
        return false;
    auto found = aliases->find(std::make_pair(className, current));
    return found != aliases->end() && found->second.count(older) == 1;
}

}  // namespace

TEST_F(PhysicsTest, StartUpCreatesTheSdkScenesMaterialsAndPublishesModuleAndHooks)
{
    ASSERT_NE(nullptr, GetPhysicsSDK());
    NxScene* main = GetMainScene();
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, GetInactiveScene());
    EXPECT_NE(main, GetInactiveScene());
    EXPECT_EQ(0.0f, GetPhysicsSDK()->getParameter(NX_ADAPTIVE_FORCE));
    const NxPhysicsSDKDesc& sdkDesc = GetPhysicsSDK()->getDesc();
    // Both arrays are 64 bits wide, so 0x80000000 stays a positive number and cannot be confused
    // with a sign-extended value, while -1 stays negative. They must keep the same field order,
    // and the loop bound of 7 must match their length.
    const int64_t sdkFields[] = {sdkDesc.hwPageSize,  sdkDesc.hwPageMax, sdkDesc.hwConvexMax,  sdkDesc.cookerThreadMask,
                                 sdkDesc.flags,       sdkDesc.gpuHeapSize, sdkDesc.meshCacheSize};
    const int64_t expectedSdkFields[] = {65536, 256, 2048, 0, 0x80000000LL, 128, -1};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(expectedSdkFields[i], sdkFields[i]) << "descriptor field " << i;
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), main->getGravity());
    float maxStep;
    uint32_t iterations;
    NxTimeStepMethod method;
    main->getTiming(maxStep, iterations, method);
    EXPECT_EQ(1.0f, maxStep);
    EXPECT_EQ(8u, iterations);
    EXPECT_EQ(NX_TIMESTEP_VARIABLE, method);

    // Material 0 plus the frictionless one and the friction-disabled one the wheel uses.
    ASSERT_NE(nullptr, main->getMaterialFromIndex(1));
    ASSERT_NE(nullptr, main->getMaterialFromIndex(2));
    EXPECT_EQ(0.0f, main->getMaterialFromIndex(1)->getDynamicFriction());
    EXPECT_EQ(0u, main->getMaterialFromIndex(1)->getFlags());
    EXPECT_EQ(uint32_t(NX_MF_DISABLE_FRICTION), main->getMaterialFromIndex(2)->getFlags());

    // The flags build up over the three pairs: nothing for 0 with 0, bits 2 and 4 for 0 with 1
    // (6), and bit 8 as well for 1 with 2 (14).
    EXPECT_EQ(0u, main->getActorGroupPairFlags(0, 0));
    EXPECT_EQ(6u, main->getActorGroupPairFlags(0, 1));
    EXPECT_EQ(14u, main->getActorGroupPairFlags(1, 2));
    EXPECT_FALSE(main->getGroupCollisionFlag(3, 3));

    // The recording host got these through its callbacks while Start ran, so they show what
    // start-up really handed over.
    EXPECT_NE(nullptr, RecordingHost::Published());
    EXPECT_NE(nullptr, RecordingHost::Hooks().fixedUpdate);
    EXPECT_NE(nullptr, RecordingHost::Hooks().zeroTimeUpdate);
    EXPECT_NE(nullptr, RecordingHost::Hooks().beforeFixedSteps);
    EXPECT_NE(nullptr, RecordingHost::Hooks().afterFixedSteps);
    EXPECT_NE(nullptr, RecordingHost::Hooks().clothUpdate);
    // The spelling of the older name is the point of the check. Correcting it here would look up a
    // name that is not in the table.
    EXPECT_TRUE(HasFieldAlias("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"));
    EXPECT_TRUE(HasFieldAlias("PhysicMaterial", "bouncyness", "bounciness"));

    // Stop runs the cleanup hooks while the recording host is still installed, which is how the
    // nulls checked below reach it.
    Stop();
    EXPECT_EQ(nullptr, GetPhysicsSDK());
    EXPECT_EQ(nullptr, GetMainScene());
    EXPECT_EQ(nullptr, RecordingHost::Published());
    EXPECT_EQ(nullptr, RecordingHost::Hooks().fixedUpdate);
    // The kit's own global accessor must be empty too, not just the pointer the runtime keeps.
    EXPECT_EQ(nullptr, NxGetPhysicsSDK());
    // TearDown calls Stop again, so the kit is started once more to give it something to shut
    // down.
    Start();
}

TEST_F(PhysicsTest, WithoutAnSdkPhysicsLogsOnceAndEveryLaterCallDoesNothing)
{
    // SetUp has already started a working SDK. Stop must also come before the failure is forced,
    // because it clears that flag.
    Stop();
    ForcePhysicsSDKFailureForTests(true);
    LogCapture log;
    Start();
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Couldn't load physics", log.GetMessages()[0]);
    EXPECT_EQ(nullptr, GetMainScene());
    // The recorder's storage outlives a test, so a null here relies on the last shut-down having
    // cleared it and on this failed start installing nothing.
    EXPECT_EQ(nullptr, RecordingHost::Hooks().fixedUpdate);

    // Manager and material are ordinary objects and can be made without an SDK; each call below
    // must then return without touching a scene.
    PhysicsManager& manager = MakeManager();
    PhysicMaterial& material = MakeMaterial("Ice");
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager.FixedUpdate();
    manager.ZeroTimeUpdate();
    manager.Interpolate();
    PhysicsManager::RecreateScene();
    // The index stays at -1 because awaking the material found no scene to create a kit material
    // in.
    EXPECT_EQ(-1, material.GetMaterialIndex());
    EXPECT_EQ(nullptr, GetClothScene());
    EXPECT_EQ(1u, log.Count());
}

TEST(PhysicsClothSlots, OneSlotOnOneProcessorElseFourPerProcessorUpToThirtyTwo)
{
    // Each row is processors, then slots. 4 processors give 4 * 4 = 16, and 16 would give 64 but
    // are held at 32. A count of 0 is treated like a single processor.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 8}, {4, 16}, {8, 32}, {16, 32}};
    for (const auto& row : cases)
        EXPECT_EQ(row[1], ClothSceneSlotCountFor(row[0])) << row[0] << " processors";
}

TEST_F(PhysicsTest, TheClothSlotsFollowTheProcessorCountAndEmptyClothScenesAreReleased)
{
    Stop();
    // The override has to sit between Stop, which sets it back to 0, and Start, after which 3
    // processors give 3 * 4 = 12 slots.
    SetPhysicsProcessorCountForTests(3);
    Start();
    EXPECT_EQ(12, GetClothSceneSlotCount());
    // Taken before the first request, because a cloth scene is made on demand and adds one to this
    // count.
    uint32_t scenes = GetPhysicsSDK()->getNbScenes();
    NxScene* cloth = GetClothScene();
    ASSERT_NE(nullptr, cloth);
    EXPECT_EQ(scenes + 1, GetPhysicsSDK()->getNbScenes());
    EXPECT_EQ(cloth, GetClothScene());  // a scene without load is taken again
    PhysicsManager& manager = MakeManager();
    manager.BeginClothUpdate();
    // Ending the update releases the cloth scene that has no load, so the count falls back to its
    // starting value. The pointer in cloth must not be used after this.
    manager.EndClothUpdate();
    EXPECT_EQ(scenes, GetPhysicsSDK()->getNbScenes());
}

TEST_F(PhysicsTest, TheModuleAnswersGravityAndCreatesAndReleasesCookedMeshes)
{
    PhysicsManager& manager = MakeManager();
    manager.SetGravity(Vector3f(0.0f, -3.0f, 0.0f));
    IPhysics& module = *RecordingHost::Published();
    EXPECT_EQ(Vector3f(0.0f, -3.0f, 0.0f), module.GetGravity());

    // Four corners of a tetrahedron. The descriptor only points at this array, so it has to live
    // until cooking is done.
    const Vector3f points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    NxConvexMeshDesc desc;
    desc.numVertices = 4;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.points = points;
    // Only points are given and no triangles, so cooking has to work out the hull itself.
    desc.flags = NX_CF_COMPUTE_CONVEX;
    MemoryStream stream;
    ASSERT_TRUE(NxCookConvexMesh(desc, stream));
    // The stream just written by the cooker is read back here, so the same object carries the mesh
    // from one side to the other.
    void* convex = module.CreateCollisionMesh(kConvexCollisionMesh, stream);
    ASSERT_NE(nullptr, convex);
    EXPECT_EQ(1u, GetPhysicsSDK()->getNbConvexMeshes());
    module.ReleaseConvexMesh(static_cast<NxConvexMesh*>(convex));
    EXPECT_EQ(0u, GetPhysicsSDK()->getNbConvexMeshes());

    MemoryStream empty;
    LogCapture log;
    EXPECT_EQ(nullptr, module.CreateCollisionMesh(0, empty));
    module.DeleteStream(nullptr);
}

TEST_F(PhysicsTest, TheInstalledHooksStepTheManagerInSlotNine)
{
    // The hooks take no argument and find the manager through the context slot, which MakeManager
    // fills.
    MakeManager();
    LogCapture log;
    RecordingHost::Hooks().zeroTimeUpdate();
    RecordingHost::Hooks().beforeFixedSteps();
    RecordingHost::Hooks().fixedUpdate();
    RecordingHost::Hooks().afterFixedSteps();
    RecordingHost::Hooks().clothUpdate();
    EXPECT_EQ(0u, log.Count());
    EXPECT_TRUE(GetPhysicsManager().GetTransformMessagesEnabled());
}
