// Point lights on objects scaled (2, 1, 1), for every way a renderer holds a non-uniform scale:
// a sprite and a mesh without vertices on the CPU keep it in their world matrix, a readable mesh
// bakes it into a scaled copy, a drawn mesh carries its matrix. The per-object light selection
// reaches the light beside the stretched side, and the light's falloff in the spherical
// harmonics is that of the object's scaled size, the same for all of them.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"

#include <cmath>
#include <string>

namespace {

const Vector3f kScale(2, 1, 1);
const Vector3f kPosition(0, 0, 5);
// The unit quad and the sprite's triangle both have bounds (0..1, 0..1, 0): scaled, a box of
// half size (1, 0.5, 0) about (1, 0.5, 5).
const Vector3f kWorldCentre(1, 0.5f, 5);
const float kScaledHalfSizeSquared = 1.25f;

class ScaledRendererLightTest : public RendererTest {
protected:
    void TearDown() override
    {
        GetRendererScene().ClearIntermediate();
        RendererTest::TearDown();
    }
    Transform& Placed(Renderer& renderer)
    {
        Transform& transform = *renderer.GetGameObject()->QueryComponent<Transform>();
        transform.SetLocalPosition(kPosition);
        transform.SetLocalScale(kScale);
        return transform;
    }
    // The renderer's transform information as culling copies it.
    const TransformInfo& InfoOf(BaseRenderer& renderer)
    {
        renderer.GetWorldAABB();
        return renderer.GetTransformInfo();
    }
    const TransformInfo& SpriteInfo()
    {
        const SpriteVertex vertices[3] = {{Vector3f(0, 0, 0), Vector2f(0, 0)},
                                          {Vector3f(1, 0, 0), Vector2f(1, 0)},
                                          {Vector3f(0, 1, 0), Vector2f(0, 1)}};
        const uint16_t indices[3] = {0, 1, 2};
        SpriteRenderer& renderer = Add<SpriteRenderer>(NewObject());
        renderer.SetSprite(PPtr<Sprite>(NewSprite(vertices, 3, indices, 3).GetInstanceID()));
        Placed(renderer);
        return InfoOf(renderer);
    }
    const TransformInfo& MeshInfo(bool readable)
    {
        Mesh& mesh = NewQuadStrip(1);
        if (!readable)
            mesh.UploadMeshData(true);
        MeshRenderer& renderer = NewMeshRenderer(&mesh);
        Placed(renderer);
        return InfoOf(renderer);
    }
    const TransformInfo& DrawnInfo()
    {
        Matrix4x4f matrix;
        matrix.SetTRS(kPosition, Quaternionf::identity, kScale);
        MeshIntermediateRenderer* renderer = IntermediateRenderers::AddMesh(matrix, &NewQuadStrip(1), PPtr<Object>(),
                                                                            0, false, false, 0, nullptr);
        return InfoOf(*renderer);
    }
    Light& NewPointLight(const Vector3f& position, float range)
    {
        return *NewLightObject(kLightPoint, position, range, 1.0f).QueryComponent<Light>();
    }
    static ActiveLights ActiveOnly(Light& light)
    {
        ActiveLight active;
        active.light = &light;
        active.type = kLightPoint;
        active.cullingMask = light.GetCullingMask();
        active.onScreen = true;
        const float range = light.GetRange();
        active.bounds = AABB(light.GetWorldPosition(), Vector3f(range, range, range));
        ActiveLights lights;
        lights.lights.push_back(active);
        lights.visiblePointCount = 1;
        return lights;
    }
};

TEST_F(ScaledRendererLightTest, APointLightSeesTheScaledSizeOfEveryKindOfRenderer)
{
    // Half a unit beyond the stretched side, with a range of 0.6 that reaches it; farther out a
    // light of the same range misses it.
    Light& beside = NewPointLight(Vector3f(2.5f, 0.5f, 5), 0.6f);
    Light& beyond = NewPointLight(Vector3f(2.7f, 0.5f, 5), 0.6f);
    struct Kind {
        const char* name;
        const TransformInfo& info;
    } kinds[] = {{"sprite", SpriteInfo()},
                 {"readable mesh", MeshInfo(true)},
                 {"mesh without CPU vertices", MeshInfo(false)},
                 {"drawn mesh", DrawnInfo()}};

    // Range² over the scaled size squared, then the falloff at the distance to the centre.
    const float d2 = SqrMagnitude(beside.GetWorldPosition() - kWorldCentre);
    const float range2 = 0.6f * 0.6f;
    const float intensity =
        range2 / kScaledHalfSizeSquared * beside.AttenuateApproximately(std::max(d2, kScaledHalfSizeSquared));
    const float expectedSH0 = intensity * 2.0f * 2.95679f * 0.282095f;
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        const TransformInfo& info = kind.info;
        EXPECT_NEAR(1.0f, info.worldAABB.GetExtent().x, 1e-5f);
        EXPECT_NEAR(kWorldCentre.x, info.worldAABB.GetCenter().x, 1e-5f);

        for (Light* light : {&beside, &beyond})
        {
            const ActiveLights active = ActiveOnly(*light);
            dynamic_array<int32_t> lights;
            CullPerObjectLights(active, info.worldAABB, info.localAABB, info.worldMatrix, info.invScale, 1u, false,
                                false, lights);
            EXPECT_EQ(light == &beside ? 1u : 0u, lights.size()) << (light == &beside ? "beside" : "beyond");
        }

        float sh[kSHFloatCount] = {};
        AddLightToSH(info, beside, sh, 1.0f);
        EXPECT_NEAR(expectedSH0, sh[0], 1e-6f);
    }
}

}  // namespace
