// Shadows on the recording device: the map size and format table, the cases that give no map and
// leave nothing allocated, the caster planes of point and directional lights, the caster tests
// (layer cull distances, lightmapped renderers, materials without a caster pass), a rendered spot
// map's matrix, the receivers' keywords and shadow data, and the screen-space blur's parameters
// and pool hand-back.
#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowBlur.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Camera/tests/MaterialSceneTestSupport.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace {

// One instance shared by the tests of this program. It outlives a single test, so the fixture has
// to put it back to known values in SetUp.
ShadowQualitySettings& TestShadowQuality()
{
    static ShadowQualitySettings quality;
    return quality;
}

// Copies the settings at the time of the call, so a test may change them midway and the next query
// sees the new values.
void QueryTestShadowQuality(ShadowQualitySettings& settings)
{
    settings = TestShadowQuality();
}

// The first pass has no tag and the second is tagged as a caster, so a material with this shader
// offers one pass to shadow maps. The plain shader below has the untagged pass alone and offers
// none.
const char* const kCasterShader =
    "Shader \"Test/Caster\" { SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } }";
const char* const kPlainShader = "Shader \"Test/Plain\" { SubShader { Pass { } } }";

// Fixture for tests that need a scene and the recording device. It installs the quality callback
// and a device that can make cube, depth and native shadow maps; a test then switches off the
// capability it wants to see missing.
class ShadowTest : public MaterialSceneTest {
protected:
    void SetUp() override
    {
        MaterialSceneTest::SetUp();
        // Starts from defaults because the previous test may have changed the shared settings.
        TestShadowQuality() = ShadowQualitySettings();
        TestShadowQuality().shadows = 2;
        TestShadowQuality().shadowResolution = 3;
        // 0 selects close fit; tests that want stable fit with its fade sphere set 1.
        TestShadowQuality().shadowProjection = 0;
        TestShadowQuality().shadowDistance = 150.0f;
        CameraFrameQueries queries;
        queries.shadowQuality = QueryTestShadowQuality;
        SetCameraFrameQueries(queries);
        Caps().shaderCaps = 30;
        Caps().hasRenderToCubemap = true;
        Caps().hasNativeShadowMap = true;
        Caps().hasNativeDepthTexture = true;
        Caps().supportsRenderTextureFormat[kRTFormatDepth] = true;
        Caps().supportsRenderTextureFormat[kRTFormatShadowMap] = true;
        Caps().maxCubeMapSize = 2048;
        // Below the 480 MB from which a directional map may grow past 2048.
        Caps().videoMemoryMB = 256.0f;
        // As on both devices.
        Caps().hasShadowCollectorPass = false;
        // The active keywords are shared state, so those left on by an earlier test are dropped
        // here.
        ActiveShaderKeywords().Reset();
    }
    void TearDown() override
    {
        // Takes the callback out again, so tests that run later don't pick up this fixture's
        // settings.
        SetCameraFrameQueries(CameraFrameQueries());
        MaterialSceneTest::TearDown();
    }
    MaterialRenderer& NewMaterialRenderer(const Vector3f& position, std::vector<Material*> materials, int layer = 0)
    {
        return MaterialSceneTest::NewMaterialRenderer("Caster", position, std::move(materials), layer);
    }
    // Type, shadow type and rotation are set before the object is activated and the light is
    // awakened. A test that changes the light afterwards, as the spot map test does with range and
    // angle, awakens it again.
    Light& NewLight(int type, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity)
    {
        GameObject& gameObject = NewGameObject("Light", position);
        gameObject.QueryComponent<Transform>()->SetRotation(rotation);
        Light& light = Add<Light>(gameObject);
        light.SetType(type);
        light.GetShadowSettings().m_Type = 1;
        gameObject.Activate();
        light.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return light;
    }
    // Builds the record the shadow functions take for a visible light. It points at the light
    // without owning it, so the light must outlive it. The rectangle is in fractions of the view
    // and influences the map size; by default it covers the whole view.
    static ActiveLight ActiveFor(Light& light, const Rectf& rect = Rectf(0.0f, 0.0f, 1.0f, 1.0f))
    {
        ActiveLight active;
        active.light = &light;
        active.type = light.GetType();
        active.screenRect = rect;
        return active;
    }
    /// Culls the camera; its results carry the shadow culling data.
    CullResults& Cull(Camera& camera)
    {
        // Replacing the results destroys the previous ones, so a reference from an earlier call
        // dangles. A test that culls twice must copy what it wants to keep.
        m_Results.reset(new CullResults());
        camera.Cull(*m_Results);
        return *m_Results;
    }
    static MinMaxAABB Box(const Vector3f& centre, float half)
    {
        return MinMaxAABB(centre - Vector3f(half, half, half), centre + Vector3f(half, half, half));
    }

    // Owns the latest results, which keeps the reference returned by Cull valid until the next
    // call or the end of the test.
    std::unique_ptr<CullResults> m_Results;
};

TEST(ShadowMapSize, FollowsTheLightTheViewTheResolutionAndTheVideoMemory)
{
    GraphicsCaps caps;
    caps.maxRenderTextureSize = 8192;
    caps.maxCubeMapSize = 8192;
    struct Case {
        int type;
        float w, h, rectW, rectH;
        int shift;
        float videoMemoryMB;
        int expected;
    };
    // The row with shift 2 shows that the shift comes before the memory cap: 4096 >> 2 = 1024,
    // whereas capping to 2048 first would have given 512.
    const Case cases[] = {
        // nextPow2(int(3.8 × 1000)) = 4096: capped at 2048 below 480 MB, allowed at 480.
        {kLightDirectional, 1000, 700, 1, 1, 0, 256.0f, 2048},
        {kLightDirectional, 1000, 700, 1, 1, 0, 479.0f, 2048},
        {kLightDirectional, 1000, 700, 1, 1, 0, 480.0f, 4096},
        // Resolution 1 shifts by 2.
        {kLightDirectional, 1000, 700, 1, 1, 2, 256.0f, 1024},
        // A tenth of 320 × 480: nextPow2(int(2 × 48)) = 128.
        {kLightSpot, 320, 480, 0.1f, 0.1f, 0, 256.0f, 128},
        // Tiny screen rectangles keep the lower bounds.
        {kLightSpot, 320, 480, 0.001f, 0.001f, 3, 256.0f, 16},
        {kLightPoint, 320, 480, 0.5f, 0.5f, 0, 256.0f, 256},
        {kLightPoint, 2000, 2000, 1, 1, 0, 256.0f, 512},
        {kLightPoint, 2000, 2000, 1, 1, 0, 512.0f, 1024},
        {kLightArea, 1000, 700, 1, 1, 0, 256.0f, 128},
    };
    for (const Case& c : cases)
    {
        // The same caps object serves all rows; the render texture and cube limits of 8192 are
        // high enough not to decide any of them.
        caps.videoMemoryMB = c.videoMemoryMB;
        EXPECT_EQ(c.expected, CalculateShadowMapSize(c.type, c.w, c.h, c.rectW, c.rectH, c.shift, caps))
            << "type " << c.type << " view " << c.w << "x" << c.h << " shift " << c.shift << " memory "
            << c.videoMemoryMB;
    }
    // The device limit wins over the computed size: the same view that gives 2048 at 256 MB now
    // stops at 1024.
    caps.maxRenderTextureSize = 1024;
    EXPECT_EQ(1024, CalculateShadowMapSize(kLightDirectional, 1000, 700, 1, 1, 0, caps));
}

TEST(ShadowMapFormat, PointLightsUseAColourCubeAndSpotLightsTheNativeFormatWhenTheDeviceHasIt)
{
    GraphicsCaps caps;
    caps.hasRenderToCubemap = true;
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(kShadowMapFormatCube, ChooseShadowMapFormat(kLightPoint, caps));
    EXPECT_EQ(kShadowMapFormatNative, ChooseShadowMapFormat(kLightSpot, caps));
    EXPECT_EQ(kShadowMapFormatNative, ChooseShadowMapFormat(kLightDirectional, caps));
    // This flag concerns spot lights alone; a directional light keeps the native format on the
    // same device.
    caps.noNativeShadowMapForSpotLights = true;
    EXPECT_EQ(kShadowMapFormatDepth, ChooseShadowMapFormat(kLightSpot, caps));
    EXPECT_EQ(kShadowMapFormatNative, ChooseShadowMapFormat(kLightDirectional, caps));
    // Without native shadow maps the directional light falls back to the depth format too.
    caps.hasNativeShadowMap = false;
    EXPECT_EQ(kShadowMapFormatDepth, ChooseShadowMapFormat(kLightDirectional, caps));
    // There is no fallback for point lights: without cube targets the answer is -1, which is no
    // format at all.
    caps.hasRenderToCubemap = false;
    EXPECT_EQ(-1, ChooseShadowMapFormat(kLightPoint, caps));
}

TEST(ShadowCascades, SplitFractionsOfOneTwoAndFourSplits)
{
    // Four splits have five boundaries, from the near distance at index 0 to the far distance at
    // index 4.
    float d[5], f[5];
    // Each split is twice as long as the one before: lengths 1, 2, 4 and 8 add up to 15, so the
    // boundaries lie at 1/15, 3/15 and 7/15. Over a range of 100 starting at 1, the second
    // boundary is 1 + 0.2 × 100 = 21.
    CalculateCascadeSplits(1.0f, 101.0f, 4, d, f);
    EXPECT_FLOAT_EQ(f[1], 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(f[2], 0.2f);
    EXPECT_FLOAT_EQ(f[3], 7.0f / 15.0f);
    EXPECT_FLOAT_EQ(d[2], 21.0f);
    EXPECT_FLOAT_EQ(d[4], 101.0f);
    // Two splits have lengths 1 and 2, so the boundary lies a third of the way: 1 + 30 / 3 = 11.
    CalculateCascadeSplits(1.0f, 31.0f, 2, d, f);
    EXPECT_FLOAT_EQ(d[1], 11.0f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    CalculateCascadeSplits(0.5f, 40.0f, 1, d, f);
    EXPECT_FLOAT_EQ(d[0], 0.5f);
    EXPECT_FLOAT_EQ(d[1], 40.0f);
}

TEST_F(ShadowTest, TheMemoryFitHalvesUntilTheMapFitsAndGivesUpBelowTenTexels)
{
    // 1 MB leaves a budget of int(0.3 × 1024) = 307 KB; a native 16-bit depth map of 256² takes 128 KB.
    int width = 2048, height = 2048;
    // The fitted size is written back into both arguments, which is why they are set anew before
    // the next call. Here 2048² takes 8192 KB, 1024² takes 2048 KB and 512² takes 512 KB, all
    // above 307, so the third halving is the first that fits.
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kShadowMapFormatNative, false, 1.0f, 0));
    EXPECT_EQ(256, width);
    EXPECT_EQ(256, height);
    // What is in use counts against the budget: 0.5 MB of it leaves 153 KB.
    width = height = 2048;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kShadowMapFormatNative, false, 1.0f, 512 * 1024));
    EXPECT_EQ(256, width);
    width = height = 2048;
    // 1024 - 700 leaves 324 KB, and 0.3 of that is 97 KB. The 128 KB of a 256² map no longer fit,
    // but the 32 KB of a 128² map do.
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kShadowMapFormatNative, false, 1.0f, 700 * 1024));
    EXPECT_EQ(128, width);
    // A colour cube counts six faces and its depth buffer.
    width = height = 512;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(width, height, kShadowMapFormatCube, true, 1.0f, 0));
    EXPECT_EQ(64, width);
    // No budget at all: halving runs below ten texels and gives up.
    width = height = 2048;
    // 0.001 MB is about 1 KB, and 0.3 of it rounds down to a budget of 0.
    EXPECT_FALSE(FitShadowMapToMemoryBudget(width, height, kShadowMapFormatNative, false, 0.001f, 0));
}

TEST_F(ShadowTest, NoMapAndNothingAllocatedForEmptyReceiversNoCasterNoCubesOrNoBudget)
{
    Camera& camera = NewCamera();
    Shader* caster = MakeShader(kCasterShader);
    // A proper caster stands in view throughout, so a null map below comes from the condition
    // under test and not from an empty scene.
    NewMaterialRenderer(Vector3f(0, 0, 10), {MakeMaterial(caster)});
    CullResults& results = Cull(camera);
    ASSERT_TRUE(results.hasShadowCullingData);
    ShadowCullingData& data = results.shadowCullingData;
    RenderTexturePool& pool = GetRenderTexturePool();
    Matrix4x4f matrices[kMaxShadowCascades];

    Light& sun = NewLight(kLightDirectional, Vector3f(0, 10, 0));
    // Textures created so far. If the count stays the same, the refusal came before a map was
    // requested from the pool.
    const int created = pool.GetCreatedCount();
    // A default box is empty, which stands for a light that has no receivers.
    EXPECT_EQ(nullptr, RenderShadowMap(data, ActiveFor(sun), MinMaxAABB(), matrices));
    EXPECT_EQ(created, pool.GetCreatedCount());

    Light& lamp = NewLight(kLightPoint, Vector3f(0, 3, 10));
    Caps().hasRenderToCubemap = false;
    EXPECT_EQ(nullptr, RenderShadowMap(data, ActiveFor(lamp), Box(Vector3f(0, 0, 10), 1), matrices));
    EXPECT_EQ(created, pool.GetCreatedCount());
    // Each condition is undone before the next one is tried, so that the refusals can't mask one
    // another.
    Caps().hasRenderToCubemap = true;

    Caps().videoMemoryMB = 0.001f;
    EXPECT_EQ(nullptr, RenderShadowMap(data, ActiveFor(sun), Box(Vector3f(0, 0, 10), 1), matrices));
    EXPECT_EQ(created, pool.GetCreatedCount());
    Caps().videoMemoryMB = 256.0f;

    // A light whose culling mask sees no layer of the caster collects none: the map goes back.
    sun.SetCullingMask(0);
    EXPECT_EQ(nullptr, RenderShadowMap(data, ActiveFor(sun), Box(Vector3f(0, 0, 10), 1), matrices));
    // In this case a map is taken before the casters are known, so the check is on textures in use
    // and not on textures created.
    EXPECT_EQ(0, pool.GetInUseCount());
    // The one split of the device, and the distances after it continued by 1.1 each.
    EXPECT_EQ(1, data.splitCount);
    // The single split ends at the shadow distance of 150; the entries behind it run on as 165,
    // 181.5 and 199.65, so the array holds increasing distances even past the splits in use.
    const float d1 = data.splitDistances[1];
    EXPECT_FLOAT_EQ(150.0f, d1);
    EXPECT_FLOAT_EQ(d1 * 1.1f, data.splitDistances[2]);
    EXPECT_FLOAT_EQ(d1 * 1.1f * 1.1f, data.splitDistances[3]);
    EXPECT_FLOAT_EQ(d1 * 1.1f * 1.1f * 1.1f, data.splitDistances[4]);
    EXPECT_NEAR(1.331f, data.splitDistances[4] / d1, 1e-5f);
    // Resolution setting 3 from SetUp leaves the map size unshifted.
    EXPECT_EQ(0, data.resolutionShift);
}

TEST_F(ShadowTest, ARenderedDirectionalMapHasOneSplitAndDrawsTheCaster)
{
    Camera& camera = NewCamera();
    Shader* caster = MakeShader(kCasterShader);
    NewMaterialRenderer(Vector3f(0, 0, 10), {MakeMaterial(caster)});
    CullResults& results = Cull(camera);
    // A quarter turn about x takes the forward axis +z to -y, so the light shines straight down.
    Light& sun = NewLight(kLightDirectional, Vector3f(0, 10, 0), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    Matrix4x4f matrices[kMaxShadowCascades];
    // The device's counter may already hold earlier draws, so the test compares the difference.
    const int castersBefore = m_Device->GetFrameStats().counters.shadowCasters;
    RenderTexture* map = RenderShadowMap(results.shadowCullingData, ActiveFor(sun), Box(Vector3f(0, -1, 10), 4),
                                         matrices);
    // Stops the test here on null, because the lines below dereference the map.
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(kShadowMapFormatNative, map->GetColorFormat());
    EXPECT_EQ(castersBefore + 1, m_Device->GetFrameStats().counters.shadowCasters);
    // Matrices of splits that weren't rendered are zeroed, so the caller may pass the array
    // uninitialised, as this test does.
    for (int i = 1; i < kMaxShadowCascades; ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(0.0f, matrices[i][k]);
    // The caster's centre lies inside the map.
    const Vector3f p = matrices[0].MultiplyPoint3(Vector3f(0, 0, 10));
    // The matrix leads from world space to map coordinates, where 0 to 1 in x and y covers the
    // map.
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, 1.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 1.0f);
    // The map comes from the pool and belongs to the caller until it is handed back; a missed
    // release shows up in the count of textures in use.
    GetRenderTexturePool().ReleaseTemporary(map);
    EXPECT_EQ(0, GetRenderTexturePool().GetInUseCount());
}

TEST_F(ShadowTest, ASpotMapsMatrixTakesTheLightsAxisToTheMapCentre)
{
    Camera& camera = NewCamera();
    Shader* caster = MakeShader(kCasterShader);
    NewMaterialRenderer(Vector3f(0, 0, 10), {MakeMaterial(caster)});
    CullResults& results = Cull(camera);
    // Above the caster, pointing down.
    Light& spot = NewLight(kLightSpot, Vector3f(0, 5, 10), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    spot.SetRange(20.0f);
    spot.SetSpotAngle(60.0f);
    // Range and angle were changed after NewLight had awakened the light, so it is awakened again
    // before it is used.
    spot.AwakeAfterLoad(kDefaultAwakeFromLoad);
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* map = RenderShadowMap(results.shadowCullingData, ActiveFor(spot, Rectf(0.25f, 0.25f, 0.5f, 0.5f)),
                                         Box(Vector3f(0, -1, 10), 4), matrices);
    ASSERT_NE(nullptr, map);
    // 2 × max(640 × 0.5, 480 × 0.5) = 640 → 1024.
    EXPECT_EQ(1024, map->GetWidth());
    Vector4f onAxis;
    const float* m = matrices[0].GetPtr();
    // Straight below the light at y 5, so 7 units along its axis and well within the range of 20.
    const Vector3f below(0, -2, 10);
    // The matrix is stored by columns, so the element at a given row and column is m[4 * column +
    // row]. The product keeps w, because a spot light's projection is a perspective one and needs
    // the divide below.
    for (int row = 0; row < 4; ++row)
        (&onAxis.x)[row] = m[row] * below.x + m[4 + row] * below.y + m[8 + row] * below.z + m[12 + row];
    // A point on the axis lands at 0.5 in both directions, the middle of the 0 to 1 map range.
    EXPECT_NEAR(0.5f, onAxis.x / onAxis.w, 1e-4f);
    EXPECT_NEAR(0.5f, onAxis.y / onAxis.w, 1e-4f);
    EXPECT_GT(onAxis.z / onAxis.w, 0.0f);
    EXPECT_LT(onAxis.z / onAxis.w, 1.0f);
    GetRenderTexturePool().ReleaseTemporary(map);
}

TEST_F(ShadowTest, CasterPlanesOfPointLightsInsideAndJustBehindTheNearPlane)
{
    Camera& camera = NewCamera();
    Plane frustum[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(camera.GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    const bool none[6] = {};
    ShadowCasterPlanes planes;

    // A light inside the frustum is in front of all six planes, so none is dropped and their
    // distances must come back exactly unchanged.
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, Vector3f(0, 0, 5), planes,
                      none);
    ASSERT_EQ(6, planes.count);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frustum[i].distance, planes.planes[i].distance) << i;

    // 0.005 behind the near plane (at 0.3): kept and raised through the light.
    const Vector3f behindNear(0, 0, 0.295f);
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, behindNear, planes, none);
    ASSERT_EQ(6, planes.count);
    // The light was 0.005 behind the plane; after raising, the plane passes through it and the
    // distance is 0.
    EXPECT_NEAR(0.0f, planes.planes[kNearCullingPlane].GetDistanceToPoint(behindNear), 1e-5f);

    // Also outside the right plane: the right plane goes, silhouettes join it to bottom, top and
    // far, but not to the near plane, which is too close to the light for edges.
    const Vector3f outsideRight(3.0f, 0, 0.295f);
    // Makes sure the light is far enough behind the right plane for it to be dropped. At a
    // distance as small as the near plane's 0.005 it would be kept and raised instead.
    ASSERT_LT(frustum[1].GetDistanceToPoint(outsideRight), -0.01f);
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, outsideRight, planes, none);
    // Five of the six planes stay and three silhouette planes join them.
    EXPECT_EQ(5 + 3, planes.count);
    // Well behind the near plane it goes too and meets the three side planes that still face the
    // light in silhouettes: ten planes, the most a set holds.
    const Vector3f wellBehind(3.0f, 0, 0.2f);
    // Now 0.1 behind the near plane. Left, bottom, top and far stay, which is four. The right
    // plane adds edges with bottom, top and far, and the near plane adds edges with left, bottom
    // and top: 4 + 3 + 3 = 10. The edge between near and right adds nothing, as both are gone.
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightPoint, wellBehind, planes, none);
    EXPECT_EQ(kMaxShadowCasterPlanes, planes.count);
}

TEST_F(ShadowTest, ADirectionalLightAlongTheViewAxisDropsTheCapFacingAwayFromIt)
{
    Camera& camera = NewCamera();
    Plane frustum[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), frustum);
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(camera.GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    const bool none[6] = {};
    ShadowCasterPlanes planes;

    // Shining back along the line of sight: the near plane faces the light, the far plane does not;
    // the far plane goes and its four edges with the side planes become silhouette planes.
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightDirectional, Vector3f(0, 0, -1),
                      planes, none);
    // For a directional light the vector passed in is a direction, not a position.
    ASSERT_EQ(5 + 4, planes.count);
    // Plane normals point into the frustum, so the far plane would show up with a normal z of -1.
    for (int i = 0; i < planes.count; ++i)
        EXPECT_GT(planes.planes[i].normal.z, -0.99f) << "the far plane is still there";
    // The planes that were kept come first, so the silhouettes begin at index 5. A plane that
    // contains the z direction has a normal with no z part.
    for (int i = 5; i < planes.count; ++i)
        EXPECT_NEAR(0.0f, planes.planes[i].normal.z, 1e-4f) << "silhouettes contain the light direction";

    // Shining the way the camera looks, only the far plane faces the light: the near and side planes
    // go, and the far plane's edges bound a prism reaching back towards the light.
    ClipPlanesToLight(frustum, clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, kLightDirectional, Vector3f(0, 0, 1),
                      planes, none);
    ASSERT_EQ(1 + 4, planes.count);
    // The one plane kept is at index 0, and its normal of -1 in z identifies it as the far plane.
    EXPECT_NEAR(-1.0f, planes.planes[0].normal.z, 1e-5f);
    for (int i = 0; i < planes.count; ++i)
        EXPECT_LT(planes.planes[i].normal.z, 0.99f) << "the near plane is still there";
}

TEST_F(ShadowTest, CasterCandidatesHonourLayerDistancesLightmapsAndShadowFlags)
{
    Camera& camera = NewCamera();
    // Entries left at 0 give their layer no limit of its own. The distances have to be on the
    // camera before the cull, whose results carry them to the caster test.
    float distances[kLayerCount] = {};
    distances[3] = 50.0f;
    camera.SetLayerCullDistances(distances);
    CullResults& results = Cull(camera);
    ShadowCasterCullingContext context;
    // The context only points at the culling data, which the fixture keeps alive.
    context.data = &results.shadowCullingData;

    RendererComponent& renderer = NewRenderer("Box", Vector3f(0, 0, 10));
    RendererNode node;
    node.renderer = &renderer;
    node.layer = 3;
    const AABB beyond(Vector3f(0, 0, 60), Vector3f(1, 1, 1));
    const AABB within(Vector3f(0, 0, 40), Vector3f(1, 1, 1));
    EXPECT_FALSE(IsShadowCasterCandidate(context, node, beyond)) << "beyond the layer's 50";
    // 60 is well inside the shadow distance of 150, so the refusal above can only be due to the
    // layer's own limit.
    EXPECT_TRUE(IsInShadowRange(results.shadowCullingData, beyond));
    EXPECT_TRUE(IsShadowCasterCandidate(context, node, within));
    node.layer = 0;
    EXPECT_TRUE(IsShadowCasterCandidate(context, node, beyond)) << "layer 0 has no distance of its own";

    // The node was moved to layer 0 above, so clearing bit 0 excludes it; the full mask is
    // restored afterwards for the lightmap checks.
    context.layerMask = ~(1u << 0);
    EXPECT_FALSE(IsShadowCasterCandidate(context, node, within));
    context.layerMask = ~0u;

    renderer.SetLightmapIndex(2);
    // A lightmap index alone doesn't disqualify a caster; it counts once the context excludes
    // lightmapped renderers. Index -1 means the renderer has no lightmap.
    EXPECT_TRUE(IsShadowCasterCandidate(context, node, within));
    context.excludeLightmapped = true;
    EXPECT_FALSE(IsShadowCasterCandidate(context, node, within));
    renderer.SetLightmapIndex(-1);
    EXPECT_TRUE(IsShadowCasterCandidate(context, node, within));
}

TEST_F(ShadowTest, ARendererWithOneCasterMaterialOfTwoGivesOneCasterWithOnePass)
{
    Camera& camera = NewCamera();
    Material* plain = MakeMaterial(MakeShader(kPlainShader));
    Material* caster = MakeMaterial(MakeShader(kCasterShader));
    // The caster material comes second on purpose, so that its subset index of 1 differs from the
    // index of its pass, which is 0.
    NewMaterialRenderer(Vector3f(0, 0, 10), {plain, caster});
    // This renderer is in view too but has no caster pass, so it must not appear among the
    // casters.
    NewMaterialRenderer(Vector3f(2, 0, 10), {plain});
    CullResults& results = Cull(camera);
    Light& sun = NewLight(kLightDirectional, Vector3f(0, 10, 0), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));

    SceneCullingOutput lists;
    // Culling comes first and lists node indices per set; collecting then turns these lists into
    // casters and their passes and grows the bounds.
    CullShadowCasters(sun, results.shadowCullingData, false, lists);
    MinMaxAABB bounds;
    ShadowCasters casters;
    ShadowCasterPasses passes;
    CollectShadowCasters(sun, results.shadowCullingData, lists, bounds, casters, passes);
    ASSERT_EQ(1u, casters.size());
    ASSERT_EQ(1u, passes.size());
    // A caster refers to its passes by a half-open range into the shared pass list: 0 to 1 is the
    // single pass at index 0.
    EXPECT_EQ(0u, casters[0].firstPass);
    EXPECT_EQ(1u, casters[0].endPass);
    // One bit per split; with a single split only bit 0 can be set.
    EXPECT_EQ(1u, casters[0].splitMask);
    EXPECT_EQ(caster, passes[0].material);
    // The subset index is the material's position in the renderer's list, not in the pass list.
    EXPECT_EQ(1, passes[0].subsetIndex);
    // A directional light's caster bounds grow by the casters inside the camera's range.
    EXPECT_FALSE(bounds.IsEmpty());
    EXPECT_NEAR(10.0f, bounds.GetCenter().z, 1e-4f);

    // With one split and close fit the masks stay as collected.
    CascadeSplit split;
    split.rendered = true;
    CullShadowCastersPerSplit(casters, &split, 1, Quaternionf::identity, Vector3f(0, 0, 1),
                              results.shadowCullingData);
    EXPECT_EQ(1u, casters[0].splitMask);

    // A renderer that casts no shadows is no candidate.
    static_cast<MaterialRenderer&>(*m_Renderers[0]).SetCastShadows(false);
    CullShadowCasters(sun, results.shadowCullingData, false, lists);
    // Casters and passes are emptied by hand, so anything found below would have to come from this
    // second collection.
    casters.clear();
    passes.clear();
    CollectShadowCasters(sun, results.shadowCullingData, lists, bounds, casters, passes);
    EXPECT_TRUE(casters.empty());
}

// A camera that culls with occlusion has its directional light's casters found by the occlusion
// runtime, given the light's direction; without occlusion data to go by the stand-in rules no box
// out, so a caster far beside the view that the caster planes drop is listed. Without the flag,
// or for a spot light, the planes decide.
TEST_F(ShadowTest, ADirectionalLightOfAnOcclusionCullingCameraTakesTheOcclusionCasterQuery)
{
    Camera& camera = NewCamera();
    Material* caster = MakeMaterial(MakeShader(kCasterShader));
    NewMaterialRenderer(Vector3f(0, 0, 10), {caster});
    // At x 100 and depth 10 this renderer is far outside the view, and light falling straight down
    // can't carry its shadow into it.
    NewMaterialRenderer(Vector3f(100, 0, 10), {caster});
    CullResults& results = Cull(camera);
    Light& sun = NewLight(kLightDirectional, Vector3f(0, 10, 0), Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    Light& spot = NewLight(kLightSpot, Vector3f(0, 0, 5), Quaternionf::identity);
    struct Case {
        Light* light;
        bool occlusion;
        size_t casters;
    };
    // The first two rows differ only in the flag, and the listed casters rise from 1 to 2. The
    // spot light has the flag too but still lists 1.
    const Case cases[] = {{&sun, false, 1}, {&sun, true, 2}, {&spot, true, 1}};
    for (const Case& c : cases)
    {
        // The flag is read when the casters are culled, so changing it after the camera's cull
        // takes effect.
        results.parameters.useOcclusionForShadows = c.occlusion;
        SceneCullingOutput lists;
        CullShadowCasters(*c.light, results.shadowCullingData, false, lists);
        // Adds up the lists of all sets, so the count doesn't depend on which set a renderer was
        // put into.
        size_t listed = 0;
        for (const dynamic_array<int32_t>& list : lists.visible)
            listed += list.size();
        EXPECT_EQ(listed, c.casters) << "type " << c.light->GetType() << ", occlusion " << c.occlusion;
    }
}

TEST_F(ShadowTest, ShadowRangeUsesTheFadeSphereWhenThereIsOne)
{
    Camera& camera = NewCamera();
    // A copy, because the test edits the values and a later cull destroys the results they came
    // from.
    ShadowCullingData data = Cull(camera).shadowCullingData;
    EXPECT_FALSE(data.useFadeSphere);
    // Without a sphere the shadow distance of 150 decides: the box at 140 is inside it, the one at
    // 160 is not.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 140), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0, 0, 160), Vector3f(1, 1, 1))));

    data.useFadeSphere = true;
    data.fadeSphereCenter = Vector3f(0, 0, 10);
    data.fadeSphereRadius = 5.0f;
    // The squared radius is stored separately and has to be changed together with the radius.
    data.fadeSphereSqRadius = 25.0f;
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 12), Vector3f(100, 100, 100))));
    // The centre is 10 away from the sphere's, but the box reaches down to z 14, which is 4 away
    // and within the radius of 5.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 20), Vector3f(6, 6, 6))));
    // The nearest point is at z 29, so it is 19 away and out of range.
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0, 0, 30), Vector3f(1, 1, 1))));

    // Stable fit makes the sphere: offset 0.4 × (1 - 60/180) along the view, radius (1 - k) × D.
    TestShadowQuality().shadowProjection = 1;
    // The changed setting shows in the data after a new cull. With k = 0.4 × 2/3 = 0.2667 the
    // centre lies at 40 and the radius is 110, so along the view the sphere still ends at 150.
    const ShadowCullingData stable = Cull(camera).shadowCullingData;
    const float k = 0.4f * (1.0f - 60.0f / 180.0f);
    EXPECT_TRUE(stable.useFadeSphere);
    EXPECT_NEAR(k * 150.0f, stable.fadeSphereCenter.z, 1e-3f);
    EXPECT_NEAR((1.0f - k) * 150.0f, stable.fadeSphereRadius, 1e-3f);
}

TEST_F(ShadowTest, ReceiverKeywordsForEachLightType)
{
    struct Case {
        int type, shadowType;
        bool screen, soft, native, noSpotNative;
        int projection;
        std::vector<int> on;
    };
    // Several conditions have to meet in these rows. Split spheres appear for the screen-space
    // directional light with projection 1 but not for the spot light with it. The soft keyword is
    // missing when either the shadow type is 1 or the soft argument is false. Native support
    // doesn't help the point light, nor the spot light when spot maps are excluded.
    const Case cases[] = {
        {kLightDirectional, 2, true, false, false, false, 0, {kKeywordShadowsScreen}},
        {kLightDirectional, 2, true, false, false, false, 1, {kKeywordShadowsScreen, kKeywordShadowsSplitSpheres}},
        {kLightDirectional, 2, true, true, true, false, 0,
         {kKeywordShadowsScreen, kKeywordShadowsSoft, kKeywordShadowsNative}},
        {kLightSpot, 1, false, true, true, false, 1, {kKeywordShadowsDepth, kKeywordShadowsNative}},
        {kLightSpot, 1, false, false, true, true, 0, {kKeywordShadowsDepth}},
        {kLightPoint, 2, false, false, true, false, 0, {kKeywordShadowsCube}},
        {kLightDirectional, 1, false, false, false, false, 0, {kKeywordShadowsDepth}},
    };
    const int all[] = {kKeywordShadowsOff,  kKeywordShadowsDepth,        kKeywordShadowsScreen, kKeywordShadowsCube,
                       kKeywordShadowsSoft, kKeywordShadowsSplitSpheres, kKeywordShadowsNative};
    for (const Case& c : cases)
    {
        Caps().hasNativeShadowMap = c.native;
        Caps().noNativeShadowMapForSpotLights = c.noSpotNative;
        TestShadowQuality().shadowProjection = c.projection;
        // Starts each row from the same state, so a keyword set by the row before can't satisfy
        // this one.
        ResetShadowKeywords();
        SetShadowKeywords(c.type, c.shadowType, c.screen, c.soft);
        for (int keyword : all)
        {
            // Keywords missing from the row's list must be off, which also covers the off keyword
            // while a shadow keyword is in use.
            const bool expected = std::find(c.on.begin(), c.on.end(), keyword) != c.on.end();
            EXPECT_EQ(expected, ActiveShaderKeywords().IsEnabled(keyword))
                << "light " << c.type << " screen " << c.screen << " keyword " << keyword;
        }
    }
    ResetShadowKeywords();
    // A reset isn't the same as no keywords at all: the off keyword stays enabled.
    for (int keyword : all)
        EXPECT_EQ(keyword == kKeywordShadowsOff, ActiveShaderKeywords().IsEnabled(keyword));
}

TEST_F(ShadowTest, LightShadowDataFadesOverTheLastFifthOfTheShadowDistance)
{
    Camera& camera = NewCamera();
    TestShadowQuality().shadowDistance = 50.0f;
    Vector4f data, fade;
    ComputeLightShadowData(camera, 0.75f, data, fade);
    // x is one minus the strength, 1 - 0.75.
    EXPECT_FLOAT_EQ(0.25f, data.x);
    EXPECT_FLOAT_EQ(1000.0f / 50.0f, data.y);
    EXPECT_FLOAT_EQ(1.0f / (0.2f * 50.0f), data.z);
    // Distance times z plus w gives the fade: 40 × 0.1 - 4 = 0 where it begins and 50 × 0.1 - 4 =
    // 1 where it ends.
    EXPECT_FLOAT_EQ(-4.0f, data.w);
    // w is 0 when there is no fade sphere and 1 when the first three components hold its centre.
    EXPECT_EQ(0.0f, fade.w);

    TestShadowQuality().shadowProjection = 1;
    ComputeLightShadowData(camera, 0.75f, data, fade);
    const float k = GetShadowSphereOffset(camera);
    EXPECT_FLOAT_EQ(1.0f / (0.2f * 50.0f), data.z);
    // The fade is now measured from the sphere's centre, so it ends at the radius instead of the
    // shadow distance. With k = 0.2667 the radius is 36.67, the fade starts 10 before it at 26.67,
    // and w is -2.667.
    EXPECT_NEAR(-((1.0f - k) * 50.0f - 10.0f) / 10.0f, data.w, 1e-5f);
    EXPECT_EQ(1.0f, fade.w);
    EXPECT_NEAR(k * 50.0f, fade.z, 1e-4f);

    camera.SetFieldOfView(179.0f);
    // The wider the view, the closer the sphere's centre moves to the camera; at 179 degrees the
    // offset is about 0.0022.
    EXPECT_NEAR(0.4f * (1.0f / 180.0f), GetShadowSphereOffset(camera), 1e-6f);
}

TEST(ShadowBlur, ScaleParametersAndTapsFollowTheScreenAndTheLight)
{
    // The four results match the pixel count relative to 640 × 480, held between 1 and 2: 960 ×
    // 480 gives 1.5, 320 × 480 would give 0.5 but is raised to 1, and 1024 × 768 would give 2.56
    // but stops at 2.
    EXPECT_EQ(1.0f, ShadowBlurScreenScale(320, 480));
    EXPECT_EQ(1.0f, ShadowBlurScreenScale(640, 480));
    EXPECT_EQ(2.0f, ShadowBlurScreenScale(1024, 768));
    EXPECT_FLOAT_EQ(1.5f, ShadowBlurScreenScale(960, 480));
    const Vector4f params = ShadowBlurParams(1000.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.0002f, params.x);
    EXPECT_FLOAT_EQ(0.004f, params.y);
    EXPECT_EQ(0.0f, params.z);
    // A tap is a fixed unit offset times the blur width, here 4, times the texel size. The size
    // differs by axis, so the blur covers the same number of pixels both ways.
    const Vector4f tap = ShadowBlurTapOffset(0, 4.0f, 1.0f / 640.0f, 1.0f / 480.0f);
    EXPECT_FLOAT_EQ(-0.957152f * 4.0f / 640.0f, tap.x);
    EXPECT_FLOAT_EQ(-0.387798f * 4.0f / 480.0f, tap.y);
    EXPECT_EQ(0.0f, tap.z);
    EXPECT_EQ(0.0f, tap.w);
}

TEST_F(ShadowTest, TheBlurWithoutItsShadersReturnsAClearedTextureAndReleasesTheSource)
{
    Camera& camera = NewCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* source = pool.GetTemporary(640, 480, 0, kRTFormatARGB32, 0, 1, 1);
    ASSERT_NE(nullptr, source);
    ASSERT_EQ(1, pool.GetInUseCount());
    // The call takes over the source and returns a different pooled texture, which the caller must
    // release; the source must not be used afterwards.
    RenderTexture* blurred = BlurScreenSpaceShadowMap(source, 1000.0f, 4.0f, 1.0f);
    ASSERT_NE(nullptr, blurred);
    EXPECT_NE(source, blurred);
    // Still one in use: the source went back and the result was taken.
    EXPECT_EQ(1, pool.GetInUseCount()) << "the source is back in the pool";
    // The result is left as the active render target, so a caller that needs another target has to
    // set it.
    EXPECT_EQ(blurred, RenderTexture::GetActive());
    pool.ReleaseTemporary(blurred);
    EXPECT_EQ(0, pool.GetInUseCount());
}

}
