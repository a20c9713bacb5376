// Shader assets and the shader name map: building from text with the error-shader fallback and
// its console lines, the default pass in front of shadow-only subshaders, the serialized baked
// flag, the reload queue, release and rebuild, and lookups by name, old name and dependency.
#include "MaterialTestSupport.h"

#include "ContentShaderText.h"
#include "Runtime/TestSupport/LogCapture.h"

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SubShader.h"

using namespace Quelmar;

namespace {
// Builds small shaders from strings and watches what the engine makes of them, through support
// flags, run-time shader pointers, captured console lines and name lookups. Most texts wrap one
// plain pass that the test device accepts, so a test changes only the part it is about. The
// run-time error shader is shared state: several tests compare pointers with it to tell that a
// shader fell back. Captures are opened just before the build or text change they observe, because
// they must be live when the message is written.
const char* const kPlainPass = "Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } }";

// The body lands after the subshader but still inside the shader's braces, which is where clauses
// such as Fallback and Dependency go. The name is pasted in unescaped, so a quote in it would end
// the string early.
std::string NamedShader(const std::string& name, const std::string& body = "")
{
    return "Shader \"" + name + "\" { SubShader { " + std::string(kPlainPass) + " } " + body + " }";
}

class ShaderAssetTest : public MaterialFixture {};

TEST_F(ShaderAssetTest, TextThatFailsToParseDrawsWithTheErrorShader)
{
    ConsoleCapture console;
    // Sideways is no depth test mode, so parsing stops inside the pass. The name was read before
    // that point, which lets the console line still say 'Broken'.
    Shader* shader = MakeShader("Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }");
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(Shader::GetErrorRuntimeShader(), shader->GetRuntimeShader());
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n")) << console.Get();

    // A material on an unsupported shader must still get a usable pass, since it goes through the
    // shared run-time shader checked above.
    Material* material = MakeMaterial(shader);
    EXPECT_NE(nullptr, material->SetPass(0, 0)) << "the error shader's pass draws";
}

// Each case first parses the intact text and then swaps in a damaged one, so the shader already
// has a name when parsing fails. That is why the message can say 'GUI/Text Shader' even for the
// text whose name was removed.
TEST_F(ShaderAssetTest, DamagedCopiesOfABuiltInShaderAreLoggedWithTheShaderItsTextTheLineAndTheReason)
{
    const std::string real = ReadContentShader("Font.shader");
    ASSERT_FALSE(real.empty()) << "Content/Shaders/Font.shader";
    const size_t name = real.find("\"GUI/Text Shader\"");
    const size_t properties = real.find("Properties");
    ASSERT_NE(std::string::npos, name);
    ASSERT_NE(std::string::npos, properties);
    // Line 3 loses its opening brace; the declared name is wiped out (with its quotes).
    std::string noBrace = real;
    noBrace.erase(real.find('{', properties), 1);
    std::string noName = real;
    // With the quoted name gone, the next token after the Shader keyword is '{', which is what the
    // second expected message reports.
    noName.replace(name, std::string("\"GUI/Text Shader\"").size(), "");
    const struct {
        const char* damage;
        std::string text;
        const char* message;
    } cases[] = {
        {"brace", noBrace,
         "Shader 'GUI/Text Shader' (text 'Font.shader'), line 4: Parse error: syntax error, unexpected '_MainTex', "
         "expecting '{'"},
        {"name", noName,
         "Shader 'GUI/Text Shader' (text 'Font.shader'), line 2: Parse error: syntax error, unexpected '{', expecting a "
         "quoted string"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.damage);
        // A fresh shader for each case keeps the first failure from influencing the second.
        Shader* shader = MakeShader(real);
        ASSERT_TRUE(shader->IsSupported());
        // The path name supplies the (text 'Font.shader') part of the message, so it has to be set
        // before the text is replaced.
        shader->SetPathName("Font.shader");
        LogCapture log;
        ConsoleCapture console;
        shader->SetScriptText(EngineString(c.text.c_str()));
        EXPECT_FALSE(shader->IsSupported());
        // Exactly one log message is expected; the WARNING line checked below is read from the
        // console capture and does not add to this count.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(c.message, log.GetMessages()[0]);
        EXPECT_STREQ("GUI/Text Shader", shader->GetName()) << "the shader keeps its name";
        EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'GUI/Text Shader' - Setting to default shader.\n"))
            << console.Get();
    }
}

TEST_F(ShaderAssetTest, AShaderWhoseSubshadersAllGoUsesTheErrorShader)
{
    ConsoleCapture console;
    // The text parses, but its one program is desktop assembly that this device cannot use. The
    // only subshader is dropped and nothing is left to draw with.
    Shader* shader = MakeShader("Shader \"Desktop Only\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!ARBvp1.0\" } } } } }");
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_TRUE(console.Contains("Unsupported: 'Desktop Only' - Setting to default shader.\n")) << console.Get();
}

// The first pass holds only a desktop program and falls away, leaving the ShadowCaster pass alone.
// The same text is built twice, with and without fixed function, to show that the device
// capability decides whether a pass is inserted.
TEST_F(ShaderAssetTest, AShadowOnlySubshaderGetsTheErrorPassInFrontWithoutFixedFunction)
{
    const std::string text = "Shader \"Shadows\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!ARBvp1.0\" } } } "
                             "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } "
                             "Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } } }";
    {
        ConsoleCapture console;
        MakeShader(text, false);
        EXPECT_FALSE(console.Contains("Inserting default pass")) << "a fixed-function device gets nothing inserted";
    }
    // The capability has to change before the second build, as the passes are put together from
    // the device's capabilities.
    m_Caps->Caps().hasFixedFunction = false;
    ConsoleCapture console;
    Shader* shader = MakeShader(text, false);
    ASSERT_TRUE(shader->IsSupported());
    SubShader& active = shader->GetRuntimeShader()->GetActiveSubShader();
    const Pass* errorPass = Shader::GetErrorRuntimeShader()->GetActiveSubShader().GetPass(0);
    // One pass survives from the text and one is inserted: index 0 is the error pass, index 1 the
    // shadow caster.
    ASSERT_EQ(2, active.GetPassCount());
    // The pointers are equal, so the subshader refers to the error shader's own pass and not to a
    // copy. Code that frees passes has to allow for this sharing.
    EXPECT_EQ(errorPass, active.GetPass(0));
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Shadows' - Inserting default pass.\n")) << console.Get();
    // The shadow pass must still be found after the insertion moved it from index 0 to index 1.
    EXPECT_NE(nullptr, shader->GetShadowCasterPass());
    Material* material = MakeMaterial(shader);
    EXPECT_NE(nullptr, material->SetPass(0, 0)) << "the inserted pass draws";
}

TEST_F(ShaderAssetTest, WritingAlwaysStoresTheShaderAsBaked)
{
    Shader* shader = MakeShader(NamedShader("Baked"));
    ASSERT_FALSE(shader->IsBaked());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*shader, bytes);
    // The copy starts from a different text, so matching script text at the end can only have come
    // from the read.
    Shader* copy = MakeShader(NamedShader("Other"), false);
    ReadObjectFromVector(*copy, bytes);
    // The source shader was not baked when written, so the flag is set by the writing and not
    // carried over from the source.
    EXPECT_TRUE(copy->IsBaked());
    EXPECT_EQ(shader->GetScriptText(), copy->GetScriptText());
}

TEST_F(ShaderAssetTest, AShaderQueuedTwiceIsReplacedOnceAndTheQueueEmpties)
{
    Shader* shader = MakeShader(NamedShader("Reloaded"));
    ASSERT_TRUE(shader->IsSupported());
    Shader::QueueForReload(shader);
    Shader::QueueForReload(shader);
    Shader::ReleasePendingQuelmarShaders();
    // After release the shader points at the shared error run-time shader. A leftover queue entry
    // would make the next call release that shared object, which other shaders use.
    EXPECT_EQ(Shader::GetErrorRuntimeShader(), shader->GetRuntimeShader());
    EXPECT_EQ(nullptr, shader->GetShadowCasterPass());
    // Nothing is left queued: the error run-time shader (shared) is not touched again.
    Shader::ReleasePendingQuelmarShaders();
    EXPECT_NE(nullptr, Shader::GetErrorRuntimeShader());
    EXPECT_EQ(1, Shader::GetErrorRuntimeShader()->GetSubShaderCount());
}

// Release drops the run-time shader and marks the asset as needing a parse; the lookup does the
// rebuilding. Both lookup routes are tried, each after its own release.
TEST_F(ShaderAssetTest, AReleasedShaderIsBuiltAgainWhenFoundByName)
{
    Shader* shader = MakeShader(NamedShader("Released"));
    std::vector<PPtr<Shader>> released;
    Shader::ReleaseAllQuelmarShaders(released);
    EXPECT_TRUE(shader->NeedsParsing());
    EXPECT_EQ(nullptr, shader->GetRuntimeShader());
    EXPECT_NE(nullptr, m_ErrorShader->GetRuntimeShader()) << "the error shader is kept";

    std::vector<PPtr<Shader>> dependencies;
    // The last argument selects an unbaked lookup, so the empty dependency list does not keep the
    // shader from being found.
    EXPECT_EQ(shader, ScriptMapper::FindShaderForBuild(EngineString("Released"), dependencies, false));
    EXPECT_FALSE(shader->NeedsParsing());
    EXPECT_TRUE(shader->IsSupported());

    // Found by name as scripts and render loops find it, too.
    Shader::ReleaseAllQuelmarShaders(released);
    ASSERT_TRUE(shader->NeedsParsing());
    ASSERT_NE(nullptr, GetScriptMapperPtr());
    EXPECT_EQ(shader, GetScriptMapperPtr()->FindShader(EngineString("Released")));
    EXPECT_FALSE(shader->NeedsParsing());
    EXPECT_TRUE(shader->IsSupported());
}

TEST_F(ShaderAssetTest, ReloadingEveryShaderRebuildsThem)
{
    Shader* shader = MakeShader(NamedShader("Rebuilt"));
    // The material is made before the reload, so its later SetPass shows that it does not hold on
    // to passes of the old run-time shader.
    Material* material = MakeMaterial(shader);
    Shader::ReloadAllQuelmarShaders();
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    EXPECT_TRUE(shader->IsSupported());
    // The error shader is rebuilt too, so the static pointer must follow the new object; a stale
    // one would dangle in every shader that fell back.
    EXPECT_EQ(m_ErrorShader->GetRuntimeShader(), Shader::GetErrorRuntimeShader());
    EXPECT_NE(nullptr, material->SetPass(0, 0));
}

TEST_F(ShaderAssetTest, TheShaderIsNamedByItsText)
{
    Shader* shader = MakeShader(NamedShader("Group/Named"));
    EXPECT_STREQ("Group/Named", shader->GetName());
}

class ScriptMapperTest : public MaterialFixture {};

TEST_F(ScriptMapperTest, ADontSaveShaderDoesNotReplaceTheFirstOfItsName)
{
    Shader* first = MakeShader(NamedShader("Shared"));
    Shader* hidden = MakeShader(NamedShader("Shared"));
    // Without this flag the later shader would win, as in the next test.
    hidden->SetHideFlags(kHideAndDontSaveHideFlags);
    EXPECT_EQ(first, m_Mapper->FindShader(EngineString("Shared")));
}

TEST_F(ScriptMapperTest, OfTwoOrdinaryShadersTheLaterWins)
{
    MakeShader(NamedShader("Twice"));
    Shader* second = MakeShader(NamedShader("Twice"));
    EXPECT_EQ(second, m_Mapper->FindShader(EngineString("Twice")));
}

TEST_F(ScriptMapperTest, OldNamesFindTheirCurrentShader)
{
    Shader* specular = MakeShader(NamedShader("Specular"));
    // The old name " Glossy" leads to the shader now called "Specular". The space is part of the
    // key, so trimming names before the lookup would break it.
    EXPECT_EQ(specular, m_Mapper->FindShader(EngineString(" Glossy")));
    EXPECT_EQ(nullptr, m_Mapper->FindShader(EngineString("Glossy"))) << "compared exactly, leading space included";
    EXPECT_EQ(nullptr, m_Mapper->FindShader(EngineString("Unknown")));
}

TEST_F(ScriptMapperTest, AnUnbakedBuildRecordsEachNamedShaderOnce)
{
    Shader* diffuse = MakeShader(NamedShader("Diffuse"));
    // Diffuse is named twice, as fallback and as dependency, yet the list must hold it once.
    // Diffuse is built first so that both names resolve while User is parsed.
    Shader* user = MakeShader(NamedShader("User", "Fallback \"Diffuse\" Dependency \"Base\" = \"Diffuse\""));
    ASSERT_EQ(1u, user->GetDependencies().size());
    EXPECT_EQ(PPtr<Shader>(diffuse), user->GetDependencies()[0]);
    EXPECT_EQ(diffuse, user->GetDependency(EngineString("Base")));
}

TEST_F(ScriptMapperTest, ABakedShaderResolvesOnlyAmongItsDependencies)
{
    Shader* diffuse = MakeShader(NamedShader("Diffuse"));
    std::vector<PPtr<Shader>> none;
    // The mapper knows Diffuse, but a baked lookup searches only the list it is given, and this
    // one is empty.
    EXPECT_EQ(nullptr, ScriptMapper::FindShaderForBuild(EngineString("Diffuse"), none, true));
    std::vector<PPtr<Shader>> listed = {PPtr<Shader>(diffuse)};
    EXPECT_EQ(diffuse, ScriptMapper::FindShaderForBuild(EngineString("Diffuse"), listed, true));
    EXPECT_EQ(diffuse, ScriptMapper::FindShaderForBuild(EngineString(" Diffuse"), listed, true)) << "by its old name";
    // Neither baked lookup adds to the list, even when the name matched through its old form.
    EXPECT_EQ(1u, listed.size());
}

TEST_F(ScriptMapperTest, TheTableSurvivesAWriteAndRead)
{
    Shader* shader = MakeShader(NamedShader("Stored"));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*m_Mapper, bytes);
    ScriptMapper* read = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemShader, kCreateObjectDefault));
    Track(read);
    ReadObjectFromVector(*read, bytes);
    // The stored reference must resolve to the same live shader object, so pointers are compared
    // and not names.
    EXPECT_EQ(shader, read->FindShader(EngineString("Stored")));
}
}  // namespace
