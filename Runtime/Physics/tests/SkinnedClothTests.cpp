// The skinned cloth over the skinned mesh renderer on its game object: the maxDistance fade after
// enabling, new coefficients, the first and later hand-overs, a rebuild for a changed mesh, the
// root's motion, and the cloth scenes stepped as jobs between the skinning's cloth pass and the
// upload of the written-back vertices.
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/tests/ClothRendererTestSupport.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

float s_DeltaTime = 0.025f;

class SkinnedClothTest : public ClothRendererWorld {
protected:
    void SetUp() override
    {
        SetPhysicsProcessorCountForTests(4);
        SetGfxDevice(new ClothRecordingDevice());
        ClothRendererWorld::SetUp();
        PhysicsHost host = RecordingHost::Make();
        host.deltaTime = [] { return s_DeltaTime; };
        host.inverseDeltaTime = [] { return s_DeltaTime > 0.0f ? 1.0f / s_DeltaTime : 0.0f; };
        host.fixedDeltaTime = [] { return 0.02f; };
        SetPhysicsHost(host);
        s_DeltaTime = 0.025f;
    }
    void TearDown() override
    {
        ClothRendererWorld::TearDown();
        SetGfxDevice(nullptr);
    }

    /// A grid of positions and normals whose vertices all follow one bone with an identity bind pose.
    Mesh& SkinnedGrid(int n, float spacing)
    {
        const GridData grid = Grid(n, spacing);
        Mesh& mesh = Make<Mesh>();
        mesh.SetVertices(grid.vertices.data(), uint32_t(grid.vertices.size()));
        mesh.SetNormals(grid.normals.data(), uint32_t(grid.normals.size()));
        mesh.SetSubMeshCount(1);
        EXPECT_TRUE(mesh.SetIndices(grid.indices.data(), uint32_t(grid.indices.size()), 0, kPrimitiveTriangles,
                                    Mesh::kIndices16Bit));
        std::vector<BoneInfluence> skin(mesh.GetVertexCount());
        for (BoneInfluence& influence : skin) {
            influence.boneIndex[0] = 0;
            influence.weight[0] = 1.0f;
        }
        mesh.SetBoneWeights(skin.data(), uint32_t(skin.size()));
        Matrix4x4f pose;
        pose.SetIdentity();
        mesh.SetBindPoses(&pose, 1);
        return mesh;
    }

    /// A skinned renderer at the position (its own transform the bone and the root) with a
    /// skinned cloth, seen by a camera so that it is in the skin queue.
    SkinnedCloth& MakeSkinnedCloth(Mesh& mesh, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject("Skinned", "Transform", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->QueryTransform()->SetPosition(position);
        AddComponentsByName(*gameObject, "SkinnedMeshRenderer", nullptr);
        SkinnedMeshRenderer& renderer = *gameObject->QueryComponent<SkinnedMeshRenderer>();
        renderer.SetMesh(&mesh);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        bones.push_back(PPtr<Transform>(gameObject->QueryTransform()));
        renderer.SetBones(bones);
        renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
        renderer.RendererBecameVisible();
        AddComponentsByName(*gameObject, "SkinnedCloth", nullptr);
        SkinnedCloth& cloth = *gameObject->QueryComponent<SkinnedCloth>();
        cloth.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return cloth;
    }
    static SkinnedMeshRenderer& RendererOf(SkinnedCloth& cloth)
    {
        return *cloth.GetGameObject()->QueryComponent<SkinnedMeshRenderer>();
    }
    static float KitMaxDistance(SkinnedCloth& cloth, size_t i)
    {
        return cloth.GetKitCloth()->getConstrainCoefficients()[i].maxDistance;
    }
};

TEST_F(SkinnedClothTest, AfterEnablingTheMaxDistancesGrowLinearlyToFullWithinATenthOfASecond)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SkinnedGrid(3, 0.5f), Vector3f());
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(RendererOf(cloth).GetCloth(), static_cast<void*>(&cloth));
    ASSERT_EQ(cloth.GetCoefficients().size(), 9u) << "one entry per simulation vertex";
    for (const ClothConstrainCoefficients& c : cloth.GetCoefficients()) {
        EXPECT_EQ(c.maxDistance, 0.05f);
        EXPECT_EQ(c.maxDistanceBias, 0.0f);
        EXPECT_EQ(c.collisionSphereRadius, 0.5f);
        EXPECT_EQ(c.collisionSphereDistance, 0.0f);
    }
    cloth.GetCoefficients()[4].maxDistance = 0.2f;

    cloth.SetEnabled(false);
    EXPECT_EQ(RendererOf(cloth).GetCloth(), nullptr);
    cloth.SetEnabled(true);
    EXPECT_EQ(RendererOf(cloth).GetCloth(), static_cast<void*>(&cloth));
    EXPECT_EQ(cloth.GetFadeValue(), 0.0f);
    // 0.025 s frames: a quarter of the way per frame, full after 0.1 s and staying there.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float fade : expected) {
        cloth.LateUpdate();
        EXPECT_NEAR(cloth.GetFadeValue(), fade, 1e-6f);
        EXPECT_NEAR(KitMaxDistance(cloth, 4), 0.2f * fade, 1e-6f);
        EXPECT_NEAR(KitMaxDistance(cloth, 0), 0.05f * fade, 1e-6f);
    }
    // At a fade of exactly 1 the coefficients reach the kit as they are, bit for bit.
    ASSERT_EQ(cloth.GetFadeValue(), 1.0f);
    EXPECT_EQ(std::memcmp(cloth.GetKitCloth()->getConstrainCoefficients(), cloth.GetCoefficients().data(),
                          9 * sizeof(ClothConstrainCoefficients)),
              0);
}

TEST_F(SkinnedClothTest, TheFirstHandOverMovesTheClothAndLaterOnesOnlyTheConstraints)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SkinnedGrid(3, 0.5f), Vector3f());
    NxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    const uint32_t renderVertices = uint32_t(cloth.GetWeldMap().size());
    ASSERT_EQ(renderVertices, 9u);

    // Interleaved position and normal, 24 bytes a vertex, lifted by 3 m.
    std::vector<float> skinned(size_t(renderVertices) * 6);
    const GridData grid = Grid(3, 0.5f);
    auto fill = [&](float lift) {
        for (uint32_t i = 0; i < renderVertices; ++i) {
            const Vector3f p = grid.vertices[i] + Vector3f(0.0f, lift, 0.0f);
            std::memcpy(&skinned[i * 6], &p, sizeof(p));
            const Vector3f n(0.0f, 1.0f, 0.0f);
            std::memcpy(&skinned[i * 6 + 3], &n, sizeof(n));
        }
    };
    fill(3.0f);
    cloth.SetSkinnedVertices(skinned.data(), &skinned[3], nullptr, 24);
    for (uint32_t s = 0; s < kit->getNumberOfParticles(); ++s) {
        EXPECT_NEAR(kit->getPosition(s).y, 3.0f, 1e-6f) << s;
        EXPECT_NEAR(kit->getConstrainPositions()[s].y, 3.0f, 1e-6f) << s;
    }
    fill(5.0f);
    cloth.SetSkinnedVertices(skinned.data(), &skinned[3], nullptr, 24);
    for (uint32_t s = 0; s < kit->getNumberOfParticles(); ++s) {
        EXPECT_NEAR(kit->getPosition(s).y, 3.0f, 1e-6f) << "later hand-overs leave the particles" << s;
        EXPECT_NEAR(kit->getConstrainPositions()[s].y, 5.0f, 1e-6f) << s;
    }

    // A new renderer mesh (other vertex count) builds the cloth again at the next hand-over.
    Mesh& bigger = SkinnedGrid(4, 0.25f);
    RendererOf(cloth).SetMesh(&bigger);
    std::vector<float> more(16 * 6, 0.0f);
    cloth.SetSkinnedVertices(more.data(), &more[3], nullptr, 24);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 16u);
    EXPECT_EQ(cloth.GetWeldMap().size(), 16u);
    EXPECT_EQ(cloth.GetCoefficients().size(), 16u);
}

TEST_F(SkinnedClothTest, AStillRootAddsNoVelocityOrAccelerationTermAndAMovingOnePushesBack)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SkinnedGrid(3, 0.5f), Vector3f(1.0f, 2.0f, 3.0f));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetExternalAcceleration(Vector3f(0.5f, 0.0f, -1.0f));
    cloth.LateUpdate();
    cloth.LateUpdate();
    const Vector3f still = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(still, Vector3f(0.5f, 0.0f, -1.0f));

    // The root moves +x by 0.1 m in a 0.025 s frame: v = -4 m/s, pushed against the motion.
    Transform& root = *cloth.GetGameObject()->QueryTransform();
    root.SetPosition(Vector3f(1.1f, 2.0f, 3.0f));
    cloth.LateUpdate();
    const Vector3f moving = cloth.GetKitCloth()->getExternalAcceleration();
    // 0.5 * |v| * v - 1 * (0 - v) / dt with v = -4: -8 - 160.
    EXPECT_NEAR(moving.x, 0.5f + 0.5f * 4.0f * -4.0f - (0.0f + 4.0f) / 0.025f, 1e-2f);
    EXPECT_NEAR(moving.y, 0.0f, 1e-5f);
}

TEST_F(SkinnedClothTest, EachClothSceneIsAJobAndTheSkinnedRendererDrawsTheWrittenBackVertices)
{
    CreateJobScheduler();
    ASSERT_EQ(GetClothSceneSlotCount(), 16) << "four processors";
    SkinnedCloth* cloths[3];
    NxScene* scenes[3];
    for (int c = 0; c < 3; ++c) {
        cloths[c] = &MakeSkinnedCloth(SkinnedGrid(4, 0.25f), Vector3f(float(c) * 3.0f, 2.0f, 0.0f));
        ASSERT_NE(cloths[c]->GetKitCloth(), nullptr);
        scenes[c] = cloths[c]->GetKitScene();
        // Room to fall: 1 m from every skinned vertex.
        for (ClothConstrainCoefficients& coefficient : cloths[c]->GetCoefficients())
            coefficient.maxDistance = 1.0f;
        cloths[c]->SetFade(1.0f, 0.0f);
        cloths[c]->LateUpdate();
    }
    EXPECT_NE(scenes[0], scenes[1]) << "an empty scene is taken first";
    EXPECT_NE(scenes[1], scenes[2]);
    EXPECT_NE(scenes[0], GetMainScene());

    // 100 frames log nothing (and run clean under a memory checker).
    s_DeltaTime = 0.04f;
    {
        LogCapture log;
        for (int frame = 0; frame < 100; ++frame) {
            for (SkinnedCloth* cloth : cloths)
                cloth->LateUpdate();
            m_Manager->BeginClothUpdate();
            m_Manager->EndClothUpdate();
        }
        const std::vector<std::string> messages = log.GetMessages();
        EXPECT_TRUE(messages.empty()) << "[" << (messages.empty() ? std::string() : messages.front()) << "] of "
                                      << messages.size();
    }
    // Gravity scaled by the fixed step over the smoothed frame time.
    const float smoothed = m_Manager->GetSmoothedClothFrameTime();
    EXPECT_NEAR(scenes[0]->getGravity().y, -9.81f * 0.02f / smoothed, 1e-4f);

    for (SkinnedCloth* cloth : cloths) {
        SkinnedMeshRenderer& renderer = RendererOf(*cloth);
        const dynamic_array<uint8_t>& copy = renderer.GetCPUVertexCopy();
        ASSERT_FALSE(copy.empty());
        const BufferedVBO& vbo = static_cast<const BufferedVBO&>(*renderer.GetSkinVBO());
        int stride = 0;
        const uint8_t* drawn = vbo.GetChannelDataAndStride(kShaderChannelVertex, stride);
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(size_t(stride) * 16, copy.size());
        EXPECT_EQ(std::memcmp(drawn, copy.data(), copy.size()), 0) << "the uploaded written-back vertices";
        // Relative to the root at y = 2, the skinned grid lies at y = 0; the cloth has fallen.
        for (int i = 0; i < 16; ++i) {
            Vector3f p;
            std::memcpy(&p, drawn + size_t(i) * size_t(stride), sizeof(p));
            EXPECT_LT(p.y, -0.01f) << i;
            EXPECT_GE(p.y, -1.0f - 1e-4f) << "within the maxDistance" << i;
        }
    }

    // A cloth scene left without cloths is released at the next update.
    cloths[1]->SetEnabled(false);
    DestroyObjectImmediateChecked(cloths[1]);
    m_Manager->BeginClothUpdate();
    m_Manager->EndClothUpdate();
    NxScene* fresh = GetClothScene();
    EXPECT_NE(fresh, scenes[0]);
    EXPECT_NE(fresh, scenes[2]);
    DestroyJobScheduler();
}

TEST_F(SkinnedClothTest, SerializedFieldsFollowTheClothsAndRoundTrip)
{
    SkinnedCloth& cloth = MakeSkinnedCloth(SkinnedGrid(3, 0.5f), Vector3f());
    cloth.SetWorldVelocityScale(0.25f);
    cloth.GetCoefficients()[2].collisionSphereDistance = 0.125f;
    TypeTree tree;
    GenerateTypeTree(cloth, tree);
    EXPECT_EQ(tree.type, "SkinnedCloth");
    std::vector<std::string> names;
    for (const TypeTree* child : tree.children)
        names.push_back(child->name);
    const std::vector<std::string> expected = {
        "m_GameObject", "m_Enabled", "m_BendingStiffness", "m_StretchingStiffness", "m_Damping", "m_Thickness",
        "m_UseGravity", "m_SelfCollision", "m_ExternalAcceleration", "m_RandomAcceleration", "m_WorldVelocityScale",
        "m_WorldAccelerationScale", "m_Coefficients"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(tree.children.back()->metaFlags & 1u, 1u);

    SkinnedCloth& copy = Make<SkinnedCloth>();
    dynamic_array<uint8_t> bytes, again;
    WriteObjectToVector(cloth, bytes);
    ReadObjectFromVector(copy, bytes);
    WriteObjectToVector(copy, again);
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.begin()));
    EXPECT_EQ(copy.GetWorldVelocityScale(), 0.25f);
    EXPECT_EQ(copy.GetWorldAccelerationScale(), 1.0f);
    ASSERT_EQ(copy.GetCoefficients().size(), 9u);
    EXPECT_EQ(copy.GetCoefficients()[2].collisionSphereDistance, 0.125f);
}

}  // namespace
