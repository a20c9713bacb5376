// Sources and listeners take their velocity in the fixed step when their game object or an
// ancestor has a rigidbody, else once per frame.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {
class VelocityUpdateModeTest : public GameObjectTest {
protected:
    // The fixture's stand-in classes leave the table, so later fixtures register the real ones.
    void TearDown() override
    {
        GameObjectTest::TearDown();
        ResetClassRegistryForTests();
    }

    GameObject& WithTransform(const char* name)
    {
        GameObject* gameObject = NewGameObject(name);
        AddNewComponent(*gameObject, kTransformClassID);
        return *gameObject;
    }
};

TEST_F(VelocityUpdateModeTest, ARigidbodyOnTheObjectOrAnAncestorMeansFixed)
{
    GameObject& root = WithTransform("root");
    GameObject& middle = WithTransform("middle");
    GameObject& leaf = WithTransform("leaf");
    middle.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>());
    leaf.QueryComponent<Transform>()->SetParent(middle.QueryComponent<Transform>());
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(leaf), kVelocityUpdateModeDynamic);

    AddNewComponent(root, kRigidbodyClassID);
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(leaf), kVelocityUpdateModeFixed);
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(root), kVelocityUpdateModeFixed);

    GameObject& alone = WithTransform("alone");
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(alone), kVelocityUpdateModeDynamic);
    GameObject* bare = NewGameObject("no transform");
    EXPECT_EQ(AudioManager::GetVelocityUpdateMode(*bare), kVelocityUpdateModeDynamic);
}
}  // namespace
