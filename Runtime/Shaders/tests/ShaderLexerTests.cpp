/*
 * Feeds short texts to the shader lexer and compares token codes, values, texts, line counts and
 * reported errors with literal expectations. LexAll drives one lexer to kTokenEnd and copies each
 * token out; Codes keeps just the codes, and Messages turns an error list into strings that can be
 * compared at once. The meaning of a word depends on the words before it, so the cases lex whole
 * statements and pick a token by its index.
 */
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderLexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Lexed {
    int code;
    int intValue;
    float number;
    EngineString text;
};

std::vector<Lexed> LexAll(const char* text, ShaderErrors& errors, int* lastLine = nullptr)
{
    ShaderLexer lexer(text, std::strlen(text), errors);
    std::vector<Lexed> tokens;
    ShaderToken token;
    // The same token object is refilled on each call, so its fields are copied out before the next
    // one. The end token is not stored: an empty text gives an empty list.
    while (lexer.Lex(token) != kTokenEnd)
        tokens.push_back({token.code, token.intValue, token.number, token.text});
    // Read after the end token, so the number also counts line ends that follow the last stored
    // token.
    if (lastLine)
        *lastLine = lexer.GetLine();
    return tokens;
}

// Drops the reported errors, for cases that look at nothing but the tokens. A test that checks
// errors or lines has to use the other overload.
std::vector<Lexed> LexAll(const char* text)
{
    ShaderErrors errors;
    return LexAll(text, errors);
}

std::vector<int> Codes(const char* text)
{
    std::vector<int> codes;
    for (const Lexed& token : LexAll(text))
        codes.push_back(token.code);
    return codes;
}

std::vector<EngineString> Messages(const ShaderErrors& errors)
{
    std::vector<EngineString> messages;
    for (const ShaderError& error : errors)
        messages.push_back(error.message + " @" + std::to_string(error.line) + (error.warning ? " w" : ""));
    return messages;
}

TEST(ShaderLexer, KeywordsIgnoreCaseAndLoseToLongerIdentifiers)
{
    // The longest match wins: "Subshaders" and "Pass1" are one identifier each, not a keyword with
    // a rest behind it.
    EXPECT_EQ(Codes("SUBSHADER SubShader subshader Subshaders Pass1 Passes"),
              (std::vector<int>{kTokenSubShader, kTokenSubShader, kTokenSubShader, kTokenID, kTokenID, kTokenID}));
    // "2Dx" is the dimension keyword followed by an identifier.
    const auto tokens = LexAll("2Dx");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].code, kTokenTexDim);
    EXPECT_EQ(tokens[0].intValue, 2);
    EXPECT_EQ(tokens[1].text, "x");
}

// The index counts from 0 and includes strings and punctuation: in Bind "x", TexCoord7 the comma
// is token 2 and the channel is token 3.
struct ValueCase {
    const char* text;
    size_t index;
    int code;
    int value;
};

TEST(ShaderLexer, ModeKeywordsCarryTheirValues)
{
    // Context and spacing decide many rows. LEqual is a comparison after ZTest but a plain
    // identifier alone. "Grab" after ColorMask is read as its four letters, giving 15 (RGB's 14
    // plus A's 1), while the longer GrabPass stays a keyword. "Previous Alpha" is one token of
    // value 4 with a single space; with two spaces it splits into a source of value 0 and an
    // identifier. Channel numbers add an offset: TexCoord7 is 5 + 7 = 12 and Attr15 is 13 + 15 =
    // 28.
    const ValueCase cases[] = {
        {"ZTest LEqual", 1, kTokenCmpFunc, 4},
        {"LEqual", 0, kTokenID, 0},
        {"ColorMask RGB", 1, kTokenColorMaskValue, 14},
        {"ColorMask 0", 1, kTokenColorMaskValue, 0},
        {"ColorMask A", 1, kTokenColorMaskValue, 1},
        {"ColorMask GrabPass", 1, kTokenGrabPass, 0},
        {"ColorMask Grab", 1, kTokenColorMaskValue, 15},
        {"Blend One OneMinusSrcAlpha", 1, kTokenBlendFactor, 1},
        {"Blend One OneMinusSrcAlpha", 2, kTokenBlendFactor, 10},
        {"Blend ConstantColor Zero", 1, kTokenBlendFactor, 1},
        {"BlendOp LogicalOrInverted", 1, kTokenBlendOpValue, 20},
        {"Cull Front", 1, kTokenCullMode, 1},
        {"Bind \"x\", TexCoord7", 3, kTokenBindChannel, 12},
        {"Bind \"x\", Attr15", 3, kTokenBindChannel, 28},
        {"Bind \"x\", Color", 3, kTokenBindChannel, 2},
        {"SetTexture [_A] { combine One - texture }", 4, kTokenOne, 0},
        {"SetTexture [_A] { combine Previous Alpha }", 4, kTokenCombinerSource, 4},
        {"SetTexture [_A] { combine Previous  Alpha }", 4, kTokenCombinerSource, 0},
        {"SetTexture [_A] { combine Previous  Alpha }", 5, kTokenID, 0},
        {"SetTexture [_A] { TexGen CubeNormal }", 4, kTokenTexGenMode, 5},
        {"Fog { Mode Exp2 }", 3, kTokenFogMode, 3},
        {"Fog { Mode Off }", 3, kTokenFogMode, 0},
        {"Stencil { Pass IncrWrap }", 2, kTokenStencilPass, 0},
        {"Stencil { Pass IncrWrap }", 3, kTokenStencilOp, 6},
        {"ColorMaterial AmbientAndDiffuse", 1, kTokenColorMaterialMode, 2},
        {"_T (\"T\", Cube) = \"\" {}", 4, kTokenTexDim, 4},
    };
    for (const ValueCase& c : cases)
    {
        const auto tokens = LexAll(c.text);
        // Guards the indexing below. A failure leaves the whole test, so the cases after it do not
        // run.
        ASSERT_GT(tokens.size(), c.index) << c.text;
        EXPECT_EQ(tokens[c.index].code, c.code) << c.text;
        EXPECT_EQ(tokens[c.index].intValue, c.value) << c.text;
    }
}

TEST(ShaderLexer, ArgumentModesLastUntilAValueOrAPassKeyword)
{
    // The lexer stays in the compare mode after "Off", so SetTexture is an identifier there.
    EXPECT_EQ(Codes("AlphaTest Off SetTexture [_MainTex]"),
              (std::vector<int>{kTokenAlphaTest, kTokenFalse, kTokenID, kTokenBracketName}));
    // The bracket name ends the compare mode just as a number would end an argument, so SetTexture
    // is a keyword again here.
    EXPECT_EQ(Codes("AlphaTest Greater [_Cutoff] SetTexture [_MainTex]"),
              (std::vector<int>{kTokenAlphaTest, kTokenCmpFunc, kTokenBracketName, kTokenSetTexture, kTokenBracketName}));
    // On leaves the compare mode active as Off does; it is the Pass keyword that ends it and makes
    // SetTexture a keyword.
    EXPECT_EQ(Codes("ZTest On Pass SetTexture"), (std::vector<int>{kTokenZTest, kTokenTrue, kTokenPass, kTokenSetTexture}));
    // Inside a fog block "Off" is a fog mode and unknown words are identifiers.
    EXPECT_EQ(Codes("Fog { Off Cull } Cull"), (std::vector<int>{kTokenFog, '{', kTokenFogMode, kTokenID, '}', kTokenCull}));
    // The colour-material argument skips everything but its two words, line ends included.
    int line = 0;
    ShaderErrors errors;
    const auto tokens = LexAll("ColorMaterial\n junk ( Emission Cull", errors, &line);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].code, kTokenColorMaterialMode);
    EXPECT_EQ(tokens[1].intValue, 1);
    EXPECT_EQ(tokens[2].code, kTokenCull);
    // The text holds one line end, but the argument mode skips it without counting, so the line is
    // still 1.
    EXPECT_EQ(line, 1);
}

TEST(ShaderLexer, NumbersBracketNamesAndStrings)
{
    // Six words give eight numbers and names: "1.2.3" splits into 1.2 and .3, and "1e5" into 1 and
    // the identifier "e5", as there is no exponent form.
    const auto numbers = LexAll("1. -2.5 .5 -.5 1.2.3 1e5");
    const float expected[] = {1.0f, -2.5f, 0.5f, -0.5f, 1.2f, 0.3f, 1.0f};
    ASSERT_EQ(numbers.size(), 8u);
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(numbers[i].code, kTokenNumber) << i;
        EXPECT_FLOAT_EQ(numbers[i].number, expected[i]) << i;
    }
    EXPECT_EQ(numbers[7].text, "e5");
    // A minus sign joins the number after it, as in -2.5 above, but a plus sign is a token of its
    // own, and so is a dot without digits.
    EXPECT_EQ(Codes("- +1 ."), (std::vector<int>{'-', '+', kTokenNumber, '.'}));

    const auto names = LexAll("[_Color] [Header(Some text.)]");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, "_Color");
    EXPECT_EQ(names[1].text, "Header(Some text.)");
    // A space after the bracket stops it from being a bracket name, so the bracket comes out as a
    // single character.
    EXPECT_EQ(Codes("[ _C] [1] []").front(), '[');
    EXPECT_EQ(Codes("#pragma"), (std::vector<int>{kTokenID}));

    int line = 0;
    ShaderErrors errors;
    const auto strings = LexAll("\"a\nb\nc\" x", errors, &line);
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].text, "a\nb\nc");
    EXPECT_EQ(line, 3);
}

TEST(ShaderLexer, CommentsLineEndsAndDirectives)
{
    int line = 0;
    {
        ShaderErrors errors;
        EXPECT_EQ(LexAll("/* a /* b */ c */ x // y\r\nz\n\rw\rv", errors, &line).size(), 4u);
        EXPECT_EQ(line, 4);
        EXPECT_TRUE(errors.IsEmpty());
    }
    {
        ShaderErrors errors;
        EXPECT_TRUE(LexAll("x\n/* a", errors).size() == 1u);
        EXPECT_EQ(Messages(errors), (std::vector<EngineString>{"Parse error: Block comment not closed (EOF in comment) @2"}));
    }
    {
        ShaderErrors errors;
        LexAll("a\nb\nc\nd\n#line 100\nx", errors, &line);
        EXPECT_EQ(line, 100);
    }
    {
        ShaderErrors errors;
        EXPECT_EQ(LexAll("#warning Check this\nx\n#error Bad\ny", errors, &line).size(), 2u);
        EXPECT_EQ(Messages(errors), (std::vector<EngineString>{"Bad @3", "Check this @1 w"}));
        EXPECT_EQ(line, 4);
    }
    {
        ShaderErrors errors;
        // With no text on its own line, the directive also takes the x of the next line, and no
        // token comes out.
        EXPECT_TRUE(LexAll("#warning\nx", errors).empty());
        EXPECT_EQ(Messages(errors), (std::vector<EngineString>{"Parse error: #warning not terminated @1"}));
    }
    {
        ShaderErrors errors;
        EXPECT_TRUE(LexAll("#error message at the end", errors).empty());
        EXPECT_EQ(Messages(errors), (std::vector<EngineString>{"Parse error: #error not terminated @1"}));
    }
}

TEST(ShaderLexer, HighBytesAndHugeLineNumbersEndSafely)
{
    // The first byte above 0x7F ends the token stream, so the second Pass is never returned.
    EXPECT_EQ(Codes("Pass \xC3\xA9 Pass"), (std::vector<int>{kTokenPass}));
    int line = 0;
    ShaderErrors errors;
    LexAll("#line 99999999999999\n\n\n", errors, &line);
    // The number does not fit in 32 bits and three line ends follow it. The exact line is left
    // open; it just has to stay positive.
    EXPECT_GT(line, 0);
}

TEST(ShaderLexer, LongTokensHaveNoSizeLimit)
{
    EngineString text = "\"" + EngineString(200 * 1024, 'x') + "\"";
    const auto tokens = LexAll(text.c_str());
    ASSERT_EQ(tokens.size(), 1u);
    // The 204800 characters come back whole, without the two quotes.
    EXPECT_EQ(tokens[0].text.size(), 200u * 1024u);
}

}  // namespace
