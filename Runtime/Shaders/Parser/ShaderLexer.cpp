/*
 * Splits shader text into tokens for a parser that calls Lex repeatedly. At each position the
 * Match functions measure how far a keyword, colour mask, bracketed name, number, line directive
 * or name would reach, without moving; Lex takes the longest and then advances. The current mode
 * decides which keyword rules are active, and a matched keyword may switch the mode, so the
 * meaning of a word depends on the tokens before it. Blanks, comments and directives yield no
 * token but keep the line count. The Describe functions turn tokens back into words for messages,
 * using the same keyword table.
 */
#include "Runtime/Shaders/Parser/ShaderLexer.h"

#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each mode has its own bit, so one rule can be active in several modes; mode numbers must stay
// below the width of unsigned.
constexpr unsigned Bit(ShaderLexMode mode)
{
    return 1u << mode;
}

/// Modes of the first keyword table.
constexpr unsigned kArgModes = Bit(kLexInitial) | Bit(kLexTexGenArg) | Bit(kLexBindArg) | Bit(kLexCompareArg) | Bit(kLexColorMaskArg);
/// Modes of the second keyword table.
constexpr unsigned kStageModes = Bit(kLexInitial) | Bit(kLexTextureStage);
// A negative marker that is no real mode, so it must be tested for before modeAfter is cast to
// ShaderLexMode.
constexpr int kModeUnchanged = -1;

// One keyword spelling and its effect. The same word may appear in several rules with different
// modes: "Zero" is a blend factor in the argument modes and a stencil operation inside a stencil
// block.
struct KeywordRule {
    // Matched without regard to letter case. It may contain a blank, as "Previous Alpha" does,
    // which a name token cannot.
    const char* word;
    int token;
    // Handed out as the token's intValue. It separates words that share a token code, and equal
    // values make synonyms, such as "2D" and "Rect" with 2.
    int value;
    // The mode in force once the word is read. "ZTest" selects the comparison mode, where "Less"
    // is a comparison, and "Less" then goes back to the initial mode.
    int modeAfter;
    // The set of modes, as Bit values, in which the rule is considered at all.
    unsigned modes;
};

// Earlier rules win over later ones of the same length; no two rules active in one mode spell
// the same word.
const KeywordRule kKeywords[] = {
    {"Properties", kTokenProperties, 0, kModeUnchanged, kArgModes},
    {"Range", kTokenRange, 0, kModeUnchanged, kArgModes},
    {"BindChannels", kTokenBindChannels, 0, kModeUnchanged, kArgModes},
    {"Tags", kTokenTags, 0, kModeUnchanged, kArgModes},
    {"LOD", kTokenLod, 0, kModeUnchanged, kArgModes},
    {"Shader", kTokenShader, 0, kModeUnchanged, kArgModes},
    {"SubShader", kTokenSubShader, 0, kModeUnchanged, kArgModes},
    {"Category", kTokenCategory, 0, kModeUnchanged, kArgModes},
    {"Fallback", kTokenFallback, 0, kModeUnchanged, kArgModes},
    {"Dependency", kTokenDependency, 0, kModeUnchanged, kArgModes},
    {"CustomEditor", kTokenCustomEditor, 0, kModeUnchanged, kArgModes},
    {"Bind", kTokenBind, 0, kLexBindArg, kArgModes},
    {"On", kTokenTrue, 0, kModeUnchanged, kArgModes},
    {"True", kTokenTrue, 0, kModeUnchanged, kArgModes},
    {"Off", kTokenFalse, 0, kModeUnchanged, kArgModes},
    {"False", kTokenFalse, 0, kModeUnchanged, kArgModes},
    {"SeparateSpecular", kTokenSeparateSpecular, 0, kModeUnchanged, kArgModes},
    {"Offset", kTokenOffset, 0, kModeUnchanged, kArgModes},
    {"Name", kTokenName, 0, kModeUnchanged, kArgModes},
    {"ZWrite", kTokenZWrite, 0, kModeUnchanged, kArgModes},
    {"AlphaToMask", kTokenAlphaToMask, 0, kModeUnchanged, kArgModes},
    {"Cull", kTokenCull, 0, kModeUnchanged, kArgModes},
    {"Material", kTokenMaterial, 0, kModeUnchanged, kArgModes},
    {"Ambient", kTokenAmbient, 0, kModeUnchanged, kArgModes},
    {"Diffuse", kTokenDiffuse, 0, kModeUnchanged, kArgModes},
    {"Specular", kTokenSpecular, 0, kModeUnchanged, kArgModes},
    {"Emission", kTokenEmission, 0, kModeUnchanged, kArgModes},
    {"Shininess", kTokenShininess, 0, kModeUnchanged, kArgModes},
    {"Lighting", kTokenLighting, 0, kModeUnchanged, kArgModes},
    {"GpuProgramID", kTokenGpuProgramID, 0, kModeUnchanged, kArgModes},
    {"ZTest", kTokenZTest, 0, kLexCompareArg, kArgModes},
    {"AlphaTest", kTokenAlphaTest, 0, kLexCompareArg, kArgModes},
    {"Fog", kTokenFog, 0, kLexFogBlock, kArgModes},
    {"Stencil", kTokenStencil, 0, kLexStencilBlock, kArgModes},
    {"ColorMask", kTokenColorMask, 0, kLexColorMaskArg, kArgModes},
    {"Front", kTokenCullMode, 1, kModeUnchanged, kArgModes},
    {"Back", kTokenCullMode, 2, kModeUnchanged, kArgModes},
    {"Blend", kTokenBlend, 0, kLexInitial, kArgModes},
    {"BlendOp", kTokenBlendOp, 0, kLexInitial, kArgModes},
    {"Zero", kTokenBlendFactor, 0, kModeUnchanged, kArgModes},
    {"One", kTokenBlendFactor, 1, kModeUnchanged, kArgModes},
    {"DstColor", kTokenBlendFactor, 2, kModeUnchanged, kArgModes},
    {"SrcColor", kTokenBlendFactor, 3, kModeUnchanged, kArgModes},
    {"OneMinusDstColor", kTokenBlendFactor, 4, kModeUnchanged, kArgModes},
    {"SrcAlpha", kTokenBlendFactor, 5, kModeUnchanged, kArgModes},
    {"OneMinusSrcColor", kTokenBlendFactor, 6, kModeUnchanged, kArgModes},
    {"DstAlpha", kTokenBlendFactor, 7, kModeUnchanged, kArgModes},
    {"OneMinusDstAlpha", kTokenBlendFactor, 8, kModeUnchanged, kArgModes},
    {"SrcAlphaSaturate", kTokenBlendFactor, 9, kModeUnchanged, kArgModes},
    {"OneMinusSrcAlpha", kTokenBlendFactor, 10, kModeUnchanged, kArgModes},
    {"ConstantColor", kTokenBlendFactor, 1, kModeUnchanged, kArgModes},
    {"OneMinusConstantColor", kTokenBlendFactor, 0, kModeUnchanged, kArgModes},
    {"ConstantAlpha", kTokenBlendFactor, 1, kModeUnchanged, kArgModes},
    {"OneMinusConstantAlpha", kTokenBlendFactor, 0, kModeUnchanged, kArgModes},
    {"Add", kTokenBlendOpValue, 0, kModeUnchanged, kArgModes},
    {"Sub", kTokenBlendOpValue, 1, kModeUnchanged, kArgModes},
    {"RevSub", kTokenBlendOpValue, 2, kModeUnchanged, kArgModes},
    {"Min", kTokenBlendOpValue, 3, kModeUnchanged, kArgModes},
    {"Max", kTokenBlendOpValue, 4, kModeUnchanged, kArgModes},
    {"LogicalClear", kTokenBlendOpValue, 5, kModeUnchanged, kArgModes},
    {"LogicalSet", kTokenBlendOpValue, 6, kModeUnchanged, kArgModes},
    {"LogicalCopy", kTokenBlendOpValue, 7, kModeUnchanged, kArgModes},
    {"LogicalCopyInverted", kTokenBlendOpValue, 8, kModeUnchanged, kArgModes},
    {"LogicalNoop", kTokenBlendOpValue, 9, kModeUnchanged, kArgModes},
    {"LogicalInvert", kTokenBlendOpValue, 10, kModeUnchanged, kArgModes},
    {"LogicalAnd", kTokenBlendOpValue, 11, kModeUnchanged, kArgModes},
    {"LogicalNand", kTokenBlendOpValue, 12, kModeUnchanged, kArgModes},
    {"LogicalOr", kTokenBlendOpValue, 13, kModeUnchanged, kArgModes},
    {"LogicalNor", kTokenBlendOpValue, 14, kModeUnchanged, kArgModes},
    {"LogicalXor", kTokenBlendOpValue, 15, kModeUnchanged, kArgModes},
    {"LogicalEquiv", kTokenBlendOpValue, 16, kModeUnchanged, kArgModes},
    {"LogicalAndReverse", kTokenBlendOpValue, 17, kModeUnchanged, kArgModes},
    {"LogicalAndInverted", kTokenBlendOpValue, 18, kModeUnchanged, kArgModes},
    {"LogicalOrReverse", kTokenBlendOpValue, 19, kModeUnchanged, kArgModes},
    {"LogicalOrInverted", kTokenBlendOpValue, 20, kModeUnchanged, kArgModes},
    {"ColorMaterial", kTokenColorMaterial, 0, kLexColorMaterialArg, kArgModes},
    {"Color", kTokenColor, 0, kModeUnchanged, kArgModes & ~Bit(kLexBindArg)},
    {"Pass", kTokenPass, 0, kLexInitial, kArgModes},
    {"GrabPass", kTokenGrabPass, 0, kLexInitial, kArgModes},
    {"UsePass", kTokenUsePass, 0, kLexInitial, kArgModes},
    {"Program", kTokenProgram, 0, kLexInitial, kArgModes},
    {"SubProgram", kTokenSubProgram, 0, kLexInitial, kArgModes},

    {"SetTexture", kTokenSetTexture, 0, kLexTextureStage, kStageModes},
    {"2D", kTokenTexDim, 2, kLexTextureStage, kStageModes},
    {"Rect", kTokenTexDim, 2, kLexTextureStage, kStageModes},
    {"3D", kTokenTexDim, 3, kLexTextureStage, kStageModes},
    {"Cube", kTokenTexDim, 4, kLexTextureStage, kStageModes},
    {"Any", kTokenTexDim, 5, kLexTextureStage, kStageModes},
    {"Float", kTokenFloat, 0, kModeUnchanged, kStageModes},
    {"Int", kTokenFloat, 0, kModeUnchanged, kStageModes},
    {"Vector", kTokenVector, 0, kModeUnchanged, kStageModes},
    {"Matrix", kTokenMatrix, 0, kModeUnchanged, kStageModes},
    {"Keywords", kTokenKeywords, 0, kModeUnchanged, kStageModes},
    {"ConstBuffer", kTokenConstBuffer, 0, kModeUnchanged, kStageModes},
    {"BindCB", kTokenBindCB, 0, kModeUnchanged, kStageModes},
    {"SetBuffer", kTokenSetBuffer, 0, kModeUnchanged, kStageModes},
    {"VectorInt", kTokenVectorInt, 0, kModeUnchanged, kStageModes},
    {"ScalarInt", kTokenScalarInt, 0, kModeUnchanged, kStageModes},
    {"VectorBool", kTokenVectorBool, 0, kModeUnchanged, kStageModes},
    {"ScalarBool", kTokenScalarBool, 0, kModeUnchanged, kStageModes},

    {"Bind", kTokenBind, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"ConstantColor", kTokenConstantColor, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Combine", kTokenCombine, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"One", kTokenOne, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Quad", kTokenQuad, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Double", kTokenDouble, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Lerp", kTokenLerp, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Dot3", kTokenDot3, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Dot3RGBA", kTokenDot3RGBA, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"LightmapMode", kTokenLightmapMode, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Previous", kTokenCombinerSource, 0, kModeUnchanged, Bit(kLexTextureStage)},
    {"Texture", kTokenCombinerSource, 1, kModeUnchanged, Bit(kLexTextureStage)},
    {"Constant", kTokenCombinerSource, 2, kModeUnchanged, Bit(kLexTextureStage)},
    {"Primary", kTokenCombinerSource, 3, kModeUnchanged, Bit(kLexTextureStage)},
    {"Previous Alpha", kTokenCombinerSource, 4, kModeUnchanged, Bit(kLexTextureStage)},
    {"Texture Alpha", kTokenCombinerSource, 5, kModeUnchanged, Bit(kLexTextureStage)},
    {"Constant Alpha", kTokenCombinerSource, 6, kModeUnchanged, Bit(kLexTextureStage)},
    {"Primary Alpha", kTokenCombinerSource, 7, kModeUnchanged, Bit(kLexTextureStage)},
    {"TexGen", kTokenTexGen, 0, kLexTexGenArg, Bit(kLexTextureStage)},
    {"}", '}', 0, kLexInitial, Bit(kLexTextureStage) | Bit(kLexFogBlock) | Bit(kLexStencilBlock)},

    {"SphereMap", kTokenTexGenMode, 1, kLexTextureStage, Bit(kLexTexGenArg)},
    {"ObjectLinear", kTokenTexGenMode, 2, kLexTextureStage, Bit(kLexTexGenArg)},
    {"EyeLinear", kTokenTexGenMode, 3, kLexTextureStage, Bit(kLexTexGenArg)},
    {"CubeReflect", kTokenTexGenMode, 4, kLexTextureStage, Bit(kLexTexGenArg)},
    {"CubeNormal", kTokenTexGenMode, 5, kLexTextureStage, Bit(kLexTexGenArg)},

    {"Vertex", kTokenBindChannel, 1, kLexInitial, Bit(kLexBindArg)},
    {"Color", kTokenBindChannel, 2, kLexInitial, Bit(kLexBindArg)},
    {"Color0", kTokenBindChannel, 2, kLexInitial, Bit(kLexBindArg)},
    {"Normal", kTokenBindChannel, 3, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord", kTokenBindChannel, 4, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord0", kTokenBindChannel, 5, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord1", kTokenBindChannel, 6, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord2", kTokenBindChannel, 7, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord3", kTokenBindChannel, 8, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord4", kTokenBindChannel, 9, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord5", kTokenBindChannel, 10, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord6", kTokenBindChannel, 11, kLexInitial, Bit(kLexBindArg)},
    {"TexCoord7", kTokenBindChannel, 12, kLexInitial, Bit(kLexBindArg)},
    {"Attr0", kTokenBindChannel, 13, kLexInitial, Bit(kLexBindArg)},
    {"Attr1", kTokenBindChannel, 14, kLexInitial, Bit(kLexBindArg)},
    {"Attr2", kTokenBindChannel, 15, kLexInitial, Bit(kLexBindArg)},
    {"Attr3", kTokenBindChannel, 16, kLexInitial, Bit(kLexBindArg)},
    {"Attr4", kTokenBindChannel, 17, kLexInitial, Bit(kLexBindArg)},
    {"Attr5", kTokenBindChannel, 18, kLexInitial, Bit(kLexBindArg)},
    {"Attr6", kTokenBindChannel, 19, kLexInitial, Bit(kLexBindArg)},
    {"Attr7", kTokenBindChannel, 20, kLexInitial, Bit(kLexBindArg)},
    {"Attr8", kTokenBindChannel, 21, kLexInitial, Bit(kLexBindArg)},
    {"Attr9", kTokenBindChannel, 22, kLexInitial, Bit(kLexBindArg)},
    {"Attr10", kTokenBindChannel, 23, kLexInitial, Bit(kLexBindArg)},
    {"Attr11", kTokenBindChannel, 24, kLexInitial, Bit(kLexBindArg)},
    {"Attr12", kTokenBindChannel, 25, kLexInitial, Bit(kLexBindArg)},
    {"Attr13", kTokenBindChannel, 26, kLexInitial, Bit(kLexBindArg)},
    {"Attr14", kTokenBindChannel, 27, kLexInitial, Bit(kLexBindArg)},
    {"Attr15", kTokenBindChannel, 28, kLexInitial, Bit(kLexBindArg)},

    {"Never", kTokenCmpFunc, 1, kLexInitial, Bit(kLexCompareArg)},
    {"Less", kTokenCmpFunc, 2, kLexInitial, Bit(kLexCompareArg)},
    {"Equal", kTokenCmpFunc, 3, kLexInitial, Bit(kLexCompareArg)},
    {"LEqual", kTokenCmpFunc, 4, kLexInitial, Bit(kLexCompareArg)},
    {"Greater", kTokenCmpFunc, 5, kLexInitial, Bit(kLexCompareArg)},
    {"NotEqual", kTokenCmpFunc, 6, kLexInitial, Bit(kLexCompareArg)},
    {"GEqual", kTokenCmpFunc, 7, kLexInitial, Bit(kLexCompareArg)},
    {"Always", kTokenCmpFunc, 8, kLexInitial, Bit(kLexCompareArg)},

    {"Color", kTokenColor, 0, kModeUnchanged, Bit(kLexFogBlock)},
    {"Mode", kTokenMode, 0, kModeUnchanged, Bit(kLexFogBlock)},
    {"Density", kTokenDensity, 0, kModeUnchanged, Bit(kLexFogBlock)},
    {"Range", kTokenRange, 0, kModeUnchanged, Bit(kLexFogBlock)},
    {"Off", kTokenFogMode, 0, kModeUnchanged, Bit(kLexFogBlock)},
    {"Linear", kTokenFogMode, 1, kModeUnchanged, Bit(kLexFogBlock)},
    {"Exp", kTokenFogMode, 2, kModeUnchanged, Bit(kLexFogBlock)},
    {"Exp2", kTokenFogMode, 3, kModeUnchanged, Bit(kLexFogBlock)},
    {"Global", kTokenFogMode, -1, kModeUnchanged, Bit(kLexFogBlock)},

    {"Ref", kTokenRef, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"ReadMask", kTokenReadMask, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"WriteMask", kTokenWriteMask, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Comp", kTokenComp, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"CompFront", kTokenCompFront, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"CompBack", kTokenCompBack, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Pass", kTokenStencilPass, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Fail", kTokenFail, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"ZFail", kTokenZFail, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"PassFront", kTokenPassFront, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"FailFront", kTokenFailFront, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"ZFailFront", kTokenZFailFront, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"PassBack", kTokenPassBack, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"FailBack", kTokenFailBack, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"ZFailBack", kTokenZFailBack, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Never", kTokenCmpFunc, 1, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Less", kTokenCmpFunc, 2, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Equal", kTokenCmpFunc, 3, kModeUnchanged, Bit(kLexStencilBlock)},
    {"LEqual", kTokenCmpFunc, 4, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Greater", kTokenCmpFunc, 5, kModeUnchanged, Bit(kLexStencilBlock)},
    {"NotEqual", kTokenCmpFunc, 6, kModeUnchanged, Bit(kLexStencilBlock)},
    {"GEqual", kTokenCmpFunc, 7, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Always", kTokenCmpFunc, 8, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Keep", kTokenStencilOp, 0, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Zero", kTokenStencilOp, 1, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Replace", kTokenStencilOp, 2, kModeUnchanged, Bit(kLexStencilBlock)},
    {"IncrSat", kTokenStencilOp, 3, kModeUnchanged, Bit(kLexStencilBlock)},
    {"DecrSat", kTokenStencilOp, 4, kModeUnchanged, Bit(kLexStencilBlock)},
    {"Invert", kTokenStencilOp, 5, kModeUnchanged, Bit(kLexStencilBlock)},
    {"IncrWrap", kTokenStencilOp, 6, kModeUnchanged, Bit(kLexStencilBlock)},
    {"DecrWrap", kTokenStencilOp, 7, kModeUnchanged, Bit(kLexStencilBlock)},

    {"Emission", kTokenColorMaterialMode, 1, kLexInitial, Bit(kLexColorMaterialArg)},
    {"AmbientAndDiffuse", kTokenColorMaterialMode, 2, kLexInitial, Bit(kLexColorMaterialArg)},
};
// Taken from the table itself, so adding a rule needs no change here.
constexpr int kKeywordCount = int(sizeof(kKeywords) / sizeof(kKeywords[0]));

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentifierStart(char c)
{
    // Counting '#' as a start makes "#name" a single name token. It also means that "#error" looks
    // like a name, which is why Lex tests for directives separately.
    return IsLetter(c) || c == '_' || c == '#';
}
bool IsIdentifierPart(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}
char Lower(char c)
{
    // Folds ASCII letters only and does not depend on the locale.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// The colour-mask letters and their bits; '0' adds nothing.
int ColorMaskBit(char c)
{
    // The -1 means "not a mask letter" and ends a run. It has to differ from the 0 of '0', which
    // is a valid letter that sets no bit.
    switch (Lower(c))
    {
        case 'r': return 8;
        case 'g': return 4;
        case 'b': return 2;
        case 'a': return 1;
        case '0': return 0;
        default: return -1;
    }
}

// Upper bound on the digits collected from one line directive; further digits are consumed but
// ignored.
constexpr size_t kMaxLineDirectiveDigits = 255;

}  // namespace

// Copies the text, so the caller's buffer is not needed afterwards. A null pointer or a zero
// length leaves the text empty, and the first Lex call then returns kTokenEnd.
ShaderLexer::ShaderLexer(const char* text, size_t length, ShaderErrors& errors) : m_Errors(errors)
{
    if (text && length)
        m_Text.assign(text, text + length);
}

void ShaderLexer::ReportParseError(const char* text)
{
    // Passing false records an error and not a warning, so HasErrors is true afterwards. The line
    // is the one the lexer has reached.
    m_Errors.AddShaderError(EngineString("Parse error: ") + text, m_Line, false);
}

void ShaderLexer::AdvanceLine()
{
    // Stops at the largest int, because overflowing a signed integer is undefined and a line
    // directive can set a high starting number.
    if (m_Line < INT_MAX)
        ++m_Line;
}

// A prefix test at the current position, ignoring letter case. It does not ask for the word to end
// there: "Offset" starts with "Off". Lex settles such cases by taking the longest match.
bool ShaderLexer::StartsWithWord(const char* word) const
{
    for (size_t i = 0; word[i]; ++i)
        if (Lower(At(i)) != Lower(word[i]))
            return false;
    return true;
}

// Returns the length of the longest active keyword at the current position and puts its index into
// rule. Without a match it returns 0 and sets rule to -1, so rule must not be used as an index
// before the length or the sign is checked.
size_t ShaderLexer::MatchKeyword(int& rule) const
{
    size_t best = 0;
    rule = -1;
    const unsigned modeBit = 1u << m_Mode;
    const char first = Lower(At(0));
    for (int i = 0; i < kKeywordCount; ++i)
    {
        // Mode and first letter are compared first, so that most rules are dropped before any
        // length or full comparison is computed.
        if (!(kKeywords[i].modes & modeBit) || Lower(kKeywords[i].word[0]) != first)
            continue;
        size_t length = std::strlen(kKeywords[i].word);
        // The strict comparison keeps the earlier of two equally long rules. In a texture stage
        // "Dot3RGBA" replaces the shorter "Dot3" as best match.
        if (length > best && StartsWithWord(kKeywords[i].word))
        {
            best = length;
            rule = i;
        }
    }
    return best;
}

// Measures a run of mask letters and combines their bits: "RGB" gives length 3 and 8 + 4 + 2 = 14.
// A repeated letter adds nothing. The length tells "0", with length 1 and value 0, from no mask at
// all, with length 0.
size_t ShaderLexer::MatchColorMask(int& value) const
{
    size_t length = 0;
    value = 0;
    // The assignment in the condition keeps the bit for the body; the first character that is not
    // a mask letter gives -1 and ends the loop.
    for (int bit; (bit = ColorMaskBit(At(length))) >= 0; ++length)
        value |= bit;
    return length;
}

// Returns the length including both brackets, so "[_Color]" gives 8. A bracket that is empty,
// unclosed or holds another character gives 0, and Lex then returns '[' as a plain character.
size_t ShaderLexer::MatchBracketName() const
{
    if (At(0) != '[' || !IsIdentifierStart(At(1)))
        return 0;
    // The bracket and the first name character have already been checked.
    size_t length = 2;
    for (char c = At(length);; c = At(++length))
    {
        if (c == ']')
            return length + 1;
        // Blanks, commas, dots and parentheses are allowed so that a form with arguments, such as
        // "[Name(A, 1)]", is still one token.
        if (!(IsIdentifierPart(c) || c == ' ' || c == ',' || c == '.' || c == '(' || c == ')'))
            return 0;
    }
}

// Accepts an optional minus, then digits with an optional dot and fraction, or a dot followed by
// digits: "-1.5", "2." and ".5" match whole. There is no plus sign and no exponent, so of "1e5"
// only the "1" is measured. A lone minus gives 0 and becomes a plain character.
size_t ShaderLexer::MatchNumber() const
{
    size_t length = At(0) == '-' ? 1 : 0;
    if (IsDigit(At(length)))
    {
        while (IsDigit(At(length)))
            ++length;
        if (At(length) == '.')
            for (++length; IsDigit(At(length));)
                ++length;
        return length;
    }
    // A dot without a digit after it is not a number, so it is left to be returned as a character.
    if (At(length) == '.' && IsDigit(At(length + 1)))
    {
        // The first step passes the dot; the loop then takes the digits.
        for (length += 1; IsDigit(At(length));)
            ++length;
        return length;
    }
    return 0;
}

// Digits may follow but not lead, so a text such as "3x" never starts a name.
size_t ShaderLexer::MatchIdentifier() const
{
    if (!IsIdentifierStart(At(0)))
        return 0;
    size_t length = 1;
    while (IsIdentifierPart(At(length)))
        ++length;
    return length;
}

size_t ShaderLexer::MatchLineDirective() const
{
    if (!StartsWithWord("#line"))
        return 0;
    // Five is the length of "#line"; ReadLineDirective starts collecting at the same offset.
    size_t length = 5;
    while (IsBlank(At(length)) || IsDigit(At(length)))
        ++length;
    // The first other character ends the directive and belongs to it.
    if (m_Position + length < m_Text.size())
        ++length;
    return length;
}

void ShaderLexer::ReadLineDirective(size_t length)
{
    EngineString digits;
    for (size_t i = 5; i < length; ++i)
        if (IsDigit(At(i)) && digits.size() < kMaxLineDirectiveDigits)
            digits += At(i);
    // The digits are read relative to m_Position, so the position may move only after the loop
    // above.
    m_Position += length;
    m_Line = StringToInt(digits.c_str());
}

// Records the rest of the line as a warning or an error. The message needs at least one character
// after the blanks and a line end after it; otherwise a parse error is reported, the position
// stays put and false tells Lex to stop.
bool ShaderLexer::ReadMessageDirective(size_t wordLength, bool warning)
{
    size_t length = wordLength;
    while (IsBlank(At(length)))
        ++length;
    size_t messageStart = length;
    // The size is checked along with the characters, so that reaching the end of the text can be
    // told from reaching a line end.
    while (m_Position + length < m_Text.size() && At(length) != '\r' && At(length) != '\n')
        ++length;
    const bool atEnd = m_Position + length >= m_Text.size();
    if (length == messageStart || atEnd)
    {
        ReportParseError(warning ? "#warning not terminated" : "#error not terminated");
        return false;
    }
    EngineString message(&m_Text[m_Position + messageStart], length - messageStart);
    // Recorded before the line is advanced, so the message carries the line of the directive
    // itself.
    m_Errors.AddShaderError(message, m_Line, warning);
    // The line end is consumed with the directive and counted.
    if (At(length) == '\r' && At(length + 1) == '\n')
        ++length;
    // Steps over the line end, or over its second half when it was a carriage return and a
    // newline.
    ++length;
    m_Position += length;
    AdvanceLine();
    return true;
}

void ShaderLexer::SkipBlockComment()
{
    int depth = 1;
    m_Position += 2;
    while (depth > 0)
    {
        if (m_Position >= m_Text.size() || m_Text[m_Position] == '\0')
        {
            ReportParseError("Block comment not closed (EOF in comment)");
            // Makes Lex leave its loop, so this call and later ones return kTokenEnd.
            m_Finished = true;
            return;
        }
        char c = m_Text[m_Position];
        if (c == '/' && At(1) == '*')
        {
            ++depth;
            m_Position += 2;
        }
        else if (c == '*' && At(1) == '/')
        {
            --depth;
            // Both characters are passed together, so the '/' of a closing mark cannot also open a
            // new comment.
            m_Position += 2;
        }
        else if (c == '\n')
        {
            AdvanceLine();
            ++m_Position;
        }
        else if (c == '\r')
        {
            AdvanceLine();
            ++m_Position;
            if (m_Position < m_Text.size() && m_Text[m_Position] != '\0')
            {
                if (m_Text[m_Position] == '\r')
                    AdvanceLine();
                ++m_Position;
            }
        }
        else
        {
            ++m_Position;
        }
    }
}

namespace {

/// The kinds of the value tokens, as messages name them.
const char* ValueKindName(int code)
{
    // Covers the codes that stand for a group of words. Null means that the code is not of this
    // kind, and the Describe functions use that as a test.
    switch (code)
    {
        case kTokenCullMode: return "a cull mode";
        case kTokenBlendFactor: return "a blend factor";
        case kTokenBlendOpValue: return "a blend operation";
        case kTokenCmpFunc: return "a comparison";
        case kTokenStencilOp: return "a stencil operation";
        case kTokenColorMaskValue: return "a colour mask";
        case kTokenTexGenMode: return "a texture generation mode";
        case kTokenTexDim: return "a texture dimension";
        case kTokenFogMode: return "a fog mode";
        case kTokenBindChannel: return "a vertex channel";
        case kTokenCombinerSource: return "a combiner source";
        case kTokenColorMaterialMode: return "a colour material mode";
        default: return nullptr;
    }
}

/// The first keyword rule of the token (and, when `value` is not negative, of that value).
const KeywordRule* FindKeywordRule(int code, int value)
{
    // Table order decides between several rules of one code: for kTokenTrue the result is "On" and
    // not "True".
    for (const KeywordRule& rule : kKeywords)
        if (rule.token == code && (value < 0 || rule.value == value))
            return &rule;
    return nullptr;
}

}  // namespace

// Describes a code without knowing the token's value, as is needed to name what was expected. The
// fixed names come first, then single characters, then value kinds, then the spelling of the first
// keyword rule with that code. A code that fits none of these is given as a number.
EngineString DescribeShaderTokenCode(int code)
{
    switch (code)
    {
        case kTokenEnd: return "end of text";
        case kTokenID: return "a name";
        case kTokenString: return "a quoted string";
        case kTokenBracketName: return "a property name in brackets";
        case kTokenNumber: return "a number";
        default: break;
    }
    // Codes below kTokenFirstNamed are the characters themselves, so '{' is described as a brace
    // in quotes.
    if (code > 0 && code < kTokenFirstNamed)
        return EngineString("'") + char(code) + "'";
    if (const char* kind = ValueKindName(code))
        return kind;
    const KeywordRule* rule = FindKeywordRule(code, -1);
    return rule != nullptr ? EngineString("'") + rule->word + "'" : "a token of code " + std::to_string(code);
}

// Describes a token as it was read, with its text or number where it has one. The remaining tokens
// fall back to the description of their code.
EngineString DescribeShaderToken(const ShaderToken& token)
{
    switch (token.code)
    {
        case kTokenID: return "'" + token.text + "'";
        case kTokenString: return "\"" + token.text + "\"";
        case kTokenBracketName: return "[" + token.text + "]";
        case kTokenNumber:
        {
            char number[32];
            // At most six significant digits are printed, so the result fits the buffer easily and
            // may be shorter than the source text.
            std::snprintf(number, sizeof(number), "%g", double(token.number));
            return EngineString("the number ") + number;
        }
        default: break;
    }
    if (ValueKindName(token.code) != nullptr)
    {
        // The word is looked up by value, so the first synonym is shown: a dimension of 2 reads
        // '2D' even if the source said "Rect".
        const KeywordRule* rule = FindKeywordRule(token.code, token.intValue);
        // A colour mask has a kind name but no keyword rule, so it takes the path below and is
        // described as "a colour mask".
        if (rule != nullptr)
            return EngineString("'") + rule->word + "'";
    }
    return DescribeShaderTokenCode(token.code);
}

// Reads the next token, fills in its code, value or text and line, and returns the code as well.
// Text that yields no token restarts the loop, which is why the end of the text and m_Finished are
// tested on every round.
int ShaderLexer::Lex(ShaderToken& token)
{
    // Clears whatever the previous token left, since each branch sets only the fields it needs.
    token = ShaderToken();
    while (!m_Finished)
    {
        // A zero byte ends the input like the real end does. The position does not move, so
        // another call ends here again.
        if (m_Position >= m_Text.size() || m_Text[m_Position] == '\0')
            break;
        const char c = m_Text[m_Position];

        if (m_Mode == kLexColorMaterialArg)
        {
            // Only the two mode words are read; everything else is skipped.
            int rule = -1;
            size_t length = MatchKeyword(rule);
            if (rule < 0)
            {
                // One character is dropped at a time until a mode word begins. If neither word
                // follows, the rest of the text is used up and the result is kTokenEnd.
                ++m_Position;
                continue;
            }
            m_Position += length;
            // Both rules of this mode name a real next mode, so the cast needs no test for
            // kModeUnchanged.
            m_Mode = ShaderLexMode(kKeywords[rule].modeAfter);
            token.code = kKeywords[rule].token;
            token.intValue = kKeywords[rule].value;
            token.line = m_Line;
            return token.code;
        }

        int rule = -1;
        int maskValue = 0;
        size_t keywordLength = MatchKeyword(rule);
        // Mask letters are also ordinary letters, so they are tried only after "ColorMask" has
        // selected this mode; elsewhere "RGB" is a name.
        size_t maskLength = m_Mode == kLexColorMaskArg ? MatchColorMask(maskValue) : 0;
        size_t bracketLength = MatchBracketName();
        size_t numberLength = MatchNumber();
        size_t lineLength = MatchLineDirective();
        const bool warningDirective = StartsWithWord("#warning");
        const bool errorDirective = StartsWithWord("#error");
        size_t identifierLength = MatchIdentifier();

        // The longest match wins: "ZWriteMode" is a name of 10 characters although the keyword
        // "ZWrite" matches its first 6.
        size_t best = std::max({keywordLength, maskLength, bracketLength, numberLength, lineLength, identifierLength});
        // Handled before the longest match is used, because "#error" and "#warning" also match as
        // names. The lengths 8 and 6 passed on are those of the two words.
        if (warningDirective || errorDirective)
        {
            if (!ReadMessageDirective(warningDirective ? 8 : 6, warningDirective))
            {
                m_Finished = true;
                break;
            }
            continue;
        }
        if (best > 0)
        {
            // At equal length the order of these tests decides: keyword or mask, bracketed name,
            // number, line directive, name. So "ZWrite" is a keyword although it is also a name,
            // and the "0" of "ColorMask 0" is a mask and not a number.
            if (best == keywordLength || best == maskLength)
            {
                // A keyword wins a tie with a mask. In the mask mode "Back" is a keyword of 4
                // characters, while only "Ba" would match as a mask.
                if (keywordLength >= maskLength)
                {
                    const KeywordRule& keyword = kKeywords[rule];
                    // A closing brace in a texture stage, fog or stencil block comes through here
                    // as well: its rule returns the same code as the plain character but also
                    // restores the initial mode.
                    if (keyword.modeAfter != kModeUnchanged)
                        m_Mode = ShaderLexMode(keyword.modeAfter);
                    token.code = keyword.token;
                    token.intValue = keyword.value;
                }
                else
                {
                    // A mask is a single argument, so reading it ends the mask mode.
                    m_Mode = kLexInitial;
                    token.code = kTokenColorMaskValue;
                    token.intValue = maskValue;
                }
                m_Position += best;
                token.line = m_Line;
                return token.code;
            }
            if (best == bracketLength)
            {
                token.code = kTokenBracketName;
                // Drops the two brackets: "[_Color]" has length 8 and leaves the 6 characters
                // "_Color".
                token.text.assign(&m_Text[m_Position + 1], best - 2);
                m_Position += best;
                token.line = m_Line;
                return token.code;
            }
            if (best == numberLength)
            {
                // The copy limits the conversion to the matched characters and gives it a
                // terminated string.
                EngineString text(&m_Text[m_Position], best);
                token.code = kTokenNumber;
                token.number = SimpleStringToFloat(text.c_str());
                m_Position += best;
                token.line = m_Line;
                return token.code;
            }
            if (best == lineLength)
            {
                // Changes the current line and yields no token, so the loop goes on behind the
                // directive.
                ReadLineDirective(best);
                continue;
            }
            token.code = kTokenID;
            token.text.assign(&m_Text[m_Position], best);
            m_Position += best;
            token.line = m_Line;
            return token.code;
        }

        if (c == '"')
        {
            // The string runs to the next quote, with no escape sequences, and may span lines or
            // be empty.
            size_t end = m_Position + 1;
            while (end < m_Text.size() && m_Text[end] != '"')
                ++end;
            // Without a closing quote nothing is consumed here, and the quote is returned further
            // down as a plain character.
            if (end < m_Text.size())
            {
                token.code = kTokenString;
                token.text.assign(m_Text.begin() + long(m_Position) + 1, m_Text.begin() + long(end));
                // Line breaks inside the string are counted before token.line is set, so a string
                // over several lines carries the line it ends on.
                for (char inside : token.text)
                    if (inside == '\n')
                        AdvanceLine();
                m_Position = end + 1;
                token.line = m_Line;
                return token.code;
            }
        }
        if (IsBlank(c))
        {
            ++m_Position;
            continue;
        }
        if (c == '/' && At(1) == '/')
        {
            // Stops in front of the line end, which the next round then consumes and counts.
            while (m_Position < m_Text.size() && m_Text[m_Position] != '\r' && m_Text[m_Position] != '\n')
                ++m_Position;
            continue;
        }
        if (c == '\r' || c == '\n')
        {
            const char next = At(1);
            // A carriage return and a newline, in either order, count as one line end, while two
            // newlines in a row count as two.
            m_Position += ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ? 2 : 1;
            AdvanceLine();
            continue;
        }
        if (c == '/' && At(1) == '*')
        {
            // An unclosed comment sets m_Finished, and the loop condition then ends the call.
            SkipBlockComment();
            continue;
        }
        // Any other character stands for itself; bytes of 0x80 and above end the input.
        if (static_cast<signed char>(c) < 0)
            break;
        ++m_Position;
        // The character is its own token code, so a parser can compare the code with '{' or '='
        // directly.
        token.code = c;
        token.line = m_Line;
        return token.code;
    }
    // Reached at the end of the text, at a byte that ends the input, or after m_Finished was set;
    // the code alone does not tell which, but the latter case has left an error in m_Errors.
    token.code = kTokenEnd;
    token.line = m_Line;
    return kTokenEnd;
}
