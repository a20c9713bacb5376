// The legacy curve binder on the renderer classes: material attributes and the writes into a
// renderer's own copy of a slot's material, blend-shape channels of a skinned renderer, the
// active state of a game object, native fields by their type and Boolean flag, and the binding of
// a key set below a hierarchy (unresolved paths, the topmost animated transforms and the channel
// mask).
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

namespace {
// The tests read these defaults back: green 0.5, alpha 1 and gloss 0.5 show which values a curve
// left alone.
const char* const kPaintShader =
    "Shader \"Paint\" { Properties { _Color (\"Color\", Color) = (1, 0.5, 0.25, 1) _Gloss (\"Gloss\", Float) = 0.5 "
    "_MainTex (\"Base\", 2D) = \"white\" {} } "
    "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } } }";

// Joins the renderer fixture with the shader set-up and adds the animation classes. BindCurve is
// driven directly for single curves; the field test goes through an Animation, and the last test
// binds a whole key set.
class LegacyRendererBindingTest : public RendererTest, public ShaderWorld {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        StartShaders();
        // The renderer classes are up; the animation classes join them.
        AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(Animation::kClassID, RegisterClass_Animation, nullptr, nullptr, nullptr);
        // Must follow the hooks, so that the added classes can be produced by their class ID, as
        // the native-field test does with a clip.
        Object::InitializeAllClasses();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the shaders were started on top of the
        // renderer fixture and go first.
        StopShaders();
        RendererTest::TearDown();
    }

    LegacyCurveBinder& Binder() { return GetLegacyCurveBinder(); }
    // Binds one curve without a key set. The path is relative to root, so an empty path means root
    // itself. The key's hash isn't computed here, unlike for keys put into a set.
    bool Bind(Transform& root, const char* path, int classID, const char* attribute, LegacyBoundCurve& bound)
    {
        return Binder().BindCurve(LegacyCurveKey(path, classID, attribute, 0), root, bound);
    }
    // The component is dereferenced unchecked, so the game object must have a Transform.
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryComponent<Transform>(); }
    // Curve paths are matched against object names, so objects below a bound root need a name.
    // Without a parent the object is left as NewObject made it.
    GameObject& NewNamed(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = NewObject();
        gameObject.SetName(name);
        if (parent != nullptr)
            TransformOf(gameObject).SetParent(&TransformOf(*parent), 0);
        return gameObject;
    }
};
}

TEST_F(LegacyRendererBindingTest, MaterialAttributesNameASlotAPropertyAndAComponent)
{
    // A bare object without a renderer or material: the attribute is resolved from its text alone.
    // That is why slot 12 and a property no shader here declares, "_Glossiness", still bind.
    GameObject& holder = NewObject();
    struct Case {
        const char* attribute;
        bool binds;
        uintptr_t slot;
        int kind;
        const char* property;
        int component;
    };
    // Components count r or x as 0, g or y as 1, b or z as 2 and a or w as 3; for textures the
    // scale takes 0 and 1 and the offset 2 and 3. "_Color.xyz" binds component 0 whereas
    // "_Color.red" is refused, and a slot prefix needs the dot after its bracket.
    const Case cases[] = {
        {"[2]._Color.a", true, 2, kBoundCurveMaterialColorComponent, "_Color", 3},
        {"_MainTex.scale.y", true, 0, kBoundCurveMaterialTextureScaleOffset, "_MainTex", 1},
        {"_MainTex.scale.x", true, 0, kBoundCurveMaterialTextureScaleOffset, "_MainTex", 0},
        {"_MainTex.offset.x", true, 0, kBoundCurveMaterialTextureScaleOffset, "_MainTex", 2},
        {"_MainTex.offset.y", true, 0, kBoundCurveMaterialTextureScaleOffset, "_MainTex", 3},
        {"_Glossiness", true, 0, kBoundCurveMaterialFloat, "_Glossiness", 0},
        {"_Color.r", true, 0, kBoundCurveMaterialColorComponent, "_Color", 0},
        {"_Color.g", true, 0, kBoundCurveMaterialColorComponent, "_Color", 1},
        {"_Color.z", true, 0, kBoundCurveMaterialColorComponent, "_Color", 2},
        {"_Color.xyz", true, 0, kBoundCurveMaterialColorComponent, "_Color", 0},
        {"[12]._Gloss", true, 12, kBoundCurveMaterialFloat, "_Gloss", 0},
        {"_Color.red", false, 0, 0, "", 0},
        {"[1]_Color", false, 0, 0, "", 0},
        {"_Color.q", false, 0, 0, "", 0},
        {"_Color.", false, 0, 0, "", 0},
        // A built-in device parameter: no material holds it and the kind word has no room for it.
        {"_WorldSpaceCameraPos", false, 0, 0, "", 0},
    };
    for (const Case& c : cases)
    {
        void* address = nullptr;
        uint32_t kindWord = 0;
        ScriptingObjectPtr instance = nullptr;
        ASSERT_EQ(c.binds, Binder().ResolveAttribute(21, holder, c.attribute, address, kindWord, instance)) << c.attribute;
        // The outputs are checked only for attributes that bind.
        if (!c.binds)
            continue;
        // For material curves the address is no pointer: it carries the slot number, 2 for
        // "[2]._Color.a", and must not be dereferenced.
        EXPECT_EQ(c.slot, reinterpret_cast<uintptr_t>(address)) << c.attribute;
        // The kind word packs the kind into bits 0 to 3, the property ID into bits 4 to 27 and the
        // component into bits 28 to 31. "[2]._Color.a" has 3 in the top four bits.
        EXPECT_EQ(uint32_t(c.kind), kindWord & 0xF) << c.attribute;
        EXPECT_EQ(uint32_t(GetShaderPropertyID(c.property)), (kindWord >> 4) & 0xFFFFFF) << c.attribute;
        EXPECT_EQ(uint32_t(c.component), kindWord >> 28) << c.attribute;
    }
}

TEST_F(LegacyRendererBindingTest, MaterialCurvesWriteTheRenderersOwnCopyOfTheSlotsMaterial)
{
    Material* shared = MakeMaterial(MakeShader(kPaintShader));
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialCount(1);
    // The slot refers to the shared material itself, so the test can tell when the renderer swaps
    // in a copy.
    renderer.SetMaterialRaw(PPtr<Material>(shared->GetInstanceID()), 0);
    Transform& root = TransformOf(*renderer.GetGameObject());

    LegacyBoundCurve alpha, gloss, offset, beyond;
    ASSERT_TRUE(Bind(root, "", 21, "_Color.a", alpha));
    ASSERT_TRUE(Bind(root, "", 21, "_Gloss", gloss));
    ASSERT_TRUE(Bind(root, "", 21, "_MainTex.offset.y", offset));
    // Binding doesn't compare the slot with the renderer's material count; that happens when a
    // value is written.
    ASSERT_TRUE(Bind(root, "", 21, "[1]._Gloss", beyond));
    EXPECT_EQ(&renderer, alpha.targetObject) << "material curves animate the renderer";
    EXPECT_EQ(renderer.GetInstanceID(), alpha.targetInstanceID);

    // Comes before the successful writes, while the slot still holds the shared material. After
    // them, the check that nothing was instantiated would mean nothing.
    EXPECT_FALSE(beyond.SetFloat(3.0f)) << "slot 1 lies beyond the renderer's one material";
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(shared->GetInstanceID(), renderer.GetMaterialPPtr(0).GetInstanceID()) << "nothing was instantiated";

    // The first write replaces the slot's material with a copy, and the next two must go into that
    // same copy: all three values are read from one material below.
    EXPECT_TRUE(alpha.SetFloat(0.25f));
    EXPECT_TRUE(gloss.SetFloat(2.0f));
    EXPECT_TRUE(offset.SetFloat(0.75f));
    Material* own = renderer.GetMaterialPPtr(0);
    ASSERT_NE(nullptr, own);
    // The renderer made this copy and MakeMaterial didn't, so the fixture has to be told about it
    // separately.
    TrackMaterial(own);
    EXPECT_NE(shared, own);
    EXPECT_FLOAT_EQ(0.25f, own->GetColor(FastPropertyName("_Color")).a);
    // Writing alpha alone must keep the other channels, so green is still the shader's 0.5.
    EXPECT_FLOAT_EQ(0.5f, own->GetColor(FastPropertyName("_Color")).g);
    EXPECT_FLOAT_EQ(2.0f, own->GetFloat(FastPropertyName("_Gloss")));
    // Component 3 of the texture's scale and offset is the y offset.
    EXPECT_FLOAT_EQ(0.75f, own->GetSavedProperties().m_TexEnvs.find(FastPropertyName("_MainTex"))->second.m_Offset.y);
    EXPECT_FLOAT_EQ(1.0f, shared->GetColor(FastPropertyName("_Color")).a) << "the shared material is untouched";
    EXPECT_FLOAT_EQ(0.5f, shared->GetFloat(FastPropertyName("_Gloss")));
}

TEST_F(LegacyRendererBindingTest, BlendShapeCurvesBindToTheChannelOfTheRenderersMesh)
{
    Mesh& mesh = NewQuadStrip(1);
    BlendShapeData& data = mesh.GetBlendShapeData();
    // Two channels, with the bound one second, so that a binding which always took channel 0 would
    // be noticed.
    data.channels.resize(2);
    data.channels[0].name.Create("frown", kMemGeometry);
    data.channels[1].name.Create("smile", kMemGeometry);
    GameObject& face = NewObject();
    SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(face);
    renderer.SetMesh(&mesh);

    LegacyBoundCurve smile;
    ASSERT_TRUE(Bind(TransformOf(face), "", 137, "blendShape.smile", smile));
    // Here the bits above the kind hold the channel index: "smile" is channel 1, hence 1 << 4. The
    // index is taken at binding time, from the mesh the renderer has then.
    EXPECT_EQ(uint32_t(kBoundCurveBlendShape) | (1u << 4), smile.kindWord);
    EXPECT_EQ(&renderer, smile.targetObject);
    EXPECT_TRUE(smile.SetFloat(40.0f));
    EXPECT_FLOAT_EQ(40.0f, renderer.GetBlendShapeWeight(1));
    EXPECT_FLOAT_EQ(0.0f, renderer.GetBlendShapeWeight(0));

    LegacyBoundCurve wink;
    EXPECT_FALSE(Bind(TransformOf(face), "", 137, "blendShape.wink", wink));
    // A failed binding leaves the curve at kind none.
    EXPECT_EQ(kBoundCurveNone, wink.GetKind());
    // Channel names are looked up in the renderer's current mesh, so the name that bound a moment
    // ago now fails.
    renderer.SetMesh(nullptr);
    EXPECT_FALSE(Bind(TransformOf(face), "", 137, "blendShape.smile", wink)) << "no mesh, no channel";
}

TEST_F(LegacyRendererBindingTest, TheActiveStateTakesValuesBeyondTheThresholdAsTrue)
{
    GameObject& root = NewNamed("Root");
    GameObject& lamp = NewNamed("Lamp", &root);
    LegacyBoundCurve active;
    // The path starts below the root, so it is "Lamp" and not "Root/Lamp".
    ASSERT_TRUE(Bind(TransformOf(root), "Lamp", 1, "m_IsActive", active));
    EXPECT_EQ(kBoundCurveGameObjectActive, active.GetKind());
    EXPECT_EQ(&lamp, active.targetObject);
    // The magnitude has to exceed 0.001, whatever the sign: 0.001 itself counts as false and
    // -0.0011 as true. Each case expects the opposite of the one before it, so a write that did
    // nothing would fail.
    const std::pair<float, bool> cases[] = {{0.001f, false}, {0.0011f, true}, {-0.001f, false},
                                            {-0.0011f, true}, {0.0f, false},  {1.0f, true}};
    for (const auto& c : cases)
    {
        // The result tells that the write took place, not which state was written; it is true for
        // values that switch the lamp off as well.
        EXPECT_TRUE(active.SetFloat(c.first));
        EXPECT_EQ(c.second, lamp.IsSelfActive()) << c.first;
    }
    LegacyBoundCurve other;
    EXPECT_FALSE(Bind(TransformOf(root), "Lamp", 1, "m_Layer", other)) << "a game object binds its active state only";
}

TEST_F(LegacyRendererBindingTest, NativeFieldsBindByTheirTypeAndABytesBooleanFlag)
{
    // Curves of one clip on a mesh renderer and on the animation itself: a "bool" field binds, a
    // "UInt8" flagged as a Boolean (a behaviour's "m_Enabled") binds as one, a plain "UInt8" (the
    // renderer's lightmap index) and an "int" (the animation's wrap mode) do not.
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    GameObject& root = *renderer.GetGameObject();
    // On the same game object as the renderer, so the empty path of the clip's curves reaches both
    // components.
    Animation& animation = Add<Animation>(root);
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(clip->GetInstanceID());
    struct Case {
        int classID;
        const char* attribute;
        int kind;
    };
    // The order matters: the curves are added in this order, and slot i is later compared with
    // entry i.
    const Case cases[] = {
        {23, "m_UseLightProbes", kBoundCurveBoolField},
        {111, "m_Enabled", kBoundCurveBoolField},
        {23, "m_LightmapIndex", kBoundCurveNone},
        {111, "m_WrapMode", kBoundCurveNone},
    };
    // The curve is constantly 1, so the sample time has no influence and each bound Boolean should
    // become true.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    for (const Case& c : cases)
        clip->SetCurve("", c.classID, 0, c.attribute, &curve);
    AnimationState* state = new AnimationState();
    state->Init(EngineString("fields"), clip, 0.0, kWrapLoop, false);
    // Enabled and at full weight, so that sampling applies the curve's value undiluted.
    state->SetEnabled(true);
    state->SetWeightImmediate(1.0f, false);
    animation.AppendState(state);
    // The flag has to be off beforehand, or the check at the end wouldn't show that the curve
    // wrote it.
    ASSERT_FALSE(renderer.GetUseLightProbes());
    // Nothing is bound explicitly before this call; it fills the bound curves examined below and
    // writes their values.
    animation.SampleAndBlend();

    // A clip's float curves take slots in their order; each slot names what it bound.
    ASSERT_EQ(4u, animation.GetBoundCurves().size());
    // Fields that don't bind keep their slot with kind none, so the four curves give four slots.
    for (size_t i = 0; i < 4; ++i)
    {
        const LegacyBoundCurve& bound = animation.GetBoundCurves()[i];
        EXPECT_EQ(cases[i].kind, bound.GetKind()) << cases[i].attribute;
        if (bound.GetKind() != kBoundCurveNone)
        {
            // Class 23 should have found the renderer and class 111 the animation. The cast gives
            // both branches of the conditional a common pointer type.
            EXPECT_EQ(cases[i].classID == 23 ? static_cast<Object*>(&renderer) : &animation, bound.targetObject)
                << cases[i].attribute;
        }
    }
    EXPECT_TRUE(renderer.GetUseLightProbes()) << "the bool field was written";
    EXPECT_TRUE(animation.GetEnabled());
}

TEST_F(LegacyRendererBindingTest, AKeySetBindsBelowTheRootAndListsTheTopmostAnimatedTransforms)
{
    // Root - Arm - Hand, Root - Leg; the keys animate Arm, Hand and Leg, and name a path that is not there.
    GameObject& root = NewNamed("Root");
    GameObject& arm = NewNamed("Arm", &root);
    GameObject& hand = NewNamed("Hand", &arm);
    GameObject& leg = NewNamed("Leg", &root);
    // Arm appears twice, once for its transform and once for its active state; the path and
    // attribute differ or the class does, so each key gets its own slot.
    const LegacyCurveKey keys[] = {
        {"Arm/Hand", 4, "m_LocalRotation", 0}, {"Arm", 4, "m_LocalPosition", 0}, {"Nowhere", 4, "m_LocalScale", 0},
        {"Leg", 4, "m_LocalPosition", 0},      {"Arm", 1, "m_IsActive", 0},
    };
    LegacyCurveKeySet set;
    set.Init();
    std::vector<int> slots;
    // A copy, because ComputeHash changes the key. The hash has to be there before Insert, which
    // looks the key up in the set.
    for (LegacyCurveKey key : keys)
    {
        key.ComputeHash();
        // Insert returns the key's slot. The checks go through these numbers and so don't depend
        // on the order in which slots are given out.
        slots.push_back(set.Insert(key));
    }
    dynamic_array<LegacyBoundCurve> bound(kMemAnimation);
    dynamic_array<Transform*> animated(kMemAnimation);
    // Starts at a value that is no valid result, to show that the binder assigns the mask and
    // doesn't merely add bits to it.
    int mask = -1;
    Binder().BindCurveSet(set, TransformOf(root), bound, animated, mask);

    // One slot per key, including the key whose path isn't found.
    ASSERT_EQ(5u, bound.size());
    EXPECT_EQ(kBoundCurveLocalRotation, bound[size_t(slots[0])].GetKind());
    EXPECT_EQ(&TransformOf(hand), bound[size_t(slots[0])].targetObject);
    // The address points straight at the rotation inside Hand's transform, so it holds only as
    // long as that transform does.
    EXPECT_EQ(&TransformOf(hand).GetLocalRotation(), bound[size_t(slots[0])].targetAddress);
    EXPECT_EQ(kBoundCurveLocalPosition, bound[size_t(slots[1])].GetKind());
    EXPECT_EQ(kBoundCurveNone, bound[size_t(slots[2])].GetKind()) << "the path resolves to nothing";
    EXPECT_EQ(0, bound[size_t(slots[2])].targetInstanceID);
    EXPECT_EQ(kBoundCurveGameObjectActive, bound[size_t(slots[4])].GetKind());
    // Hand lies below the animated Arm; the scale key bound nothing, so its channel is missing.
    EXPECT_EQ(std::vector<Transform*>({&TransformOf(arm), &TransformOf(leg)}),
              std::vector<Transform*>(animated.begin(), animated.end()));
    // Position comes from Arm and Leg, rotation from Hand. Hand's channel counts although Hand
    // itself isn't in the list of topmost transforms.
    EXPECT_EQ(ChangePosition | ChangeRotation, mask);

    // Binding again keeps each slot's state mask and resets what it bound.
    bound[size_t(slots[2])].stateMask = 5;
    // The same set and arrays with another root. Leg has no children, and the path "Leg" looks for
    // a child of that name, so none of the keys resolves.
    Binder().BindCurveSet(set, TransformOf(leg), bound, animated, mask);
    // The state mask belongs to the slot and not to the object it was bound to, so it outlives a
    // change of root.
    EXPECT_EQ(5, bound[size_t(slots[2])].stateMask);
    EXPECT_EQ(kBoundCurveNone, bound[size_t(slots[1])].GetKind()) << "no Arm below Leg";
    // The list is emptied before it is filled; otherwise Arm and Leg would remain from the first
    // binding.
    EXPECT_EQ(std::vector<Transform*>(), std::vector<Transform*>(animated.begin(), animated.end()));
    EXPECT_EQ(0, mask);
}
