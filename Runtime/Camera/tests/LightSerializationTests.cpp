/*
 * Pins down the serialised layout of lights and render settings and checks that a light's values
 * survive writing and reading. The layout tests generate a type tree from a live object, flatten
 * its top level with FieldsOf and compare it with a written-out list, so a renamed, moved or
 * retyped field fails them. The round trip passes one light's bytes to a second light that starts
 * with other values.
 */
#include "Runtime/Camera/tests/LightTestSupport.h"

#include <string>
#include <tuple>

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// An alias gives these tests a suite name of their own while they use LightTest's set-up
// unchanged.
typedef LightTest LightSerializationTest;
// As a tuple, a field compares in one step, so a single EXPECT_EQ on the vectors covers order,
// count and content.
typedef std::tuple<std::string, std::string, uint32_t> Field;

/// Name, type and meta flags of the fields after the first `skip` ones.
std::vector<Field> FieldsOf(Object& object, size_t skip)
{
    // Looks at the direct children of the root only; the members of a nested structure such as the
    // shadow settings are not listed. A skip beyond the last child gives an empty vector.
    TypeTree tree;
    GenerateTypeTree(object, tree);
    std::vector<Field> fields;
    for (size_t i = skip; i < tree.children.size(); ++i)
        fields.emplace_back(tree.children[i]->name, tree.children[i]->type, tree.children[i]->metaFlags);
    return fields;
}

TEST_F(LightSerializationTest, LightFieldsFollowTheBehaviourFields)
{
    Light& light = NewLight(kLightPoint);
    const std::vector<Field> expected = {
        {"m_Type", "int", 0x800},
        {"m_Color", "ColorRGBA", 0x800 | kMetaValueTypeNode},
        {"m_Intensity", "float", 0},
        {"m_Range", "float", 0x800},
        {"m_SpotAngle", "float", 0x800},
        {"m_CookieSize", "float", 0},
        {"m_Shadows", "ShadowSettings", 0},
        {"m_Cookie", "PPtr<Texture>", 0},
        {"m_DrawHalo", "bool", 0x800},
        {"m_ActuallyLightmapped", "bool", 0x800000},
        {"m_Flare", "PPtr<Flare>", 0},
        {"m_RenderMode", "int", 0},
        {"m_CullingMask", "BitField", 0},
        {"m_Lightmapping", "int", 0},
    };
    // Skips the two leading fields that come from the behaviour base class, so the list starts
    // with the light's own.
    std::vector<Field> fields = FieldsOf(light, 2);
    // The alignment bit is masked out before comparing, which leaves the expected flags free of
    // padding details.
    for (Field& field : fields)
        std::get<2>(field) &= ~uint32_t(kMetaAlignBytes);
    EXPECT_EQ(fields, expected);

    // The colour's channels pass flag 1 (besides what they take on from the colour node).
    TypeTree tree;
    // The tree is built again because FieldsOf keeps nothing of the children's own children, and
    // the colour's channels sit one level down.
    GenerateTypeTree(light, tree);
    const TypeTree* color = nullptr;
    for (const auto& child : tree.children)
        if (child->name == "m_Color")
            color = child;
    ASSERT_NE(nullptr, color);
    ASSERT_EQ(4u, color->children.size());
    for (const auto& channel : color->children)
        EXPECT_EQ(uint32_t(kMetaFileIdentity), channel->metaFlags & kMetaFileIdentity) << channel->name;
}

// The values set here differ from what Reset gives, for instance range 7 against 10 and softness 2
// against 4, and the reading light starts as a point light. A field missing from the stream would
// therefore show up as a default.
TEST_F(LightSerializationTest, LightRoundTripsItsSettings)
{
    Light& light = NewLight(kLightSpot);
    light.SetRange(7.0f);
    light.SetSpotAngle(50.0f);
    light.SetColor(ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    light.SetCullingMask(0x30);
    light.SetRenderMode(kLightRenderModeImportant);
    light.GetShadowSettings().m_Softness = 2.0f;
    light.SetCookie(&NewCookie(kTexDim2D, 8, 8));
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(light, bytes);
    Light& read = NewLight(kLightPoint);
    ReadObjectFromVector(read, bytes);
    EXPECT_EQ(read.GetType(), kLightSpot);
    EXPECT_EQ(read.GetRange(), 7.0f);
    EXPECT_EQ(read.GetSpotAngle(), 50.0f);
    EXPECT_EQ(read.GetColor(), ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(read.GetCullingMask(), 0x30u);
    EXPECT_EQ(read.GetRenderMode(), int(kLightRenderModeImportant));
    EXPECT_EQ(read.GetShadowSettings().m_Softness, 2.0f);
    // The cookie is stored as a reference, so the second light resolves it to the same live
    // texture, not to a copy.
    EXPECT_EQ(read.GetCookie(), light.GetCookie());
}

// Nothing is skipped here, so the list starts at the object's first field. Names and types are
// compared, but not the flags.
TEST_F(LightSerializationTest, RenderSettingsFieldsInFileOrder)
{
    std::vector<std::string> names;
    for (const Field& field : FieldsOf(*m_Settings, 0))
        names.push_back(std::get<0>(field) + ":" + std::get<1>(field));
    const std::vector<std::string> expected = {
        "m_Fog:bool",           "m_FogColor:ColorRGBA",          "m_FogMode:int",
        "m_FogDensity:float",   "m_LinearFogStart:float",        "m_LinearFogEnd:float",
        "m_AmbientLight:ColorRGBA", "m_SkyboxMaterial:PPtr<Material>", "m_HaloStrength:float",
        "m_FlareStrength:float", "m_FlareFadeSpeed:float",      "m_HaloTexture:PPtr<Texture2D>",
        "m_SpotCookie:PPtr<Texture2D>"};
    EXPECT_EQ(names, expected);
}

}  // namespace
