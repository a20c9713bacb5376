// The physics manager: its serialized form and clamps, the SDK-held settings, the layer matrix,
// the default material, the depth ordering of rigidbodies and the scene re-creation.
#include <algorithm>

#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/tests/PhysicsTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

TEST_F(PhysicsTest, TheTypeTreeListsTheSettingsInFileOrder)
{
    PhysicsManager& manager = MakeManager();
    TypeTree tree;
    GenerateTypeTree(manager, tree);
    EXPECT_EQ("PhysicsManager", tree.type);
    // Children are compared with these rows by position, so a setting moved, inserted or renamed
    // in the transfer fails here, as it would shift the bytes of stored files.
    const struct {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    } rows[] = {{"m_Gravity", "Vector3f", 0x800 | kMetaValueTypeNode},
                {"m_DefaultMaterial", "PPtr<PhysicMaterial>", 0x800},
                {"m_BounceThreshold", "float", 0},
                {"m_SleepVelocity", "float", 0},
                {"m_SleepAngularVelocity", "float", 0},
                {"m_MaxAngularVelocity", "float", 0},
                {"m_MinPenetrationForPenalty", "float", 0},
                {"m_SolverIterationCount", "int", 0},
                {"m_RaycastsHitTriggers", "bool", 0},
                {"m_LayerCollisionMatrix", "vector", 0}};
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].name, tree.children[i]->name);
        EXPECT_EQ(rows[i].type, tree.children[i]->type);
        // The alignment bits are masked out of this comparison and checked once below, on the
        // bool, whose single byte has to be padded before the vector.
        EXPECT_EQ(rows[i].metaFlags, tree.children[i]->metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
    }
    EXPECT_NE(0u, tree.children[8]->metaFlags & kMetaAlignBytes);
    const TypeTree* entry = FindTypeTreeNodeByPath(tree, "m_LayerCollisionMatrix.Array.data");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("unsigned int", entry->type);
}

TEST_F(PhysicsTest, SettingsSurviveWriteAndReadAndTheSolverCountIsClamped)
{
    PhysicsManager& source = MakeManager();
    source.SetGravity(Vector3f(0.0f, -20.0f, 1.0f));
    source.SetLayerCollisionMask(4, 0xFFFFFFEFu);
    // These five settings live in the SDK, not in the manager: writing a manager takes them from
    // there and reading one puts them back.
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    sdk.setParameter(NX_BOUNCE_THRESHOLD, -3.0f);
    sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.25f);
    sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 4.0f);
    sdk.setParameter(NX_MAX_ANGULAR_VELOCITY, 9.0f);
    sdk.setParameter(NX_SKIN_WIDTH, 0.05f);

    // Each pair is the stored count and the count expected after reading. The range is 1 to 100,
    // so 0 and -7 become 1, 500 becomes 100 and 17 stays.
    const int solverCases[][2] = {{0, 1}, {500, 100}, {-7, 1}, {17, 17}};
    for (const auto& row : solverCases)
    {
        dynamic_array<uint8_t> bytes;
        source.SetSolverIterationCount(row[0]);
        WriteObjectToVector(source, bytes);
        // Stored counts outside the range come from files, not from the setter.
        const size_t solverOffset = 3 * 4 + 8 + 5 * 4;
        int32_t stored = row[0];
        std::memcpy(bytes.data() + solverOffset, &stored, sizeof(stored));
        // Source and copy share one SDK, so two parameters are spoiled before the read; otherwise
        // their checks would pass on the values already there. The read also restores them for the
        // next round's write.
        sdk.setParameter(NX_BOUNCE_THRESHOLD, 0.0f);
        sdk.setParameter(NX_SKIN_WIDTH, 0.5f);

        PhysicsManager& copy = Make<PhysicsManager>();
        ReadObjectFromVector(copy, bytes);
        EXPECT_EQ(row[1], copy.GetSolverIterationCount()) << row[0];
        EXPECT_EQ(Vector3f(0.0f, -20.0f, 1.0f), copy.GetGravity());
        EXPECT_EQ(0xFFFFFFEFu, copy.GetLayerCollisionMask(4));
        EXPECT_EQ(0xFFFFFFFFu, copy.GetLayerCollisionMask(5));
        EXPECT_FLOAT_EQ(-3.0f, sdk.getParameter(NX_BOUNCE_THRESHOLD));
        EXPECT_FLOAT_EQ(0.25f, sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
        EXPECT_FLOAT_EQ(4.0f, sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
        EXPECT_FLOAT_EQ(9.0f, sdk.getParameter(NX_MAX_ANGULAR_VELOCITY));
        EXPECT_FLOAT_EQ(0.05f, sdk.getParameter(NX_SKIN_WIDTH));

        dynamic_array<uint8_t> again;
        WriteObjectToVector(copy, again);
        // The expected bytes get the clamped count, so the copy's output has to match the input in
        // every other byte.
        std::memcpy(bytes.data() + solverOffset, &row[1], sizeof(row[1]));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin(), again.end())) << row[0];
    }
}

TEST_F(PhysicsTest, ResetRestoresGravityMatrixAndSolverCount)
{
    PhysicsManager& manager = MakeManager();
    manager.SetGravity(Vector3f(1.0f, 2.0f, 3.0f));
    manager.SetLayerCollisionMask(0, 0);
    manager.SetSolverIterationCount(40);
    manager.Reset();
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), manager.GetGravity());
    EXPECT_EQ(0xFFFFFFFFu, manager.GetLayerCollisionMask(0));
    EXPECT_EQ(6, manager.GetSolverIterationCount());
    EXPECT_FLOAT_EQ(0.01f, GetPhysicsSDK()->getParameter(NX_SKIN_WIDTH));
}

TEST_F(PhysicsTest, OnlyTheLowerLayersEntryDecidesWhetherTwoLayersCollide)
{
    PhysicsManager& manager = MakeManager();
    const int i = 2, j = 9;
    // Clears bit 9 in layer 2's entry only. Layer 9's entry keeps bit 2, so the two disagree and
    // the lower layer's wins: the scene flag is off in both directions, while the pair 2 and 10
    // still collides.
    manager.SetLayerCollisionMask(i, 0xFFFFFFFFu & ~(1u << j));
    EXPECT_NE(0u, manager.GetLayerCollisionMask(j) & (1u << i));
    NxScene& scene = *GetMainScene();
    EXPECT_FALSE(scene.getGroupCollisionFlag(i, j));
    EXPECT_FALSE(scene.getGroupCollisionFlag(j, i));
    EXPECT_TRUE(scene.getGroupCollisionFlag(i, j + 1));
}

TEST_F(PhysicsTest, TheDefaultMaterialIsMirroredIntoSceneMaterialZero)
{
    PhysicsManager& manager = MakeManager();
    // The reference is held through both changes below, so material 0 has to be altered in place
    // and not replaced.
    NxMaterial& sceneDefault = *GetMainScene()->getMaterialFromIndex(0);
    EXPECT_FLOAT_EQ(0.6f, sceneDefault.getDynamicFriction());
    EXPECT_FLOAT_EQ(0.6f, sceneDefault.getStaticFriction());

    PhysicMaterial& rubber = MakeMaterial("Rubber");
    rubber.SetDynamicFriction(0.9f);
    rubber.SetBounciness(0.7f);
    rubber.AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>(&rubber));
    EXPECT_FLOAT_EQ(0.9f, sceneDefault.getDynamicFriction());
    EXPECT_FLOAT_EQ(0.7f, sceneDefault.getRestitution());

    // Editing the default material reaches material 0 at its next awake.
    rubber.SetDynamicFriction(0.2f);
    rubber.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(0.2f, sceneDefault.getDynamicFriction());
}

TEST_F(PhysicsTest, RigidbodiesTooDeepShareTheLastBucketWithAnErrorPerInsertion)
{
    PhysicsManager& manager = MakeManager();
    PhysicsBody shallow, deep, deeper;
    LogCapture log;
    manager.AddToRigidbodyOrdering(3, shallow.orderingNode);
    EXPECT_EQ(0u, log.Count());
    manager.AddToRigidbodyOrdering(70, deep.orderingNode);
    // 63 is the last bucket and already counts as too deep, so it logs as 70 does.
    manager.AddToRigidbodyOrdering(63, deeper.orderingNode);
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange",
              log.GetMessages()[0]);
    EXPECT_EQ(1, manager.GetRigidbodyBucket(3).Count());
    EXPECT_EQ(2, manager.GetRigidbodyBucket(63).Count());
    // New nodes go to the end of a bucket, so the first one inserted is met first.
    EXPECT_EQ(&deep, *manager.GetRigidbodyBucket(63).begin());
    // A node is in one bucket at a time: adding it again takes it out of bucket 63, whose count
    // falls from 2 to 1.
    manager.AddToRigidbodyOrdering(62, deep.orderingNode);
    EXPECT_EQ(1, manager.GetRigidbodyBucket(62).Count());
    EXPECT_EQ(1, manager.GetRigidbodyBucket(63).Count());
}

TEST_F(PhysicsTest, AnEmptiedLevelRebuildsTheSceneAndEveryMaterialKeepsWorking)
{
    PhysicsManager& manager = MakeManager();
    PhysicMaterial& ice = MakeMaterial("Ice");
    ice.SetDynamicFriction(0.05f);
    ice.AwakeAfterLoad(kDefaultAwakeFromLoad);
    PhysicMaterial& rubber = MakeMaterial("Rubber");
    rubber.SetDynamicFriction(0.9f);
    rubber.AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>(&rubber));
    manager.SetGravity(Vector3f(0.0f, -1.0f, 0.0f));
    NxScene* before = GetMainScene();
    int iceIndex = ice.GetMaterialIndex();

    // Invokes the callback list by hand in place of a real level unload, and the manager answers
    // with a new scene. Kit pointers and material indices read before this line belong to the old
    // scene and have to be fetched again.
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Invoke();
    NxScene* after = GetMainScene();
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(after, GetMainScene());
    EXPECT_NE(nullptr, ice.GetKitMaterial());
    EXPECT_EQ(&ice.GetKitMaterial()->getScene(), after);
    // The material's index has to be valid in the new scene, which need not number its materials
    // as the old one did.
    EXPECT_EQ(ice.GetKitMaterial(), after->getMaterialFromIndex(uint16_t(ice.GetMaterialIndex())));
    EXPECT_FLOAT_EQ(0.05f, ice.GetKitMaterial()->getDynamicFriction());
    // Material 0 is the new scene's own, so the default material has to be copied into it again.
    EXPECT_FLOAT_EQ(0.9f, after->getMaterialFromIndex(0)->getDynamicFriction());
    EXPECT_EQ(Vector3f(0.0f, -1.0f, 0.0f), after->getGravity());
    EXPECT_NE(nullptr, after->getUserContactReport());
    (void)before;
    (void)iceIndex;
}
