// The material property list: appends, component updates and their shape check, lookups and
// the colour-space conversion of colours.
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <gtest/gtest.h>

namespace {
int s_ColorSpace = 0;
int QueryColorSpace()
{
    return s_ColorSpace;
}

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
    list.AddFloat(3, 1.5f);
    LogCapture log;
    list.SetFloatComponent(3, 9.0f, 4, 1);
    EXPECT_EQ(std::vector<std::string>{"The material property is different from already stored property."},
              log.GetMessages());
    EXPECT_EQ(1u, list.GetProperties().size());
    EXPECT_EQ(1.5f, *list.GetFloat(3));
    EXPECT_EQ(nullptr, list.GetVector(3));
}

TEST_F(MaterialPropertyListTest, RepeatedNamesAppendAndLookupsTakeTheFirst)
{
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
    EXPECT_EQ(19u, list.GetValues().size());
    const MaterialPropertyList::Property& texture = list.GetProperties()[3];
    EXPECT_EQ(4, texture.texDim);
    TextureID stored = 0;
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
    EXPECT_NEAR(0.214f, stored[0], 0.001f);
    EXPECT_EQ(0.5f, stored[3]) << "alpha is stored as given";
    ColorRGBA read;
    ASSERT_TRUE(list.GetColor(1, read));
    EXPECT_NEAR(0.5f, read.r, 0.001f);
    EXPECT_NEAR(0.25f, read.g, 0.001f);
    EXPECT_NEAR(1.0f, read.b, 0.001f);
    EXPECT_EQ(0.5f, read.a);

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

    s_ColorSpace = 0;
    list.SetColorComponent(1, 0.5f, 4, 1);
    EXPECT_EQ(0.5f, stored[1]) << "gamma space stores values as given";
}
}  // namespace
