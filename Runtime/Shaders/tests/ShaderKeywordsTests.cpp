// The keyword table's built-in indices, its limit and the bits a keyword sets.
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Checks how keyword names become indices and how those indices become bits in a set. The table is
// global to the process, so it is cleared before and after each test; otherwise the expected
// numbers would depend on which tests ran earlier.
class ShaderKeywordsTest : public ::testing::Test {
protected:
    void SetUp() override { CleanupShaderKeywords(); }
    void TearDown() override { CleanupShaderKeywords(); }
};

TEST_F(ShaderKeywordsTest, BuiltinKeywordsKeepTheirIndicesAndNewNamesFollow)
{
    // Built-ins take 0 to 18, so the first new name gets 19, and asking again returns the same
    // index.
    EXPECT_EQ(19, GetShaderKeywordIndex("MY_KEYWORD")) << "the first request of any name builds the built-ins first";
    EXPECT_EQ(19, GetShaderKeywordIndex("MY_KEYWORD"));
    EXPECT_EQ(20, GetShaderKeywordIndex("OTHER"));
    EXPECT_EQ(kKeywordSpot, GetShaderKeywordIndex("SPOT"));
    EXPECT_EQ(kKeywordPointCookie, GetShaderKeywordIndex("POINT_COOKIE"));
    EXPECT_EQ(kKeywordLightmapOn, GetShaderKeywordIndex("LIGHTMAP_ON"));
    EXPECT_EQ(kKeywordHDRLightPrepassOn, GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON"));
    EXPECT_EQ(18, int(kKeywordHDRLightPrepassOn));

    CleanupShaderKeywords();
    EXPECT_EQ(kKeywordShadowsScreen, GetShaderKeywordIndex("SHADOWS_SCREEN"));
    EXPECT_EQ(19, GetShaderKeywordIndex("OTHER")) << "a rebuilt table numbers new names from 19 again";
}

TEST_F(ShaderKeywordsTest, NamesBeyondTheLimitGetTheLimitAndSetNoBit)
{
    LogCapture log;
    for (int i = kBuiltinShaderKeywordCount; i < kMaxShaderKeywords; ++i)
        EXPECT_EQ(i, GetShaderKeywordIndex(("KEYWORD_" + std::to_string(i)).c_str()));
    // Filling the last free index, 63, is still within the limit and logs nothing.
    EXPECT_EQ(0u, log.Count());

    EXPECT_EQ(kMaxShaderKeywords, GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(kMaxShaderKeywords, GetShaderKeywordIndex("TWO_TOO_MANY"));
    EXPECT_EQ(1u, log.Count()) << "the limit is reported once";
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("ONE_TOO_MANY"));
    // The returned limit, 64, lies one past the last bit, so enabling it must leave the mask at 0.
    EXPECT_EQ(0u, MakeShaderKeywordSet({"ONE_TOO_MANY"}).GetMask());
    EXPECT_EQ(kMaxShaderKeywords - 1, GetShaderKeywordIndex("KEYWORD_63")) << "known names still answer";
}

TEST_F(ShaderKeywordsTest, KeywordBitsSpanTwoWords)
{
    ShaderKeywordSet set;
    set.Enable(40);
    EXPECT_EQ(0u, set.GetWord(0));
    // Words hold 32 bits: 40 = 32 + 8, so keyword 40 is bit 8 of word 1.
    EXPECT_EQ(1u << 8, set.GetWord(1));
    set.Enable(kKeywordDirectional);
    // Index 64 is what an overflowing name yields; it must be ignored, since shifting a 64-bit
    // value by 64 is undefined.
    set.Enable(64);
    EXPECT_EQ((uint64_t(1) << 40) | 2u, set.GetMask());
    EXPECT_TRUE(set.IsEnabled(40));
    EXPECT_FALSE(set.IsEnabled(64));
    set.Disable(40);
    EXPECT_EQ(2u, set.GetMask());

    // POINT appears twice but sets one bit, as enabling is a plain OR.
    const ShaderKeywordSet fromNames = MakeShaderKeywordSet({"POINT", "LIGHTMAP_ON", "POINT"});
    EXPECT_EQ((1u << kKeywordPoint) | (1u << kKeywordLightmapOn), fromNames.GetMask());
}
}  // namespace
