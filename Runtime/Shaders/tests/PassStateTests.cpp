// Pass render state: defaults and overrides of parsed passes, clamping into device states, the
// stencil faces by cull mode, the blend capability check, and the order and inputs of applying
// a state for a draw.
#include "PassTestSupport.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/tests/ShaderTestSupport.h"

#include <algorithm>

using namespace Quelmar;

namespace {

// Each test gets a recording device and a scoped global property sheet; the tests then read the
// cached device states or the list of recorded calls.
class PassStateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These three settings outlive a test, so they return to their defaults here. The error
        // pass in particular is handed over as a plain pointer to a pass that ends with its test.
        SetPassStencilStatesEnabled(true);
        SetSceneFogMode(0);
        SetErrorShaderPass(nullptr);
    }
    // Returns the entry cached under key 0, which exists after the build without any Apply; at()
    // throws if it is absent. The reference points into the pass, so the pass has to outlive it.
    const ShaderState::DeviceStates& KeyZero(const Pass& pass) { return pass.GetState().GetCachedDeviceStates().at(0); }

    ScopedTestDevice m_Device{new ProgramRecordingDevice()};
    ScopedGlobalPropertySheet m_GlobalSheet;
    PropertySheet* m_Global = m_GlobalSheet.Get();
};

struct ReloadCounter : ShaderStateOwner {
    int reloads = 0;
    void QueueForReload() override { ++reloads; }
};

TEST_F(PassStateTest, AnEmptyPassHasTheDefaultStates)
{
    PassPtr pass = BuildPass("");
    ASSERT_TRUE(pass);
    const ShaderState::DeviceStates& states = KeyZero(*pass);
    const GfxBlendState& blend = states.blend->sourceState;
    EXPECT_EQ(kBlendOne, blend.srcBlend);
    EXPECT_EQ(kBlendZero, blend.dstBlend);
    EXPECT_EQ(kBlendOne, blend.srcBlendAlpha);
    EXPECT_EQ(kBlendZero, blend.dstBlendAlpha);
    EXPECT_EQ(kBlendOpAdd, blend.blendOp);
    EXPECT_EQ(kColorWriteAll, blend.renderTargetWriteMask);
    // An absent alpha test is its own value, kFuncDisabled, while the depth and stencil defaults
    // are real comparisons.
    EXPECT_EQ(kFuncDisabled, blend.alphaTest);
    EXPECT_EQ(1, states.depth->sourceState.depthWrite);
    EXPECT_EQ(kFuncLEqual, states.depth->sourceState.depthFunc);
    EXPECT_EQ(kCullBack, states.raster->sourceState.cullMode);
    EXPECT_FALSE(states.raster->sourceState.HasPolygonOffset());
    const GfxStencilState& stencil = states.stencil->sourceState;
    EXPECT_EQ(0, stencil.stencilEnable);
    EXPECT_EQ(255, stencil.readMask);
    EXPECT_EQ(255, stencil.writeMask);
    EXPECT_EQ(kFuncAlways, stencil.stencilFuncFront);
    EXPECT_EQ(kFuncAlways, stencil.stencilFuncBack);
    EXPECT_TRUE(pass->GetState().IsStateSupported());
    EXPECT_EQ(kParserFogModeGlobal, pass->GetState().GetFogMode());
}

TEST_F(PassStateTest, TextOverridesReachTheDeviceStates)
{
    // Blend's second pair belongs to alpha, and Offset gives the slope factor first and the
    // constant bias second.
    PassPtr pass = BuildPass("ZTest Greater ZWrite Off Cull Off Blend SrcAlpha OneMinusSrcAlpha, One One "
                             "ColorMask RGB Offset -1, -2 AlphaTest Greater 0.5");
    ASSERT_TRUE(pass);
    const ShaderState::DeviceStates& states = KeyZero(*pass);
    EXPECT_EQ(kFuncGreater, states.depth->sourceState.depthFunc);
    EXPECT_EQ(0, states.depth->sourceState.depthWrite);
    EXPECT_EQ(kCullOff, states.raster->sourceState.cullMode);
    EXPECT_EQ(-1.0f, states.raster->sourceState.slopeScaledDepthBias);
    EXPECT_EQ(-2.0f, states.raster->sourceState.depthBias);
    const GfxBlendState& blend = states.blend->sourceState;
    EXPECT_EQ(kBlendSrcAlpha, blend.srcBlend);
    EXPECT_EQ(kBlendOneMinusSrcAlpha, blend.dstBlend);
    EXPECT_EQ(kBlendOne, blend.srcBlendAlpha);
    EXPECT_EQ(kBlendOne, blend.dstBlendAlpha);
    EXPECT_EQ(uint32_t(kColorWriteR | kColorWriteG | kColorWriteB), blend.renderTargetWriteMask);
    EXPECT_EQ(kFuncGreater, blend.alphaTest);
}

TEST_F(PassStateTest, OutOfRangePropertyValuesAreClamped)
{
    // The pass text names properties and no Apply runs, so the values must be in the global sheet
    // before the pass is built. 12 ends as kFuncAlways, -3 as kBlendZero, 31 as kColorWriteAll and
    // 7.5 as kCullBack: an out-of-range number still gives a valid device value.
    m_Global->SetFloat(FastPropertyName("_ZT"), 12.0f);
    m_Global->SetFloat(FastPropertyName("_Src"), -3.0f);
    m_Global->SetFloat(FastPropertyName("_Mask"), 31.0f);
    m_Global->SetFloat(FastPropertyName("_Cull"), 7.5f);
    PassPtr pass = BuildPass("ZTest [_ZT] Blend [_Src] Zero ColorMask [_Mask] Cull [_Cull]");
    ASSERT_TRUE(pass);
    const ShaderState::DeviceStates& states = KeyZero(*pass);
    EXPECT_EQ(kFuncAlways, states.depth->sourceState.depthFunc);
    EXPECT_EQ(kBlendZero, states.blend->sourceState.srcBlend);
    EXPECT_EQ(uint32_t(kColorWriteAll), states.blend->sourceState.renderTargetWriteMask);
    EXPECT_EQ(kCullBack, states.raster->sourceState.cullMode);
}

struct StencilCase {
    const char* state;
    int frontCompare, frontPass, backCompare, backPass;
    bool enabled;
};

TEST_F(PassStateTest, TheBothFacesStencilGroupServesFacesByCullMode)
{
    // A group without a face suffix fills only the faces that are drawn: with Cull Back the back
    // faces keep Always and Keep. CompBack and PassBack set the back faces even when those are
    // culled. Masks alone do not switch the stencil test on, as the last row shows.
    const StencilCase cases[] = {
        // Front faces culled: the group serves the back faces; the unset front group stays default.
        {"Cull Front Stencil { Comp Equal Pass Replace }", kFuncAlways, kStencilOpKeep, kFuncEqual, kStencilOpReplace, true},
        {"Cull Off Stencil { Comp Equal Pass Replace }", kFuncEqual, kStencilOpReplace, kFuncEqual, kStencilOpReplace, true},
        {"Cull Back Stencil { Comp Equal Pass Replace }", kFuncEqual, kStencilOpReplace, kFuncAlways, kStencilOpKeep, true},
        {"Cull Back Stencil { Comp Equal Pass Replace CompBack Less PassBack Zero }", kFuncEqual, kStencilOpReplace,
         kFuncLess, kStencilOpZero, true},
        {"Stencil { ReadMask 7 WriteMask 3 }", kFuncAlways, kStencilOpKeep, kFuncAlways, kStencilOpKeep, false},
    };
    for (const StencilCase& c : cases) {
        PassPtr pass = BuildPass(c.state);
        ASSERT_TRUE(pass) << c.state;
        const GfxStencilState& stencil = KeyZero(*pass).stencil->sourceState;
        EXPECT_EQ(c.frontCompare, stencil.stencilFuncFront) << c.state;
        EXPECT_EQ(c.frontPass, stencil.stencilPassOpFront) << c.state;
        EXPECT_EQ(c.backCompare, stencil.stencilFuncBack) << c.state;
        EXPECT_EQ(c.backPass, stencil.stencilPassOpBack) << c.state;
        EXPECT_EQ(c.enabled, stencil.stencilEnable != 0) << c.state;
    }
    PassPtr masks = BuildPass("Stencil { ReadMask 7 WriteMask 3 }");
    EXPECT_EQ(7, KeyZero(*masks).stencil->sourceState.readMask);
    EXPECT_EQ(3, KeyZero(*masks).stencil->sourceState.writeMask);
}

TEST_F(PassStateTest, BlendingNeedsTheDeviceCapabilities)
{
    struct Case {
        const char* state;
        bool minMax;
        bool supported;
    };
    // Flags that a case does not set keep the values of the override, under which the restricted
    // forms are refused. Position matters: DstColor is accepted as a source factor but not as a
    // destination, and SrcColor is refused as a source.
    const Case cases[] = {
        {"BlendOp Min", false, false},
        {"BlendOp Min", true, true},
        {"BlendOp Max", false, false},
        {"Blend One Zero BlendOp Add", false, true},
        {"Blend SrcColor Zero", false, false},
        {"Blend One DstColor", false, false},
        {"Blend DstColor Zero", false, true},
        {"Blend One Zero, SrcAlpha Zero", false, false},
        {"BlendOp Sub", false, false},
    };
    for (const Case& c : cases) {
        // A new override for each case keeps one case's flag from reaching the next, and it is set
        // before the build.
        ScopedGraphicsCapsOverride caps;
        caps.Caps().hasBlendMinMax = c.minMax;
        PassPtr pass = BuildPass(c.state);
        ASSERT_TRUE(pass) << c.state;
        EXPECT_EQ(c.supported, pass->GetState().IsStateSupported()) << c.state;
    }
    ScopedGraphicsCapsOverride caps;
    // With these three capabilities on, forms refused in the table are accepted; one state is
    // tried for each capability.
    caps.Caps().hasAllBlendFactors = caps.Caps().hasSeparateAlphaBlend = caps.Caps().hasBlendSubtract = true;
    for (const char* state : {"Blend SrcColor Zero", "Blend One Zero, SrcAlpha Zero", "BlendOp Sub"})
        EXPECT_TRUE(BuildPass(state)->GetState().IsStateSupported()) << state;
}

TEST_F(PassStateTest, FogFollowsTheGlobalFogValuesUnlessTheTextSetsThem)
{
    // The default fog properties name the device's built-in fog values, which the scene publishes.
    BuiltinShaderParams& builtins = GetGfxDevice()->GetBuiltinParamValues();
    // Start, end and density are single numbers carried in the first component; the other
    // components are zero.
    builtins.SetVectorParam(kShaderVecFogStart, Vector4f(3.0f, 0, 0, 0));
    builtins.SetVectorParam(kShaderVecFogEnd, Vector4f(30.0f, 0, 0, 0));
    builtins.SetVectorParam(kShaderVecFogDensity, Vector4f(0.125f, 0, 0, 0));
    builtins.SetVectorParam(kShaderVecFogColor, Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    SetSceneFogMode(1);
    PassPtr pass = BuildPass("");
    pass->GetState().Apply(0, nullptr, nullptr);
    const FogParams& fog = GetGfxDevice()->GetFogParams();
    EXPECT_EQ(1, fog.mode);
    EXPECT_EQ(3.0f, fog.start);
    EXPECT_EQ(30.0f, fog.end);
    EXPECT_EQ(0.125f, fog.density);
    EXPECT_EQ(0.75f, fog.color.b);

    // Values written in the pass win over the scene's: Exp gives mode 2 where the scene has 1, and
    // density 0.5 replaces 0.125.
    PassPtr own = BuildPass("Fog { Mode Exp Color (1, 0, 0, 1) Density 0.5 }");
    own->GetState().Apply(0, nullptr, nullptr);
    EXPECT_EQ(2, GetGfxDevice()->GetFogParams().mode);
    EXPECT_EQ(0.5f, GetGfxDevice()->GetFogParams().density);
    EXPECT_EQ(1.0f, GetGfxDevice()->GetFogParams().color.r);

    // The pass built earlier is applied again without a rebuild, so the scene's mode is read at
    // Apply and not fixed at build time.
    SetSceneFogMode(0);
    pass->GetState().Apply(0, nullptr, nullptr);
    EXPECT_EQ(0, GetGfxDevice()->GetFogParams().mode) << "the scene's fog is off";
}

TEST_F(PassStateTest, ApplySetsTheDeviceStatesAndHonoursTheStencilSwitch)
{
    PassPtr pass = BuildPass("ZTest Always Cull Front Stencil { Ref [_Ref] Comp Always Pass Replace }");
    // Set after the build, so the 3 in SetStencilState(3) shows that the reference is looked up
    // during Apply.
    m_Global->SetFloat(FastPropertyName("_Ref"), 3.0f);
    RecordingGfxDevice& device = m_Device.As<RecordingGfxDevice>();
    // Drops the calls recorded so far, so that the exact comparison covers just this Apply.
    device.ClearCalls();
    EXPECT_EQ(nullptr, pass->GetState().Apply(0, nullptr, nullptr)) << "no vertex program";
    // The comparison includes the order of the calls. The 8 comes from ZTest Always and the 1 from
    // Cull Front.
    const std::vector<std::string> expected = {"SetShadersThreadable()", "SetBlendState()", "SetDepthState(8)",
                                               "SetRasterState(1)", "SetStencilState(3)"};
    EXPECT_EQ(expected, device.GetCalls());

    // The switch takes effect without a rebuild: the same pass now leaves the stencil call out.
    SetPassStencilStatesEnabled(false);
    device.ClearCalls();
    pass->GetState().Apply(0, nullptr, nullptr);
    EXPECT_EQ(0, device.CountCalls("SetStencilState"));
}

TEST_F(PassStateTest, StatesReadingPropertiesMissingFromTheDefaultSheetAreKeyedOnEveryApply)
{
    std::vector<ShaderPropertyID> shaderProperties;
    // _Declared is put into the default sheet and _CullOnlyGlobal is not, so only the latter makes
    // the state depend on missing properties; both are collected, hence the count of 2.
    PassPtr pass = BuildPass("Cull [_CullOnlyGlobal] ZTest [_Declared]");
    PropertySheet* defaults = new PropertySheet();
    defaults->SetFloat(FastPropertyName("_Declared"), 4.0f);
    pass->GetState().CollectPropertyUse(defaults, shaderProperties);
    EXPECT_TRUE(pass->GetState().DependsOnMissingProperties());
    EXPECT_EQ(2u, shaderProperties.size());

    RecordingGfxDevice& device = m_Device.As<RecordingGfxDevice>();
    // The key passed to Apply stays 0, yet the raster state follows the global value. The return
    // to 0 in the third round finds the entry from the first, so the cache ends with three: key 0,
    // cull 0 and cull 1.
    for (float cull : {0.0f, 1.0f, 0.0f}) {
        m_Global->SetFloat(FastPropertyName("_CullOnlyGlobal"), cull);
        device.ClearCalls();
        pass->GetState().Apply(0, defaults, nullptr);
        EXPECT_EQ(1, device.CountCalls(("SetRasterState(" + std::to_string(int(cull)) + ")").c_str())) << cull;
    }
    EXPECT_EQ(3u, pass->GetState().GetCachedDeviceStates().size()) << "key 0 and one entry per distinct value";

    PassPtr declared = BuildPass("ZTest [_Declared]");
    declared->GetState().CollectPropertyUse(defaults, shaderProperties);
    EXPECT_FALSE(declared->GetState().DependsOnMissingProperties());
    defaults->Release();
}

TEST_F(PassStateTest, PropertyReferencesAreRegisteredOnce)
{
    std::vector<ShaderPropertyID> properties;
    // _Tint is named by both Color and constantColor, so it is the name that would be listed twice
    // if registration did not look for duplicates.
    PassPtr pass = BuildPass("Cull [_DepthOnly] AlphaTest Greater [_Cut] Color [_Tint] Material { Diffuse (1, [_G], 0, 1) } "
                             "SetTexture [_MainTex] { constantColor [_Tint] combine texture * constant }",
                             &properties);
    ASSERT_TRUE(pass);
    const ShaderPropertyID tint = GetShaderPropertyID("_Tint");
    for (const char* name : {"_Tint", "_G", "_Cut", "_MainTex"}) {
        EXPECT_EQ(1, std::count(properties.begin(), properties.end(), GetShaderPropertyID(name))) << name;
        EXPECT_TRUE(pass->GetPropertyUse().Contains(GetShaderPropertyID(name))) << name;
    }
    EXPECT_EQ(0, std::count(properties.begin(), properties.end(), GetShaderPropertyID("_DepthOnly")))
        << "device-state values are collected after the build";
    for (ShaderPropertyID fog : {GetShaderPropertyID("orvel_FogStart"), GetShaderPropertyID("orvel_FogColor")})
        EXPECT_EQ(0, std::count(properties.begin(), properties.end(), fog)) << "built-ins are never recorded";
    ASSERT_EQ(1u, pass->GetStages().size());
    EXPECT_EQ(tint, pass->GetStages()[0].constantColor.vectorProperty);
    EXPECT_TRUE(pass->GetStages()[0].hasConstantColor);
}

TEST_F(PassStateTest, TextureStagesKeepTheirDefaultsWithoutAConstantColour)
{
    PassPtr pass = BuildPass("SetTexture [_MainTex] { Matrix [_M] combine texture }");
    ASSERT_EQ(1u, pass->GetStages().size());
    const TextureStage& stage = pass->GetStages()[0];
    EXPECT_EQ(GetShaderPropertyID("_MainTex"), stage.texture);
    EXPECT_EQ(GetShaderPropertyID("_M"), stage.matrix);
    EXPECT_FALSE(stage.hasConstantColor);
    // Without constantColor the four components stay at literal zero, and hasConstantColor is what
    // tells this apart from a zero colour written in the text.
    for (const StateValue* component :
         {&stage.constantColor.r, &stage.constantColor.g, &stage.constantColor.b, &stage.constantColor.a})
        EXPECT_EQ(StateValue(0.0f), *component);
}

TEST_F(PassStateTest, AMissingVertexVariantDrawsWithTheErrorShadersPrograms)
{
    const std::string vertexAndFragment = "Program \"vp\" { SubProgram \"gles \" { \"!!GLES error vp\" } } "
                                          "Program \"fp\" { SubProgram \"gles \" { \"!!GLES error fp\" } }";
    PassPtr errorPass = BuildPass(vertexAndFragment);
    SetErrorShaderPass(errorPass.get());
    // This pass has a fragment program but no vertex program, which is enough for Apply to fall
    // back.
    PassPtr pass = BuildPass("Program \"fp\" { SubProgram \"gles \" { \"!!GLES own fp\" } }");
    ASSERT_TRUE(pass->GetState().GetProgram(kProgramKindFragment) != nullptr);
    ReloadCounter owner;
    ProgramRecordingDevice& device = m_Device.As<ProgramRecordingDevice>();
    device.shadersSet.clear();
    const VertexChannelBindings* channels = pass->GetState().Apply(0, nullptr, &owner);
    // Apply asks the owner for one reload and binds both error programs in a single call, so the
    // pass's own fragment program is not paired with a foreign vertex program.
    EXPECT_EQ(1, owner.reloads);
    ASSERT_EQ(1u, device.shadersSet.size());
    EXPECT_EQ("SetShaders(-PP---)", device.shadersSet[0]) << "both error programs are bound";
    EXPECT_NE(nullptr, channels) << "the inputs of the error shader's vertex program";

    // Applied directly, the error pass has its vertex variant, so no reload is queued though the
    // same two slots are filled.
    owner.reloads = 0;
    errorPass->GetState().Apply(0, nullptr, &owner);
    EXPECT_EQ(0, owner.reloads);
    EXPECT_EQ("SetShaders(-PP---)", device.shadersSet.back());
}

}  // namespace
