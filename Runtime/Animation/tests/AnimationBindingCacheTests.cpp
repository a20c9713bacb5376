// The generic binding cache: game-object activity on children only, animator curves left to the
// parameters, script fields by kind inside the managed instance with one table per script class
// and its clean-up, component fields by the first object of their class, the enabled flag of a
// script through its custom binding, and the registry of custom bindings.
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/tests/AnimationTestWorld.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

namespace {
class AnimationBindingCacheTest : public AnimationWorldTest {
protected:
    static GenericBinding Binding(uint16_t classID, const char* attribute, uint32_t path = 0, int script = 0,
                                  uint8_t customType = 0)
    {
        GenericBinding binding;
        binding.path = path;
        binding.attribute = ComputeNameId(attribute);
        binding.classID = classID;
        binding.script = PPtr<Object>(script);
        binding.customType = customType;
        return binding;
    }
    // The caller hands over the object the path would lead to, so the tests resolve no path
    // themselves. The answer is 100002 for a float, 100001 for a Boolean and -1 when nothing
    // binds.
    int Bind(const GenericBinding& binding, GameObject& gameObject, GenericBoundValue& bound)
    {
        return GetAnimationBindingCache().BindGeneric(binding, TransformOf(gameObject), bound);
    }
};

// Exists for its address: the registry test compares pointers and calls none of these methods.
class StubBinding : public IAnimationBinding {
public:
    float GetFloat(const GenericBoundValue&) const override { return 0.0f; }
    void SetFloat(const GenericBoundValue&, float) const override {}
    void SetObjectReference(const GenericBoundValue&, int32_t) const override {}
    int32_t GetObjectReference(const GenericBoundValue&) const override { return 0; }
    bool AttributeToBinding(const EngineString&, bool, GenericBinding&) const override { return false; }
    int Bind(Object&, const GenericBinding&, GenericBoundValue&) const override { return -1; }
    void PropertyPathToAttribute(EngineString&, Object&, const EngineString&) const override {}
    void BoundValueToPropertyPath(EngineString&, const GenericBoundValue&) const override {}
};
} // namespace

TEST_F(AnimationBindingCacheTest, ActivityBindsOnChildrenOnlyAndAnimatorCurvesStayUnbound)
{
    // Pinned as a number because a binding names its attribute by this hash alone; with another
    // hash function the names would no longer match.
    EXPECT_EQ(0x7C5A22F6u, ComputeNameId("m_IsActive"));
    GameObject& root = NewObject("Root");
    GameObject& child = NewObject("Child", &root);
    GenericBoundValue bound;
    EXPECT_EQ(-1, Bind(Binding(1, "m_IsActive"), root, bound)) << "the root path never binds";
    EXPECT_EQ(kGenericUnbound, bound.kind);
    ASSERT_EQ(100001, Bind(Binding(1, "m_IsActive", ComputeNameId("Child")), child, bound));
    EXPECT_EQ(kGenericGameObjectActive, bound.kind);
    EXPECT_EQ(&child, bound.target);
    // 0.0005 lies inside the dead zone of 0.001 and counts as false, 0.002 lies outside and counts
    // as true. Reading back gives exactly 0 or 1 and not the sample written.
    bound.SetFloat(0.0005f);
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_EQ(0.0f, bound.GetFloat());
    bound.SetFloat(0.002f);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_EQ(1.0f, bound.GetFloat());

    GenericBoundValue animator;
    // The call reports a float although nothing was bound, so a caller must look at the kind, not
    // just at the code, before writing.
    EXPECT_EQ(100002, Bind(Binding(95, "Speed"), root, animator));
    EXPECT_EQ(kGenericUnbound, animator.kind);
    EXPECT_EQ(nullptr, animator.target);
}

// Two objects carry the same script class, so that a shared table used with a wrong instance
// address would show as a value landing in the other object.
TEST_F(AnimationBindingCacheTest, ScriptFieldsBindByKindInsideTheirOwnInstances)
{
    GameObject& first = NewObject("First");
    GameObject& second = NewObject("Second");
    MonoBehaviour& firstFields = AddScript(first, "AnimatedFields");
    MonoBehaviour& secondFields = AddScript(second, "AnimatedFields");
    const int script = ScriptOf("AnimatedFields");
    // The cache serves the whole process; tables left by another test would spoil the counts
    // below.
    GetAnimationBindingCache().ClearScriptTables();

    struct Case {
        const char* field;
        int result;
    };
    // A plain byte has no Boolean meta flag; "m_Enabled" is the behaviour's native header.
    const Case cases[] = {{"level", 100002}, {"visible", 100001}, {"count", -1}, {"raw", -1}, {"m_Enabled", -1}};
    // A fresh record per field, so that a refused one shows the unbound default kind and not the
    // kind of the field before.
    for (const Case& test : cases)
    {
        GenericBoundValue bound;
        EXPECT_EQ(test.result, Bind(Binding(114, test.field, 0, script), first, bound)) << test.field;
        EXPECT_EQ(test.result == -1 ? kGenericUnbound : test.result == 100002 ? kGenericFloatField : kGenericBoolField,
                  bound.kind)
            << test.field;
    }
    GenericBoundValue firstLevel, secondLevel, secondVisible;
    ASSERT_EQ(100002, Bind(Binding(114, "level", 0, script), first, firstLevel));
    ASSERT_EQ(100002, Bind(Binding(114, "level", 0, script), second, secondLevel));
    ASSERT_EQ(100001, Bind(Binding(114, "visible", 0, script), second, secondVisible));
    EXPECT_EQ(1u, GetAnimationBindingCache().GetScriptTableCount()) << "one table per script class";
    // Three different values go to two instances before anything is read, so a write to the wrong
    // instance or field would appear in one of the two reports.
    firstLevel.SetFloat(0.25f);
    secondLevel.SetFloat(0.75f);
    secondVisible.SetFloat(1.0f);
    EXPECT_EQ("level 0.25 visible False count 0 raw 0", ReportFields(firstFields));
    EXPECT_EQ("level 0.75 visible True count 0 raw 0", ReportFields(secondFields));
    EXPECT_EQ(&secondFields, secondLevel.target);

    // The clean-up in callback array 1 drops the script tables; the next binding builds one anew.
    GetGlobalCallbacks().arrays[GlobalCallbacks::kLegacyAnimation].Invoke();
    EXPECT_EQ(0u, GetAnimationBindingCache().GetScriptTableCount());
    GenericBoundValue again;
    EXPECT_EQ(100002, Bind(Binding(114, "level", 0, script), first, again));
    EXPECT_EQ(1u, GetAnimationBindingCache().GetScriptTableCount());
    // A rebuilt table must lead to the same address, since neither the instance nor the field's
    // place in it has changed.
    EXPECT_EQ(firstLevel.value, again.value);
}

// Each write is checked through the component's own getter, which shows that the bound address or
// the custom binding reaches the real state.
TEST_F(AnimationBindingCacheTest, ComponentFieldsAndTheEnabledFlagWriteThroughTheirTargets)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimation(target);
    animation.SetPlayAutomatically(true);
    GenericBoundValue play;
    ASSERT_EQ(100001, Bind(Binding(111, "m_PlayAutomatically"), target, play));
    play.SetFloat(0.0f);
    EXPECT_FALSE(animation.GetPlayAutomatically());
    GenericBoundValue missing;
    EXPECT_EQ(-1, Bind(Binding(111, "m_NoSuchField"), target, missing));
    // A native byte flagged as a Boolean (a behaviour's "m_Enabled") binds as one; an int does not.
    GenericBoundValue ownEnabled, wrapMode;
    // Here the flag belongs to the Animation and is reached by the generic route; the script's
    // flag further down needs type 24, as the generic route refuses it.
    ASSERT_EQ(100001, Bind(Binding(111, "m_Enabled"), target, ownEnabled));
    EXPECT_EQ(kGenericBoolField, ownEnabled.kind);
    EXPECT_EQ(1.0f, ownEnabled.GetFloat());
    EXPECT_EQ(-1, Bind(Binding(111, "m_WrapMode"), target, wrapMode));

    MonoBehaviour& fields = AddScript(target, "AnimatedFields");
    GenericBoundValue enabled;
    // Type 24 sends the lookup to the custom binding, and the kind then holds that type number in
    // place of a field kind.
    ASSERT_EQ(100001, Bind(Binding(114, "m_Enabled", 0, ScriptOf("AnimatedFields"), 24), target, enabled));
    EXPECT_EQ(24, enabled.kind);
    EXPECT_EQ(&fields, enabled.target);
    enabled.SetFloat(0.0f);
    EXPECT_FALSE(fields.GetEnabled());
    EXPECT_EQ(0.0f, enabled.GetFloat());
    GenericBoundValue untouched;
    // An arbitrary mark: `level` binds by the generic route but not by type 24, and the refusal
    // must not touch the record.
    untouched.kind = 3;
    EXPECT_EQ(-1, Bind(Binding(114, "level", 0, ScriptOf("AnimatedFields"), 24), target, untouched));
    EXPECT_EQ(3, untouched.kind) << "a failed custom binding leaves the record as it was";
}

// A cache of its own keeps the two stubs out of the process-wide one, which the last two lines
// check for its own bindings.
TEST_F(AnimationBindingCacheTest, ASecondRegistrationReplacesTheBindingAndKeepsBothPairs)
{
    AnimationBindingCache cache;
    StubBinding first, second;
    cache.RegisterBinding(25, 23, &first);
    cache.RegisterBinding(33, 23, &second);
    // The lookup goes by type alone, so the stub registered last answers for both classes, while
    // the list of pairs keeps both in order of registration.
    EXPECT_EQ(&second, cache.GetCustomBinding(23));
    ASSERT_EQ(2u, cache.GetRegistrations().size());
    EXPECT_EQ(std::make_pair(25, 23), cache.GetRegistrations()[0]);
    EXPECT_EQ(std::make_pair(33, 23), cache.GetRegistrations()[1]);
    EXPECT_NE(nullptr, GetAnimationBindingCache().GetCustomBinding(20)) << "blend shapes";
    EXPECT_NE(nullptr, GetAnimationBindingCache().GetCustomBinding(22)) << "material properties";
}

namespace {
// The default of 0.5 is what the last check of the renderer test expects to find unchanged.
const char* const kGlossShader =
    "Shader \"Gloss\" { Properties { _Gloss (\"Gloss\", Float) = 0.5 } "
    "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } } }";

class AnimationBindingCacheRendererTest : public RendererTest, public ShaderWorld {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        StartShaders();
        // Created only when absent: TearDown leaves the bindings in place, so they may exist from
        // an earlier test in the process.
        if (GetBlendshapePropertyBinding() == nullptr)
            CreateBlendshapePropertyBinding();
        if (GetRendererMaterialAnimationBinding() == nullptr)
            CreateRendererAnimationBindings();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the shaders stop while the renderer world still stands.
        StopShaders();
        RendererTest::TearDown();
    }
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryComponent<Transform>(); }
};
} // namespace

TEST_F(AnimationBindingCacheRendererTest, BlendShapesAndMaterialPropertiesWriteThroughTheirBindings)
{
    Mesh& mesh = NewQuadStrip(1);
    BlendShapeData& data = mesh.GetBlendShapeData();
    // `smile` sits at index 1, so a binding that fell back to the first channel would fail the
    // weight check.
    data.channels.resize(2);
    data.channels[0].name.Create("frown", kMemGeometry);
    data.channels[1].name.Create("smile", kMemGeometry);
    data.channels[0].nameHash = ComputeNameId("frown");
    data.channels[1].nameHash = ComputeNameId("smile");
    GameObject& face = NewObject();
    SkinnedMeshRenderer& skinned = Add<SkinnedMeshRenderer>(face);
    skinned.SetMesh(&mesh);
    AnimationBindingCache& cache = GetAnimationBindingCache();

    GenericBinding smile;
    smile.classID = SkinnedMeshRenderer::kClassID;
    smile.customType = 20;
    smile.attribute = ComputeNameId("smile");
    GenericBoundValue weight;
    ASSERT_EQ(100002, cache.BindGeneric(smile, TransformOf(face), weight)) << "a channel by its name's CRC-32";
    EXPECT_EQ(20, weight.kind);
    EXPECT_EQ(&skinned, weight.target);
    weight.SetFloat(40.0f);
    EXPECT_FLOAT_EQ(40.0f, skinned.GetBlendShapeWeight(1));
    EXPECT_FLOAT_EQ(40.0f, weight.GetFloat());
    smile.attribute = ComputeNameId("wink");
    GenericBoundValue wink;
    EXPECT_EQ(-1, cache.BindGeneric(smile, TransformOf(face), wink));
    EXPECT_EQ(kGenericUnbound, wink.kind);

    Material* shared = MakeMaterial(MakeShader(kGlossShader));
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialCount(1);
    renderer.SetMaterialRaw(PPtr<Material>(shared->GetInstanceID()), 0);
    GenericBinding gloss;
    gloss.classID = Renderer::kClassID;
    gloss.customType = 22;
    // Here the binding itself turns the text into the attribute, where the blend-shape case above
    // hashes the name directly.
    ASSERT_TRUE(cache.GetCustomBinding(22)->AttributeToBinding("material._Gloss", false, gloss));
    GenericBoundValue property;
    ASSERT_EQ(100002, cache.BindGeneric(gloss, TransformOf(*renderer.GetGameObject()), property));
    // The written 2.0 comes back through the bound value while the shared material still reads
    // 0.5, so other users of that material do not see the animation.
    property.SetFloat(2.0f);
    EXPECT_FLOAT_EQ(2.0f, property.GetFloat());
    EXPECT_FLOAT_EQ(0.5f, shared->GetFloat(FastPropertyName("_Gloss"))) << "the shared material is untouched";
}
