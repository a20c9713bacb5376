// The material property list: appends, component updates and their shape check, lookups, the
// colour-space conversion of colours, and the hand-over of every kind of entry to the device.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/TextureDimension.h"

#include <gtest/gtest.h>

namespace {
// Exercises a MaterialPropertyList directly, without a material or shader, and then through
// ApplyMaterialPropertyList into a recording device. The list keeps an array of entries beside a
// flat array of floats, and the tests look at both. The colour space comes from a query function
// installed for each test, which returns this variable; a test changes it to switch conversion on
// or off, and TearDown restores it.
int s_ColorSpace = 0;
int QueryColorSpace()
{
    return s_ColorSpace;
}

// The query and its variable are global and outlive a test, so TearDown resets both. The list is
// new for each test, because the framework builds a fixture object for each one.
class MaterialPropertyListTest : public ::testing::Test {
protected:
    void SetUp() override { SetActiveColorSpaceQuery(QueryColorSpace); }
    void TearDown() override
    {
        s_ColorSpace = 0;
        SetActiveColorSpaceQuery(nullptr);
    }
    MaterialPropertyList list;
};

TEST_F(MaterialPropertyListTest, ComponentUpdatesShareOneEntry)
{
    list.SetFloatComponent(7, 0.5f, 4, 0);
    // Same name and same shape of 4, so this writes into the existing entry; the components never
    // set stay 0.
    list.SetFloatComponent(7, 2.0f, 4, 2);
    ASSERT_EQ(1u, list.GetProperties().size());
    const float* values = list.GetVector(7);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(0.5f, values[0]);
    EXPECT_EQ(0.0f, values[1]);
    EXPECT_EQ(2.0f, values[2]);
    EXPECT_EQ(0.0f, values[3]);
}

TEST_F(MaterialPropertyListTest, ComponentOfAnotherShapeIsRefused)
{
    // Stored as a single float, so the four-component update below does not fit it and has to
    // leave it as it was.
    list.AddFloat(3, 1.5f);
    LogCapture log;
    list.SetFloatComponent(3, 9.0f, 4, 1);
    // Comparing the whole message list also proves that nothing else was logged.
    EXPECT_EQ(std::vector<std::string>{"The material property is different from already stored property."},
              log.GetMessages());
    EXPECT_EQ(1u, list.GetProperties().size());
    EXPECT_EQ(1.5f, *list.GetFloat(3));
    EXPECT_EQ(nullptr, list.GetVector(3));
}

TEST_F(MaterialPropertyListTest, RepeatedNamesAppendAndLookupsTakeTheFirst)
{
    // The Add calls do not look for an existing name: both values stay in the list, and lookups
    // return the earlier one.
    list.AddFloat(5, 1.0f);
    list.AddFloat(5, 2.0f);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[12] = 3.0f;
    list.AddMatrix(6, matrix);
    list.AddTexture(8, 4, 1234);
    ASSERT_EQ(4u, list.GetProperties().size());
    EXPECT_EQ(1.0f, *list.GetFloat(5));
    EXPECT_EQ(3.0f, list.Find(6, 4, 4)[12]);
    // One slot for each of the two floats, 16 for the matrix and one for the texture ID: 1 + 1 +
    // 16 + 1 = 19.
    EXPECT_EQ(19u, list.GetValues().size());
    const MaterialPropertyList::Property& texture = list.GetProperties()[3];
    EXPECT_EQ(4, texture.texDim);
    TextureID stored = 0;
    // The ID lies in the float array as raw bits, not as a converted number, so it has to be
    // copied out bytewise.
    std::memcpy(&stored, list.Find(8, 1, 1), sizeof(stored));
    EXPECT_EQ(1234, stored);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetFloat(5));
}

TEST_F(MaterialPropertyListTest, ColorsRoundTripInLinearSpace)
{
    s_ColorSpace = kActiveColorSpaceLinear;
    list.AddColor(1, ColorRGBA(0.5f, 0.25f, 1.0f, 0.5f));
    const float* stored = list.GetVector(1);
    // The sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
    EXPECT_NEAR(0.214f, stored[0], 0.001f);
    EXPECT_EQ(0.5f, stored[3]) << "alpha is stored as given";
    ColorRGBA read;
    ASSERT_TRUE(list.GetColor(1, read));
    EXPECT_NEAR(0.5f, read.r, 0.001f);
    EXPECT_NEAR(0.25f, read.g, 0.001f);
    EXPECT_NEAR(1.0f, read.b, 0.001f);
    EXPECT_EQ(0.5f, read.a);

    // A failed lookup must not write to its output, so the odd value has to survive.
    ColorRGBA untouched(9, 9, 9, 9);
    EXPECT_FALSE(list.GetColor(2, untouched));
    EXPECT_EQ(ColorRGBA(9, 9, 9, 9), untouched);
}

TEST_F(MaterialPropertyListTest, ColorComponentsConvertRgbButNotAlpha)
{
    s_ColorSpace = kActiveColorSpaceLinear;
    list.SetColorComponent(1, 0.5f, 4, 0);
    list.SetColorComponent(1, 0.5f, 4, 3);
    const float* stored = list.GetVector(1);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.5f), stored[0]);
    EXPECT_EQ(0.5f, stored[3]);

    // The space is asked for at each write, so the change affects only what is set from here on.
    s_ColorSpace = 0;
    list.SetColorComponent(1, 0.5f, 4, 1);
    // The pointer taken earlier is still good, because the update overwrote an existing entry and
    // did not grow the list.
    EXPECT_EQ(0.5f, stored[1]) << "gamma space stores values as given";
}

TEST_F(MaterialPropertyListTest, TheDeviceReceivesValuesMatricesAndTexturesWithTheirDimension)
{
    SetGfxDevice(new RecordingGfxDevice());
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.GetPtr()[i] = float(i + 1);
    const float vector[4] = {1, 2, 3, 4};
    list.AddFloat(10, 0.5f);
    list.AddVector(11, vector);
    list.AddMatrix(12, matrix);
    list.AddTexture(13, kTexDimCube, 77);
    ApplyMaterialPropertyList(list);
    // A copy, because the device holding the recorded values is removed on the next line.
    const std::vector<MaterialPropertyValue> given = GetGfxDevice()->GetMaterialProperties();
    SetGfxDevice(nullptr);

    // Has to stop the test on a wrong count, as given[3] is read while the table is built.
    ASSERT_EQ(4u, given.size());
    const struct {
        ShaderPropertyID name;
        Vector4f value;
        bool isMatrix;
        TextureID texture;
        int dimension;
    } expected[] = {{10, Vector4f(0.5f, 0, 0, 0), false, 0, 0},
                    {11, Vector4f(1, 2, 3, 4), false, 0, 0},
                    {12, Vector4f(1, 2, 3, 4), true, 0, 0},
                    {13, given[3].value, false, 77, kTexDimCube}};
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].name, given[i].name);
        EXPECT_EQ(expected[i].value, given[i].value);
        EXPECT_EQ(expected[i].isMatrix, given[i].isMatrix);
        EXPECT_EQ(expected[i].texture, given[i].texture);
        EXPECT_EQ(expected[i].dimension, given[i].textureDimension);
    }
    // The last element shows that all 16 floats arrived, not just the four checked above.
    EXPECT_EQ(16.0f, given[2].matrix.GetPtr()[15]);
}
}  // namespace
