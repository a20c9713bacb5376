/*
 * Runs light culling against a real camera and checks which lights stay active, in what order they
 * are listed, how they fade, what screen rectangle they get and which of them reach a renderer.
 * The fixture makes the camera; a test then creates lights, calls Cull() to fill m_Active from
 * their present state, and looks entries up with Find(). A light changed after Cull() shows its
 * new state only after another Cull(), which also ends the use of pointers into the old list. The
 * later tests go through CullPerObjectLights and the camera's own Cull, and the last one checks
 * the scissor rectangle on the recording device.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <cmath>

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/tests/CameraTestSupport.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace {

// Adds a camera, its culling planes and the last culling result to the light fixture. The base
// SetUp has to run first, because NewCamera needs the registered classes and the manager context.
class LightCullingTest : public LightTest {
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        m_Camera = &NewCamera();
    }

    // Fills the parameters by hand instead of going through Camera::Cull, so a test can vary the
    // shadow distance alone. The planes are extracted anew on each call and stay readable in
    // m_Planes afterwards.
    const ActiveLights& Cull()
    {
        ExtractProjectionPlanes(m_Camera->GetWorldToClipMatrix(), m_Planes);
        LightCullingParameters p;
        p.planes = m_Planes;
        p.planeCount = 6;
        p.cameraCullingMask = m_Camera->GetCullingMask();
        p.nearClip = m_Camera->GetNear();
        p.farClip = m_Camera->GetFar();
        // Position and forward are constants that match NewCamera's camera at the origin looking
        // down +z. A test that moves or turns the camera would have to change them too, or they
        // would disagree with the matrix and planes.
        p.cameraPosition = Vector3f(0, 0, 0);
        p.cameraForward = Vector3f(0, 0, 1);
        p.worldToClip = m_Camera->GetWorldToClipMatrix();
        p.shadowDistance = m_ShadowDistance;
        CullLights(p, m_Active);
        return m_Active;
    }

    // Returns the light's entry in m_Active, or null when culling dropped it. The pointer goes
    // into the list, so it must not be kept across a further Cull().
    const ActiveLight* Find(const Light& light) const
    {
        for (const ActiveLight& active : m_Active.lights)
            if (active.light == &light)
                return &active;
        return nullptr;
    }

    Camera* m_Camera = nullptr;
    Plane m_Planes[6];
    ActiveLights m_Active;
    // Lies between the lights at z = 10, which are near enough for shadows, and the one at z =
    // 300, which is not.
    float m_ShadowDistance = 150.0f;
};

// The bound is inclusive: 0.009 is dropped while exactly 0.01 stays.
TEST_F(LightCullingTest, LightsBelowOneHundredthIntensityAreNeverActive)
{
    Light& dim = NewLight(kLightDirectional);
    dim.SetIntensity(0.009f);
    Light& faint = NewLight(kLightDirectional);
    faint.SetIntensity(0.01f);
    Cull();
    EXPECT_EQ(Find(dim), nullptr);
    EXPECT_NE(Find(faint), nullptr);
}

// The lights stand in plain view at z = 10, so position cannot be what drops them. Each has one
// reason of its own: the area type, baked-only lightmapping, a culling mask without layers, or a
// range of 0.
TEST_F(LightCullingTest, SkippedLights)
{
    Light& area = NewLight(kLightArea, Vector3f(0, 0, 10));
    Light& baked = NewLight(kLightPoint, Vector3f(0, 0, 10));
    // Baked-only mode is paired with the flag that the light really is in the lightmaps; an
    // automatic light with the same flag stays in the list, as the shadow distance test shows.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmappingMode(kLightmappingBakedOnly);
    Light& otherLayers = NewLight(kLightPoint, Vector3f(0, 0, 10));
    otherLayers.SetCullingMask(0);
    Light& degenerate = NewLight(kLightPoint, Vector3f(0, 0, 10));
    degenerate.SetRange(0.0f);
    Cull();
    EXPECT_EQ(Find(area), nullptr);
    EXPECT_EQ(Find(baked), nullptr);
    EXPECT_EQ(Find(otherLayers), nullptr);
    EXPECT_EQ(Find(degenerate), nullptr);
    EXPECT_TRUE(m_Active.lights.empty());
}

// A point light outside the view fades over one more range. With range 2, a centre 3 behind the
// far plane is 1 past touching it, giving 1 - 1 / 2 = 0.5; at 4 the fade reaches 0 and the light
// is dropped.
TEST_F(LightCullingTest, PointLightsJustOutsideTheViewFadeAndFartherOnesAreDropped)
{
    // Extracted ahead of Cull(), because the far plane is needed to place the lights.
    ExtractProjectionPlanes(m_Camera->GetWorldToClipMatrix(), m_Planes);
    const Plane& farPlane = m_Planes[kFarCullingPlane];
    // On the view axis, the given distance behind the far plane.
    const auto behindFar = [&](float distance) {
        // Solves normal.z * z + distance = -d for a point on the z axis. With a far plane at 1000
        // facing the camera, normal.z is -1 and the plane distance 1000, so d = 3 gives z = 1003.
        return Vector3f(0, 0, (-distance - farPlane.distance) / farPlane.normal.z);
    };
    Light& inside = NewLight(kLightPoint, Vector3f(0, 0, 10));
    inside.SetRange(2.0f);
    Light& fading = NewLight(kLightPoint, behindFar(3.0f));
    fading.SetRange(2.0f);
    Light& gone = NewLight(kLightPoint, behindFar(4.0f));
    gone.SetRange(2.0f);
    Cull();
    ASSERT_NE(Find(inside), nullptr);
    EXPECT_TRUE(Find(inside)->onScreen);
    EXPECT_EQ(Find(inside)->fade, 1.0f);
    ASSERT_NE(Find(fading), nullptr);
    EXPECT_TRUE(Find(fading)->offScreen);
    EXPECT_FALSE(Find(fading)->onScreen);
    EXPECT_NEAR(Find(fading)->fade, 0.5f, 1e-3f);
    EXPECT_EQ(Find(fading)->screenRect, Rectf(0, 0, 0, 0));
    EXPECT_EQ(Find(gone), nullptr);
    EXPECT_EQ(m_Active.visiblePointCount, 1);
    EXPECT_EQ(m_Active.offScreenPointCount, 1);
    // Off-screen entries follow the visible ones, so with one visible point light the first
    // off-screen index leads to the fading light.
    EXPECT_EQ(&m_Active.lights[size_t(m_Active.GetFirstOffScreenIndex())], Find(fading));
}

// A light marked not important cannot become the main light even at intensity 8. Between equals
// the earlier one wins, since a later light has to be strictly more important to replace it.
TEST_F(LightCullingTest, MainLightIsTheFirstStrictlyMostImportantDirectional)
{
    Light& notImportant = NewLight(kLightDirectional);
    notImportant.SetRenderMode(kLightRenderModeNotImportant);
    notImportant.SetIntensity(8.0f);
    Cull();
    EXPECT_FALSE(m_Active.hasMainLight);
    EXPECT_EQ(m_Active.directionalCount, 1);

    Light& first = NewLight(kLightDirectional);
    Light& second = NewLight(kLightDirectional);
    Cull();
    ASSERT_TRUE(m_Active.hasMainLight);
    EXPECT_EQ(m_Active.lights[0].light, &first);
    EXPECT_EQ(m_Active.lights[1].light, &notImportant);
    EXPECT_EQ(m_Active.lights[2].light, &second);

    // A nonzero shadow type turns shadows on, which breaks the tie between the two equal lights in
    // favour of the second.
    second.GetShadowSettings().m_Type = 1;
    Cull();
    EXPECT_EQ(m_Active.lights[0].light, &second) << "shadows weigh sixteen times";
    // A directional light reaches everywhere, so it covers the whole viewport and has infinite
    // bounds.
    EXPECT_EQ(m_Active.lights[0].screenRect, Rectf(0, 0, 1, 1));
    EXPECT_TRUE(std::isinf(m_Active.lights[0].bounds.GetExtent().x));
}

// The lights are created in an order unlike the expected one, so the result shows grouping by type
// and visibility rather than creation order.
TEST_F(LightCullingTest, EntriesRunDirectionalThenSpotThenPointThenOffScreen)
{
    Light& point = NewLight(kLightPoint, Vector3f(0, 0, 10));
    // Range 10 times 1.0352762, the inverse cosine of half the default 30 degree angle, gives a
    // reach of about 10.35. One and a half times that puts the spot about 15.53 past z = 1000, far
    // enough to be off screen but not yet dropped.
    Light& fadingSpot = NewLight(kLightSpot, Vector3f(0, 0, 1000 + 1.5f * 10 * 1.0352762f));
    Light& spot = NewLight(kLightSpot, Vector3f(0, 0, 10));
    Light& sun = NewLight(kLightDirectional);
    Cull();
    ASSERT_EQ(m_Active.lights.size(), 4u);
    EXPECT_EQ(m_Active.lights[0].light, &sun);
    EXPECT_EQ(m_Active.lights[1].light, &spot);
    EXPECT_EQ(m_Active.lights[2].light, &point);
    EXPECT_EQ(m_Active.lights[3].light, &fadingSpot);
    EXPECT_EQ(m_Active.visibleSpotCount, 1);
    EXPECT_EQ(m_Active.offScreenSpotCount, 1);
    // A range of 10 at z = 10 reaches back to the camera at z = 0 and therefore through the near
    // plane, while its far side at z = 20 stays well short of the far plane.
    EXPECT_TRUE(m_Active.lights[2].crossesNear);
    EXPECT_FALSE(m_Active.lights[2].crossesFar);
    EXPECT_EQ(m_Active.lights[2].bounds.GetExtent(), Vector3f(10, 10, 10));
}

// Three outcomes of the projected rectangle: too small drops the light, empty keeps it as off
// screen, and anything larger makes it visible.
TEST_F(LightCullingTest, ScreenRectanglesDecideBetweenVisibleDroppedAndOffScreen)
{
    Light& tiny = NewLight(kLightPoint, Vector3f(0, 0, 900));
    tiny.SetRange(0.001f);
    Light& behind = NewLight(kLightSpot, Vector3f(0, 0, 0));
    // Half a turn about y, in radians, points the spot down -z, behind the camera. It sits at the
    // camera itself, so it still counts as touching the view and keeps a fade of 1.
    behind.GetGameObject()->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, 3.1415927f, 0)));
    Light& near = NewLight(kLightPoint, Vector3f(0, 0, 10));
    near.SetRange(1.0f);
    Cull();
    EXPECT_EQ(Find(tiny), nullptr) << "a rectangle under 1e-5 is dropped";
    ASSERT_NE(Find(behind), nullptr);
    EXPECT_TRUE(Find(behind)->offScreen) << "a volume behind the near plane projects to nothing";
    EXPECT_EQ(Find(behind)->fade, 1.0f);
    ASSERT_NE(Find(near), nullptr);
    const Rectf& rect = Find(near)->screenRect;
    EXPECT_NEAR(rect.x + rect.width * 0.5f, 0.5f, 1e-4f);
    EXPECT_GT(rect.width, 0.1f);
    Rectf direct;
    // The direct call must give exactly the rectangle that culling stored, so both have to use the
    // same matrix without scale.
    EXPECT_TRUE(CalculateLightScreenBounds(m_Camera->GetWorldToClipMatrix(), near,
                                           near.GetLocalToWorldMatrixNoScale(), direct));
    EXPECT_EQ(direct, rect);
}

// The light at z = 300 lies past the shadow distance of 150. Being automatic and already in the
// lightmaps, it would need a pass for its shadows alone, so it stays in the list without being on
// screen.
TEST_F(LightCullingTest, ShadowVisibilityFollowsTheShadowDistance)
{
    Light& close = NewLight(kLightPoint, Vector3f(0, 0, 10));
    close.SetRange(2.0f);
    Light& far = NewLight(kLightPoint, Vector3f(0, 0, 300));
    far.SetRange(2.0f);
    far.SetActuallyLightmapped(true);
    Cull();
    EXPECT_TRUE(Find(close)->shadowsVisible);
    EXPECT_FALSE(Find(far)->shadowsVisible);
    EXPECT_FALSE(Find(far)->onScreen) << "an automatic baked light without shadows needs no pass";
    m_ShadowDistance = 0.1f;
    Cull();
    EXPECT_FALSE(Find(close)->shadowsVisible) << "a shadow distance within the near plane casts none";
}

// The unit box at z = 10.5 is within reach of the point lights at z = 10 with range 2 and of the
// spot at z = 8 facing +z, but behind the spot facing -z. At z = 50 the sun alone is left.
TEST_F(LightCullingTest, PerObjectLightsTouchTheRendererOnItsLayers)
{
    Light& sun = NewLight(kLightDirectional);
    Light& point = NewLight(kLightPoint, Vector3f(0, 0, 10));
    point.SetRange(2.0f);
    Light& layered = NewLight(kLightPoint, Vector3f(0, 0, 10));
    layered.SetRange(2.0f);
    layered.SetCullingMask(1u << 4);
    Light& spotAway = NewLight(kLightSpot, Vector3f(0, 0, 8));
    spotAway.GetGameObject()->QueryComponent<Transform>()->SetRotation(
        EulerToQuaternion(Vector3f(0, 3.1415927f, 0)));
    Light& spotTowards = NewLight(kLightSpot, Vector3f(0, 0, 8));
    Cull();

    // Turns the returned indices into light pointers so that lists can be compared directly. It
    // reads m_Active by reference, so calls after a second Cull() see the new result. The object
    // is translated but not scaled, which lets the local extent serve as the world extent.
    const auto lightsOf = [&](const Vector3f& centre, uint32_t layerMask, bool lightmapped, bool dual) {
        Matrix4x4f objectToWorld;
        objectToWorld.SetTranslate(centre);
        const AABB local(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        dynamic_array<int32_t> indices;
        CullPerObjectLights(m_Active, AABB(centre, local.GetExtent()), local, objectToWorld, 1.0f, layerMask,
                            lightmapped, dual, indices);
        std::vector<const Light*> lights;
        for (int32_t index : indices)
            lights.push_back(m_Active.lights[size_t(index)].light);
        return lights;
    };
    EXPECT_EQ(lightsOf(Vector3f(0, 0, 10.5f), 1u, false, false),
              (std::vector<const Light*>{&sun, &spotTowards, &point}));
    // The object's layer mask now includes layer 4, so the light restricted to that layer joins,
    // after the spot because point lights come later in the active list.
    EXPECT_EQ(lightsOf(Vector3f(0, 0, 10.5f), 1u << 4, false, false),
              (std::vector<const Light*>{&sun, &spotTowards, &point, &layered}));
    EXPECT_EQ(lightsOf(Vector3f(0, 0, 50), 1u, false, false), std::vector<const Light*>{&sun});

    point.SetActuallyLightmapped(true);
    Cull();
    EXPECT_EQ(lightsOf(Vector3f(0, 0, 10.5f), 1u, true, false), (std::vector<const Light*>{&sun, &spotTowards}))
        << "a lightmapped object skips automatic baked lights";
    EXPECT_EQ(lightsOf(Vector3f(0, 0, 10.5f), 1u, true, true),
              (std::vector<const Light*>{&sun, &spotTowards, &point}));
}

// Lights of visible renderer i run from offsets[i] to offsets[i + 1], so the offsets hold one
// value more than there are visible renderers.
TEST_F(LightCullingTest, CameraCullingGivesEveryVisibleRendererItsLights)
{
    Light& point = NewLight(kLightPoint, Vector3f(0, 0, 10));
    point.SetRange(3.0f);
    RecordingRenderer near(AABB(Vector3f(0, 0, 11), Vector3f(1, 1, 1)));
    RecordingRenderer far(AABB(Vector3f(0, 0, 100), Vector3f(1, 1, 1)));
    near.handle = GetRendererScene().AddRenderer(near);
    far.handle = GetRendererScene().AddRenderer(far);
    CullResults results;
    m_Camera->Cull(results);
    ASSERT_EQ(results.activeLights.lights.size(), 1u);
    const dynamic_array<int32_t>& visible = results.visible.visible[kDynamicNodeSet];
    ASSERT_EQ(visible.size(), 2u);
    const dynamic_array<uint32_t>& offsets = results.lightOffsets[kDynamicNodeSet];
    ASSERT_EQ(offsets.size(), 3u);
    for (size_t i = 0; i < visible.size(); ++i)
    {
        // The visible list holds node indices in an order the test does not assume, so the
        // renderer is recognised by its pointer. Its box starts at z = 10, within the light's
        // reach to 13; the other starts at 99.
        const bool isNear = results.parameters.sets[kDynamicNodeSet].nodes[visible[i]].renderer == &near;
        EXPECT_EQ(offsets[i + 1] - offsets[i], isNear ? 1u : 0u);
    }
    // The scene's nodes point at renderers on this test's stack, so they are taken out before
    // those go out of scope.
    GetRendererScene().RemoveRenderer(near.handle);
    GetRendererScene().RemoveRenderer(far.handle);
}

TEST_F(LightCullingTest, CameraCullingGivesALightmappedRendererAutomaticBakedLightsOnlyWithDualLightmaps)
{
    Light& point = NewLight(kLightPoint, Vector3f(0, 0, 10));
    point.SetRange(3.0f);
    point.SetActuallyLightmapped(true);
    RecordingRenderer lightmapped(AABB(Vector3f(0, 0, 11), Vector3f(1, 1, 1)));
    lightmapped.SetLightmapIndex(0);
    lightmapped.handle = GetRendererScene().AddRenderer(lightmapped);
    LightmapSettings& lightmaps = *static_cast<LightmapSettings*>(NewObject(LightmapSettings::kClassID));
    // The camera's culling finds the lightmaps mode through this manager slot. TearDown does not
    // clear the slot, so the test empties it itself before the object is destroyed.
    SetManagerInContext(ManagerContext::kLightmapSettings, &lightmaps);
    for (const int mode : {int(kSingleLightmapsMode), int(kDualLightmapsMode), int(kDirectionalLightmapsMode)}) {
        lightmaps.SetLightmapsMode(mode);
        CullResults results;
        m_Camera->Cull(results);
        const dynamic_array<uint32_t>& offsets = results.lightOffsets[kDynamicNodeSet];
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_EQ(offsets[1] - offsets[0], mode == kDualLightmapsMode ? 1u : 0u) << "lightmaps mode " << mode;
    }
    SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);
    GetRendererScene().RemoveRenderer(lightmapped.handle);
}

// Left is 0.104 * 100 + 10 = 20.4, rounded to 20, and top is 0.5 * 50 + 20 = 45. The width is 50,
// and the height of 0.25 * 50 = 12.5 becomes 13.
TEST_F(LightCullingTest, ScissorRectRoundsIntoTheViewport)
{
    const int viewport[4] = {10, 20, 100, 50};
    SetLightScissorRect(Rectf(0.104f, 0.5f, 0.5f, 0.25f), viewport, false, *m_Device);
    int rect[4];
    m_Device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], 20);
    EXPECT_EQ(rect[1], 45);
    EXPECT_EQ(rect[2], 50);
    EXPECT_EQ(rect[3], 13);
    // With the flag set the viewport's origin is left out, so the same rectangle starts at 10, 25.
    SetLightScissorRect(Rectf(0.104f, 0.5f, 0.5f, 0.25f), viewport, true, *m_Device);
    m_Device->GetScissorRect(rect);
    EXPECT_EQ(rect[0], 10);
    EXPECT_EQ(rect[1], 25);
    // The first argument is the earlier enabled state: 0 switches the scissor test off and 1
    // switches it back on.
    RestoreScissor(0, rect, *m_Device);
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    RestoreScissor(1, rect, *m_Device);
    EXPECT_TRUE(m_Device->IsScissorEnabled());
}

}  // namespace
