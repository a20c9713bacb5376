/*
 * Sets values on the scene's render settings, applies them, and reads back what the recording
 * device received as built-in shader parameters. The settings object, the device and the halo
 * manager come from the light fixture and are shared within a test, so each test sets what it
 * depends on before it applies. Besides fog and ambient light, the tests cover the defaults and
 * their clamping, the spot cookie, a field name alias, and the refresh of lights when the settings
 * wake.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <cmath>

#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Shaders/ShaderState.h"

namespace {

// An alias is enough here: the tests get a suite name of their own and use the light fixture
// unchanged.
typedef LightTest RenderSettingsTest;

TEST_F(RenderSettingsTest, FogReachesTheDeviceOnlyWhenOn)
{
    struct Case {
        bool fog;
        int mode;
        float start, end, density;
    };
    // The start, end and density here are what the device should receive, not what is set. The
    // loop sets 5, 50 and 0.25 in each case; with fog off the device gets 10000, 20000 and 0
    // instead, which pushes the fog far away and gives it no density.
    const Case cases[] = {
        {false, kFogLinear, 10000, 20000, 0},
        {true, kFogLinear, 5, 50, 0.25f},
        {true, kFogExp, 5, 50, 0.25f},
    };
    const BuiltinShaderParams& params = m_Device->GetBuiltinParamValues();
    for (const Case& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        m_Settings->SetFogMode(c.mode);
        m_Settings->SetLinearFogRange(5, 50);
        m_Settings->SetFogDensity(0.25f);
        m_Settings->SetFogColor(ColorRGBA(0.5f, 0.25f, 1, 0.5f));
        m_Settings->ApplyFog();
        EXPECT_EQ(Quelmar::GetSceneFogMode(), c.fog ? c.mode : int(kFogDisabled));
        // Start, end and density are single numbers, and each is repeated in all four components
        // of its vector.
        EXPECT_EQ(params.GetVectorParam(kShaderVecFogStart), Vector4f(c.start, c.start, c.start, c.start));
        EXPECT_EQ(params.GetVectorParam(kShaderVecFogEnd), Vector4f(c.end, c.end, c.end, c.end));
        EXPECT_EQ(params.GetVectorParam(kShaderVecFogDensity), Vector4f(c.density, c.density, c.density, c.density));
        EXPECT_EQ(params.GetVectorParam(kShaderVecFogColor), Vector4f(0.5f, 0.25f, 1, 0.5f));
    }
}

TEST_F(RenderSettingsTest, FogFactorIsExponentialSquaredInEveryMode)
{
    m_Settings->SetFogDensity(0.1f);
    EXPECT_EQ(m_Settings->CalcFogFactor(10.0f), 0.0f) << "fog off";
    m_Settings->SetUseFog(true);
    for (int mode : {int(kFogLinear), int(kFogExp), int(kFogExp2)})
    {
        m_Settings->SetFogMode(mode);
        // Density 0.1 times distance 10 gives an exponent of 1, so the factor is 1 - e^-1, about
        // 0.632. The mode does not change it; only switching fog off does, which gives 0.
        EXPECT_FLOAT_EQ(m_Settings->CalcFogFactor(10.0f), 1.0f - std::exp(-1.0f)) << mode;
    }
}

TEST_F(RenderSettingsTest, AmbientReachesTheDeviceHalved)
{
    m_Settings->SetAmbientLight(ColorRGBA(1, 1, 1, 1));
    m_Settings->SetupAmbient();
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient),
              Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // In linear space the colour is converted from sRGB first and halved afterwards.
    TestColorSpace() = kActiveColorSpaceLinear;
    m_Settings->SetAmbientLight(ColorRGBA(0.5f, 0.04045f, 1, 1));
    m_Settings->SetupAmbient();
    const Vector4f ambient = m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightModelAmbient);
    // 0.5 lies on the power part of the sRGB curve: it converts to about 0.214 and is halved to
    // about 0.107.
    EXPECT_NEAR(ambient.x, std::pow((0.5f + 0.055f) / 1.055f, 2.4f) * 0.5f, 1e-6f);
    // 0.04045 is the last value on the straight part of the curve, so it is divided by 12.92 and
    // then halved, giving about 0.00157.
    EXPECT_FLOAT_EQ(ambient.y, 0.04045f / 12.92f * 0.5f);
    EXPECT_EQ(ambient.w, 0.5f);
}

TEST_F(RenderSettingsTest, ResetDefaultsAndConsistencyClamps)
{
    // Read before any setter is called, so these are the defaults.
    EXPECT_EQ(m_Settings->GetAmbientLight(), ColorRGBA(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(m_Settings->GetHaloStrength(), 0.5f);
    EXPECT_EQ(m_Settings->GetFlareStrength(), 1.0f);
    EXPECT_EQ(m_Settings->GetFlareFadeSpeed(), 3.0f);
    EXPECT_FALSE(m_Settings->GetUseFog());
    EXPECT_EQ(m_Settings->GetFogMode(), int(kFogExp2));
    EXPECT_EQ(m_Settings->GetFogColor(), ColorRGBA(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m_Settings->GetFogDensity(), 0.01f);
    // Both values are out of range: after CheckConsistency the density of 3 has come down to 1 and
    // the strength of -1 has come up to 0.
    m_Settings->SetFogDensity(3.0f);
    m_Settings->SetHaloStrength(-1.0f);
    m_Settings->CheckConsistency();
    EXPECT_EQ(m_Settings->GetFogDensity(), 1.0f);
    EXPECT_EQ(m_Settings->GetHaloStrength(), 0.0f);
}

TEST_F(RenderSettingsTest, SpotCookieFallsBackToTheBuiltInResourceOrNone)
{
    EXPECT_EQ(m_Settings->GetSpotCookie(), nullptr) << "no \"Soft.psd\" resource: no cookie";
    Light& spot = NewLight(kLightSpot);
    EXPECT_EQ(spot.GetLightTextureID(), 0);
    TestCookie& cookie = NewCookie(kTexDim2D, 8, 8);
    m_Settings->SetSpotCookie(&cookie);
    EXPECT_EQ(m_Settings->GetSpotCookie(), &cookie);
}

TEST_F(RenderSettingsTest, OlderAmbientFieldNameIsAnAlias)
{
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(aliases, nullptr);
    // The key pairs the class name with the current field name, and the entry holds the other
    // names accepted for that field.
    auto found = aliases->find(std::make_pair("RenderSettings", "m_AmbientLight"));
    ASSERT_NE(found, aliases->end());
    EXPECT_EQ(found->second.count("m_Ambient"), 1u);
}

TEST_F(RenderSettingsTest, WakingRefreshesEveryLightsHaloAndTurnsFixedFunctionLightsOff)
{
    Light& light = NewLight(kLightPoint);
    light.SetDrawHalo(true);
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    EXPECT_EQ(m_Halos->GetHalos()[0].size, 5.0f);
    GfxVertexLight record;
    // A white light is put in slot 0 so that the zero colour read at the end shows that waking
    // turned it off.
    record.color = ColorRGBA(1, 1, 1, 1);
    m_Device->SetLight(0, record);
    m_Settings->SetHaloStrength(1.0f);
    m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Halo size scales with strength: 5 at the default strength of 0.5, so 10 at strength 1.
    EXPECT_EQ(m_Halos->GetHalos()[0].size, 10.0f);
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0), Vector4f(0, 0, 0, 0));
}

}  // namespace
