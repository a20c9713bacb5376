// Creating game objects with components by name, and the primitive factory over fake mesh,
// material and physics services.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {
// Exercises the creation functions against real registered classes, with a fake service object
// that records mesh, height and material calls as text. The fixture installs the fake before each
// test body and removes it afterwards, so CreatePrimitive's calls end up in one list that a test
// compares whole, order included. ClassNamesOf turns a game object's entries into names for the
// same kind of whole-list check.
class FakePrimitiveServices : public PrimitiveServices {
public:
    Object* GetBuiltinMesh(const char* fileName) override
    {
        calls.push_back(std::string("mesh ") + fileName);
        // Null stands in for the mesh, and SetSharedMesh is still expected after it, so the tests
        // check the sequence of calls and not the asset.
        return nullptr;
    }
    void SetSharedMesh(Component& meshFilter, Object*) override
    {
        calls.push_back("shared mesh " + std::string(meshFilter.GetClassName().c_str()));
    }
    void SetCapsuleHeight(Component& capsule, float height) override
    {
        // The height is cut to an int to keep the text short: 2.0 is recorded as "2", and so would
        // 2.9 be.
        calls.push_back("height " + std::string(capsule.GetClassName().c_str()) + " " + std::to_string(int(height)));
    }
    Object* GetDefaultMaterial() override { return nullptr; }
    void SetMaterial(Component& renderer, int slot, Object*) override
    {
        calls.push_back("material " + std::string(renderer.GetClassName().c_str()) + " " + std::to_string(slot));
    }
    std::vector<std::string> calls;
};

std::vector<std::string> ClassNamesOf(GameObject& gameObject)
{
    std::vector<std::string> names;
    // Names come from the class IDs stored in the entries, in list order, so an expected list also
    // pins the order of attachment.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(Object::ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)).c_str());
    return names;
}

class GameObjectCreationTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        DestroyComponentRequirementTables();
        SetPrimitiveServices(&services);
    }
    void TearDown() override
    {
        // The services object is a member of the fixture and dies with it, so the global pointer
        // to it is cleared first.
        SetPrimitiveServices(nullptr);
        DestroyComponentRequirementTables();
        GameObjectTest::TearDown();
    }
    FakePrimitiveServices services;
};

TEST_F(GameObjectCreationTest, FromScriptGivesAnActiveObjectWithItsTransform)
{
    GameObject* gameObject = CreateGameObjectFromScript(nullptr);
    EXPECT_STREQ(gameObject->GetName(), "New Game Object");
    EXPECT_EQ(ClassNamesOf(*gameObject), (std::vector<std::string>{"Transform"}));
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_LT(gameObject->GetInstanceID(), 0);

    // The null ends the list of class names. With no name before it not even a Transform is
    // attached, unlike CreateGameObjectFromScript.
    GameObject* bare = CreateGameObject("Bare", nullptr);
    EXPECT_EQ(bare->GetComponentCount(), 0);
    EXPECT_TRUE(bare->IsActive());

    GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", 0, 1, "Transform", nullptr);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 1);
    EXPECT_EQ(hidden->GetComponentPtrAtIndex(0)->GetHideFlags(), 1);
}

TEST_F(GameObjectCreationTest, AComponentThatCannotBeAddedIsLoggedAndSkipped)
{
    LogRecorder log;
    // Transform is not requested yet comes first in the result. Light follows the refused
    // Rigidbody2D and is still added, so one refusal does not end the list.
    GameObject* gameObject = CreateGameObject("Mixed", "BoxCollider", "Rigidbody2D", "Light", nullptr);
    EXPECT_EQ(ClassNamesOf(*gameObject), (std::vector<std::string>{"Transform", "BoxCollider", "Light"}));
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Can't add component 'Rigidbody2D' to Mixed because it conflicts "
                                                       "with the existing 'BoxCollider' derived component!"}));
}

TEST_F(GameObjectCreationTest, PrimitivesGetTheirComponentsInOrder)
{
    struct Case {
        int kind;
        const char* name;
        std::vector<std::string> components;
        std::vector<std::string> calls;
    };
    // The Cylinder row is the one with a height call, placed between the mesh and the material.
    const Case cases[] = {
        {0, "Sphere", {"Transform", "MeshFilter", "SphereCollider", "MeshRenderer"},
         {"mesh New-Sphere.fbx", "shared mesh MeshFilter", "material MeshRenderer 0"}},
        {2, "Cylinder", {"Transform", "MeshFilter", "CapsuleCollider", "MeshRenderer"},
         {"mesh New-Cylinder.fbx", "shared mesh MeshFilter", "height CapsuleCollider 2", "material MeshRenderer 0"}},
        {3, "Cube", {"Transform", "MeshFilter", "BoxCollider", "MeshRenderer"},
         {"mesh Cube.fbx", "shared mesh MeshFilter", "material MeshRenderer 0"}},
        {5, "Quad", {"Transform", "MeshFilter", "MeshCollider", "MeshRenderer"},
         {"mesh Quad.fbx", "shared mesh MeshFilter", "material MeshRenderer 0"}},
    };
    for (const Case& c : cases)
    {
        services.calls.clear();
        GameObject* gameObject = CreatePrimitive(c.kind);
        ASSERT_NE(gameObject, nullptr);
        EXPECT_STREQ(gameObject->GetName(), c.name);
        EXPECT_EQ(ClassNamesOf(*gameObject), c.components);
        EXPECT_EQ(services.calls, c.calls) << c.name;
    }
    // Counting game objects before and after shows that a refused kind leaves no half-built object
    // behind, besides returning null.
    const int objectCount = Object::FindAllDerivedObjects(GameObject::kClassID, nullptr, false);
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(Object::FindAllDerivedObjects(GameObject::kClassID, nullptr, false), objectCount);
}
}
