/*
 * Runs small hand-built inputs through the shader parser's helper functions and compares the
 * records they fill, with no shader text and no graphics device involved. Property, channel and
 * sub-program helpers add to a record passed by reference, so several tests depend on the order of
 * their calls. The keyword test works on a table shared by the process, which its fixture empties
 * before and after.
 */
#include "Runtime/Shaders/Parser/ChannelAssignments.h"
#include "Runtime/Shaders/Parser/ParserProperty.h"
#include "Runtime/Shaders/Parser/ParserSubProgram.h"
#include "Runtime/Shaders/Parser/RendererNames.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

using namespace Quelmar;

namespace {

TEST(ParserProperty, RecognisedAttributesBecomeFlags)
{
    ParserPropertyList list;
    const float color[4] = {1, 2, 3, 4};
    // Attribute names match without regard to case: "hideininspector" and "PERRENDERERDATA" each
    // become a flag and leave the list, while the other two stay as text in their written order.
    AddColorProperty(list, "_C", "C", {"hideininspector", "Space", "PERRENDERERDATA", "Header(A)"}, color);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].flags, uint32_t(kPropertyHideInInspector | kPropertyPerRendererData));
    EXPECT_EQ(list[0].attributes, (std::vector<EngineString>{"Space", "Header(A)"}));
    EXPECT_EQ(list[0].type, kParserPropertyColor);
    EXPECT_EQ(list[0].defaultValue[3], 4.0f);
}

struct BindingCase {
    int source;
    int input;
    bool valid;
};

TEST(ChannelAssignments, ValidBindings)
{
    const BindingCase cases[] = {
        {kShaderChannelTangent, 7, true},      {kShaderChannelColor, 3, false},  {kShaderChannelVertex, 1, true},
        {kShaderChannelNormal, 3, true},       {kShaderChannelColor, 2, true},   {kShaderChannelTexCoord0, 4, true},
        {kShaderChannelTexCoord1, 12, true},   {kShaderChannelTexCoord0, 13, true}, {kShaderChannelVertex, 28, true},
        {kShaderChannelVertex, 3, false},      {kShaderChannelNormal, 0, true},  {kShaderChannelNone, 0, false},
        {kShaderChannelNone, 20, false},
    };
    for (const BindingCase& c : cases)
    {
        ShaderErrors errors;
        EXPECT_EQ(IsValidChannelBinding(c.source, c.input, &errors), c.valid) << c.source << " to " << c.input;
        EXPECT_EQ(errors.IsEmpty(), c.valid);
    }
    ShaderErrors errors;
    IsValidChannelBinding(kShaderChannelColor, 3, &errors);
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.begin()->message, "Invalid channel binding (2 to 3)");
    EXPECT_EQ(errors.begin()->line, 0);
}

TEST(ChannelAssignments, BindAndMerge)
{
    ChannelAssignments record;
    ShaderErrors errors;
    // Input 0 takes the channel as a source only: the normal's bit enters sourceMask, but
    // targetMask gets no bit for input 0.
    BindChannel(record, kShaderChannelNormal, 0, true, &errors);
    EXPECT_EQ(record.targetMask, 0u);
    EXPECT_EQ(record.sourceMask, 1u << kShaderChannelNormal);
    // The fourth argument turns the validity check on. Colour to input 3 is a refused pair, so the
    // slot keeps its empty value -1; with false the same pair is stored, and no error list is
    // needed.
    BindChannel(record, kShaderChannelColor, 3, true, &errors);
    EXPECT_EQ(record.sourceForInput[3], -1);
    BindChannel(record, kShaderChannelColor, 3, false, nullptr);
    EXPECT_EQ(record.sourceForInput[3], kShaderChannelColor);

    ChannelAssignments target;
    MergeChannelAssignments(target, record);
    EXPECT_EQ(target.targetMask, 1u << 3);
    // Input 0 keeps no source, so only the assigned input carries its channel over.
    EXPECT_EQ(target.sourceMask, 1u << kShaderChannelColor);
    ClearChannelAssignments(target);
    EXPECT_EQ(target.targetMask | target.sourceMask, 0u);
}

TEST(RendererNames, PlatformFilter)
{
    // False means the list does not exclude the renderer. Names are compared whole: 8 is found in
    // "gles " but not in "glesdesktop ", so a shared beginning is no match.
    EXPECT_FALSE(IsRendererNotInList(8, "gles "));
    EXPECT_TRUE(IsRendererNotInList(10, "gles "));
    EXPECT_TRUE(IsRendererNotInList(8, "glesdesktop "));
    EXPECT_FALSE(IsRendererNotInList(10, "d3d9 glesdesktop "));
    EXPECT_FALSE(IsRendererNotInList(11, "d3d9"));
    EXPECT_FALSE(IsRendererNotInList(8, nullptr));
    EXPECT_FALSE(IsRendererNotInList(-1, "x"));
    EXPECT_EQ(GetRendererName(15), nullptr);
    EXPECT_STREQ(GetRendererName(14), "xboxone");
}

TEST(ParserSubProgram, ParametersFollowTheLatestConstantBuffer)
{
    ParserSubProgram record;
    AddVectorParameter(record, kParserValueFloat, 0, 4, "_Own");
    AddMatrixParameter(record, 0, "_OwnMatrix", 4);
    // From here on vector and matrix parameters go to the buffer added last. B follows A at once,
    // so A stays empty, while the two earlier parameters remain in the record itself; the texture
    // goes to the record even with buffers present.
    AddConstantBuffer(record, "A", 16);
    AddConstantBuffer(record, "B", 32);
    AddVectorParameter(record, kParserValueInt, 1, 2, "_InB");
    AddMatrixParameter(record, 2, "_InBMatrix", 3);
    AddTextureParameter(record, 0, "_Tex", 1, 2);
    ASSERT_EQ(record.vectorParams.size(), 1u);
    ASSERT_EQ(record.matrixParams.size(), 1u);
    EXPECT_TRUE(record.constantBuffers[0].vectorParams.empty());
    ASSERT_EQ(record.constantBuffers[1].vectorParams.size(), 1u);
    EXPECT_EQ(record.constantBuffers[1].vectorParams[0].name, "_InB");
    EXPECT_EQ(record.constantBuffers[1].matrixParams[0].rowCount, 3);
    EXPECT_EQ(record.textureParams.size(), 1u);
}

// Fills the process's keyword table: the test starts from the built-in keywords and leaves only
// them, so that the keywords of the other tests still get bits.
class ParserSubProgramKeywordTable : public ::testing::Test {
protected:
    void SetUp() override { CleanupShaderKeywords(); }
    void TearDown() override { CleanupShaderKeywords(); }
};

TEST_F(ParserSubProgramKeywordTable, KeywordsBeyondTheMaskSetNoBits)
{
    std::vector<EngineString> names;
    for (int i = 0; i < 80; ++i)
        names.push_back("PARSER_TEST_KEYWORD_" + std::to_string(i));
    ParserSubProgram record;
    SetSubProgramKeywords(record, names);
    uint64_t expected = 0;
    for (const EngineString& name : names)
    {
        const int index = GetShaderKeywordIndex(name);
        // Shifting a 64-bit value by 64 or more is undefined, so keywords with such indices are
        // left out of the expected mask.
        if (index < 64)
            expected |= uint64_t(1) << index;
    }
    EXPECT_EQ(record.keywordMask, expected);
    // An empty list replaces the earlier mask instead of adding to it.
    SetSubProgramKeywords(record, {});
    EXPECT_EQ(record.keywordMask, 0u);
}

}  // namespace
