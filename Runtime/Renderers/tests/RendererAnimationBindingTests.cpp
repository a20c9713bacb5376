// The renderer's animation bindings: which attributes bind, material slots set and read within
// the slot count, and animated material properties kept in the renderer's own list.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Shaders/MaterialPropertyList.h"

namespace {

// Checks a curve's path from text to value: GenerateBinding parses the attribute name without a
// renderer, BindValue ties the result to one renderer, and the setters and getters then need only
// the bound curve. Slots() serves material references and Properties() serves the floats, vectors
// and colours of material properties.
class RendererAnimationBindingTest : public RendererTest {
protected:
    const RendererAnimationBinding& Slots() const { return *GetRendererAnimationBinding(); }
    const RendererMaterialAnimationBinding& Properties() const { return *GetRendererMaterialAnimationBinding(); }
};

// Feeds good and malformed names to the parser, then unpacks the single attribute integer, which
// carries the property, the component and the kind together.
TEST_F(RendererAnimationBindingTest, MaterialPropertyAttributes)
{
    struct Case {
        const char* attribute;
        bool isPPtrCurve;
        bool binds;
        int component;
        int kind;
    };
    // The suffix picks both kind and component: ".a" gives colour component 3, ".y" gives vector
    // component 1, and no suffix gives a plain float with component 0. An unknown letter, two
    // letters, an empty suffix, a reference curve or a wrong prefix must all be refused.
    const Case cases[] = {
        {"material._Color.a", false, true, 3, kAnimatedColorComponent},
        {"material._Color.r", false, true, 0, kAnimatedColorComponent},
        {"material._Offset.y", false, true, 1, kAnimatedVectorComponent},
        {"material._Cutoff", false, true, 0, kAnimatedFloat},
        {"material._Color.q", false, false, 0, 0},
        {"material._Color.ab", false, false, 0, 0},
        {"material._Color.", false, false, 0, 0},
        {"material._Cutoff", true, false, 0, 0},
        {"materials._Cutoff", false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        RendererCurveBinding binding;
        ASSERT_EQ(Properties().GenerateBinding(c.attribute, c.isPPtrCurve, binding), c.binds) << c.attribute;
        // After a refusal there is no attribute worth unpacking, so the remaining checks are
        // skipped.
        if (!c.binds)
            continue;
        EXPECT_EQ(AnimatedComponentOf(binding.attribute), c.component) << c.attribute;
        EXPECT_EQ(AnimatedKindOf(binding.attribute), c.kind) << c.attribute;
    }
    RendererCurveBinding color;
    Properties().GenerateBinding("material._Color.a", false, color);
    // At this stage the property part is a hash of the name; BindValue later replaces it with the
    // shader property ID.
    EXPECT_EQ(AnimatedPropertyOf(color.attribute), GetShaderPropertyNameHash("_Color"));
}

TEST_F(RendererAnimationBindingTest, MaterialSlotAttributes)
{
    struct Case {
        const char* attribute;
        bool isPPtrCurve;
        bool binds;
        uint32_t slot;
    };
    // Slots are references, so the same text that binds as a reference curve is refused as a float
    // curve. Negative, empty and unclosed indices are refused too, while slot 12 shows that more
    // than one digit is read.
    const Case cases[] = {
        {"m_Materials.Array.data[0]", true, true, 0},
        {"m_Materials.Array.data[12]", true, true, 12},
        {"m_Materials.Array.data[0]", false, false, 0},
        {"m_Materials.Array.data[-1]", true, false, 0},
        {"m_Materials.Array.data[-5]", true, false, 0},
        {"m_Materials.Array.data[]", true, false, 0},
        {"m_Materials.Array.data[3", true, false, 0},
        {"m_Other.Array.data[0]", true, false, 0},
    };
    for (const Case& c : cases)
    {
        RendererCurveBinding binding;
        ASSERT_EQ(Slots().GenerateBinding(c.attribute, c.isPPtrCurve, binding), c.binds) << c.attribute;
        if (c.binds) {
            EXPECT_EQ(binding.attribute, c.slot) << c.attribute;
        }
    }
}

TEST_F(RendererAnimationBindingTest, SlotsOutsideTheMaterialCountAreLeftAlone)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialCount(2);
    RendererCurveBinding binding;
    // Parsing succeeds for slot 2 although this renderer has slots 0 and 1 only, because the count
    // is not known until a renderer is involved.
    ASSERT_TRUE(Slots().GenerateBinding("m_Materials.Array.data[2]", true, binding));
    RendererBoundCurve bound;
    // Binding still reports the reference type for the slot out of range; it is the write that is
    // dropped and the read that gives 0, and the write must not grow the slot array.
    EXPECT_EQ(Slots().BindValue(renderer, binding, bound), int(kBoundMaterialReferenceType));
    Slots().SetPPtrValue(bound, 1234);
    EXPECT_EQ(Slots().GetPPtrValue(bound), 0);
    EXPECT_EQ(renderer.GetMaterialCount(), 2);

    ASSERT_TRUE(Slots().GenerateBinding("m_Materials.Array.data[1]", true, binding));
    Slots().BindValue(renderer, binding, bound);
    // The test makes no object for id 1234; it only follows the id into the slot and back out.
    Slots().SetPPtrValue(bound, 1234);
    EXPECT_EQ(Slots().GetPPtrValue(bound), 1234);
    EXPECT_EQ(renderer.GetMaterialPPtr(1).GetInstanceID(), 1234);
}

TEST_F(RendererAnimationBindingTest, AnimatedPropertiesGoToTheRenderersOwnList)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    // Asking for the ID registers the name, which BindValue needs to turn the hash from the
    // attribute text into a property ID.
    const ShaderPropertyID colorID = GetShaderPropertyID("_TintColor");
    RendererCurveBinding binding;
    ASSERT_TRUE(Properties().GenerateBinding("material._TintColor.g", false, binding));
    RendererBoundCurve bound;
    EXPECT_EQ(Properties().BindValue(renderer, binding, bound), int(kBoundFloatType));
    EXPECT_EQ(AnimatedPropertyOf(bound.attribute), uint32_t(colorID));
    // Binding and reading must not create the list, so a renderer that is bound but not yet
    // animated has no custom properties.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(Properties().GetFloatValue(bound), 0.0f) << "no list and no material: nothing answers";

    Properties().SetFloatValue(bound, 0.25f);
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    // GetPropertyBlockForAnimation is called only after the list is known to exist, so this call
    // cannot be what made it.
    EXPECT_EQ(renderer.GetCustomProperties(), &renderer.GetPropertyBlockForAnimation());
    EXPECT_NE(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(bound), 0.25f);

    RendererCurveBinding floatBinding;
    ASSERT_TRUE(Properties().GenerateBinding("material._Shininess", false, floatBinding));
    // Registered after the binding is generated but before BindValue, which is the latest point at
    // which the name can still be resolved.
    GetShaderPropertyID("_Shininess");
    RendererBoundCurve floatBound;
    Properties().BindValue(renderer, floatBinding, floatBound);
    Properties().SetFloatValue(floatBound, 3.0f);
    EXPECT_EQ(Properties().GetFloatValue(floatBound), 3.0f);
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(bound), 0.25f) << "each property keeps its own value";
}

TEST_F(RendererAnimationBindingTest, UnknownPropertiesAreIgnored)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    RendererCurveBinding binding;
    // The text is well formed, so parsing accepts it. No shader property has this name, so the
    // bound curve has no target: writes do nothing, not even create the list, and reads give 0.
    ASSERT_TRUE(Properties().GenerateBinding("material._NeverNamedAnywhere", false, binding));
    RendererBoundCurve bound;
    Properties().BindValue(renderer, binding, bound);
    Properties().SetFloatValue(bound, 1.0f);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    EXPECT_EQ(Properties().GetFloatValue(bound), 0.0f);
}

}  // namespace

namespace {

// The property defaults are the expected values of the tests below: green is 0.5, the second part
// of _Color, and _Gloss is 0.5.
const char* const kTintedShader =
    "Shader \"Tinted\" { Properties { _Color (\"Color\", Color) = (1, 0.5, 0.25, 1) _Gloss (\"Gloss\", Float) = 0.5 } "
    "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } } }";

// Adds real shaders and materials to the binding tests. The object classes must be registered
// before StartShaders produces the script mapper and shaders, and StopShaders must run before the
// base fixture resets the class registry, hence the mirrored order in SetUp and TearDown.
class RendererMaterialBindingTest : public RendererAnimationBindingTest, public ShaderWorld {
protected:
    void SetUp() override
    {
        RendererAnimationBindingTest::SetUp();
        StartShaders();
    }
    void TearDown() override
    {
        StopShaders();
        RendererAnimationBindingTest::TearDown();
    }
    RendererBoundCurve Bind(Renderer& renderer, const char* attribute)
    {
        RendererCurveBinding binding;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(Properties().GenerateBinding(attribute, false, binding)) << attribute;
        RendererBoundCurve bound;
        Properties().BindValue(renderer, binding, bound);
        return bound;
    }
};

TEST_F(RendererMaterialBindingTest, ValuesComeFromTheMaterialsUntilAnimatedAndTheMaterialNeverChanges)
{
    Material* material = MakeMaterial(MakeShader(kTintedShader));
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialCount(2);
    // The material goes into slot 1 and slot 0 is given none, so the lookup has to pass over a
    // slot without a material to find the value.
    renderer.SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 1);
    const RendererBoundCurve green = Bind(renderer, "material._Color.g");
    const RendererBoundCurve gloss = Bind(renderer, "material._Gloss");
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(green), 0.5f) << "the first material that has it answers";
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(gloss), 0.5f);

    // From here the renderer's own list answers ahead of the material: green reads 0.75 while the
    // material still holds 0.5.
    Properties().SetFloatValue(green, 0.75f);
    Properties().SetFloatValue(gloss, 2.0f);
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(green), 0.75f);
    EXPECT_FLOAT_EQ(Properties().GetFloatValue(gloss), 2.0f);
    EXPECT_FLOAT_EQ(material->GetColor(FastPropertyName("_Color")).g, 0.5f) << "the material asset is untouched";
    EXPECT_FLOAT_EQ(material->GetFloat(FastPropertyName("_Gloss")), 0.5f);
}

TEST_F(RendererMaterialBindingTest, InstantiatedMaterialIsAPrivateCopyInTheSlot)
{
    Material* material = MakeMaterial(MakeShader(kTintedShader));
    material->SetName("Paint");
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 0);
    Material* copy = renderer.GetInstantiatedMaterial(0);
    ASSERT_NE(copy, nullptr);
    // The renderer made this copy, so it is not yet among the materials StopShaders destroys. It
    // is tracked before the checks that follow, so that it is cleaned up even when they fail.
    TrackMaterial(copy);
    EXPECT_NE(copy, material);
    EXPECT_STREQ(copy->GetName(), "Paint (Instance)");
    // The slot now refers to the copy, which is why a second request returns it instead of copying
    // again.
    EXPECT_EQ(renderer.GetMaterialPPtr(0).GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(renderer.GetInstantiatedMaterial(0), copy) << "asked again: the same copy";
}

}  // namespace
