// Animator assets baked from a scene description: the records inside an avatar's and a
// controller's constants take their fields under the names older data stored them as well
// ("m_HumanLayerArray", "m_Skeleton", a state's "m_ID"), and read back as with the current names.
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

namespace {
class AnimatorAssetBakeTest : public DataBuilderClassesTest {
protected:
    /// Builds the two assets with the given names of the layer array, the avatar skeleton and a
    /// state's path ID; false with the builder's error.
    bool Bake(const char* layers, const char* skeleton, const char* path, std::string& error)
    {
        // The animator's class initialisation registered the older names; a restart of the
        // persistent manager empties the registry, so each build registers them again.
        RegisterControllerConstantAliases();
        RegisterAvatarConstantAliases();
        const std::string text = std::string(R"(
file "sharedassets0.assets"
  object 1 Avatar
    m_Name = "Body"
    m_Avatar = {)") + skeleton + R"(: {data: {m_Node: [{m_ParentId: -1, m_AxesId: -1}, {m_ParentId: 0, m_AxesId: -1}], m_ID: [0, 7]}}}
  object 2 AnimatorController
    m_Name = "Walker"
    m_Controller = {)" + layers + R"(: [{data: {m_DefaultWeight: 0.5}}], m_StateMachineArray: [{data: {m_StateConstantArray: [{data: {)" +
                                 path + R"(: 42, m_NameID: 9}}]}}]}
)";
        SceneDescription description;
        if (!ParseSceneDescription(text.c_str(), description, error))
            return false;
        {
            DataBuilder builder;
            if (!builder.Build(description, m_Folder))
            {
                error = builder.GetError();
                return false;
            }
        }
        Restart();
        return true;
    }
};
}

TEST_F(AnimatorAssetBakeTest, RecordFieldsNamedAsOlderDataStoredThemSetTheCurrentFields)
{
    struct Case {
        const char* layers;
        const char* skeleton;
        const char* path;
    };
    const Case cases[] = {
        {"m_LayerArray", "m_AvatarSkeleton", "m_PathID"},
        {"m_HumanLayerArray", "m_Skeleton", "m_ID"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        ASSERT_TRUE(Bake(c.layers, c.skeleton, c.path, error)) << c.layers << ": " << error;
        Avatar* avatar = PPtr<Avatar>(IDOf("sharedassets0.assets", 1));
        AnimatorController* controller = PPtr<AnimatorController>(IDOf("sharedassets0.assets", 2));
        ASSERT_NE(nullptr, avatar) << c.skeleton;
        ASSERT_NE(nullptr, controller) << c.layers;

        const AvatarConstant* body = avatar->GetAsset();
        ASSERT_NE(nullptr, body);
        const Skeleton* skeleton = body->m_AvatarSkeleton.Get();
        ASSERT_NE(nullptr, skeleton) << c.skeleton;
        ASSERT_EQ(2u, skeleton->m_NodeCount) << c.skeleton;
        EXPECT_EQ(7u, skeleton->m_ID.Get()[1]) << c.skeleton;

        const ControllerConstant* constant = controller->GetAsset();
        ASSERT_NE(nullptr, constant);
        ASSERT_EQ(1u, constant->m_LayerArray.count) << c.layers;
        EXPECT_EQ(0.5f, constant->m_LayerArray[0]->m_DefaultWeight) << c.layers;
        ASSERT_EQ(1u, constant->m_StateMachineArray.count);
        const StateMachineConstant& machine = *constant->m_StateMachineArray[0];
        ASSERT_EQ(1u, machine.m_StateConstantArray.count);
        EXPECT_EQ(42u, machine.m_StateConstantArray[0]->m_PathID) << c.path;
        EXPECT_EQ(9u, machine.m_StateConstantArray[0]->m_NameID);
    }
}
