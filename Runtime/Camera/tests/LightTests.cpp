/*
 * Checks a light on its own: defaults, clamping, cookies and keywords, attenuation, colour, the
 * values it passes to shaders and vertex lighting, and its place in the light manager and halo
 * list. Tests set up lights through the fixture, then read results from the light, the recording
 * device, the global keywords or the managers. CheckConsistency is called by hand where clamping
 * is wanted, because the setters accept out-of-range values. TearDown restores the colour space,
 * while the test that sets the built-in light textures clears them itself.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <cmath>

#include "Runtime/Camera/BuiltinLightTextures.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

TEST_F(LightTest, ResetGivesThePointLightDefaults)
{
    Light& light = NewLight(kLightPoint);
    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_EQ(light.GetColor(), ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    EXPECT_EQ(light.GetCullingMask(), ~0u);
    EXPECT_EQ(light.GetRenderMode(), kLightRenderModeAuto);
    EXPECT_EQ(light.GetLightmappingMode(), kLightmappingAuto);
    EXPECT_FALSE(light.GetDrawHalo());
    // Both values come from half the cone angle: the cotangent of 15 degrees is 3.732 and the
    // inverse cosine 1.0353.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 3.732051f, 1e-5f);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.035276f, 1e-5f);
    const ShadowSettings& shadows = light.GetShadowSettings();
    EXPECT_EQ(shadows.m_Type, 0);
    EXPECT_EQ(shadows.m_Resolution, -1);
    EXPECT_EQ(shadows.m_Strength, 1.0f);
    EXPECT_EQ(shadows.m_Bias, 0.05f);
    EXPECT_EQ(shadows.m_Softness, 4.0f);
    EXPECT_EQ(shadows.m_SoftnessFade, 1.0f);
    // The two handles mark absence differently: 0 means no halo, -1 no flare.
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    // The default resolution of -1 defers to the value passed in, here 2.
    EXPECT_EQ(Light::GetShadowResolution(shadows, 2), 2);
}

// The first row falls below the lower bounds, the second exceeds the upper ones and the third
// passes unchanged. Spot angles are held to 1 to 179, bias to 0 to 10, softness to 1 to 8 and its
// fade to 0.1 to 5. Range and cookie size are tried against a lower bound of 0.
TEST_F(LightTest, CheckConsistencyClampsToTheLowerAndUpperBounds)
{
    struct Case {
        float range, spotAngle, cookieSize, bias, softness, fade;
        float wantRange, wantSpotAngle, wantCookieSize, wantBias, wantSoftness, wantFade;
    };
    const Case cases[] = {
        {-5, 0, -1, -1, 0, 0, 0, 1, 0, 0, 1, 0.1f},
        {3, 200, 4, 20, 9, 6, 3, 179, 4, 10, 8, 5},
        {10, 45, 2, 0.5f, 2, 1, 10, 45, 2, 0.5f, 2, 1},
    };
    Light& light = NewLight(kLightSpot);
    for (const Case& c : cases)
    {
        light.SetRange(c.range);
        light.SetSpotAngle(c.spotAngle);
        light.SetCookieSize(c.cookieSize);
        ShadowSettings& shadows = light.GetShadowSettings();
        shadows.m_Bias = c.bias;
        shadows.m_Softness = c.softness;
        shadows.m_SoftnessFade = c.fade;
        // Shadow strength is not clamped, so 7 has to come through as it is.
        shadows.m_Strength = 7.0f;
        light.CheckConsistency();
        EXPECT_EQ(light.GetRange(), c.wantRange);
        EXPECT_EQ(light.GetSpotAngle(), c.wantSpotAngle);
        EXPECT_EQ(light.GetCookieSize(), c.wantCookieSize);
        EXPECT_EQ(shadows.m_Bias, c.wantBias);
        EXPECT_EQ(shadows.m_Softness, c.wantSoftness);
        EXPECT_EQ(shadows.m_SoftnessFade, c.wantFade);
        EXPECT_EQ(shadows.m_Strength, 7.0f);
    }
}

// Spot lights take a square 2D cookie, point lights a cube and directional lights a 2D one of any
// proportions. An oblong spot cookie is reported, while a wrong dimension is dropped without a
// message.
TEST_F(LightTest, CookiesOfTheWrongShapeAreDropped)
{
    struct Case {
        int type, dimension, width, height;
        bool kept;
        size_t errors;
    };
    const Case cases[] = {
        {kLightSpot, kTexDim2D, 16, 16, true, 0},       {kLightSpot, kTexDim2D, 16, 8, false, 1},
        {kLightSpot, kTexDimCube, 16, 16, false, 0},    {kLightPoint, kTexDimCube, 16, 16, true, 0},
        {kLightPoint, kTexDim2D, 16, 16, false, 0},     {kLightDirectional, kTexDimCube, 8, 8, false, 0},
        {kLightDirectional, kTexDim2D, 16, 8, true, 0},
    };
    for (const Case& c : cases)
    {
        Light& light = NewLight(c.type);
        light.SetCookie(&NewCookie(c.dimension, c.width, c.height));
        // Capturing starts after the cookie is assigned, so the count covers the consistency check
        // alone.
        LogCapture log;
        light.CheckConsistency();
        EXPECT_EQ(light.GetCookie() != nullptr, c.kept) << c.type << " " << c.dimension;
        ASSERT_EQ(log.Count(), c.errors);
        if (c.errors > 0)
        {
            EXPECT_EQ(log.GetMessages()[0], "Spotlight cookies must be square (width and height must be equal)");
        }
    }
}

// A light's own cookie comes first. Without one, a point light uses the built-in attenuation
// texture, a spot light the soft cookie of the render settings, and a directional light nothing,
// reported as ID 0.
TEST_F(LightTest, TypeAndCookieChooseKeywordCookieKindAndLightTexture)
{
    TestCookie& attenuation = NewCookie(kTexDim2D, 1024, 1);
    TestCookie& softSpot = NewCookie(kTexDim2D, 32, 32);
    SetBuiltinLightTextures(&attenuation, nullptr);
    m_Settings->SetSpotCookie(&softSpot);
    TestCookie& cube = NewCookie(kTexDimCube, 8, 8);
    TestCookie& flat = NewCookie(kTexDim2D, 8, 8);
    struct Case {
        int type;
        Texture* cookie;
        int keyword, cookieKind;
        Texture* lightTexture;
    };
    // A spot light keeps one keyword with or without its own cookie, as it samples a cookie either
    // way; the other two types have a separate cookie keyword.
    const Case cases[] = {
        {kLightPoint, nullptr, kKeywordPoint, kCookiePoint, &attenuation},
        {kLightPoint, &cube, kKeywordPointCookie, kCookiePoint, &cube},
        {kLightDirectional, nullptr, kKeywordDirectional, kCookieNone, nullptr},
        {kLightDirectional, &flat, kKeywordDirectionalCookie, kCookieDirectional, &flat},
        {kLightSpot, nullptr, kKeywordSpot, kCookieSpot, &softSpot},
        {kLightSpot, &flat, kKeywordSpot, kCookieSpot, &flat},
    };
    for (const Case& c : cases)
    {
        Light& light = NewLight(c.type);
        light.SetCookie(c.cookie);
        EXPECT_EQ(light.GetLightKeyword(), c.keyword);
        EXPECT_EQ(light.GetCookieKind(), c.cookieKind);
        EXPECT_EQ(light.GetLightTextureID(), c.lightTexture != nullptr ? c.lightTexture->GetInstanceID() : 0);
        // Starting with every keyword on shows that SetLightKeyword clears the competing light
        // keywords as well as setting its own; otherwise EnabledLightKeyword would return -2.
        ActiveShaderKeywords().SetMask(~0ull);
        light.SetLightKeyword();
        EXPECT_EQ(EnabledLightKeyword(), c.keyword);
        EXPECT_TRUE(ActiveShaderKeywords().IsEnabled(kKeywordLightmapOn)) << "other keywords stay";
    }
    // The built-in textures are global and these two die in TearDown, so the references are
    // cleared here.
    SetBuiltinLightTextures(nullptr, nullptr);
}

TEST_F(LightTest, AttenuationCurves)
{
    EXPECT_FLOAT_EQ(LightAttenuateNormalized(0.0f), 1.0f);
    EXPECT_NEAR(LightAttenuateNormalized(0.64f), 1.0f / 17.0f, 1e-6f);
    EXPECT_EQ(LightAttenuateNormalized(1.0f), 0.0f);
    EXPECT_EQ(LightAttenuateNormalized(1.5f), 0.0f);
    EXPECT_NEAR(LightAttenuateNormalized(0.82f), 1.0f / (1.0f + 25.0f * 0.82f) * 0.5f, 1e-5f);
    // The quadratic factor is 25 over the squared range, so 1 at range 5; one unit away that makes
    // 1 / (1 + 1) = 0.5.
    EXPECT_FLOAT_EQ(CalcQuadraticAttenuation(5.0f), 1.0f);
    Light& light = NewLight(kLightPoint);
    light.SetRange(5.0f);
    EXPECT_FLOAT_EQ(light.AttenuateApproximately(1.0f), 0.5f);
}

// A tiny spot angle counts as degenerate although it is above 0, and CheckConsistency raises it to
// a usable 1. The range has no such margin: 0 is refused and 1e-8 accepted. A directional light
// depends on neither.
TEST_F(LightTest, DegenerateLightsAreNotValidToRender)
{
    Light& spot = NewLight(kLightSpot);
    spot.SetSpotAngle(0.0005f);
    EXPECT_FALSE(spot.IsValidToRender());
    spot.CheckConsistency();
    EXPECT_EQ(spot.GetSpotAngle(), 1.0f);
    EXPECT_TRUE(spot.IsValidToRender());
    Light& point = NewLight(kLightPoint);
    point.SetRange(0.0f);
    EXPECT_FALSE(point.IsValidToRender());
    point.SetRange(1e-8f);
    EXPECT_TRUE(point.IsValidToRender());
    EXPECT_TRUE(NewLight(kLightDirectional).IsValidToRender());
}

// In gamma space the colour is just multiplied by the intensity, alpha included: 0.5 * 2 = 1. In
// linear space the colour channels are converted first and multiplied afterwards, so white still
// gives 2.
TEST_F(LightTest, FinalColourIsScaledByIntensityAndLinearWhenTheColourSpaceIs)
{
    Light& light = NewLight(kLightPoint);
    light.SetIntensity(2.0f);
    light.SetColor(ColorRGBA(0.04045f, 1.0f, 0.5f, 0.5f));
    EXPECT_EQ(light.GetFinalColor(), ColorRGBA(0.0809f, 2.0f, 1.0f, 1.0f));
    TestColorSpace() = kActiveColorSpaceLinear;
    // Set again so that the final colour is worked out under the new colour space.
    light.SetColor(ColorRGBA(0.04045f, 1.0f, 0.5f, 0.5f));
    const ColorRGBA& c = light.GetFinalColor();
    // 0.04045 is the end of the straight part of the sRGB curve, where conversion is a division by
    // 12.92; 0.5 lies on the power part.
    EXPECT_FLOAT_EQ(c.r, 0.04045f / 12.92f * 2.0f);
    EXPECT_FLOAT_EQ(c.g, 2.0f);
    EXPECT_NEAR(c.b, std::pow((0.5f + 0.055f) / 1.055f, 2.4f) * 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f) << "alpha is not converted";
}

// A point light passes its position with w = 1 and its colour scaled by the argument, so white at
// 0.5 gives 0.5 in all four channels.
TEST_F(LightTest, PixelPassSetsPositionMatrixAndColour)
{
    Light& point = NewLight(kLightPoint, Vector3f(1, 2, 3));
    point.SetRange(4.0f);
    point.SetupPixelLightPass(0.5f);
    const BuiltinShaderParams& params = m_Device->GetBuiltinParamValues();
    EXPECT_EQ(params.GetVectorParam(kShaderVecWorldSpaceLightPos0), Vector4f(1, 2, 3, 1));
    EXPECT_EQ(params.GetVectorParam(kShaderVecLightColor0Forward), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // The matrix scales by the inverse range: a point 4 units along x from a light of range 4
    // lands at 1, the edge of the light.
    const Vector3f inLight = params.GetMatrixParam(kShaderMatLightMatrix).MultiplyPoint3(Vector3f(5, 2, 3));
    EXPECT_NEAR(inLight.x, 1.0f, 1e-6f);
    EXPECT_EQ(EnabledLightKeyword(), int(kKeywordPoint));

    // A recognisable scale is planted in the matrix slot, so a write by the next pass would be
    // noticed.
    Matrix4x4f marker;
    marker.SetScale(Vector3f(7, 7, 7));
    m_Device->GetBuiltinParamValues().SetMatrixParam(kShaderMatLightMatrix, marker);
    Light& sun = NewLight(kLightDirectional);
    sun.SetupPixelLightPass(1.0f);
    EXPECT_EQ(params.GetMatrixParam(kShaderMatLightMatrix).Get(0, 0), 7.0f) << "no cookie leaves the matrix";
    // For a directional light w is 0 and the vector points back towards the light, opposite to its
    // +z forward axis.
    EXPECT_EQ(params.GetVectorParam(kShaderVecWorldSpaceLightPos0), Vector4f(0, 0, -1, 0));
    EXPECT_EQ(EnabledLightKeyword(), int(kKeywordDirectional));
}

TEST_F(LightTest, ADirectionalCookieMapsTheLightsPlaneOntoTheCookieCentredAtTheLight)
{
    // A sun with a 4-unit cookie at (1, 2, 3): light-space x and y divided by the size, moved
    // by a half so that the light's axis falls on the cookie's centre; depth is dropped.
    Light& sun = NewLight(kLightDirectional, Vector3f(1, 2, 3));
    sun.SetCookie(&NewCookie(kTexDim2D, 8, 8));
    sun.SetCookieSize(4.0f);
    ASSERT_EQ(int(kCookieDirectional), sun.GetCookieKind());
    sun.SetupPixelLightPass(1.0f);
    const Matrix4x4f& matrix = m_Device->GetBuiltinParamValues().GetMatrixParam(kShaderMatLightMatrix);
    struct Case {
        Vector3f world, cookie;
    };
    // For the second point, x is (3 - 1) / 4 + 0.5 = 1 and y is (3 - 2) / 4 + 0.5 = 0.75. The
    // first and last differ in depth alone and must give the same result.
    const Case cases[] = {
        {Vector3f(1, 2, 3), Vector3f(0.5f, 0.5f, 0)},
        {Vector3f(3, 3, 10), Vector3f(1.0f, 0.75f, 0)},
        {Vector3f(-1, 0, -5), Vector3f(0.0f, 0.0f, 0)},
        {Vector3f(1, 2, 50), Vector3f(0.5f, 0.5f, 0)},
    };
    for (const Case& c : cases)
    {
        const Vector3f cookie = matrix.MultiplyPoint3(c.world);
        EXPECT_NEAR(c.cookie.x, cookie.x, 1e-6f) << c.world.x << ", " << c.world.y << ", " << c.world.z;
        EXPECT_NEAR(c.cookie.y, cookie.y, 1e-6f) << c.world.x << ", " << c.world.y << ", " << c.world.z;
        EXPECT_EQ(0.0f, cookie.z);
    }
    EXPECT_EQ(EnabledLightKeyword(), int(kKeywordDirectionalCookie));
}

// The record uses its fields by type. Range 5 gives a quadratic factor of 25 / 25 = 1, and -1 as
// the angle marks a light that is not a spot. A directional light stores its forward axis as the
// position, with the opposite sign to the pixel pass, and has no falloff.
TEST_F(LightTest, VertexLightRecordFollowsTheType)
{
    Light& point = NewLight(kLightPoint, Vector3f(1, 2, 3));
    point.SetRange(5.0f);
    GfxVertexLight record;
    point.BuildVertexLight(record);
    EXPECT_EQ(record.position, Vector3f(1, 2, 3));
    EXPECT_EQ(record.quadAtten, 1.0f);
    EXPECT_EQ(record.spotAngle, -1.0f);
    Light& sun = NewLight(kLightDirectional);
    sun.BuildVertexLight(record);
    EXPECT_EQ(record.position, Vector3f(0, 0, 1));
    EXPECT_EQ(record.quadAtten, 0.0f);
    Light& spot = NewLight(kLightSpot);
    spot.BuildVertexLight(record);
    EXPECT_EQ(record.spotAngle, 30.0f);
    EXPECT_EQ(record.spotDirection, Vector3f(0, 0, 1));

    Light& odd = NewLight(kLightPoint);
    // SetType accepts an unknown value; building the record is what reports it.
    odd.SetType(7);
    LogCapture log;
    odd.BuildVertexLight(record);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0], "Unsupported light type");
}

// Membership follows both the enabled flag and the game object's active state. Disabling takes a
// light out, and enabling appends it again, so its earlier place is lost.
TEST_F(LightTest, LightsAreListedWhileEnabledOnAnActiveObject)
{
    Light& first = NewLight(kLightPoint);
    Light& second = NewLight(kLightSpot);
    EXPECT_EQ(GetLightManager().GetAllLights().Count(), 2);
    first.SetEnabled(false);
    EXPECT_FALSE(first.IsInLightManager());
    first.SetEnabled(true);
    std::vector<Light*> order;
    for (Light* light : GetLightManager().GetAllLights())
        order.push_back(light);
    EXPECT_EQ(order, (std::vector<Light*>{&second, &first})) << "a returning light goes to the end";
    second.SetCullingMask(1u << 3);
    // The second argument is a layer number, not a mask: the light with bit 3 set is found for
    // layer 3 and not for layer 2.
    EXPECT_EQ(GetLightManager().GetLights(kLightSpot, 3), std::vector<Light*>{&second});
    EXPECT_TRUE(GetLightManager().GetLights(kLightSpot, 2).empty());
    GameObject* gameObject = second.GetGameObject();
    gameObject->Deactivate(0);
    EXPECT_EQ(GetLightManager().GetAllLights().Count(), 1);
}

// The light keeps its world position and matrices cached. Moving the transform has to refresh both
// without a call on the light, so the new position must map to the light's origin.
TEST_F(LightTest, MovingALightRefreshesItsCache)
{
    Light& light = NewLight(kLightPoint, Vector3f(1, 0, 0));
    light.GetGameObject()->QueryComponent<Transform>()->SetPosition(Vector3f(0, 5, 0));
    EXPECT_EQ(light.GetWorldPosition(), Vector3f(0, 5, 0));
    EXPECT_EQ(light.GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(0, 5, 0)), Vector3f(0, 0, 0));
}

// The halo strength of 0.5 scales both colour and size: red 1 becomes 127.5, rounded to 128, green
// 0.5 becomes 64, and range 10 gives size 5. The colour is set after the halo exists, so the
// change has to reach it.
TEST_F(LightTest, HaloFollowsTheLightAndItsColour)
{
    m_Settings->SetHaloStrength(0.5f);
    Light& light = NewLight(kLightPoint, Vector3f(1, 0, 0), 3);
    light.SetDrawHalo(true);
    ASSERT_NE(light.GetHaloHandle(), 0);
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    light.SetColor(ColorRGBA(1, 0.5f, 0, 1));
    // Refers into the manager's list, so it is not used once disabling the light has removed the
    // halo.
    const HaloManager::Halo& halo = m_Halos->GetHalos()[0];
    EXPECT_EQ(halo.color, ColorRGBA32(128, 64, 0, 128));
    EXPECT_EQ(halo.size, 5.0f);
    EXPECT_EQ(halo.layerBit, 1u << 3);
    EXPECT_EQ(halo.position, Vector3f(1, 0, 0));
    light.SetEnabled(false);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(m_Halos->GetHalos().empty());

    light.SetEnabled(true);
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    GameObject* gameObject = light.GetGameObject();
    // Index 0 is the transform and 1 the light. It is detached before being destroyed, so TearDown
    // does not meet it again on the game object.
    gameObject->RemoveComponentAtIndex(1);
    DestroySingleObject(&light);
    EXPECT_TRUE(m_Halos->GetHalos().empty()) << "a destroyed light takes its halo along";
    EXPECT_EQ(GetLightManager().GetAllLights().Count(), 0);
}

}  // namespace
