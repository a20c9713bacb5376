// Where a pass finds property values while drawing: the material sheet, the global sheet, the
// device built-ins and the defaults, with the source of each answer.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/tests/ShaderTestSupport.h"
#include "Runtime/Textures/TextureDimension.h"

#include <gtest/gtest.h>

using Quelmar::PropertySheet;

namespace {
// Fixture with a recording device, a material sheet and a scoped global sheet for each test. A
// lookup walks from the material sheet to the global sheet, then to the device built-ins and the
// defaults, and reports through its last argument which of them answered.
class PropertyLookupTest : public ::testing::Test {
protected:
    void SetUp() override { SetGfxDevice(new RecordingGfxDevice()); }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        // The sheet is reference counted, so it is given up with Release and not with delete.
        m_Sheet->Release();
    }
    PropertySheet* m_Sheet = new PropertySheet();
    ScopedGlobalPropertySheet m_GlobalSheet;
    // Members are initialised in declaration order, so the scoped sheet has to stay declared ahead
    // of this pointer taken from it.
    PropertySheet* m_Global = m_GlobalSheet.Get();
};

TEST_F(PropertyLookupTest, ValuesComeFromTheMaterialThenTheGlobalSheetThenTheDefault)
{
    // _Own is set in both sheets, _Shared in the global one and _Missing in neither, so the answer
    // 1 for _Own, not 2, shows that the material sheet goes first.
    const FastPropertyName own("_Own"), shared("_Shared"), missing("_Missing");
    m_Sheet->SetFloat(own, 1.0f);
    m_Global->SetFloat(own, 2.0f);
    m_Global->SetVector4(shared, 3, 4, 5, 6);
    struct Case {
        ShaderPropertyID id;
        float value;
        PropertyLookupSource source;
    };
    // _Shared was stored as the vector (3, 4, 5, 6); a float lookup of it answers with the x
    // component, 3.
    for (const Case& c : {Case{own.index, 1.0f, kLookupMaterialSheet}, Case{shared.index, 3.0f, kLookupGlobalSheet},
                          Case{missing.index, 0.0f, kLookupDefault}, Case{kNoShaderPropertyID, 0.0f, kLookupNoProperty}}) {
        PropertyLookupSource source = kLookupMaterialSheet;
        EXPECT_EQ(c.value, LookupFloat(m_Sheet, c.id, &source)) << c.id;
        EXPECT_EQ(c.source, source) << c.id;
    }
    PropertyLookupSource source = kLookupDefault;
    EXPECT_EQ(Vector4f(3, 4, 5, 6), LookupVector(m_Sheet, shared.index, &source));
    EXPECT_EQ(kLookupGlobalSheet, source);
    // Neither sheet holds this name, so the answer has to come from the values of the installed
    // device.
    LookupVector(m_Sheet, GetShaderPropertyID("_WorldSpaceLightPos0"), &source);
    EXPECT_EQ(kLookupBuiltin, source);
}

TEST_F(PropertyLookupTest, AMatrixArrayTooShortForTheRequestGivesTheIdentity)
{
    const FastPropertyName name("_Short");
    const float values[4] = {5, 5, 5, 5};
    m_Sheet->SetArray(name, 4, values);
    float out[16] = {};
    PropertyLookupSource source = kLookupMaterialSheet;
    // Four floats are stored and sixteen are asked for: the stored ones are not copied in part.
    // The call still returns 16 and writes an identity matrix, and the source turns to the
    // default. A request for 4 is met from the sheet.
    EXPECT_EQ(16, LookupMatrixArray(m_Sheet, name.index, 16, out, &source));
    EXPECT_EQ(kLookupDefault, source);
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    EXPECT_EQ(4, LookupMatrixArray(m_Sheet, name.index, 4, out, &source));
    EXPECT_EQ(kLookupMaterialSheet, source);
    EXPECT_EQ(5.0f, out[0]);
    EXPECT_EQ(16, LookupMatrixArray(m_Sheet, kNoShaderPropertyID, 16, out, &source));
    EXPECT_EQ(kLookupNoProperty, source);
}

TEST_F(PropertyLookupTest, ACubeMapInATwoDimensionalStageFallsThroughToTheDefaults)
{
    const FastPropertyName mainTex("_MainTex"), fallbackName("_FallbackTex");
    FakeTexture cube(kTexDimCube, 16, 16);
    FakeTexture flat(kTexDim2D, 16, 16);
    // The slot is declared for any dimension, so it can hold the cube map; _FallbackTex is the
    // default texture name that the later steps resolve.
    m_Sheet->AddDeclaredTexture(mainTex, kTexDimAny, "_FallbackTex", nullptr, 0);
    m_Sheet->SetTexture(mainTex, &cube);

    PropertyLookupSource source = kLookupMaterialSheet;
    TextureBindingRecord record = LookupTexture(m_Sheet, mainTex.index, kTexDim2D, &source);
    EXPECT_EQ(kLookupDefault, source) << "nothing fits: the default 2D entry";
    EXPECT_EQ(0u, record.textureID);
    EXPECT_EQ(kTexDim2D, record.GetDimension());

    m_Global->SetTexture(mainTex, &flat);
    record = LookupTexture(m_Sheet, mainTex.index, kTexDim2D, &source);
    EXPECT_EQ(kLookupGlobalSheet, source) << "the global sheet's own entry";
    EXPECT_EQ(flat.GetTextureID(), record.textureID);

    m_Global->SetTexture(fallbackName, &flat);
    // With the global _MainTex emptied, the cube still does not fit a 2D stage, so the search goes
    // on to the declared default name, which the global sheet now holds.
    m_Global->SetTexture(mainTex, nullptr);
    record = LookupTexture(m_Sheet, mainTex.index, kTexDim2D, &source);
    EXPECT_EQ(kLookupGlobalSheet, source) << "the property's default texture, from the global sheet";
    EXPECT_EQ(flat.GetTextureID(), record.textureID);

    record = LookupTexture(m_Sheet, mainTex.index, kTexDimCube, &source);
    EXPECT_EQ(kLookupMaterialSheet, source) << "a cube stage takes the material's cube map";
    EXPECT_EQ(cube.GetTextureID(), record.textureID);
    record = LookupTexture(m_Sheet, mainTex.index, kTexDimAny, &source);
    EXPECT_EQ(kLookupMaterialSheet, source);

    record = LookupTexture(m_Sheet, kNoShaderPropertyID, kTexDim3D, &source);
    EXPECT_EQ(kLookupDefault, source) << "no property: the default 3D entry";
    EXPECT_EQ(0u, record.textureID);
    EXPECT_EQ(kTexDim3D, record.GetDimension());
}
}  // namespace
