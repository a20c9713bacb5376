// Physic materials: the serialized form, the kit description with its clamp, anisotropy, and a
// material the kit refuses.
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/tests/PhysicsTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

// Writes one material to bytes, reads them into a second and compares field by field. The numbers
// all differ, so two fields swapped in the transfer would show.
TEST_F(PhysicsTest, AMaterialKeepsItsFieldsThroughWriteAndRead)
{
    PhysicMaterial& source = MakeMaterial("Bouncy");
    source.SetDynamicFriction(0.3f);
    source.SetStaticFriction(0.5f);
    // Above the kit's limit of 1 on purpose: the stored value must come through unclamped.
    source.SetBounciness(1.5f);
    source.SetFrictionCombine(NX_CM_MIN);
    source.SetBounceCombine(NX_CM_MAX);
    source.SetFrictionDirection2(Vector3f(0.0f, 2.0f, 0.0f));
    source.SetDynamicFriction2(0.1f);
    source.SetStaticFriction2(0.2f);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    PhysicMaterial& copy = Make<PhysicMaterial>();
    ReadObjectFromVector(copy, bytes);
    EXPECT_STREQ("Bouncy", copy.GetName());
    EXPECT_EQ(0.3f, copy.GetDynamicFriction());
    EXPECT_EQ(0.5f, copy.GetStaticFriction());
    EXPECT_EQ(1.5f, copy.GetBounciness());
    EXPECT_EQ(int(NX_CM_MIN), copy.GetFrictionCombine());
    EXPECT_EQ(int(NX_CM_MAX), copy.GetBounceCombine());
    EXPECT_EQ(Vector3f(0.0f, 2.0f, 0.0f), copy.GetFrictionDirection2());
    EXPECT_EQ(0.1f, copy.GetDynamicFriction2());
    EXPECT_EQ(0.2f, copy.GetStaticFriction2());

    TypeTree tree;
    GenerateTypeTree(copy, tree);
    const char* const names[] = {"m_Name",        "dynamicFriction",    "staticFriction",   "bounciness",
                                 "frictionCombine", "bounceCombine", "frictionDirection2", "dynamicFriction2",
                                 "staticFriction2"};
    // ASSERT, since the loop and the checks after it index up to child 8.
    ASSERT_EQ(9u, tree.children.size());
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(names[i], tree.children[i]->name);
    EXPECT_EQ(0x800u, tree.children[3]->metaFlags & 0x800u);
    EXPECT_EQ(0u, tree.children[4]->metaFlags & 0x800u);
    EXPECT_NE(0u, tree.children[6]->metaFlags & kMetaValueTypeNode);
}

TEST_F(PhysicsTest, TheKitGetsClampedBouncinessWhileTheAssetKeepsItsValue)
{
    MakeManager();
    PhysicMaterial& material = MakeMaterial("Bouncy");
    material.SetBounciness(1.5f);
    material.SetFrictionCombine(NX_CM_MULTIPLY);
    // Setters are followed by AwakeAfterLoad, which hands the fields to the kit; 1.5 arrives there
    // as 1 and, further down, -0.5 as 0.
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(nullptr, material.GetKitMaterial());
    EXPECT_GT(material.GetMaterialIndex(), 2);
    EXPECT_EQ(1.0f, KitDescription(material).restitution);
    EXPECT_EQ(uint32_t(NX_CM_MULTIPLY), KitDescription(material).frictionCombineMode);
    EXPECT_EQ(1.5f, material.GetBounciness());
    material.SetBounciness(-0.5f);
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0.0f, KitDescription(material).restitution);
}

TEST_F(PhysicsTest, AFrictionDirectionShorterThanATenthMeansNoAnisotropy)
{
    MakeManager();
    const struct {
        Vector3f direction;
        Vector3f kitDirection;
        bool anisotropic;
    } cases[] = {{Vector3f(0.0f, 0.05f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), false},
                 {Vector3f(0.0f, 2.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), true},
                 {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), false}};
    // One material serves all three rows, so the last row also shows that the flag and direction
    // set by the one before are cleared again. A length of 2 reaches the kit normalised to 1, a
    // length of 0.05 as zero.
    PhysicMaterial& material = MakeMaterial("Brushed");
    for (const auto& row : cases)
    {
        material.SetFrictionDirection2(row.direction);
        material.AwakeAfterLoad(kDefaultAwakeFromLoad);
        NxMaterialDesc desc = KitDescription(material);
        EXPECT_EQ(row.kitDirection, desc.dirOfAnisotropy);
        EXPECT_EQ(row.anisotropic, (desc.flags & NX_MF_ANISOTROPIC) != 0);
    }
}

TEST_F(PhysicsTest, AMaterialTheKitRefusesLogsItsNameAndUsesMaterialZero)
{
    MakeManager();
    PhysicMaterial& material = MakeMaterial("Broken");
    // Negative friction is what the kit turns down here; the material object lives on without a
    // kit material and points at index 0, the scene's default.
    material.SetDynamicFriction(-1.0f);
    LogCapture log;
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(nullptr, material.GetKitMaterial());
    EXPECT_EQ(0, material.GetMaterialIndex());
    std::vector<std::string> messages = log.GetMessages();
    // Searched for rather than counted, because the kit's refusal may log lines of its own.
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "Invalid physics material Broken"));
}

TEST_F(PhysicsTest, DestroyingAMaterialReleasesItsKitMaterial)
{
    MakeManager();
    PhysicMaterial& material = MakeMaterial("Short-lived");
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Counted after the awake, so the material's own kit material is in the number and its release
    // takes off exactly one.
    uint32_t count = GetMainScene()->getNbMaterials();
    // Off the fixture's list first, so that the fixture does not hold a pointer to the freed
    // object.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &material));
    Object::PrepareForDelete(&material);
    Object::DestroyAndFree(&material);
    EXPECT_EQ(count - 1, GetMainScene()->getNbMaterials());
}
