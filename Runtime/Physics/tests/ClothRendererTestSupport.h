// Fixture of the cloth renderer tests: the cloth fixture with the texture, shader, camera and
// renderer classes beside the physics classes, and cloths with a cloth renderer on their game
// object. The test installs the graphics device before SetUp.
#pragma once

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/tests/ClothTestSupport.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

class ClothRendererWorld : public ClothTest {
protected:
    void RegisterMoreClasses() override
    {
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterCameraClasses();
        RegisterRenderersClasses();
    }

    /// A cloth of the mesh at the position with a cloth renderer beside it (made with its buffer).
    template <class Configure>
    ClothRenderer& MakeClothRenderer(Mesh* mesh, const Vector3f& position, Configure configure)
    {
        InteractiveCloth& cloth = MakeCloth(mesh, position, configure);
        GameObject& gameObject = *cloth.GetGameObject();
        AddComponentsByName(gameObject, "ClothRenderer", nullptr);
        ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
        if (renderer.GetVBO() == nullptr)
            renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_NE(renderer.GetVBO(), nullptr);
        return renderer;
    }
    ClothRenderer& MakeClothRenderer(Mesh* mesh, const Vector3f& position = Vector3f())
    {
        return MakeClothRenderer(mesh, position, [](InteractiveCloth&) {});
    }
    static InteractiveCloth& ClothOf(ClothRenderer& renderer)
    {
        return *renderer.GetGameObject()->QueryComponent<InteractiveCloth>();
    }
};
