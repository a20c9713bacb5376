/*
 * Runs light selection for a single test object and checks which lights end up per pixel, per
 * vertex or in spherical harmonics (SH). Add fills m_Active, Compute indexes that list and runs
 * ComputeForwardLights, and the tests read the resulting block. The block lies inside m_Buffer, so
 * a reference to it lasts only until the next Compute. Later tests pass a block, SH values or a
 * vertex light list to the setup functions and read the shader parameters back from m_Device.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <cmath>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {

// The lit object is a box of half size 0.5 at the origin with an identity matrix, so a light's
// position is also its offset from the object's centre.
class ForwardLightsTest : public LightTest {
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        m_Info.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        // Local and world bounds agree because the matrix is identity and the scale is 1. A test
        // may replace one of them alone, as the range test does with localAABB.
        m_Info.localAABB = m_Info.worldAABB;
        m_Info.invScale = 1.0f;
        m_Info.worldMatrix.SetIdentity();
    }

    /// Adds the light as a visible active light (or as the main light).
    Light& Add(int type, const Vector3f& position, int renderMode = kLightRenderModeAuto)
    {
        Light& light = NewLight(type, position);
        // The mode is set on the light and again in its ActiveLight entry, so both sources agree
        // whichever one the selection reads.
        light.SetRenderMode(renderMode);
        ActiveLight active;
        active.light = &light;
        active.type = type;
        active.renderMode = renderMode;
        active.cullingMask = light.GetCullingMask();
        active.onScreen = true;
        m_Active.lights.push_back(active);
        // The count grows for a light of any type, and onScreen is true for each. A test that
        // needs off-screen lights has to overwrite the counts after its Add calls.
        ++m_Active.visiblePointCount;
        return light;
    }

    // The returned reference points into m_Buffer. A second Compute clears that buffer, so read
    // all you need from one block before asking for the next.
    const ForwardLightsBlock& Compute(int pixelLightCount, bool lightmapped = false, bool vertexLitPass = false,
                                      const ColorRGBA& ambient = ColorRGBA(0, 0, 0, 0))
    {
        m_Indices.clear();
        // Indices follow the order of the Add calls, so entry 0 is the light added first.
        for (size_t i = 0; i < m_Active.lights.size(); ++i)
            m_Indices.push_back(int32_t(i));
        m_Buffer.clear();
        const size_t offset =
            ComputeForwardLights(m_Indices.data(), int(m_Indices.size()), m_Active, ForwardLitObject{&m_Info, 0},
                                 lightmapped, false, vertexLitPass, pixelLightCount, false, ambient, m_Buffer);
        // data() is read after the call, since filling the buffer may move its storage. The offset
        // stays valid across such a move, where an earlier pointer would not.
        return *reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data() + offset);
    }

    std::vector<const Light*> PixelLights(const ForwardLightsBlock& block) const
    {
        std::vector<const Light*> lights;
        // The block keeps one array with the pixel lights first and the vertex lights straight
        // after them.
        for (int i = 0; i < block.pixelLightCount; ++i)
            lights.push_back(block.GetLights()[i]->light);
        return lights;
    }
    std::vector<const Light*> VertexLights(const ForwardLightsBlock& block) const
    {
        std::vector<const Light*> lights;
        // With 2 pixel lights and 3 vertex lights, the vertex lights sit in slots 2, 3 and 4.
        for (int i = 0; i < block.vertexLightCount; ++i)
            lights.push_back(block.GetLights()[block.pixelLightCount + i]->light);
        return lights;
    }
    static bool ShHasOnlyAmbient(const ForwardLightsBlock& block)
    {
        // Coefficients are stored as sh[3 * k + channel], so floats 0 to 2 are the constant term
        // that carries the ambient colour. The scan starts at 3 and wants exact zeros, which hold
        // only if no light was added to the higher terms.
        for (int i = 3; i < kSHFloatCount; ++i)
            if (block.sh[i] != 0.0f)
                return false;
        return true;
    }

    TransformInfo m_Info;
    ActiveLights m_Active;
    dynamic_array<int32_t> m_Indices;
    dynamic_array<uint8_t> m_Buffer;
};

// Both lights are 3 units away, so the render mode alone separates them. The important one gets a
// pixel pass even with a pixel light count of 0. Nothing is dropped at either cut, so both blends
// stay at 1.
TEST_F(ForwardLightsTest, WithoutPixelLightsOnlyImportantLightsGetAdditivePasses)
{
    Light& important = Add(kLightPoint, Vector3f(3, 0, 0), kLightRenderModeImportant);
    Light& automatic = Add(kLightPoint, Vector3f(0, 3, 0));
    const ForwardLightsBlock& block = Compute(0);
    EXPECT_EQ(PixelLights(block), std::vector<const Light*>{&important});
    EXPECT_EQ(VertexLights(block), std::vector<const Light*>{&automatic});
    EXPECT_EQ(block.mainLight, nullptr);
    EXPECT_EQ(block.lastPixelLightBlend, 1.0f);
    EXPECT_EQ(block.lastVertexLightBlend, 1.0f);
}

TEST_F(ForwardLightsTest, LightmappedObjectsKeepOnlyTheAmbientTerm)
{
    Add(kLightPoint, Vector3f(3, 0, 0));
    Add(kLightDirectional, Vector3f(0, 0, 0), kLightRenderModeNotImportant);
    const ForwardLightsBlock& block = Compute(0, true, false, ColorRGBA(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(block.vertexLightCount, 0);
    EXPECT_EQ(block.pixelLightCount, 0);
    EXPECT_TRUE(ShHasOnlyAmbient(block));
    // 3.54491 is the reciprocal of the constant SH basis value 0.282095, so evaluating the term
    // gives the ambient colour back. Red is stored as 0.2 * 3.54491, about 0.709.
    EXPECT_FLOAT_EQ(block.sh[0], 0.2f * 3.54491f);
    EXPECT_FLOAT_EQ(block.sh[2], 0.6f * 3.54491f);
}

TEST_F(ForwardLightsTest, FiveEqualPointLightsGiveFourVertexLightsAndOneInSH)
{
    // All five lights are at distance 3 and equally important. Four fill the vertex slots and the
    // fifth goes into SH, which is why the higher coefficients are no longer zero.
    const Vector3f positions[] = {Vector3f(3, 0, 0), Vector3f(-3, 0, 0), Vector3f(0, 3, 0), Vector3f(0, -3, 0),
                                  Vector3f(0, 0, 3)};
    for (const Vector3f& position : positions)
        Add(kLightPoint, position);
    const ForwardLightsBlock& block = Compute(0);
    EXPECT_EQ(block.pixelLightCount, 0);
    EXPECT_EQ(block.vertexLightCount, 4);
    EXPECT_FALSE(ShHasOnlyAmbient(block));
    // The fourth and fifth lights tie, so the gap between them is 0 and the last vertex light is
    // blended out fully. The pixel blend stays at 1 because there is no pixel light to fade.
    EXPECT_EQ(block.lastVertexLightBlend, 0.0f) << "t = 0 / 0.001";
    EXPECT_EQ(block.lastPixelLightBlend, 1.0f);
}

// Both rounds cut between the second and third light, and only the first light's mode differs. The
// fade at the cut therefore depends on the first light too, not just on the two lights beside the
// cut.
TEST_F(ForwardLightsTest, ImportanceGapsOfAThousandNeverCrossFade)
{
    for (int renderMode : {int(kLightRenderModeImportant), int(kLightRenderModeAuto)})
    {
        // Without the clear, the second round would add its four lights to those of the first.
        m_Active.Clear();
        Light& first = Add(kLightPoint, Vector3f(1, 0, 0), renderMode);
        Light& second = Add(kLightPoint, Vector3f(2, 0, 0));
        Add(kLightPoint, Vector3f(3, 0, 0));
        Add(kLightPoint, Vector3f(4, 0, 0));
        const ForwardLightsBlock& block = Compute(2);
        EXPECT_EQ(PixelLights(block), (std::vector<const Light*>{&first, &second}));
        if (renderMode == kLightRenderModeImportant)
        {
            EXPECT_EQ(block.lastPixelLightBlend, 1.0f);
            EXPECT_EQ(block.lastVertexLightBlend, 1.0f);
            EXPECT_EQ(block.vertexLightCount, 2);
        }
        else
        {
            EXPECT_GT(block.lastPixelLightBlend, 0.0f);
            EXPECT_LT(block.lastPixelLightBlend, 1.0f);
            // Lights three and four plus the faded second make 3. The second light is then in the
            // block twice, as the last pixel light and as the first vertex light, so the block has
            // 5 entries for 4 lights. ASSERT is used because the next line indexes the list.
            ASSERT_EQ(block.vertexLightCount, 3);
            EXPECT_EQ(VertexLights(block)[0], &second) << "the faded pixel light goes on per vertex";
        }
    }
}

TEST_F(ForwardLightsTest, TheCameraMainLightLightsTheBasePass)
{
    Light& sun = Add(kLightDirectional, Vector3f(0, 0, 0));
    // The flag names no light. The sun is added first, so it is entry 0 and becomes the main
    // light, and it must then be absent from the pixel lights.
    m_Active.hasMainLight = true;
    Light& point = Add(kLightPoint, Vector3f(2, 0, 0));
    const ForwardLightsBlock& block = Compute(4);
    ASSERT_NE(block.mainLight, nullptr);
    EXPECT_EQ(block.mainLight->light, &sun);
    EXPECT_EQ(PixelLights(block), std::vector<const Light*>{&point});
}

TEST_F(ForwardLightsTest, OffScreenLightsOnlyReachVertexLitPasses)
{
    Add(kLightPoint, Vector3f(2, 0, 0));
    Add(kLightPoint, Vector3f(3, 0, 0));
    // The counts split the list by position: the light at 2 stays visible and the one at 3 becomes
    // off-screen. They are set after Add, which counted both as visible.
    m_Active.visiblePointCount = 1;
    m_Active.offScreenPointCount = 1;
    EXPECT_EQ(Compute(4).pixelLightCount, 1);
    const ForwardLightsBlock& vertexLit = Compute(4, false, true);
    EXPECT_EQ(vertexLit.vertexLightCount, 2);
    // ShHasOnlyAmbient skips the first three floats, so sh[0] is checked separately. The ambient
    // passed in is black, so a light leaking into SH would show up there.
    EXPECT_TRUE(ShHasOnlyAmbient(vertexLit) && vertexLit.sh[0] == 0.0f);
}

// A light at the object's centre has no direction. Basis terms with a factor of x, y or z vanish,
// which leaves the constant term (k = 0) and the fixed part of the zonal term (k = 6).
TEST_F(ForwardLightsTest, LightAtTheCentreTouchesOnlyTheConstantAndZonalTerms)
{
    Light& light = NewLight(kLightPoint, Vector3f(0, 0, 0));
    float sh[kSHFloatCount] = {};
    AddLightToSH(m_Info, light, sh, 1.0f);
    for (int k = 0; k < kSHCoefficientCount; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(sh[3 * k + c] != 0.0f, k == 0 || k == 6) << k;
    // Index 18 is 3 * 6 + 0, the red channel of the zonal term. That basis function is 0.946175 *
    // (z * z - 1/3), so z = 0 leaves the factor -1/3 and a ratio of about -1.118.
    EXPECT_NEAR(sh[18] / sh[0], 0.946175f * (-1.0f / 3.0f) / 0.282095f, 1e-5f);
}

TEST_F(ForwardLightsTest, ObjectsLargerThanTheRangeAreScaledDown)
{
    Light& light = NewLight(kLightPoint, Vector3f(0, 0, 0));
    light.SetRange(2.0f);
    // Only the local bounds grow. The world bounds stay centred on the light, so the direction
    // remains zero and just the size matters.
    m_Info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(4, 4, 4));
    float sh[kSHFloatCount] = {};
    AddLightToSH(m_Info, light, sh, 1.0f);
    // The squared half diagonal is 4 * 4 + 4 * 4 + 4 * 4 = 48. The light's squared range is 2 * 2
    // = 4, so its contribution shrinks by 4 / 48, about 0.083.
    const float r2 = 48.0f;
    const float expected = (4.0f / r2) * light.AttenuateApproximately(r2) * 2.0f * 2.95679f * 0.282095f;
    EXPECT_NEAR(sh[0], expected, 1e-7f);
}

TEST_F(ForwardLightsTest, AmbientSHReachesShadersAsTheAmbientColour)
{
    float sh[kSHFloatCount] = {};
    // The inverse of the scaling seen in the lightmap test: 0.25 * 3.54491 has to arrive as 0.25
    // in the w component. The three channels differ so that a swapped channel would be noticed.
    sh[0] = 0.25f * 3.54491f;
    sh[1] = 0.5f * 3.54491f;
    sh[2] = 0.75f * 3.54491f;
    SetSHConstants(sh);
    const BuiltinShaderParams& params = m_Device->GetBuiltinParamValues();
    EXPECT_NEAR(params.GetVectorParam(kShaderVecSHAr).w, 0.25f, 1e-5f);
    EXPECT_NEAR(params.GetVectorParam(kShaderVecSHAg).w, 0.5f, 1e-5f);
    EXPECT_NEAR(params.GetVectorParam(kShaderVecSHAb).w, 0.75f, 1e-5f);
    EXPECT_EQ(params.GetVectorParam(kShaderVecSHBr), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(params.GetVectorParam(kShaderVecSHC), Vector4f(0, 0, 0, 1));
}

TEST_F(ForwardLightsTest, BasePassSetsVertexLightsAndTheMainLight)
{
    Light& a = Add(kLightPoint, Vector3f(1, 2, 3));
    a.SetRange(5.0f);
    Add(kLightPoint, Vector3f(-1, -2, -3));
    const ForwardLightsBlock& block = Compute(0);
    ASSERT_EQ(block.vertexLightCount, 2);
    SetupForwardBasePass(block);
    const BuiltinShaderParams& params = m_Device->GetBuiltinParamValues();
    EXPECT_TRUE(ActiveShaderKeywords().IsEnabled(kKeywordVertexLightOn));
    const Vector4f x = params.GetVectorParam(kShaderVec4LightPosX0);
    // The two lights are equally far from the object, so either may come first. Slots are stored
    // by component, with all x positions in one vector, and the two unused slots stay 0.
    EXPECT_TRUE((x == Vector4f(1, -1, 0, 0)) || (x == Vector4f(-1, 1, 0, 0)));
    const Vector4f attenuation = params.GetVectorParam(kShaderVec4LightAtten0);
    // Unused slots get an attenuation of 1 with a black colour, so they add no light.
    EXPECT_EQ(attenuation.z, 1.0f);
    EXPECT_EQ(attenuation.w, 1.0f);
    // The base pass writes 2 into this slot, whereas SetupVertexLights writes 1 for the same kind
    // of light in the last test.
    EXPECT_EQ(params.GetVectorParam(kShaderVecLightColor0), Vector4f(2, 2, 2, 2));
    EXPECT_EQ(params.GetVectorParam(kShaderVecLightColor0 + 2), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(params.GetVectorParam(kShaderVecLightColor0Forward), Vector4f(0, 0, 0, 0)) << "no main light";

    m_Active.Clear();
    Add(kLightDirectional, Vector3f(0, 0, 0));
    m_Active.hasMainLight = true;
    // The second setup runs on the same device, so it must switch off the vertex light keyword
    // left on by the first. params is a reference and shows the new values.
    SetupForwardBasePass(Compute(0));
    EXPECT_FALSE(ActiveShaderKeywords().IsEnabled(kKeywordVertexLightOn));
    // A w of 0 marks a direction instead of a position. It points towards the light, against the
    // +Z axis along which the light shines.
    EXPECT_EQ(params.GetVectorParam(kShaderVecWorldSpaceLightPos0), Vector4f(0, 0, -1, 0));
    EXPECT_EQ(params.GetVectorParam(kShaderVecLightColor0Forward), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(EnabledLightKeyword(), int(kKeywordDirectional));
}

TEST_F(ForwardLightsTest, VertexLitPathTakesTheMostImportantLightsUpToTheDeviceLimit)
{
    for (int i = 0; i < 10; ++i)
        Add(kLightPoint, Vector3f(float(i + 1), 0, 0));
    m_Indices.clear();
    // The indices go in from farthest to nearest, so the test cannot pass by keeping the input
    // order.
    for (int i = 9; i >= 0; --i)
        m_Indices.push_back(i);
    m_Buffer.clear();
    const size_t offset = SelectVertexLights(m_Indices.data(), int(m_Indices.size()), m_Active, m_Info, m_Buffer);
    const VertexLightsBlock& block = *reinterpret_cast<const VertexLightsBlock*>(m_Buffer.data() + offset);
    EXPECT_EQ(block.lightCount, std::min(int(GetGraphicsCaps().maxLights), 8));
    // The block points at entries of m_Active.lights, so no light may be added before
    // SetupVertexLights has read them.
    EXPECT_EQ(block.GetLights()[0], &m_Active.lights[0]) << "the nearest light first";
    SetupVertexLights(block.lightCount, block.GetLights());
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0), Vector4f(1, 1, 1, 1));
}

}  // namespace
