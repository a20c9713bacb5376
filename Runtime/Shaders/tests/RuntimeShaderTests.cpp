// Run-time shaders built from text: the build's messages, use-passes, fallbacks and
// dependencies, subshader selection by level of detail and render path, render queues, light
// modes, and the removal of passes and subshaders the device cannot run (also with overridden
// capabilities).
#include "PassTestSupport.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <map>

using namespace Quelmar;

namespace {

/// Shaders by name, built from registered texts on first request (as the shader asset system
/// would).
class TestShaderLookup : public ShaderBuildLookup {
public:
    // The lookup owns the shaders it built. A text that failed to build is stored as null, which
    // delete accepts.
    ~TestShaderLookup()
    {
        for (auto& built : m_Built)
            delete built.second;
    }
    void Register(const std::string& name, const std::string& text) { m_Texts[name] = text; }
    RuntimeShader* FindShaderForBuild(const EngineString& name) override
    {
        // Repeated and unsuccessful requests are recorded too, so a test can check that a build
        // asked for a name exactly once or not at all.
        requests.push_back(name);
        auto built = m_Built.find(name);
        // Repeated requests return the same object, which lets the tests compare passes by
        // address.
        if (built != m_Built.end())
            return built->second;
        auto text = m_Texts.find(name);
        if (text == m_Texts.end())
            return nullptr;
        ShaderErrors errors;
        std::unique_ptr<ParserShader> parsed;
        // Passing this lookup on lets a registered shader refer to other registered ones. The
        // build counts as baked, so a nested build does not clear the dependency list and leaves
        // the clears counter alone.
        RuntimeShader* shader = CreateRuntimeShaderFromSource(text->second.data(), text->second.size(), this, true,
                                                              parsed, errors, GetGfxDevice()->GetRenderer());
        // A failed build is remembered as null as well, so the text is not built a second time.
        m_Built[name] = shader;
        return shader;
    }
    void ClearDependencies() override { ++clears; }

    std::vector<EngineString> requests;
    int clears = 0;

private:
    std::map<std::string, std::string> m_Texts;
    std::map<std::string, RuntimeShader*> m_Built;
};

/// Both program stages the stand-in device compiles, so that a pass runs without fixed function.
const char* const kPrograms = "Program \"vp\" { SubProgram { \"!!GLES v\" } } Program \"fp\" { SubProgram { \"!!GLES f\" } }";

class RuntimeShaderTest : public ::testing::Test {
protected:
    // The level of detail limit is process-wide, so a test that lowers it would otherwise change
    // which subshader later tests select.
    void TearDown() override { SetGlobalMaximumLOD(INT_MAX); }

    // Returns null when no shader results. The parsed tree dies when this function returns, so
    // whatever the tests read afterwards belongs to the run-time shader itself.
    std::unique_ptr<RuntimeShader> Build(const std::string& text, bool baked = true)
    {
        std::unique_ptr<ParserShader> parsed;
        RuntimeShader* shader = CreateRuntimeShaderFromSource(text.data(), text.size(), &m_Lookup, baked, parsed,
                                                              m_Errors, GetGfxDevice()->GetRenderer());
        // The active subshader is worked out here once. A test that changes a level of detail
        // limit later has to run the selection again before it reads the index.
        if (shader != nullptr)
            shader->ComputeSubShaderSelection();
        return std::unique_ptr<RuntimeShader>(shader);
    }
    // Formats an entry as severity, message and line, for example "warning can't fallback to the
    // same shader name 'Self' @0".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ShaderError& error : m_Errors)
            messages.push_back(std::string(error.warning ? "warning " : "error ") + error.message + " @" +
                               std::to_string(error.line));
        return messages;
    }

    // The device is declared first, so it is installed before the other members exist and removed
    // after the lookup has deleted its shaders.
    ScopedTestDevice m_Device{new ProgramRecordingDevice()};
    TestShaderLookup m_Lookup;
    ShaderErrors m_Errors;
};

TEST_F(RuntimeShaderTest, AByteOrderMarkIsSkipped)
{
    const std::string text = "Shader \"A\" { SubShader { Pass { } } }";
    // The three bytes are the UTF-8 byte order mark; left in the text they would stand in front of
    // the Shader keyword.
    auto withMark = Build("\xEF\xBB\xBF" + text);
    ASSERT_TRUE(withMark);
    EXPECT_EQ(1, withMark->GetSubShaderCount());
    EXPECT_EQ("A", GetCurrentShaderName());

    ShaderErrors markOnly, empty;
    // A text of nothing but the mark must behave like an empty one. Both the null result and the
    // number of errors are compared, without fixing what an empty text gives.
    EXPECT_EQ(ParseQuelmarSource("", 0, kGfxRendererGLES20, empty) == nullptr,
              ParseQuelmarSource("\xEF\xBB\xBF", 3, kGfxRendererGLES20, markOnly) == nullptr);
    EXPECT_EQ(empty.Size(), markOnly.Size());
}

TEST_F(RuntimeShaderTest, FallingBackToItselfIsDroppedWithAWarningAndStillBuilds)
{
    LogCapture log;
    auto shader = Build("Shader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }");
    ASSERT_TRUE(shader) << "warnings alone do not stop a build";
    EXPECT_EQ("", shader->GetFallbackName());
    EXPECT_EQ((std::vector<std::string>{"warning can't fallback to the same shader name 'Self' @0"}), Messages());
    // The name is compared before any lookup, so the shader does not ask for itself while it is
    // still being built.
    EXPECT_TRUE(m_Lookup.requests.empty());
}

TEST_F(RuntimeShaderTest, AShaderWithNoRunnableSubshaderWarnsUnlessFallbackIsOff)
{
    ScopedGraphicsCapsOverride caps;
    // BlendOp Min needs this capability, so switching it off leaves the shader with no subshader
    // that can run and Build returns null.
    caps.Caps().hasBlendMinMax = false;
    ConsoleCapture console;
    EXPECT_FALSE(Build("Shader \"A\" { SubShader { Pass { BlendOp Min } } }"));
    EXPECT_EQ((std::vector<std::string>{"warning No subshaders can run on this graphics card @-1"}), Messages());
    EXPECT_FALSE(Build("Shader \"A\" { SubShader { Pass { BlendOp Min } } Fallback Off }"));
    EXPECT_TRUE(m_Errors.IsEmpty()) << "each build clears the set; Fallback Off is silent";
}

TEST_F(RuntimeShaderTest, SubshaderSelectionFollowsTheDevicesCapabilities)
{
    // The subshaders carry different queues so that the queue reveals which one comes first: 3000
    // from the Transparent tag when max blending is available, or the default 2000 of the untagged
    // second one when it is not.
    const std::string text = "Shader \"Caps\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { BlendOp Max } } "
                             "SubShader { Pass { } } }";
    {
        ScopedGraphicsCapsOverride caps;
        caps.Caps().hasBlendMinMax = true;
        auto shader = Build(text);
        ASSERT_TRUE(shader);
        EXPECT_EQ(2, shader->GetSubShaderCount());
        EXPECT_EQ(3000, shader->GetRenderQueue());
    }
    ScopedGraphicsCapsOverride caps;
    caps.Caps().hasBlendMinMax = false;
    ConsoleCapture console;
    auto shader = Build(text);
    ASSERT_TRUE(shader);
    EXPECT_EQ(1, shader->GetSubShaderCount()) << "the min/max subshader is rejected";
    EXPECT_EQ(2000, shader->GetRenderQueue());
    // An untagged pass on a fixed-function device rejects its subshader without a message of the
    // check; the pass itself said what it lacks.
    EXPECT_EQ("WARNING: Shader Unsupported: 'Caps' - Pass '' shader state not supported\n", console.Get());
}

TEST_F(RuntimeShaderTest, WhenNoSubshaderRunsTheFallbacksSubshadersAreUsed)
{
    ScopedGraphicsCapsOverride caps;
    caps.Caps().hasBlendMinMax = false;
    ConsoleCapture unsupported;
    m_Lookup.Register("Simple", "Shader \"Simple\" { SubShader { Tags { \"Queue\"=\"Overlay\" } Pass { Name \"P\" } } }");
    auto shader = Build("Shader \"A\" { SubShader { Pass { BlendOp Min } } Fallback \"Simple\" }");
    ASSERT_TRUE(shader);
    ASSERT_EQ(1, shader->GetSubShaderCount());
    // The queue 4000 is that of the Overlay tag, so it arrived together with the subshader taken
    // from the fallback.
    EXPECT_EQ(4000, shader->GetRenderQueue());
    RuntimeShader* simple = m_Lookup.FindShaderForBuild("Simple");
    EXPECT_EQ(simple->GetSubShader(0).GetPass(0), shader->GetSubShader(0).GetPass(0)) << "the pass is shared";
    // One reference belongs to the fallback shader and one to the shader that borrowed the pass,
    // so either can be deleted first.
    EXPECT_EQ(2, simple->GetSubShader(0).GetPass(0)->GetRefCount());
    EXPECT_EQ("A", GetCurrentShaderName()) << "the nested build keeps the outer name";

    ConsoleCapture console;
    // The subshader here can run, so neither the absent fallback nor the absent dependency stops
    // the build; both are reported on the console.
    auto missing = Build("Shader \"B\" { SubShader { Pass { } } Fallback \"Nowhere\" Dependency \"Base\" = \"Gone\" }");
    ASSERT_TRUE(missing);
    EXPECT_EQ(1, missing->GetSubShaderCount());
    EXPECT_TRUE(console.Contains("Shader 'B': fallback shader 'Nowhere' not found\n"));
    EXPECT_TRUE(console.Contains("Shader 'B': dependency 'Base' shader 'Gone' not found\n"));
    ASSERT_NE(nullptr, missing->FindDependency("Base"));
    // The dependency keeps its target name even though that shader was not found, and its key is
    // matched with case, so "base" finds nothing.
    EXPECT_EQ("Gone", *missing->FindDependency("Base"));
    EXPECT_EQ(nullptr, missing->FindDependency("base"));
}

TEST_F(RuntimeShaderTest, UsePassesShareThePassesOfTheFirstSubshaderOfTheNamedShader)
{
    m_Lookup.Register("A/B", "Shader \"A/B\" { SubShader { Pass { Name \"Base\" } Pass { Name \"Other\" } } "
                             "SubShader { Pass { Name \"Base\" } } }");
    // The reference is split at its last slash, into shader "A/B" and pass "BASE". The pass was
    // declared as "Base" and still matches, because pass names are kept in upper case.
    auto shader = Build("Shader \"U\" { SubShader { UsePass \"A/B/BASE\" Pass { } } }");
    ASSERT_TRUE(shader);
    // This check has to come before the direct FindShaderForBuild call below, which adds another
    // request to the list.
    EXPECT_EQ((std::vector<EngineString>{"A/B"}), m_Lookup.requests);
    SubShader& subShader = shader->GetSubShader(0);
    ASSERT_EQ(2, subShader.GetPassCount());
    EXPECT_EQ(2, subShader.GetValidPassCount());
    Pass* shared = m_Lookup.FindShaderForBuild("A/B")->GetSubShader(0).GetPass(0);
    EXPECT_EQ(shared, subShader.GetPass(0));
    // The pass is shared rather than copied: its own shader and the using shader hold one
    // reference each.
    EXPECT_EQ(2, shared->GetRefCount());

    struct DropCase {
        const char* reference;
        const char* error;
    };
    // The first three references are well formed but lead to no pass, and they drop the subshader
    // without an entry in the error set. "A/B/Base" is among them because the reference is
    // compared as written with the upper-case name. The last two lack a shader part or a slash and
    // add an error.
    const DropCase drops[] = {
        {"A/B/Base", nullptr},
        {"A/B/MISSING", nullptr},
        {"Nowhere/BASE", nullptr},
        {"/BASE", "error UsePass: unable to separate shader/passname part in '/BASE' @-1"},
        {"BASE", "error UsePass: unable to separate shader/passname part in 'BASE' @-1"},
    };
    for (const DropCase& drop : drops) {
        // The failing reference sits beside a good pass, so the test can tell a dropped subshader
        // from a dropped pass. The second subshader survives and is recognised by its name, stored
        // as KEPT.
        auto built = Build(std::string("Shader \"D\" { SubShader { Pass { } UsePass \"") + drop.reference +
                           "\" } SubShader { Pass { Name \"Kept\" } } }");
        ASSERT_TRUE(built) << drop.reference << ": errors of the build do not stop it";
        ASSERT_EQ(1, built->GetSubShaderCount()) << drop.reference << ": the whole subshader is dropped";
        EXPECT_EQ("KEPT", built->GetSubShader(0).GetPass(0)->GetName());
        EXPECT_EQ(drop.error != nullptr ? std::vector<std::string>{drop.error} : std::vector<std::string>(), Messages())
            << drop.reference;
    }
}

TEST_F(RuntimeShaderTest, UnbakedBuildsStartWithAnEmptyDependencyList)
{
    Build("Shader \"A\" { SubShader { Pass { } } }", false);
    // The unbaked build cleared the list once. The baked build after it must leave the count at 1.
    EXPECT_EQ(1, m_Lookup.clears);
    Build("Shader \"A\" { SubShader { Pass { } } }", true);
    EXPECT_EQ(1, m_Lookup.clears);
}

TEST_F(RuntimeShaderTest, TheActiveSubshaderIsTheFirstWithinTheLevelOfDetail)
{
    // With a limit of 250 the subshader of LOD 300 is skipped and the one of LOD 200 is taken,
    // index 1.
    SetGlobalMaximumLOD(250);
    auto shader = Build("Shader \"L\" { SubShader { LOD 300 Pass { } } SubShader { LOD 200 Pass { } } }");
    ASSERT_TRUE(shader);
    EXPECT_EQ(1, shader->GetActiveSubShaderIndex());
    // The shader's own limit of 400 replaces the global 250 instead of being combined with it; the
    // smaller of the two would still rule out LOD 300.
    shader->SetMaximumLOD(400);
    shader->ComputeSubShaderSelection();
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex()) << "the shader's own maximum wins";
    // Neither 300 nor 200 fits within 100, and the selection then gives index 0 rather than no
    // subshader.
    shader->SetMaximumLOD(100);
    shader->ComputeSubShaderSelection();
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex()) << "none within the limit: the first";
}

TEST_F(RuntimeShaderTest, RenderPathsFallBackToALowerPathOfAnEarlierSubshader)
{
    // The first subshader serves the vertex path alone. Because it comes first, paths 1 to 3
    // answer -1, although the second subshader has forward and prepass passes.
    auto shader = Build("Shader \"P\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } } "
                        "SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } "
                        "Pass { Tags { \"LightMode\"=\"PrePassBase\" } } } }");
    ASSERT_TRUE(shader);
    EXPECT_EQ(0, shader->GetSubShaderIndexForPath(0));
    EXPECT_EQ(-1, shader->GetSubShaderIndexForPath(1));
    EXPECT_EQ(-1, shader->GetSubShaderIndexForPath(2));
    EXPECT_EQ(-1, shader->GetSubShaderIndexForPath(3));

    // With the order reversed, path 2 finds the forward subshader at index 0, and path 0 finds the
    // vertex one at index 1.
    auto forwardFirst = Build("Shader \"F\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } } } "
                              "SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } } } }");
    EXPECT_EQ(1, forwardFirst->GetSubShaderIndexForPath(0));
    EXPECT_EQ(0, forwardFirst->GetSubShaderIndexForPath(2));
}

TEST(RenderQueue, NamesWithOffsetsParse)
{
    // A name, matched without regard to case, may be followed directly by a whole number that is
    // added to its base: "Geometry5" is 2000 + 5 and "Transparent-100" is 3000 - 100. Spaces
    // around the sign, a bare number, an unknown name and trailing letters are refused.
    const struct {
        const char* text;
        bool parses;
        int queue;
    } cases[] = {
        {"Transparent+1", true, 3001}, {"transparent", true, 3000}, {"Geometry5", true, 2005},
        {"Transparent-100", true, 2900}, {"Background", true, 1000}, {"AlphaTest", true, 2450},
        {"Overlay + 2", false, 0},      {"2000", false, 0},          {"Foo", false, 0},
        {"GeometryX", false, 0},
    };
    for (const auto& c : cases) {
        int queue = 0;
        EXPECT_EQ(c.parses, ParseRenderQueue(c.text, queue)) << c.text;
        // The queue is compared only after a successful parse, so nothing is assumed about the
        // output when parsing fails.
        if (c.parses) {
            EXPECT_EQ(c.queue, queue) << c.text;
        }
    }
}

TEST_F(RuntimeShaderTest, UnknownQueuesAreLoggedAndKeepTheDefault)
{
    LogCapture log;
    auto shader = Build("Shader \"Q\" { SubShader { Tags { \"Queue\"=\"Foo\" } Pass { } } }");
    ASSERT_TRUE(shader);
    EXPECT_EQ(2000, shader->GetRenderQueue());
    // The subshader's own queue is -1 when it names no valid one; the queue that is really used
    // then falls back to 2000.
    EXPECT_EQ(-1, shader->GetSubShader(0).GetOwnQueue());
    EXPECT_EQ(2000, shader->GetSubShaderQueue(0));
}

TEST_F(RuntimeShaderTest, LightModesComeFromTheTagOrTheLighting)
{
    // A known tag wins and is matched without regard to case. An unknown tag such as "Pixel" is
    // logged and gives Always. With no tag, Lighting On gives Vertex and an empty pass gives
    // Always.
    const struct {
        const char* pass;
        ShaderLightMode mode;
        bool logged;
    } cases[] = {
        {"Tags { \"LightMode\"=\"forwardbase\" }", kLightModeForwardBase, false},
        {"Tags { \"LightMode\"=\"ShadowCollector\" }", kLightModeShadowCollector, false},
        {"Tags { \"LightMode\"=\"Pixel\" }", kLightModeAlways, true},
        {"Lighting On", kLightModeVertex, false},
        {"", kLightModeAlways, false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        PassPtr pass = BuildPass(c.pass);
        EXPECT_EQ(c.mode, pass->ComputeLightMode()) << c.pass;
        // The word is read after ComputeLightMode has run. It holds the mode in its upper part,
        // with no option bit set in these cases.
        EXPECT_EQ(uint32_t(c.mode) << kLightModeShift, pass->GetLightModeWord()) << c.pass;
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count()) << c.pass;
        if (c.logged) {
            EXPECT_EQ("Invalid lightMode: Pixel", log.GetMessages().at(0));
        }
    }
    PassPtr vegetation = BuildPass("Tags { \"RequireOptions\"=\"SoftVegetation\" }");
    // Called for its effect on the light mode word; the returned mode is not needed here.
    vegetation->ComputeLightMode();
    EXPECT_EQ(kLightModeSoftVegetationBit, vegetation->GetLightModeWord());
}

TEST_F(RuntimeShaderTest, SubshaderFlagsShadowPassesAndQueues)
{
    LogCapture log;
    // Four subshaders in one shader: two untagged passes, an untagged pass beside a Vertex pass, a
    // set of forward and shadow passes with casting switched off, and one whose tag values are not
    // recognised. The checks below refer to them by index 0 to 3.
    auto shader = Build(
        "Shader \"T\" { "
        "SubShader { Pass { } Pass { } } "
        "SubShader { Pass { } Pass { Tags { \"LightMode\"=\"Vertex\" } } } "
        "SubShader { Tags { \"ForceNoShadowCasting\"=\"TRUE\" \"Queue\"=\"AlphaTest+1\" } "
        "  Pass { Tags { \"LightMode\"=\"ForwardAdd\" \"ShadowSupport\"=\"x\" } } "
        "  Pass { Tags { \"LightMode\"=\"shadowcaster\" } } Pass { Tags { \"LightMode\"=\"ShadowCollector\" } } } "
        "SubShader { Tags { \"ForceNoShadowCasting\"=\"yes\" \"Queue\"=\"Nope\" } Pass { } } }");
    ASSERT_TRUE(shader);
    ASSERT_EQ(4, shader->GetSubShaderCount());
    // Untagged passes alone make a subshader usable for vertex lighting and forward rendering. A
    // Vertex pass beside an untagged one, as in the next check, leaves vertex lighting alone.
    EXPECT_EQ(uint32_t(kSubShaderVertexLit | kSubShaderForward), shader->GetSubShader(0).GetLightModeFlags());
    EXPECT_EQ(uint32_t(kSubShaderVertexLit), shader->GetSubShader(1).GetLightModeFlags());
    const SubShader& shadows = shader->GetSubShader(2);
    EXPECT_TRUE(shadows.HasForwardAddPass());
    // The tag value "x" is enough to turn shadow support on, so this tag is not read as a true or
    // false word.
    EXPECT_TRUE(shadows.ForwardAddSupportsShadows());
    // The results are indices into the pass list: the add pass is 0, the caster 1 and the
    // collector 2. A subshader without such a pass gives -1.
    EXPECT_EQ(1, shadows.GetShadowCasterPass());
    EXPECT_EQ(2, shadows.GetShadowCollectorPass());
    // The value is compared with "true" without regard to case, so "TRUE" switches casting off,
    // while "yes" in the last subshader does not.
    EXPECT_FALSE(shadows.CastsShadows());
    EXPECT_EQ(2451, shadows.GetOwnQueue());
    EXPECT_EQ(2451, shader->GetSubShaderQueue(2));
    // The first subshader has no queue of its own and reports the default 2000, while AlphaTest+1
    // gives 2450 + 1 = 2451.
    EXPECT_EQ(2000, shader->GetSubShaderQueue(0));
    EXPECT_EQ(-1, shader->GetSubShader(0).GetShadowCasterPass());
    const SubShader& other = shader->GetSubShader(3);
    EXPECT_TRUE(other.CastsShadows());
    EXPECT_EQ(-1, other.GetOwnQueue());
    EXPECT_EQ((std::vector<std::string>{"Undefined Queue: 'Nope'"}), log.GetMessages());
}

TEST_F(RuntimeShaderTest, WithoutFixedFunctionUnsupportedPassesAreRemovedOrRejectTheSubshader)
{
    ScopedGraphicsCapsOverride caps;
    // From here on a pass without programs cannot run, so whether a pass contains the program text
    // decides whether it is supported.
    caps.Caps().hasFixedFunction = false;
    // A std::string is needed here because the program text is joined to string literals with +,
    // which two character pointers do not allow.
    const std::string supported = kPrograms;
    {
        ConsoleCapture console;
        auto shader = Build("Shader \"S\" { SubShader { Pass { Name \"A\" Tags { \"LightMode\"=\"ForwardBase\" } } "
                            "Pass { Name \"B\" Tags { \"LightMode\"=\"ShadowCaster\" } " + supported + " } } }");
        ASSERT_TRUE(shader);
        const SubShader& subShader = shader->GetSubShader(0);
        // Pass A is taken out of the list, so B moves to index 0. Code that holds pass indices has
        // to fetch them after this removal.
        ASSERT_EQ(1, subShader.GetPassCount());
        EXPECT_EQ("B", subShader.GetPass(0)->GetName());
        EXPECT_TRUE(subShader.HasOnlyShadowPassesLeft());
        EXPECT_EQ(1, subShader.GetValidPassCount());
        EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'S' - Pass 'A' has no shader programs "
                                     "(Fixed-Function not supported)\n"));
        EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'S' - Pass 'A' removed.\n"));
    }
    {
        ConsoleCapture console;
        // Here the untagged pass A lacks programs while its neighbour C has them. The subshader is
        // rejected as a whole instead of being drawn without A, and the second subshader is the
        // one left.
        auto shader = Build("Shader \"S\" { SubShader { Pass { Name \"A\" } Pass { Name \"C\" " + supported +
                            " } } SubShader { Pass { " + supported + " } } }");
        ASSERT_TRUE(shader);
        EXPECT_EQ(1, shader->GetSubShaderCount());
        EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'S' - Has unsupported passes\n"));
    }
    {
        ConsoleCapture console;
        // The single pass cannot run and there is neither another subshader nor a fallback, so no
        // shader is returned.
        EXPECT_FALSE(Build("Shader \"S\" { SubShader { Pass { Name \"A\" } } }"));
        EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'S' - All passes removed\n"));
    }
    {
        // An unsupported shadow pass stays in the list but no longer counts.
        ConsoleCapture console;
        auto shader = Build("Shader \"S\" { SubShader { Pass { " + supported + " } "
                            "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } }");
        ASSERT_TRUE(shader);
        // The two counts differ on purpose: the list keeps its length, and with it the pass
        // indices, while the valid count leaves out the shadow pass without programs.
        EXPECT_EQ(2, shader->GetSubShader(0).GetPassCount());
        EXPECT_EQ(1, shader->GetSubShader(0).GetValidPassCount());
        EXPECT_FALSE(shader->GetSubShader(0).HasOnlyShadowPassesLeft());
    }
}

TEST_F(RuntimeShaderTest, WithFixedFunctionOnlyRgbmLightmapPassesAreRemoved)
{
    ScopedGraphicsCapsOverride caps;
    caps.Caps().hasBlendMinMax = false;
    ConsoleCapture console;
    // BlendOp Min makes the second pass unsupported. Its VertexLMRGBM light mode lets it be
    // removed alone, whereas an unsupported untagged pass costs the whole subshader.
    auto shader = Build("Shader \"R\" { SubShader { Pass { } Pass { Tags { \"LightMode\"=\"VertexLMRGBM\" } BlendOp Min } } }");
    ASSERT_TRUE(shader);
    EXPECT_EQ(1, shader->GetSubShader(0).GetPassCount());
    EXPECT_EQ(1, shader->GetSubShader(0).GetValidPassCount());
    EXPECT_FALSE(console.Contains("removed")) << "removed without a message of the check";
}

/// Refuses combiners of more than one stage.
class OneStageDevice : public RecordingGfxDevice {
public:
    TextureCombiners* CreateTextureCombiners(int count, const TextureCombinerStage* stages) override
    {
        // Null tells the caller that the combination cannot be built. Smaller counts go straight
        // to GfxDevice, past the override level of the recording device.
        return count > 1 ? nullptr : GfxDevice::CreateTextureCombiners(count, stages);
    }
};

TEST_F(RuntimeShaderTest, PassSupportAndTheTextureCombinerLimit)
{
    ScopedGraphicsCapsOverride caps;
    // This replaces the fixture's device for the rest of the test. The passes are declared later,
    // so they are released before it is removed.
    ScopedTestDevice device(new OneStageDevice());
    ConsoleCapture console;
    PassPtr one = BuildPass("SetTexture [_A]");
    EXPECT_TRUE(one->IsSupported(nullptr));
    EXPECT_TRUE(one->HasTextureCombiners());
    PassPtr two = BuildPass("SetTexture [_A] SetTexture [_B]");
    // A pass built by itself has no shader around it, so the name that the message prints is set
    // by hand before the support check.
    SetCurrentShaderName("Combined");
    EXPECT_FALSE(two->IsSupported(nullptr)) << "the device cannot combine two stages";
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Combined' - Invalid texture combiner\n"));

    ParsedShaderText grab("Shader \"G\" { SubShader { GrabPass { } } }");
    // A grab pass is no ParserPass, so it is fetched through BasePass and cast to its own type
    // instead of using PassAt.
    PassPtr grabPass(Pass::CreateGrabFromParsed(static_cast<const ParserGrabPass&>(grab.BasePass(0, 0))));
    caps.Caps().hasRenderToTexture = true;
    EXPECT_TRUE(grabPass->IsSupported(nullptr));
    // The same pass changes its answer when the capability changes, so support is tested at the
    // time of the call and not fixed when the pass is built.
    caps.Caps().hasRenderToTexture = false;
    EXPECT_FALSE(grabPass->IsSupported(nullptr));
}

TEST_F(RuntimeShaderTest, DefaultPropertiesAndChannels)
{
    // One property of each kind that the checks read: a colour, a range, a vector and a 2D
    // texture. The pass state is chosen to need normals, vertex colours and one texture
    // coordinate.
    auto shader = Build("Shader \"D\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0.25, 1) "
                        "_Shine (\"s\", Range(0, 2)) = 0.75 _Dir (\"d\", Vector) = (1, 2, 3, 4) "
                        "_MainTex (\"t\", 2D) = \"white\" {} } "
                        "SubShader { Pass { Lighting On ColorMaterial AmbientAndDiffuse SetTexture [_MainTex] } } }");
    ASSERT_TRUE(shader);
    const PropertySheet& defaults = *shader->GetDefaultProperties();
    EXPECT_TRUE(defaults.IsColorName(FastPropertyName("_Color")));
    EXPECT_EQ(0.5f, defaults.GetVectors().at(FastPropertyName("_Color")).y);
    EXPECT_EQ(0.75f, defaults.GetFloats().at(FastPropertyName("_Shine")));
    EXPECT_EQ(4.0f, defaults.GetVectors().at(FastPropertyName("_Dir")).w);
    ASSERT_NE(nullptr, defaults.GetTextureEntry(FastPropertyName("_MainTex")));
    EXPECT_EQ(2, defaults.GetTextureEntry(FastPropertyName("_MainTex"))->GetDeclaredDimension());

    // The material sheet starts with the shader's default values. The caller owns it and has to
    // release it.
    PropertySheet* material = shader->MakeProperties();
    EXPECT_EQ(0.75f, material->GetFloats().at(FastPropertyName("_Shine")));
    material->Release();

    // Lighting needs the normal, ColorMaterial the vertex colour and the texture stage the first
    // coordinate set; the position comes on top of these.
    const uint32_t expected = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                              (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    EXPECT_EQ(expected, shader->GetSubShader(0).GetChannels());
    const VertexChannelBindings& bindings = shader->GetSubShader(0).GetPass(0)->GetChannels();
    // The bindings are indexed by destination input and hold the source channel: input 5 reads the
    // first texture coordinate and input 3 the normal.
    EXPECT_EQ(kShaderChannelTexCoord0, bindings.inputs[5]);
    EXPECT_EQ(kShaderChannelNormal, bindings.inputs[3]);
}

TEST_F(RuntimeShaderTest, PropertyUsageOfTheStatesIsCollected)
{
    auto shader = Build("Shader \"U\" { Properties { _Src (\"s\", Float) = 1 } "
                        "SubShader { Pass { Blend [_Src] [_Dst] } } }");
    ASSERT_TRUE(shader);
    const std::vector<ShaderPropertyID>& usage = shader->GetPropertyUsage();
    // Both blend factors are counted, including _Dst, which the shader does not declare and which
    // therefore marks the state as depending on a missing property.
    EXPECT_EQ(2u, usage.size());
    EXPECT_TRUE(shader->GetSubShader(0).GetPass(0)->GetState().DependsOnMissingProperties()) << "_Dst is not declared";
}

TEST_F(RuntimeShaderTest, TagsOfTheActiveOrOfAnySubshader)
{
    auto shader = Build("Shader \"T\" { SubShader { Tags { \"IgnoreProjector\"=\"True\" } Pass { } } "
                        "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->IgnoresProjector());
    const ShaderTagID renderType = GetShaderTagID("RenderType");
    // With true, the search is limited to the active subshader, the first one here, which has no
    // RenderType, so the result is -1. With false, the other subshaders are searched as well and
    // the second supplies "Opaque".
    EXPECT_EQ(-1, shader->GetTag(renderType, true));
    EXPECT_EQ(GetShaderTagID("Opaque"), shader->GetTag(renderType, false));
}

}  // namespace
