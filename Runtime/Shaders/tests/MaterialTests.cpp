// Materials: the run-time sheet built from the shader's defaults and the saved values, setters
// and what they save, colour-space conversion, render queues, instance copies and property
// copies, pass set-up and the active keywords, creation, and the guards while shaders are
// released.
#include "MaterialTestSupport.h"

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <cmath>

using namespace Quelmar;

namespace {
// Checks how a material keeps two sets of values in step: the run-time sheet, built from shader
// defaults and used for drawing, and the saved maps, which are written to file. Most tests make a
// material from this small shader, change it through setters and then look at both sides. Others
// follow a material through copying, shader changes and the release of all shaders. Objects that
// MakeMaterial or MakeShader did not make are handed to Track, so that the fixture destroys them.
const char* const kColorAndTexture =
    "Shader \"Tinted\" { Properties { _Color (\"Color\", Color) = (1, 0.5, 0.25, 1) _MainTex (\"Base\", 2D) = \"white\" {} "
    "_Gloss (\"Gloss\", Float) = 0.5 } SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\n"
    "void main() {}\n#endif\n\" } } } } }";

FastPropertyName Name(const char* name)
{
    return FastPropertyName(name);
}

// Returned by TestColorSpace. It has an effect only in a test that installs that query, and
// TearDown sets it back to 0.
int s_MaterialColorSpace = 0;
int TestColorSpace()
{
    return s_MaterialColorSpace;
}

class MaterialTest : public MaterialFixture {
protected:
    // The query is removed before the base class destroys the materials, so no later test sees the
    // linear setting.
    void TearDown() override
    {
        s_MaterialColorSpace = 0;
        SetActiveColorSpaceQuery(nullptr);
        MaterialFixture::TearDown();
    }
    // Each call builds another shader and maps it under the same name, "Tinted".
    Shader* Tinted() { return MakeShader(kColorAndTexture); }
};

TEST_F(MaterialTest, LoadingFillsTheSheetAndTheSavedMapsFromTheShaderDefaults)
{
    Material* material = MakeMaterial(Tinted());
    MaterialSavedProperties& saved = material->GetWritableSavedProperties();
    // Emptying the maps and adding one declared and one undeclared name imitates a file saved with
    // an older shader; the awake call then has to fill the gaps.
    saved.m_TexEnvs.clear();
    saved.m_Floats.clear();
    saved.m_Colors.clear();
    saved.m_Colors[Name("_Color")] = ColorRGBA(0, 1, 0, 1);
    saved.m_Floats[Name("_Undeclared")] = 7.0f;
    material->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);

    const PropertySheet* sheet = material->GetPropertiesIfBuilt();
    ASSERT_NE(nullptr, sheet);
    // The shader default for green is 0.5, so a 1 can only come from the saved map.
    EXPECT_EQ(1.0f, material->GetColor(Name("_Color")).g) << "the saved colour wins";
    EXPECT_TRUE(sheet->GetTextureEntry(Name("_MainTex")) != nullptr);
    ASSERT_EQ(1u, saved.m_TexEnvs.count(Name("_MainTex")));
    EXPECT_EQ(1.0f, saved.m_TexEnvs[Name("_MainTex")].m_Scale.x);
    EXPECT_EQ(1.0f, saved.m_TexEnvs[Name("_MainTex")].m_Scale.y);
    EXPECT_EQ(0.0f, saved.m_TexEnvs[Name("_MainTex")].m_Offset.x);
    EXPECT_EQ(0.5f, saved.m_Floats[Name("_Gloss")]) << "a missing default joins the saved floats";
    // The _ST vector is derived from the texture's scale and offset, which are already saved with
    // the texture entry.
    EXPECT_EQ(0u, saved.m_Colors.count(Name("_MainTex_ST"))) << "texture companions are not saved";

    EXPECT_EQ(0u, sheet->GetFloats().count(Name("_Undeclared"))) << "names the shader lacks stay out of the sheet";
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*material, bytes);
    // The round trip goes into a second material, so the undeclared value can have come only from
    // the written bytes.
    Material* read = MakeMaterial(Tinted());
    ReadObjectFromVector(*read, bytes);
    EXPECT_EQ(7.0f, read->GetSavedProperties().m_Floats.at(Name("_Undeclared"))) << "and are written back";
}

TEST_F(MaterialTest, SettersChangeTheSheetAndOnlySavedNamesInTheSavedMaps)
{
    Material* material = MakeMaterial(Tinted());
    material->SetFloat(Name("_Gloss"), 0.75f);
    // The shader does not declare this name. The sheet takes it, so it can be read back, but the
    // saved maps do not gain an entry.
    material->SetFloat(Name("_Extra"), 2.0f);
    EXPECT_EQ(0.75f, material->GetFloat(Name("_Gloss")));
    EXPECT_EQ(0.75f, material->GetSavedProperties().m_Floats.at(Name("_Gloss")));
    EXPECT_EQ(2.0f, material->GetFloat(Name("_Extra")));
    EXPECT_EQ(0u, material->GetSavedProperties().m_Floats.count(Name("_Extra")));
    EXPECT_TRUE(material->IsPassStateDirty());

    material->SetTextureScale(Name("_MainTex"), Vector2f(2, 3));
    // Component 2 is the horizontal offset: the four components are scale x, scale y, offset x and
    // offset y.
    material->SetTextureScaleOffsetComponent(Name("_MainTex"), 2, 0.5f);
    const MaterialTexEnv& env = material->GetSavedProperties().m_TexEnvs.at(Name("_MainTex"));
    EXPECT_EQ(2.0f, env.m_Scale.x);
    EXPECT_EQ(3.0f, env.m_Scale.y);
    EXPECT_EQ(0.5f, env.m_Offset.x);
    // Both setters have to update the companion vector as well as the saved entry; together they
    // give (2, 3, 0.5, 0).
    const Vector4f st = material->GetPropertiesIfBuilt()->GetVectors().at(Name("_MainTex_ST"));
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0), st);

    // Reading an unknown name is allowed and gives zero, a colour with zero alpha, or null.
    EXPECT_EQ(0.0f, material->GetFloat(Name("_Missing")));
    EXPECT_EQ(0.0f, material->GetColor(Name("_Missing")).a);
    EXPECT_EQ(nullptr, material->GetTexture(Name("_Missing")));
    EXPECT_TRUE(material->HasProperty(Name("_Color")));
    EXPECT_FALSE(material->HasProperty(Name("_Missing")));
}

TEST_F(MaterialTest, LinearColourSpaceConvertsColoursOnTheirWayIntoTheSheet)
{
    s_MaterialColorSpace = 1;
    // Installed before the material is made, so that its sheet is built in linear space from the
    // start.
    SetActiveColorSpaceQuery(TestColorSpace);
    Material* material = MakeMaterial(Tinted());
    material->SetColor(Name("_Color"), ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f));
    const Vector4f stored = material->GetPropertiesIfBuilt()->GetVectors().at(Name("_Color"));
    EXPECT_NEAR(0.214f, stored.x, 0.001f);
    EXPECT_EQ(0.5f, stored.w);
    // Reading converts back, so a caller gets the gamma value it set although the sheet holds
    // about 0.214.
    const ColorRGBA back = material->GetColor(Name("_Color"));
    EXPECT_NEAR(0.5f, back.r, 0.001f);
    EXPECT_EQ(0.5f, back.a);
    EXPECT_EQ(0.5f, material->GetSavedProperties().m_Colors.at(Name("_Color")).r) << "saved in gamma space";

    material->SetColorComponent(Name("_Color"), 3, 0.5f);
    EXPECT_EQ(0.5f, material->GetPropertiesIfBuilt()->GetVectors().at(Name("_Color")).w) << "alpha is never converted";
    material->SetColorComponent(Name("_Color"), 0, 0.5f);
    EXPECT_NEAR(0.214f, material->GetPropertiesIfBuilt()->GetVectors().at(Name("_Color")).x, 0.001f);
}

TEST_F(MaterialTest, TheRenderQueueIsTheShadersUnlessSet)
{
    Material* material = MakeMaterial(Tinted());
    // The shader text has no Queue tag, which gives the default of 2000.
    EXPECT_EQ(2000, material->GetActualRenderQueue());
    material->SetCustomRenderQueue(3000);
    EXPECT_EQ(3000, material->GetActualRenderQueue());
    // -1 is the value for "not set" and hands the choice back to the shader.
    material->SetCustomRenderQueue(-1);
    Material* queued = MakeMaterial(MakeShader("Shader \"Late\" { SubShader { Tags { \"Queue\"=\"Transparent+5\" } Pass { } } }"));
    // Transparent stands for 3000, and the +5 in the tag is added to it.
    EXPECT_EQ(3005, queued->GetActualRenderQueue());
}

TEST_F(MaterialTest, WhileShadersAreReleasedQueueAndPassCountAnswerDefaults)
{
    Material* material = MakeMaterial(MakeShader("Shader \"Q\" { SubShader { Tags { \"Queue\"=\"Overlay\" } Pass { } Pass { } } }"));
    EXPECT_EQ(4000, material->GetActualRenderQueue());
    EXPECT_EQ(2, material->GetPassCount());
    std::vector<PPtr<Shader>> released;
    // Fills the list with the shaders it released; the same list is needed below to bring them
    // back.
    Shader::ReleaseAllQuelmarShaders(released);
    // The tag asks for 4000, so 2000 shows that the answer no longer comes from the shader.
    EXPECT_EQ(2000, material->GetActualRenderQueue());
    EXPECT_EQ(0, material->GetPassCount());
    Shader::RecreateAllQuelmarShaders(released);
    // The queue returns without any call on the material, which has kept its link to the shader.
    EXPECT_EQ(4000, material->GetActualRenderQueue());
}

TEST_F(MaterialTest, InstanceCopiesBelongToTheirRendererAndAreIndependent)
{
    Material* shared = MakeMaterial(Tinted());
    shared->SetName("Stone");
    // 42 identifies the renderer that owns the copy.
    Material* copy = Material::GetInstantiatedMaterial(shared, 42, true);
    Track(copy);
    EXPECT_STREQ("Stone (Instance)", copy->GetName());
    // A material that is already this owner's instance is returned as it is; otherwise each access
    // would make another copy.
    EXPECT_EQ(copy, Material::GetInstantiatedMaterial(copy, 42, true)) << "asked again, the same copy";

    copy->SetFloat(Name("_Gloss"), 0.9f);
    EXPECT_EQ(0.5f, shared->GetFloat(Name("_Gloss")));
    EXPECT_EQ(0.9f, copy->GetFloat(Name("_Gloss")));
    shared->SetColor(Name("_Color"), ColorRGBA(0, 0, 1, 1));
    // Still the default green of 0.5, although the shared material's green has since been set to
    // 0.
    EXPECT_EQ(0.5f, copy->GetColor(Name("_Color")).g);
    Material* other = Material::GetInstantiatedMaterial(shared, 43, false);
    Track(other);
    EXPECT_NE(copy, other) << "each renderer has its own";
}

TEST_F(MaterialTest, CopyingPropertiesTakesValuesButNotShaderOrQueue)
{
    Material* source = MakeMaterial(Tinted());
    source->SetFloat(Name("_Gloss"), 0.25f);
    source->SetCustomRenderQueue(2500);
    // This shader declares no properties, so whatever the target holds afterwards came from the
    // source.
    Material* target = MakeMaterial(MakeShader("Shader \"Other\" { SubShader { Pass { } } }"));
    Shader* targetShader = target->GetShader();
    target->CopyPropertiesFromMaterial(source);
    EXPECT_EQ(0.25f, target->GetFloat(Name("_Gloss")));
    EXPECT_EQ(targetShader, target->GetShader());
    // The source has 2500, and the target stays at "not set".
    EXPECT_EQ(-1, target->GetCustomRenderQueue());
    // Changing the source afterwards shows that the values were copied and are not shared.
    source->SetFloat(Name("_Gloss"), 0.5f);
    EXPECT_EQ(0.25f, target->GetFloat(Name("_Gloss"))) << "the copy is its own";

    LogCapture log;
    // A null source is logged and ignored, and the values copied before stay in place.
    target->CopyPropertiesFromMaterial(nullptr);
    EXPECT_EQ(std::vector<std::string>{"Trying to copy properties from null material."}, log.GetMessages());
    EXPECT_EQ(0.25f, target->GetFloat(Name("_Gloss")));
}

TEST_F(MaterialTest, CreationCopiesAndTheEngineMaterials)
{
    Shader* shader = Tinted();
    LogCapture log;
    // Refused with one logged line, which the count below checks.
    EXPECT_EQ(nullptr, Material::CreateMaterial(nullptr, 0)) << "no shader, no material";
    EXPECT_EQ(1u, log.Count());

    Material* material = MakeMaterial(shader);
    // A new material takes the name of its shader.
    EXPECT_STREQ("Tinted", material->GetName());
    material->SetFloat(Name("_Gloss"), 0.125f);
    material->SetCustomRenderQueue(2100);
    Material* copy = Material::CreateMaterialCopy(*material, 0);
    Track(copy);
    EXPECT_EQ(0.125f, copy->GetFloat(Name("_Gloss")));
    // CreateMaterialCopy carries over the property but not the custom queue of 2100.
    EXPECT_EQ(-1, copy->GetCustomRenderQueue());

    Material* empty = Material::GetEmptyMaterial();
    Track(empty);
    EXPECT_EQ(m_ErrorShader, empty->GetShader()) << "no shader draws with the error shader";
    EXPECT_NE(nullptr, empty->SetPass(0, 0));
    // Asking again returns the same object, so it is tracked only once; a second entry would
    // destroy it twice.
    EXPECT_EQ(empty, Material::GetEmptyMaterial());

    // Mapped before GetDefaultMaterial is called, because the default material takes the shader
    // known by this name.
    Shader* diffuse = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    Material* fallback = Material::GetDefaultMaterial();
    Track(fallback);
    EXPECT_EQ(diffuse, fallback->GetShader());
    EXPECT_EQ(kHideAndDontSaveHideFlags, fallback->GetHideFlags());
}

// The engine keeps its blit and lighting materials by instance ID; once the name means another
// shader (the old one unloaded, a later one mapped) the kept material goes and a new one is made.
TEST_F(MaterialTest, AMaterialOfANamedShaderIsKeptWhileTheNameMeansItsShader)
{
    const char* const name = "Hidden/Kept";
    // Holds the instance ID of the kept material between calls, with 0 for none. It stays 0 when
    // the name is not mapped.
    int32_t cache = 0;
    EXPECT_EQ(nullptr, Material::GetMaterialOfNamedShader(cache, name, kHideAndDontSaveHideFlags));
    EXPECT_EQ(0, cache);

    Shader* first = MakeShader("Shader \"Hidden/Kept\" { SubShader { Pass { } } }");
    // Not tracked on purpose: the later call destroys this material, and a tracked pointer to it
    // would be left dangling at clean-up.
    Material* material = Material::GetMaterialOfNamedShader(cache, name, kHideAndDontSaveHideFlags);
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(first, material->GetShader());
    EXPECT_EQ(kHideAndDontSaveHideFlags, material->GetHideFlags());
    EXPECT_EQ(material, Material::GetMaterialOfNamedShader(cache, name, kHideAndDontSaveHideFlags));
    const int32_t firstID = cache;

    // Maps the same name to another shader. The first shader still exists, so it is the changed
    // mapping that makes the kept material outdated.
    Shader* second = MakeShader("Shader \"Hidden/Kept\" { SubShader { Pass { } } }");
    Material* remade = Material::GetMaterialOfNamedShader(cache, name, kHideAndDontSaveHideFlags);
    ASSERT_NE(nullptr, remade);
    Track(remade);
    EXPECT_EQ(second, remade->GetShader());
    EXPECT_NE(firstID, cache);
    // Resolving the old ID gives null once its object is gone, which avoids touching the old
    // pointer.
    EXPECT_EQ(nullptr, static_cast<Material*>(PPtr<Material>(firstID))) << "the old material is destroyed";
}

TEST_F(MaterialTest, SetPassLeavesTheActiveKeywordsAsItFoundThem)
{
    Material* material = MakeMaterial(Tinted());
    // Gives the material a keyword of its own, so SetPass has something to add to the active set
    // and must take it out again.
    material->SetShaderKeywords({EngineString("MAT_KEYWORD")});
    ActiveShaderKeywords().Enable(GetShaderKeywordIndex("GLOBAL_KEYWORD"));
    // A copy of the set, taken with the global keyword on, so losing that keyword would be noticed
    // as well.
    const ShaderKeywordSet before = ActiveShaderKeywords();
    EXPECT_NE(nullptr, material->SetPass(0, 0));
    EXPECT_TRUE(ActiveShaderKeywords() == before);
    EXPECT_EQ(nullptr, material->SetPass(5, 0)) << "a pass the shader lacks draws nothing";
    EXPECT_EQ(nullptr, material->SetPass(0, 3));
    // The calls that returned null must also leave the keywords alone.
    EXPECT_TRUE(ActiveShaderKeywords() == before);
}

TEST_F(MaterialTest, ChangingTheShaderRebuildsTheSheet)
{
    Material* material = MakeMaterial(Tinted());
    // The new shader declares _Other and not _Gloss, so the rebuilt sheet gains the first with its
    // default of 3 and loses the second.
    material->SetShader(MakeShader("Shader \"Plain\" { Properties { _Other (\"O\", Float) = 3 } SubShader { Pass { } } }"));
    EXPECT_EQ(3.0f, material->GetFloat(Name("_Other")));
    // Keeping the value means that _Gloss is not lost from the saved data when the shader changes.
    EXPECT_EQ(0.5f, material->GetSavedProperties().m_Floats.at(Name("_Gloss"))) << "saved values stay";
    EXPECT_FALSE(material->HasProperty(Name("_Gloss")));
    // GetShader answers with the error shader from here on, but the sheet built for "Plain" is not
    // rebuilt.
    material->SetShader(nullptr);
    EXPECT_EQ(m_ErrorShader, material->GetShader());
    EXPECT_TRUE(material->HasProperty(Name("_Other"))) << "a null shader keeps the sheet";
}
}  // namespace
