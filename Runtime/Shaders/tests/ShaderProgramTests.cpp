// GPU programs of passes: variant choice by keyword score and its cache, support, shadow
// keywords, and building programs from parsed sub-programs on a device that compiles stand-ins.
#include "PassTestSupport.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PassParameterHash.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"

using namespace Quelmar;

namespace {

// Lets unique_ptr give up a Program through Release() instead of delete. It is not called for a
// null pointer, so no check is needed.
struct ProgramReleaser {
    void operator()(Program* program) const { program->Release(); }
};
typedef std::unique_ptr<Program, ProgramReleaser> ProgramPtr;

// Sets one bit per keyword, at the index its name is given, so naming a keyword twice changes
// nothing and an empty list gives 0. The shift needs indices below 64.
uint64_t Mask(std::initializer_list<const char*> names)
{
    uint64_t mask = 0;
    for (const char* name : names)
        mask |= uint64_t(1) << GetShaderKeywordIndex(name);
    return mask;
}

/// A sub-program the stand-in device compiles (or fails to).
SubProgram* MakeSubProgram(bool compiles = true)
{
    // The errors are dropped on return; tests see a failed compile through the support flags. The
    // new object is passed on to AddVariant, and no test deletes it.
    ShaderErrors errors;
    return new SubProgram(compiles ? "!!GLES variant" : "!!GLES FAIL", errors, nullptr);
}

// Each test starts with a fresh recording device, installed before the body runs. Its compile
// counter is set to 0 by the tests that read it, right before the build they measure.
class ShaderProgramTest : public ::testing::Test {
protected:
    ProgramRecordingDevice& Device() { return m_Device.As<ProgramRecordingDevice>(); }
    ScopedTestDevice m_Device{new ProgramRecordingDevice()};
};

// The winner is an index into variants, in the order they are added.
struct VariantCase {
    const char* title;
    std::vector<std::vector<const char*>> variants;
    std::vector<const char*> enabled;
    int winner;
};

TEST_F(ShaderProgramTest, TheBestScoringVariantWinsAndTiesGoToTheFirst)
{
    // A wanted keyword that is enabled adds 1, one that is not enabled takes away 16. In the
    // second case {KW_A, KW_B} scores 1 - 16 = -15 and loses to the empty variant's 0. In the last
    // case the lone variant is below zero and is still returned, so a program with variants always
    // has an answer here.
    const VariantCase cases[] = {
        {"more matching keywords win", {{"KW_A"}, {"KW_A", "KW_B"}, {}}, {"KW_A", "KW_B"}, 1},
        {"a missing keyword costs 16", {{"KW_A", "KW_B"}, {}}, {"KW_A"}, 1},
        {"ties go to the first added", {{"KW_A"}, {"KW_B"}}, {"KW_A", "KW_B"}, 0},
        {"a negative score still gives a variant", {{"KW_B"}}, {"KW_A"}, 0},
    };
    for (const VariantCase& c : cases) {
        ProgramPtr program(new Program(int(c.variants.size()), kProgramKindVertex));
        std::vector<SubProgram*> added;
        for (const auto& names : c.variants) {
            uint64_t mask = 0;
            for (const char* name : names)
                mask |= Mask({name});
            added.push_back(MakeSubProgram());
            program->AddVariant(added.back(), mask);
        }
        uint64_t enabled = 0;
        for (const char* name : c.enabled)
            enabled |= Mask({name});
        EXPECT_EQ(added[size_t(c.winner)], program->GetVariant(enabled)) << c.title;
        // Asks again with the same mask, so that the cached answer is held to the first one.
        EXPECT_EQ(added[size_t(c.winner)], program->GetVariant(enabled)) << c.title << " (cached)";
        EXPECT_TRUE(program->IsSupported()) << c.title;
    }
    EXPECT_EQ(-15, ScoreVariant(Mask({"KW_A", "KW_B"}), Mask({"KW_A"})));
}

TEST_F(ShaderProgramTest, SupportNeedsVariantsOrAnIdAndNoFailure)
{
    // Without variants and without an id there is nothing to run: no support, a null variant and
    // no channels, but no failure on asking.
    ProgramPtr empty(new Program(0, kProgramKindVertex));
    EXPECT_FALSE(empty->IsSupported());
    EXPECT_EQ(nullptr, empty->GetVariant(0));
    EXPECT_EQ(0u, empty->ComputeChannels());

    ProgramPtr withID(new Program(0, kProgramKindVertex));
    // An id alone is enough for support, even with no variant added.
    withID->SetGpuProgramID(3);
    EXPECT_TRUE(withID->IsSupported());

    ProgramPtr failing(new Program(2, kProgramKindVertex));
    failing->AddVariant(MakeSubProgram(true), 0);
    // A single failed variant makes the program unsupported for good, although the good one stays.
    // A variant count above 0 therefore does not mean that the program can be used.
    failing->AddVariant(MakeSubProgram(false), 1);
    EXPECT_FALSE(failing->IsSupported());
    EXPECT_EQ(1, failing->GetVariantCount()) << "the failed variant is dropped";
}

TEST_F(ShaderProgramTest, ADeviceAcceptingEveryProgramKeepsUnsupportedVariants)
{
    // Replaces the fixture's device for the rest of the test. On this one a variant that fails to
    // compile is kept and does not cost the program its support.
    SetGfxDevice(new ProgramRecordingDevice(kGfxRendererAny));
    ProgramPtr program(new Program(1, kProgramKindVertex));
    program->AddVariant(MakeSubProgram(false), 0);
    EXPECT_EQ(1, program->GetVariantCount());
    EXPECT_TRUE(program->IsSupported());
}

TEST_F(ShaderProgramTest, ShadowKeywordsAreDetectedWhenChannelsAreComputed)
{
    ProgramPtr program(new Program(2, kProgramKindVertex));
    program->AddVariant(MakeSubProgram(), Mask({"SHADOWS_SCREEN"}));
    // The answer is still false because the masks are looked at in ComputeChannels; asking before
    // that call misses the keyword.
    EXPECT_FALSE(program->UsesShadowKeywords());
    program->ComputeChannels();
    EXPECT_TRUE(program->UsesShadowKeywords());

    ProgramPtr plain(new Program(1, kProgramKindVertex));
    plain->AddVariant(MakeSubProgram(), Mask({"SHADOWS_OFF"}));
    plain->ComputeChannels();
    // SHADOWS_OFF does not count as a shadow keyword, despite its prefix.
    EXPECT_FALSE(plain->UsesShadowKeywords());
}

std::string VertexProgram(const std::string& subPrograms)
{
    return "Program \"vp\" { " + subPrograms + " }";
}

TEST_F(ShaderProgramTest, ForEachKeywordCombinationCompiledSubProgramsAreKept)
{
    // Same mask: the compiled one wins. Another mask whose both fail: both are kept, and fail.
    PassPtr pass = BuildPass(VertexProgram("SubProgram \"gles \" { Keywords { \"KW_A\" } \"!!GLES FAIL one\" } "
                                           "SubProgram \"gles \" { Keywords { \"KW_A\" } \"!!GLES good\" }"));
    ASSERT_TRUE(pass);
    Program* program = pass->GetState().GetProgram(kProgramKindVertex);
    ASSERT_NE(nullptr, program);
    // The failing sub-program stands first in the text, so the good one is kept because it
    // compiled, not because of its place.
    EXPECT_EQ(1, program->GetVariantCount());
    EXPECT_EQ(Mask({"KW_A"}), program->GetVariantMask(0));
    EXPECT_TRUE(pass->GetState().IsStateSupported());

    PassPtr failing = BuildPass(VertexProgram("SubProgram \"gles \" { Keywords { \"KW_B\" } \"!!GLES FAIL one\" } "
                                              "SubProgram \"gles \" { Keywords { \"KW_B\" } \"!!GLES FAIL two\" }"));
    EXPECT_EQ(nullptr, failing->GetState().GetProgram(kProgramKindVertex)) << "an unsupported program is refused";
    EXPECT_TRUE(failing->GetState().IsUnsupported());
    EXPECT_FALSE(failing->GetState().IsStateSupported());
}

TEST_F(ShaderProgramTest, NativeShadowVariantsReachTheCompilerOnlyWhereTheyCanRun)
{
    const std::string text = VertexProgram("SubProgram \"gles \" { Keywords { \"SHADOWS_NATIVE\" } \"!!GLES shadow\" } "
                                           "SubProgram \"gles \" { \"!!GLES plain\" }");
    {
        // Holds for this block alone, so the next block sets up its own capabilities.
        ScopedGraphicsCapsOverride caps;
        caps.Caps().hasNativeShadowMap = false;
        Device().compiles = 0;
        PassPtr pass = BuildPass(text);
        // One compile, not two: the shadow variant is sorted out before it reaches the device,
        // instead of being compiled and then dropped.
        EXPECT_EQ(1, Device().compiles);
        EXPECT_EQ(1, pass->GetState().GetProgram(kProgramKindVertex)->GetVariantCount());
    }
    {
        ScopedGraphicsCapsOverride caps;
        caps.Caps().hasNativeShadowMap = true;
        Device().compiles = 0;
        PassPtr pass = BuildPass(text);
        EXPECT_EQ(2, Device().compiles);
        EXPECT_EQ(2, pass->GetState().GetProgram(kProgramKindVertex)->GetVariantCount());
    }
    // The device accepting every program takes it even without native shadows (nothing compiles
    // there: no program kind of this system belongs to it, and the variants are kept anyway).
    ScopedGraphicsCapsOverride caps;
    SetGfxDevice(new ProgramRecordingDevice(kGfxRendererAny));
    PassPtr pass = BuildPass(VertexProgram("SubProgram { Keywords { \"SHADOWS_NATIVE\" } \"!!GLES shadow\" }"));
    EXPECT_EQ(1, pass->GetState().GetProgram(kProgramKindVertex)->GetVariantCount());
}

TEST_F(ShaderProgramTest, SubProgramsForOtherDevicesAreSkipped)
{
    Device().compiles = 0;
    // Neither sub-program names a renderer, so the parser keeps both. It is the start of the
    // program text that rules out the first, before any compile.
    PassPtr pass = BuildPass(VertexProgram("SubProgram { \"!!GLES3 core\" } SubProgram { \"!!GLES two\" }"));
    EXPECT_EQ(1, Device().compiles);
    EXPECT_EQ(1, pass->GetState().GetProgram(kProgramKindVertex)->GetVariantCount());
}

TEST_F(ShaderProgramTest, VertexInputsComeFromTheCompilerThenTheParseThenPosition)
{
    PassPtr bare = BuildPass(VertexProgram("SubProgram { \"!!GLES bare\" }"));
    SubProgram* variant = bare->GetState().GetProgram(kProgramKindVertex)->GetVariantAt(0);
    // With no Bind line and nothing from the compiler, target 1 is fed from source 0. The inputs
    // are indexed by target, with colour at 2 and normal at 3.
    EXPECT_EQ(1u << 1, variant->GetChannels().targetMask);
    EXPECT_EQ(0, variant->GetChannels().inputs[1]);
    EXPECT_EQ(1u, bare->GetProgramChannels()) << "the position channel";

    PassPtr parsed = BuildPass(VertexProgram("SubProgram { Bind \"vertex\" Vertex Bind \"normal\" Normal \"!!GLES b\" }"));
    // The reference points into the pass, so the pass has to stay in a variable for as long as it
    // is used.
    const VertexChannelBindings& fromParse = parsed->GetState().GetProgram(kProgramKindVertex)->GetVariantAt(0)->GetChannels();
    EXPECT_EQ(kShaderChannelNormal, fromParse.inputs[3]);
    EXPECT_TRUE(fromParse.IsDirectlyWired());

    // The word COLOR in the text makes the device report a colour input. The Bind line for the
    // normal is then ignored altogether, not merged with it.
    PassPtr compiled = BuildPass(VertexProgram("SubProgram { Bind \"normal\" Normal \"!!GLES COLOR\" }"));
    const VertexChannelBindings& fromCompiler =
        compiled->GetState().GetProgram(kProgramKindVertex)->GetVariantAt(0)->GetChannels();
    EXPECT_EQ(kShaderChannelColor, fromCompiler.inputs[2]);
    EXPECT_EQ(kUnboundChannel, fromCompiler.inputs[3]) << "the compiler's inputs win over the parse";
}

TEST_F(ShaderProgramTest, ParsedParametersAndBuffersAreAddedAndRecorded)
{
    // Order matters in this text: a Vector after ConstBuffer belongs to that buffer, while those
    // before it are plain values. BindCB finds the buffer by name and gives it its slot.
    PassPtr pass = BuildPass(VertexProgram(
        "SubProgram { Vector 0 [_Tint] Matrix 4 [_Rot] 3 ConstBuffer \"Extra\" 20 Vector 0 [_InBuffer] "
        "BindCB \"Extra\" 2 SetTexture 0 [_MainTex] 2D 0 SetBuffer 1 [_Buf] \"!!GLES ERRMSG\" }"));
    ASSERT_TRUE(pass);
    SubProgram* variant = pass->GetState().GetProgram(kProgramKindVertex)->GetVariantAt(0);
    const GpuProgramParameters& params = variant->GetParams();
    ASSERT_EQ(1u, params.GetConstantBuffers().size());
    // The declared 20 bytes become 32, the next multiple of 16.
    EXPECT_EQ(32, params.GetConstantBuffers()[0].size) << "sizes are rounded up to 16 bytes";
    EXPECT_EQ(2, params.GetConstantBuffers()[0].bindIndex);
    // These are _Tint and _Rot; _InBuffer sits in the buffer and is not counted here.
    EXPECT_EQ(2u, params.GetValueParams().size());
    EXPECT_EQ(1u, params.GetTextureParams().size());
    EXPECT_EQ(1u, params.GetBufferParams().size());
    // The pass records each property it reads, those inside a buffer included.
    for (const char* name : {"_Tint", "_Rot", "_InBuffer", "_MainTex", "_Buf"})
        EXPECT_TRUE(pass->GetPropertyUse().Contains(GetShaderPropertyID(name))) << name;

    ShaderErrors errors;
    std::vector<ShaderPropertyID> properties;
    ParsedShaderText parsed(OnePassShader(VertexProgram("SubProgram { \"!!GLES ERRMSG\" }")));
    PassPtr reported(Pass::CreateFromParsed(parsed.PassAt(), errors, properties));
    ASSERT_EQ(1u, errors.Size());
    EXPECT_EQ("stand-in compile message", errors.begin()->message);
    // The program text has no line end of its own, so 3 is a line of the whole shader and not one
    // counted from the sub-program.
    EXPECT_EQ(3, errors.begin()->line);
}

TEST_F(ShaderProgramTest, ASubProgramSamplingMoreTexturesThanTheDeviceHasIsUnsupported)
{
    ScopedGraphicsCapsOverride caps;
    // The two textures use units 0 and 1, one more than the single unit allowed here.
    caps.Caps().maxTexUnits = 1;
    PassPtr pass = BuildPass(VertexProgram("SubProgram { SetTexture 0 [_A] 2D 0 SetTexture 1 [_B] 2D 1 \"!!GLES t\" }"));
    EXPECT_TRUE(pass->GetState().IsUnsupported());
}

TEST_F(ShaderProgramTest, GrabPassesKeepNameTagsAndTexture)
{
    ParsedShaderText parsed("Shader \"G\" { SubShader { GrabPass { Name \"grab\" \"_Refraction\" Tags { \"A\"=\"1\" } } "
                            "GrabPass { } } }");
    PassPtr named(Pass::CreateGrabFromParsed(static_cast<const ParserGrabPass&>(parsed.BasePass(0, 0))));
    EXPECT_EQ(kPassGrab, named->GetKind());
    // The name comes back in upper case, while the texture name keeps its spelling.
    EXPECT_EQ("GRAB", named->GetName());
    EXPECT_EQ(GetShaderPropertyID("_Refraction"), named->GetGrabTextureName());
    EXPECT_EQ(1u, named->GetTags().size());
    PassPtr unnamed(Pass::CreateGrabFromParsed(static_cast<const ParserGrabPass&>(parsed.BasePass(0, 1))));
    // A grab pass without a texture string gets the "no property" id, which is how the two kinds
    // are told apart.
    EXPECT_EQ(kNoShaderPropertyID, unnamed->GetGrabTextureName());
}

TEST_F(ShaderProgramTest, ParameterHashesFollowTheValuesThePassReads)
{
    PassPtr pass = BuildPass(VertexProgram("SubProgram { Vector 0 [_Tint] \"!!GLES h\" }"));
    // Given back by the Release() at the end. The checks in between are all EXPECT, because a
    // failing ASSERT would return early and skip that call.
    PropertySheet* sheet = new PropertySheet();
    ShaderKeywordSet materialKeywords, active;
    sheet->SetVector4(FastPropertyName("_Tint"), 1, 2, 3, 4);
    const uint32_t first = HashPassParameters(*pass, materialKeywords, sheet, active);
    EXPECT_EQ(first, HashPassParameters(*pass, materialKeywords, sheet, active));
    // The pass reads _Tint alone, so a change to another property must leave the hash as it was.
    sheet->SetVector4(FastPropertyName("_Unused"), 9, 9, 9, 9);
    EXPECT_EQ(first, HashPassParameters(*pass, materialKeywords, sheet, active)) << "an unread property";
    sheet->SetVector4(FastPropertyName("_Tint"), 1, 2, 3, 5);
    EXPECT_NE(first, HashPassParameters(*pass, materialKeywords, sheet, active));
    materialKeywords.Enable(GetShaderKeywordIndex("KW_A"));
    // The sheet is the same on both sides, so the difference comes from the material's keyword.
    EXPECT_NE(HashPassParameters(*pass, ShaderKeywordSet(), sheet, active),
              HashPassParameters(*pass, materialKeywords, sheet, active));

    const std::vector<ShaderPropertyID> ids = {GetShaderPropertyID("_F")};
    // With no ids to read the hash is 0, whatever the sheet holds.
    EXPECT_EQ(0u, HashPropertyValues({}, sheet));
    const uint32_t unset = HashPropertyValues(ids, sheet);
    sheet->SetFloat(FastPropertyName("_F"), 0.0f);
    EXPECT_EQ(unset, HashPropertyValues(ids, sheet)) << "a missing float reads as 0";
    sheet->SetFloat(FastPropertyName("_F"), 2.0f);
    EXPECT_NE(unset, HashPropertyValues(ids, sheet));
    sheet->Release();
}

TEST(PassParameterHash, TheByteHashMixesEveryByteAndTheLength)
{
    const uint8_t bytes[7] = {1, 2, 3, 4, 5, 6, 7};
    std::vector<uint32_t> seen;
    // Lengths 0 to 7 cover each remainder of a division by four twice, the empty input included.
    for (size_t length = 0; length <= sizeof(bytes); ++length)
        seen.push_back(HashBytes32(bytes, length, 0x9747B28Cu));
    // Sorting brings equal hashes next to each other, so finding no equal neighbours shows that
    // all eight differ.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));
    // Differs from the first array in the last byte alone, which lies beyond the first full group
    // of four.
    const uint8_t changed[7] = {1, 2, 3, 4, 5, 6, 8};
    EXPECT_NE(HashBytes32(bytes, 7, 1), HashBytes32(changed, 7, 1));
}

}  // namespace
