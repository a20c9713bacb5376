// Blend-shape channels looked up by name and by name hash, and the animation binding that drives a
// skinned mesh renderer's weights through "blendShape.<name>" curves.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace {

// Gives meshes with named channels and skinned renderers for them. Tests reach the binding through
// Binding(), which expects the shared binding to exist.
class BlendshapePropertyBindingTest : public RendererTest {
protected:
    // A one-quad mesh with the channels "Smile", "Frown" and "Smile" again, each hashed by name.
    Mesh& NewShapedMesh()
    {
        Mesh& mesh = NewQuadStrip(1);
        BlendShapeData& data = mesh.GetBlendShapeData();
        // The name at index 0 comes back at index 2, so a lookup has two candidates with the same
        // name and the same hash.
        const char* names[] = {"Smile", "Frown", "Smile"};
        data.channels.resize(3);
        for (int i = 0; i < 3; ++i) {
            data.channels[size_t(i)].name.Create(names[i], kMemGeometry);
            // The name and its hash are separate fields that must agree: lookup by name reads one
            // and lookup by hash the other.
            data.channels[size_t(i)].nameHash = ComputeCRC32(names[i]);
        }
        return mesh;
    }
    // The mesh may be null, which gives a renderer without channels.
    SkinnedMeshRenderer& NewRenderer(Mesh* mesh)
    {
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(NewObject());
        renderer.SetMesh(mesh);
        return renderer;
    }
    const BlendshapePropertyBinding& Binding() { return *GetBlendshapePropertyBinding(); }
};

TEST_F(BlendshapePropertyBindingTest, ChannelsAreFoundByNameAndByNameHash)
{
    const BlendShapeData& data = NewShapedMesh().GetBlendShapeData();
    EXPECT_EQ(GetBlendShapeChannelIndex(data, "Frown"), 1);
    EXPECT_EQ(GetBlendShapeChannelIndex(data, "Smile"), 0) << "the first of two with the name";
    // Names are compared with their case, and -1 means that no channel was found.
    EXPECT_EQ(GetBlendShapeChannelIndex(data, "smile"), -1);
    EXPECT_EQ(GetBlendShapeChannelIndexByHash(data, ComputeCRC32("Frown")), 1);
    EXPECT_EQ(GetBlendShapeChannelIndexByHash(data, ComputeCRC32("Wink")), -1);
    EXPECT_STREQ(GetBlendShapeChannelName(data, 1), "Frown");
    // An index outside the channels gives an empty string and not null, both below 0 and at 3, the
    // first index past the three channels.
    EXPECT_STREQ(GetBlendShapeChannelName(data, -1), "");
    EXPECT_STREQ(GetBlendShapeChannelName(data, 3), "");
    EXPECT_EQ(ComputeCRC32("123456789"), 0xCBF43926u) << "the standard CRC-32";
}

TEST_F(BlendshapePropertyBindingTest, OnlyFloatCurvesOnBlendShapeNamesBind)
{
    struct Case {
        const char* attribute;
        bool objectReference;
        bool binds;
    };
    const Case cases[] = {
        {"blendShape.Smile", false, true},
        {"blendshape.Smile", false, false},  // the prefix is case-sensitive
        {"blendShape.Smile", true, false},   // object-reference curves
        {"material.Smile", false, false},
    };
    for (const Case& c : cases) {
        RendererCurveBinding binding;
        EXPECT_EQ(Binding().GenerateBinding(c.attribute, c.objectReference, binding), c.binds) << c.attribute;
        if (c.binds) {
            // The hash covers only the part after the prefix, so it equals the nameHash of the
            // channel. It is checked only for attributes that bind.
            EXPECT_EQ(binding.attribute, ComputeCRC32("Smile"));
        }
    }
}

// Binding has two steps: GenerateBinding turns the attribute into a name hash without any
// renderer, and BindValue looks for that hash among the channels of the renderer's mesh.
TEST_F(BlendshapePropertyBindingTest, ABoundCurveReachesTheRenderersWeight)
{
    RendererCurveBinding frown;
    ASSERT_TRUE(Binding().GenerateBinding("blendShape.Frown", false, frown));
    RendererBoundCurve bound;
    SkinnedMeshRenderer& meshless = NewRenderer(nullptr);
    EXPECT_EQ(Binding().BindValue(meshless, frown, bound), -1) << "no mesh, nothing to bind";

    SkinnedMeshRenderer& renderer = NewRenderer(&NewShapedMesh());
    RendererCurveBinding wink;
    // Succeeds although no mesh has such a channel, because names are not compared with channels
    // until BindValue.
    ASSERT_TRUE(Binding().GenerateBinding("blendShape.Wink", false, wink));
    EXPECT_EQ(Binding().BindValue(renderer, wink, bound), -1) << "no channel of that name";
    ASSERT_EQ(Binding().BindValue(renderer, frown, bound), 100002);
    EXPECT_EQ(bound.target, &renderer);
    // The bound curve holds the channel's index, 1 for "Frown", where the unbound one held the
    // name's hash. Later reads and writes need no search.
    EXPECT_EQ(bound.attribute, 1u);

    // Written through the curve and read from the renderer, then the other way round, which shows
    // that both use the same weight.
    Binding().SetFloatValue(bound, 40.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 40.0f);
    renderer.SetBlendShapeWeight(1, 70.0f);
    EXPECT_EQ(Binding().GetFloatValue(bound), 70.0f);
    // A weight is a float, so the object-reference getter has nothing to give and returns 0.
    EXPECT_EQ(Binding().GetPPtrValue(bound), 0);
}

TEST_F(BlendshapePropertyBindingTest, WeightPathsAndAttributesConvertBothWays)
{
    SkinnedMeshRenderer& renderer = NewRenderer(&NewShapedMesh());
    // The index in the path is looked up in the renderer's mesh: 1 gives the channel name "Frown".
    // The way back takes the index itself, as a bound curve holds it, and needs no renderer.
    EXPECT_EQ(Binding().SerializedPropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"),
              "blendShape.Frown");
    EXPECT_EQ(Binding().CurveAttributeToSerializedPropertyPath(1), "m_BlendShapeWeights.Array.data[1]");
    EXPECT_EQ(Binding().SerializedPropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[3]"), "")
        << "past the channels";
    EXPECT_EQ(Binding().SerializedPropertyPathToCurveAttribute(renderer, "m_Materials.Array.data[0]"), "");
    // The mesh has the channels, so the renderer's type alone makes the result empty.
    MeshRenderer& other = NewMeshRenderer(&NewShapedMesh());
    EXPECT_EQ(Binding().SerializedPropertyPathToCurveAttribute(other, "m_BlendShapeWeights.Array.data[1]"), "")
        << "only a skinned mesh renderer has blend-shape weights";
}

}  // namespace
