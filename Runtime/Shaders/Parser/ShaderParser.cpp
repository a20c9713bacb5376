/*
 * Turns shader source text into a tree of sub-shaders, passes, render state and programs by
 * recursive descent with one token of lookahead. ParseShaderText builds a Parser, and Run loads
 * the first token and works down through shader, category, sub-shader and pass. Render settings go
 * into the top entry of a state stack: opening a block copies the entry below it, so settings are
 * inherited inwards and vanish when the block closes. Programs take another route, through slots
 * shared by the whole parser that a finished pass empties into itself. A false return from a parse
 * method means that the message has already been reported and the whole parse is given up, so
 * nothing is unwound on the way out.
 */
#include "Runtime/Shaders/Parser/ShaderParser.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/RendererNames.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderLexer.h"

#include <climits>
#include <cmath>
#include <deque>

namespace Quelmar {
namespace {

/// Alpha variant of both operands of a combiner word.
const uint32_t kCombinerAlphaVariant = 0x00040004u;
/// What may stand in a shader's (or a category's) body where a syntax error was met.
const char* const kShaderBodyItems = "'SubShader', 'Category', 'Fallback', 'Dependency', 'CustomEditor' or '}'";
/// Added to a combiner source for one minus the source.
const int kCombinerOneMinus = 8;
// Base of the op byte for a lerp. The source that gives the weight is added to it, so a weight
// source of 3 makes the op 0x83.
const int kCombinerLerp = 0x80;
// These values fill bits 8 to 15 of a combiner word that has two operands or fewer. They stay
// below 0x80, so they can't be mistaken for a lerp or for one of the three-operand forms.
enum CombinerOp { kCombinerReplace = 0, kCombinerModulate = 1, kCombinerAdd = 2, kCombinerAddSigned = 3, kCombinerSubtract = 4, kCombinerDot3 = 6, kCombinerDot3RGBA = 7 };
/// The form codes of a * b + c, a * b +- c and a * b - c.
enum CombinerForm { kCombinerMultiplyAdd = 0xA, kCombinerMultiplyAddSigned = 0xC, kCombinerMultiplySubtract = 0xE };

// Converting a NaN or an out-of-range float to int is undefined in C++, so those inputs are
// settled before the cast: NaN gives 0 and the rest clamp to the int limits. Fractions drop
// towards zero, so 2.9 gives 2 and -2.9 gives -2.
int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // float(INT_MAX) rounds up to 2147483648, which no longer fits an int, so the test has to be
    // >= and not >.
    if (value >= float(INT_MAX))
        return INT_MAX;
    if (value <= float(INT_MIN))
        return INT_MIN;
    return int(value);
}

// Changes ASCII letters alone and doesn't depend on the locale; other bytes pass through as they
// are. Pass names go through here, so names that differ just in letter case become equal.
EngineString ToUpper(const EngineString& text)
{
    EngineString result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

// Returns the slot of the kind in m_Programs, so "fp" gives 2. Slot 0 has no name and doubles as
// the answer for an unknown word, which is why the search starts at 1. The match is
// case-sensitive.
int ProgramKindFromName(const EngineString& name)
{
    static const char* const kKinds[kParserProgramSlotCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
    for (int kind = 1; kind < kParserProgramSlotCount; ++kind)
        if (name == kKinds[kind])
            return kind;
    return 0;
}

// Decides where a settings list ends. The codes here must match the cases of ParseSetting: a code
// listed here alone would end in its default error, and one handled there alone would never be
// reached.
bool IsSettingStart(int code)
{
    switch (code)
    {
        case kTokenLod: case kTokenName: case kTokenTags: case kTokenBindChannels: case kTokenMaterial: case kTokenFog:
        case kTokenStencil: case kTokenColor: case kTokenLighting: case kTokenSeparateSpecular: case kTokenAlphaToMask:
        case kTokenZWrite: case kTokenZTest: case kTokenColorMaterial: case kTokenColorMask: case kTokenAlphaTest:
        case kTokenCull: case kTokenBlend: case kTokenBlendOp: case kTokenOffset: case kTokenGpuProgramID:
        case kTokenProgram:
            return true;
        default:
            return false;
    }
}

// Each method starts with m_Token holding the first token it hasn't consumed and leaves it in the
// same position on success. An instance serves one parse, since a failure leaves the state stack
// and the program slots as they were at that moment.
class Parser {
public:
    // The defaults form the bottom entry of the stack. Blocks pop just what they pushed, so this
    // entry stays and Top() has something to return throughout.
    Parser(const char* text, size_t length, int renderer, ShaderErrors& errors, ShaderParseOutput& output)
        : m_Lexer(text, length, errors), m_Renderer(renderer), m_Errors(errors), m_Output(output)
    {
        ParserState defaults;
        SetParseStateDefaults(defaults);
        m_States.push_back(defaults);
    }

    // The output receives the tree when the whole text has parsed; after a failure the partial
    // tree is freed. The result code comes from m_Result, which the failing method has set.
    ShaderParseResult Run()
    {
        m_Shader.reset(new ParserShader());
        Next();
        if (!ParseShader())
        {
            m_Shader.reset();
            return m_Result;
        }
        m_Output.shader = std::move(m_Shader);
        return kShaderParseOK;
    }

private:
    // Overwrites m_Token, so its text, number or code must be taken or saved before this call. The
    // lexer keeps returning code 0 at the end of the text, so calling it again there does no harm.
    void Next() { m_Lexer.Lex(m_Token); }
    bool Is(int code) const { return m_Token.code == code; }
    /// "Parse error: syntax error, unexpected <token>, expecting <what>" at the token's line.
    bool SyntaxError(const EngineString& expected)
    {
        // Uses the token's own line and not the lexer's current one, so the message points at the
        // token that was refused.
        m_Errors.AddShaderError("Parse error: syntax error, unexpected " + DescribeShaderToken(m_Token) + ", expecting " +
                                    expected,
                                m_Token.line, false);
        m_Result = kShaderParseSyntaxError;
        return false;
    }
    /// The expected token, or what `expected` names when several would do.
    bool Expect(int code, const char* expected = nullptr)
    {
        if (!Is(code))
            return SyntaxError(expected != nullptr ? EngineString(expected) : DescribeShaderTokenCode(code));
        Next();
        return true;
    }
    // Copies the whole token, for callers that need the intValue of an enumerated word after the
    // parser has moved on.
    bool Take(int code, ShaderToken& taken)
    {
        if (!Is(code))
            return SyntaxError(DescribeShaderTokenCode(code));
        taken = m_Token;
        Next();
        return true;
    }
    // Swaps the text out of the token to save a copy; the token is about to be replaced anyway.
    // When the code doesn't match, `text` is left alone.
    bool TakeText(int code, EngineString& text)
    {
        if (!Is(code))
            return SyntaxError(DescribeShaderTokenCode(code));
        text.swap(m_Token.text);
        Next();
        return true;
    }
    bool TakeNumber(float& number)
    {
        if (!Is(kTokenNumber))
            return SyntaxError(DescribeShaderTokenCode(kTokenNumber));
        number = m_Token.number;
        Next();
        return true;
    }
    // The language has one number token, a float, so integers are cut down from it: "LOD 200.7"
    // sets 200. `number` keeps its value on failure.
    bool TakeInt(int& number)
    {
        float value = 0.0f;
        if (!TakeNumber(value))
            return false;
        number = TruncateToInt(value);
        return true;
    }
    // Opens a block by copying the current state, which is how inner blocks inherit. The default
    // entry is in the size too, so exactly kMaxShaderBlockNesting blocks can be open at once. The
    // limit also bounds the recursion between ParseCategory and ParseShaderBody.
    bool Push()
    {
        if (int(m_States.size()) > kMaxShaderBlockNesting)
        {
            m_Lexer.ReportParseError("memory exhausted");
            // Replaces the syntax error that m_Result holds from the start, so that the caller can
            // tell too much nesting from bad syntax.
            m_Result = kShaderParseExhausted;
            return false;
        }
        m_States.push_back(m_States.back());
        return true;
    }
    void Pop() { m_States.pop_back(); }
    ParserState& Top() { return m_States.back(); }

    bool ParseShader()
    {
        if (!Expect(kTokenShader))
            return false;
        EngineString name;
        if (!TakeText(kTokenString, name))
            return false;
        m_Shader->name = name;
        // The name goes to the output at once, so the caller has it even if the rest of the text
        // fails to parse.
        m_Output.shaderName = name;
        if (!Expect('{'))
            return false;
        // A properties block is accepted here alone, as the first item after the opening brace.
        if (Is(kTokenProperties) && !ParseProperties())
            return false;
        if (!ParseShaderBody() || !Expect('}', kShaderBodyItems))
            return false;
        // Text after the closing brace of the shader is an error, not ignored.
        if (!Is(kTokenEnd))
            return SyntaxError(DescribeShaderTokenCode(kTokenEnd));
        return true;
    }

    // Reads items until a token that starts none of them and returns true there without judging
    // it. The caller then asks for '}' and names the permitted items if something else stands
    // there.
    bool ParseShaderBody()
    {
        for (;;)
        {
            bool ok = true;
            switch (m_Token.code)
            {
                case kTokenCategory: ok = ParseCategory(); break;
                case kTokenSubShader: ok = ParseSubShader(); break;
                case kTokenFallback: ok = ParseFallback(); break;
                case kTokenDependency: ok = ParseDependency(); break;
                case kTokenCustomEditor:
                    Next();
                    ok = TakeText(kTokenString, m_Shader->customEditor);
                    break;
                default: return true;
            }
            if (!ok)
                return false;
        }
    }

    // The settings are read once, before the nested items, so they must come first in the block.
    // What they set reaches each sub-shader and category inside through the copy that Push makes,
    // and is gone after Pop.
    bool ParseCategory()
    {
        Next();
        if (!Expect('{') || !Push())
            return false;
        if (!ParseStateList() || !ParseShaderBody() || !Expect('}', kShaderBodyItems))
            return false;
        Pop();
        return true;
    }

    // Accepts Off, or a quoted name with an optional number after a comma. The number is read for
    // its syntax and then dropped.
    bool ParseFallback()
    {
        Next();
        if (Is(kTokenFalse))
        {
            m_Shader->fallbackOff = 1;
            Next();
            return true;
        }
        if (!TakeText(kTokenString, m_Shader->fallback))
            return false;
        if (Is(','))
        {
            float ignored = 0.0f;
            Next();
            return TakeNumber(ignored);
        }
        return true;
    }

    bool ParseDependency()
    {
        Next();
        std::pair<EngineString, EngineString> dependency;
        if (!TakeText(kTokenString, dependency.first) || !Expect('=') || !TakeText(kTokenString, dependency.second))
            return false;
        m_Shader->dependencies.push_back(dependency);
        return true;
    }

    // A sub-shader needs at least one pass, so the loop tests for '}' after the first one.
    // Settings may stand before any pass and stay in force for the passes after them: a Cull
    // between the first and second pass affects the second but not the first. Settings after the
    // last pass are an error, because a pass must follow them.
    bool ParseSubShader()
    {
        Next();
        if (!Expect('{') || !Push())
            return false;
        std::unique_ptr<ParserSubShader> subShader(new ParserSubShader());
        do
        {
            if (!ParseStateList())
                return false;
            std::unique_ptr<ParserBasePass> pass;
            if (!ParsePass(pass))
                return false;
            subShader->passes.push_back(std::move(pass));
        } while (!Is('}'));
        Next();
        // Tags and LOD are read from the state after the last pass, so values set between passes
        // count, and so do those inherited from a category. This has to happen before Pop discards
        // the entry.
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        m_Shader->subShaders.push_back(std::move(subShader));
        Pop();
        return true;
    }

    // Sets `result` on success alone. UsePass and GrabPass open no state entry, so the settings in
    // force around them aren't recorded in them.
    bool ParsePass(std::unique_ptr<ParserBasePass>& result)
    {
        if (Is(kTokenUsePass))
        {
            Next();
            EngineString path;
            if (!TakeText(kTokenString, path))
                return false;
            result.reset(new ParserUsePass(path));
            return true;
        }
        if (Is(kTokenGrabPass))
        {
            Next();
            if (!Expect('{'))
                return false;
            std::unique_ptr<ParserGrabPass> grab(new ParserGrabPass());
            if (!ParseGrabPassBody(*grab) || !Expect('}'))
                return false;
            result = std::move(grab);
            return true;
        }
        if (!Is(kTokenPass))
            return SyntaxError("'Pass', 'UsePass' or 'GrabPass'");
        Next();
        if (!Expect('{') || !Push())
            return false;
        // The slots belong to the parser and not to the state stack. Clearing them keeps a program
        // read in the settings of a sub-shader or category from ending up in this pass.
        for (auto& program : m_Programs)
            program.reset();
        std::unique_ptr<ParserPass> pass(new ParserPass());
        if (!ParseStateList())
            return false;
        // The settings list has been read by now, so texture stages come after the last setting; a
        // setting after a SetTexture is a syntax error.
        while (Is(kTokenSetTexture))
        {
            ParserTextureStage stage;
            if (!ParseStage(stage))
                return false;
            pass->stages.push_back(stage);
        }
        if (!Is('}'))
            return SyntaxError("a pass setting, 'SetTexture' or '}'");
        // Stores the full state, inherited values included, so a pass can be used without its
        // parents. It must be copied before Pop.
        pass->state = Top();
        // Moving leaves the slots null for the next pass. Slot 0 stays empty, because ParseProgram
        // stores nothing for an unknown kind.
        for (int slot = 0; slot < kParserProgramSlotCount; ++slot)
            pass->programs[slot] = std::move(m_Programs[slot]);
        Pop();
        Next();
        result = std::move(pass);
        return true;
    }

    // Items may come in any order and may repeat: a later name or texture name replaces the
    // earlier one, while tags are merged. A token that is none of these ends the body, and the
    // caller checks that it is '}'.
    bool ParseGrabPassBody(ParserGrabPass& grab)
    {
        for (;;)
        {
            if (Is(kTokenTags))
            {
                ShaderTagMap tags;
                Next();
                if (!Expect('{') || !ParseTagList(tags) || !Expect('}'))
                    return false;
                MergeShaderTags(grab.tags, tags);
            }
            else if (Is(kTokenName))
            {
                Next();
                EngineString name;
                if (!TakeText(kTokenString, name))
                    return false;
                grab.name = ToUpper(name);
            }
            else if (Is(kTokenString))
            {
                grab.textureName.swap(m_Token.text);
                Next();
            }
            else
            {
                return true;
            }
        }
    }

    // Reads name = value pairs, perhaps none, up to a token that is neither a word nor a string.
    // If a name occurs twice, the later value wins.
    bool ParseTagList(ShaderTagMap& tags)
    {
        while (Is(kTokenID) || Is(kTokenString))
        {
            // The value must be the same kind of token as the name: both quoted or both bare. A
            // quoted name with a bare value is a syntax error.
            const int kind = m_Token.code;
            EngineString name, value;
            if (!TakeText(kind, name) || !Expect('=') || !TakeText(kind, value))
                return false;
            tags[GetShaderTagID(name)] = GetShaderTagID(value);
        }
        return true;
    }

    // Properties

    bool ParseProperties()
    {
        Next();
        if (!Expect('{'))
            return false;
        // Collected in a local list and swapped into the shader once the closing brace has been
        // seen.
        ParserPropertyList properties;
        for (;;)
        {
            std::vector<EngineString> attributes;
            // Bracketed attributes precede the property they belong to, and any number of them may
            // be given. The list starts empty for each property, so none carries over to the next.
            while (Is(kTokenBracketName))
            {
                attributes.push_back(m_Token.text);
                Next();
            }
            if (!Is(kTokenID))
            {
                if (!attributes.empty())
                    return SyntaxError("a property name after its attributes");
                break;
            }
            if (!ParseProperty(properties, attributes))
                return false;
        }
        if (!Expect('}'))
            return false;
        m_Shader->properties.swap(properties);
        return true;
    }

    // Reads one line such as _Size ("Size", Float) = 1. The type word decides how the default is
    // read and which kind of property is added.
    bool ParseProperty(ParserPropertyList& properties, const std::vector<EngineString>& attributes)
    {
        EngineString name, description;
        if (!TakeText(kTokenID, name) || !Expect('(') || !TakeText(kTokenString, description) || !Expect(','))
            return false;
        const int kind = m_Token.code;
        if (kind == kTokenColor || kind == kTokenVector || kind == kTokenFloat)
        {
            Next();
            if (!Expect(')') || !Expect('='))
                return false;
            // A Float with a plain number is a scalar property. With a default in parentheses it
            // falls through and is added as a vector property.
            if (kind == kTokenFloat && Is(kTokenNumber))
            {
                AddFloatProperty(properties, name, description, attributes, m_Token.number);
                Next();
                return true;
            }
            float vector[4];
            if (!ParseVectorDefault(vector))
                return false;
            if (kind == kTokenColor)
                AddColorProperty(properties, name, description, attributes, vector);
            else
                AddVectorProperty(properties, name, description, attributes, vector);
            return true;
        }
        if (kind == kTokenRange)
        {
            float minimum = 0.0f, maximum = 0.0f, value = 0.0f;
            Next();
            // Two closing parentheses are needed, one for the range and one for the property
            // header, as in _Cut ("Cut", Range(0, 1)) = 0.5. The value is passed on without a
            // check here against the limits.
            if (!Expect('(') || !TakeNumber(minimum) || !Expect(',') || !TakeNumber(maximum) || !Expect(')') ||
                !Expect(')') || !Expect('=') || !TakeNumber(value))
                return false;
            AddRangeProperty(properties, name, description, attributes, value, minimum, maximum);
            return true;
        }
        if (kind == kTokenTexDim)
        {
            ParserTextureDefault texture;
            texture.dimension = m_Token.intValue;
            // Kept apart because the options in braces may contain a dimension word, which
            // ParseTextureOptions writes into texture.dimension. The declared dimension is put
            // back after the block.
            const int dimension = m_Token.intValue;
            Next();
            if (!Expect(')') || !Expect('=') || !TakeText(kTokenString, texture.defaultName))
                return false;
            if (Is('{'))
            {
                Next();
                if (!ParseTextureOptions(texture) || !Expect('}'))
                    return false;
                texture.dimension = dimension;
            }
            AddTextureProperty(properties, name, description, attributes, texture);
            return true;
        }
        return SyntaxError("a property type ('Color', 'Vector', 'Float', 'Range' or a texture dimension)");
    }

    // Options may come in any order, and a repeated one replaces the earlier. A lightmap mode word
    // is accepted and has no effect.
    bool ParseTextureOptions(ParserTextureDefault& texture)
    {
        for (;;)
        {
            if (Is(kTokenTexDim))
            {
                texture.dimension = m_Token.intValue;
                Next();
            }
            else if (Is(kTokenTexGen))
            {
                Next();
                ShaderToken mode;
                if (!Take(kTokenTexGenMode, mode))
                    return false;
                texture.texGenMode = mode.intValue;
            }
            else if (Is(kTokenMatrix))
            {
                Next();
                if (!TakeText(kTokenBracketName, texture.matrixName))
                    return false;
            }
            else if (Is(kTokenLightmapMode))
            {
                Next();
            }
            else
            {
                return true;
            }
        }
    }

    // The fourth component may be left out and is then 1, so (0.5, 0, 0) gives 0.5, 0, 0, 1. For a
    // colour that means full alpha.
    bool ParseVectorDefault(float vector[4])
    {
        vector[3] = 1.0f;
        if (!Expect('(') || !TakeNumber(vector[0]) || !Expect(',') || !TakeNumber(vector[1]) || !Expect(',') ||
            !TakeNumber(vector[2]))
            return false;
        if (Is(','))
        {
            Next();
            if (!TakeNumber(vector[3]))
                return false;
        }
        return Expect(')');
    }

    // Values

    bool ParseValue(StateValue& value)
    {
        if (Is(kTokenNumber))
            value = StateValue(m_Token.number);
        else if (Is(kTokenBracketName))
            value = StateValue(0.0f, GetShaderPropertyID(m_Token.text.c_str()));
        else
            return SyntaxError("a number or a property name in brackets");
        Next();
        return true;
    }

    /// A property reference or the enumerated token `code`.
    bool ParseEnum(int code, StateValue& value)
    {
        // Enumerated words are stored as floats, so literals, words and property references can
        // share one StateValue type.
        if (Is(code))
            value = StateValue(float(m_Token.intValue));
        else if (Is(kTokenBracketName))
            value = StateValue(0.0f, GetShaderPropertyID(m_Token.text.c_str()));
        else
            return SyntaxError(DescribeShaderTokenCode(code) + " or a property name in brackets");
        Next();
        return true;
    }

    // For switches that a property may drive. ParseBool is the counterpart for plain flags, whose
    // uint8_t has no room for a property reference.
    bool ParseToggle(StateValue& value)
    {
        if (Is(kTokenTrue))
            value = StateValue(1.0f);
        else if (Is(kTokenFalse))
            value = StateValue(0.0f);
        else if (Is(kTokenBracketName))
            value = StateValue(0.0f, GetShaderPropertyID(m_Token.text.c_str()));
        else
            return SyntaxError("'On', 'Off' or a property name in brackets");
        Next();
        return true;
    }

    bool ParseBool(uint8_t& flag)
    {
        if (!Is(kTokenTrue) && !Is(kTokenFalse))
            return SyntaxError("'On' or 'Off'");
        flag = Is(kTokenTrue) ? 1 : 0;
        Next();
        return true;
    }

    // Takes one property for the whole colour, or three or four components in parentheses, each of
    // them a number or a property of its own. A missing alpha is 1.
    bool ParseColor(StateColor& color)
    {
        if (Is(kTokenBracketName))
        {
            color = StateColor(0.0f, 0.0f, 0.0f, 0.0f);
            color.vectorProperty = GetShaderPropertyID(m_Token.text.c_str());
            Next();
            return true;
        }
        // Built in a local, so a list that breaks off halfway leaves `color` untouched.
        StateColor parsed(0.0f, 0.0f, 0.0f, 1.0f);
        if (!Expect('(') || !ParseValue(parsed.r) || !Expect(',') || !ParseValue(parsed.g) || !Expect(',') ||
            !ParseValue(parsed.b))
            return false;
        if (Is(','))
        {
            Next();
            if (!ParseValue(parsed.a))
                return false;
        }
        if (!Expect(')'))
            return false;
        color = parsed;
        return true;
    }

    // State settings

    bool ParseStateList()
    {
        while (IsSettingStart(m_Token.code))
            if (!ParseSetting())
                return false;
        return true;
    }

    // Writes straight into the top state entry. The reference stays valid throughout, because no
    // setting opens a block on the state stack.
    bool ParseSetting()
    {
        ParserState& state = Top();
        // Saved before Next, which moves on to the setting's first argument; the cases below
        // therefore start at the value and not at the keyword.
        const int code = m_Token.code;
        Next();
        switch (code)
        {
            case kTokenLod: return TakeInt(state.lod);
            case kTokenGpuProgramID: return TakeInt(state.gpuProgramID);
            case kTokenName:
            {
                EngineString name;
                if (!TakeText(kTokenString, name))
                    return false;
                state.name = ToUpper(name);
                return true;
            }
            case kTokenTags:
            {
                ShaderTagMap tags;
                if (!Expect('{') || !ParseTagList(tags) || !Expect('}'))
                    return false;
                // The block is read in full first and then merged into the tags that this state
                // inherited, rather than replacing them.
                MergeShaderTags(state.tags, tags);
                return true;
            }
            case kTokenBindChannels: return ParseBindChannels(state);
            case kTokenMaterial: return ParseMaterial(state);
            case kTokenFog: return ParseFog(state);
            case kTokenStencil: return ParseStencil(state);
            case kTokenColor: return ParseColor(state.color);
            case kTokenLighting: return ParseBool(state.lighting);
            case kTokenSeparateSpecular: return ParseBool(state.separateSpecular);
            case kTokenAlphaToMask: return ParseToggle(state.alphaToMask);
            case kTokenZWrite: return ParseToggle(state.zWrite);
            case kTokenZTest:
                // On and Off are shorthands: On stores the less-or-equal comparison and Off the
                // disabled one. Other words must be comparison functions.
                if (Is(kTokenTrue) || Is(kTokenFalse))
                {
                    state.zTest = StateValue(Is(kTokenTrue) ? kFuncLEqual : kFuncDisabled);
                    Next();
                    return true;
                }
                return ParseEnum(kTokenCmpFunc, state.zTest);
            case kTokenColorMaterial:
            {
                ShaderToken mode;
                if (!Take(kTokenColorMaterialMode, mode))
                    return false;
                state.colorMaterialMode = mode.intValue;
                return true;
            }
            case kTokenColorMask:
                if (Is(kTokenFalse))
                {
                    state.colorMask = StateValue(0.0f);
                    Next();
                    return true;
                }
                return ParseEnum(kTokenColorMaskValue, state.colorMask);
            // Off stands alone, but On or a comparison must be followed by a reference value. On
            // means less-or-equal, as it does for ZTest.
            case kTokenAlphaTest:
                if (Is(kTokenFalse))
                {
                    state.alphaTest = StateValue(kFuncDisabled);
                    Next();
                    return true;
                }
                if (Is(kTokenTrue))
                {
                    state.alphaTest = StateValue(kFuncLEqual);
                    Next();
                }
                else if (!ParseEnum(kTokenCmpFunc, state.alphaTest))
                {
                    return false;
                }
                return ParseValue(state.alphaTestReference);
            case kTokenCull:
                if (Is(kTokenFalse))
                {
                    state.cull = StateValue(kCullOff);
                    Next();
                    return true;
                }
                return ParseEnum(kTokenCullMode, state.cull);
            case kTokenBlend: return ParseBlend(state);
            case kTokenBlendOp:
                if (!ParseEnum(kTokenBlendOpValue, state.blendOp))
                    return false;
                // Without a comma the alpha operation follows the colour operation, replacing
                // whatever alpha operation was inherited.
                state.blendOpAlpha = state.blendOp;
                if (Is(','))
                {
                    Next();
                    return ParseEnum(kTokenBlendOpValue, state.blendOpAlpha);
                }
                return true;
            case kTokenOffset:
                return ParseValue(state.offsetFactor) && Expect(',') && ParseValue(state.offsetUnits);
            case kTokenProgram: return ParseProgram();
            default: return SyntaxError("a setting");
        }
    }

    // Off is stored as source One and destination Zero, the same as writing "Blend One Zero".
    // Without a second pair after a comma, alpha takes the colour factors.
    bool ParseBlend(ParserState& state)
    {
        if (Is(kTokenFalse))
        {
            Next();
            state.srcBlend = state.srcBlendAlpha = StateValue(kBlendOne);
            state.dstBlend = state.dstBlendAlpha = StateValue(kBlendZero);
            return true;
        }
        // The factors are read into locals and assigned together, so the four values in the state
        // come from the same Blend line.
        StateValue src, dst;
        if (!ParseEnum(kTokenBlendFactor, src) || !ParseEnum(kTokenBlendFactor, dst))
            return false;
        StateValue srcAlpha = src, dstAlpha = dst;
        if (Is(','))
        {
            Next();
            if (!ParseEnum(kTokenBlendFactor, srcAlpha) || !ParseEnum(kTokenBlendFactor, dstAlpha))
                return false;
        }
        state.srcBlend = src;
        state.dstBlend = dst;
        state.srcBlendAlpha = srcAlpha;
        state.dstBlendAlpha = dstAlpha;
        return true;
    }

    // Needs at least one Bind line; an empty block is a syntax error. The set starts from scratch
    // and replaces the inherited channels, so a block has to repeat the bindings it wants to keep.
    bool ParseBindChannels(ParserState& state)
    {
        if (!Expect('{'))
            return false;
        ChannelAssignments channels;
        do
        {
            EngineString source;
            ShaderToken input;
            if (!Expect(kTokenBind) || !TakeText(kTokenString, source) || !Expect(',') || !Take(kTokenBindChannel, input))
                return false;
            BindChannel(channels, ShaderChannelFromName(source.c_str()), input.intValue, true, &m_Errors);
        } while (!Is('}'));
        Next();
        state.channels = channels;
        return true;
    }

    // Each entry changes its own value and leaves the others as inherited. The first token that is
    // no entry must be the closing brace.
    bool ParseMaterial(ParserState& state)
    {
        if (!Expect('{'))
            return false;
        for (;;)
        {
            StateColor* color = nullptr;
            switch (m_Token.code)
            {
                case kTokenAmbient: color = &state.ambient; break;
                case kTokenDiffuse: color = &state.diffuse; break;
                case kTokenSpecular: color = &state.specular; break;
                case kTokenEmission: color = &state.emission; break;
                case kTokenShininess:
                    Next();
                    if (!ParseValue(state.shininess))
                        return false;
                    // Shininess is a single value, not a colour, so it is read in its own case and
                    // continues the outer loop, skipping the colour parsing below.
                    continue;
                default: return Expect('}');
            }
            Next();
            if (!ParseColor(*color))
                return false;
        }
    }

    // Entries are optional and may come in any order; those left out keep their inherited values.
    // Color here sets the fog colour, not the state's main colour, and Range takes a start and an
    // end separated by a comma.
    bool ParseFog(ParserState& state)
    {
        if (!Expect('{'))
            return false;
        for (;;)
        {
            const int code = m_Token.code;
            if (code == kTokenColor)
            {
                Next();
                if (!ParseColor(state.fogColor))
                    return false;
            }
            else if (code == kTokenMode)
            {
                Next();
                ShaderToken mode;
                if (!Take(kTokenFogMode, mode))
                    return false;
                state.fogMode = mode.intValue;
            }
            else if (code == kTokenDensity)
            {
                Next();
                if (!ParseValue(state.fogDensity))
                    return false;
            }
            else if (code == kTokenRange)
            {
                Next();
                if (!ParseValue(state.fogStart) || !Expect(',') || !ParseValue(state.fogEnd))
                    return false;
            }
            else
            {
                return Expect('}');
            }
        }
    }

    // The switch picks the field to fill and the kind of word it takes, so one call at the end of
    // the loop can read any entry. The plain, front and back entries write separate fields;
    // nothing is copied from one to another here.
    bool ParseStencil(ParserState& state)
    {
        if (!Expect('{'))
            return false;
        for (;;)
        {
            StateValue* value = nullptr;
            // Zero means that the entry takes a number and not an enumerated word. A property in
            // brackets is accepted in both cases.
            int valueToken = 0;
            switch (m_Token.code)
            {
                case kTokenRef: value = &state.stencilRef; break;
                case kTokenReadMask: value = &state.stencilReadMask; break;
                case kTokenWriteMask: value = &state.stencilWriteMask; break;
                case kTokenComp: value = &state.stencil.compare; valueToken = kTokenCmpFunc; break;
                case kTokenCompFront: value = &state.stencilFront.compare; valueToken = kTokenCmpFunc; break;
                case kTokenCompBack: value = &state.stencilBack.compare; valueToken = kTokenCmpFunc; break;
                case kTokenStencilPass: value = &state.stencil.pass; valueToken = kTokenStencilOp; break;
                case kTokenFail: value = &state.stencil.fail; valueToken = kTokenStencilOp; break;
                case kTokenZFail: value = &state.stencil.zFail; valueToken = kTokenStencilOp; break;
                case kTokenPassFront: value = &state.stencilFront.pass; valueToken = kTokenStencilOp; break;
                case kTokenFailFront: value = &state.stencilFront.fail; valueToken = kTokenStencilOp; break;
                case kTokenZFailFront: value = &state.stencilFront.zFail; valueToken = kTokenStencilOp; break;
                case kTokenPassBack: value = &state.stencilBack.pass; valueToken = kTokenStencilOp; break;
                case kTokenFailBack: value = &state.stencilBack.fail; valueToken = kTokenStencilOp; break;
                case kTokenZFailBack: value = &state.stencilBack.zFail; valueToken = kTokenStencilOp; break;
                default: return Expect('}');
            }
            Next();
            if (!(valueToken ? ParseEnum(valueToken, *value) : ParseValue(*value)))
                return false;
        }
    }

    // Texture stages

    bool ParseStage(ParserTextureStage& stage)
    {
        Next();
        EngineString texture;
        if (!TakeText(kTokenBracketName, texture))
            return false;
        stage.texture = GetShaderPropertyID(texture.c_str());
        if (!Is('{'))
            return true;
        Next();
        for (;;)
        {
            if (Is(kTokenConstantColor))
            {
                Next();
                if (!ParseColor(stage.constantColor))
                    return false;
                stage.hasConstantColor = true;
            }
            else if (Is(kTokenCombine))
            {
                Next();
                uint32_t color = 0;
                if (!ParseCombiner(color))
                    return false;
                // With no separate alpha part, alpha uses the colour word unchanged, without the
                // alpha variant bits. With one, those bits are set in it: the two-operand word
                // 0x01010102 becomes 0x01050106.
                uint32_t alpha = color;
                if (Is(','))
                {
                    Next();
                    if (!ParseCombiner(alpha))
                        return false;
                    alpha |= kCombinerAlphaVariant;
                }
                stage.colorCombiner = color;
                stage.alphaCombiner = alpha;
            }
            else if (Is(kTokenMatrix))
            {
                Next();
                EngineString matrix;
                if (!TakeText(kTokenBracketName, matrix))
                    return false;
                stage.matrix = GetShaderPropertyID(matrix.c_str());
            }
            else
            {
                return Expect('}');
            }
        }
    }

    // "One - source" is encoded by adding 8 to the source, so source 3 becomes 11. Both branches
    // leave the source word as the current token, and the shared Next consumes it.
    bool ParseCombinerSource(uint32_t& source)
    {
        if (Is(kTokenOne))
        {
            Next();
            if (!Expect('-'))
                return false;
            if (!Is(kTokenCombinerSource))
                return SyntaxError(DescribeShaderTokenCode(kTokenCombinerSource));
            source = uint32_t(m_Token.intValue + kCombinerOneMinus);
        }
        else if (Is(kTokenCombinerSource))
        {
            source = uint32_t(m_Token.intValue);
        }
        else
        {
            return SyntaxError(DescribeShaderTokenCode(kTokenCombinerSource) + " or 'One'");
        }
        Next();
        return true;
    }

    // Reads a, a * b, a + b, a +- b, a - b, a dot product or a lerp, or a * b followed by +, +- or
    // - and a third source. An optional Double or Quad ends it. A lone source keeps op 0 and b 0.
    // `word` is written at the very end, so a failure leaves it alone.
    bool ParseCombiner(uint32_t& word)
    {
        uint32_t a = 0, b = 0, c = 0;
        uint32_t op = kCombinerReplace;
        int form = 0;
        if (!ParseCombinerSource(a))
            return false;
        if (Is('*'))
        {
            Next();
            if (!ParseCombinerSource(b))
                return false;
            // This op is used just when no third source follows; once `form` is set, the form code
            // takes its place in the word.
            op = kCombinerModulate;
            if (Is('+'))
            {
                Next();
                form = kCombinerMultiplyAdd;
                // "+-" arrives as two tokens and means a signed add, not the addition of a
                // negative source.
                if (Is('-'))
                {
                    Next();
                    form = kCombinerMultiplyAddSigned;
                }
            }
            else if (Is('-'))
            {
                Next();
                form = kCombinerMultiplySubtract;
            }
            if (form && !ParseCombinerSource(c))
                return false;
        }
        else if (Is('+') || Is('-') || Is(kTokenDot3) || Is(kTokenDot3RGBA) || Is(kTokenLerp))
        {
            if (Is('+'))
            {
                Next();
                op = kCombinerAdd;
                if (Is('-'))
                {
                    Next();
                    op = kCombinerAddSigned;
                }
            }
            else if (Is('-'))
            {
                Next();
                op = kCombinerSubtract;
            }
            else if (Is(kTokenLerp))
            {
                Next();
                if (!Expect('('))
                    return false;
                // The weight must be a plain source; "One -" isn't accepted inside the
                // parentheses.
                if (!Is(kTokenCombinerSource))
                    return SyntaxError(DescribeShaderTokenCode(kTokenCombinerSource));
                // The weight shares the op byte with the lerp marker, which leaves the operand
                // fields free for a and b.
                op = uint32_t(kCombinerLerp + m_Token.intValue);
                Next();
                if (!Expect(')'))
                    return false;
            }
            else
            {
                op = Is(kTokenDot3) ? kCombinerDot3 : kCombinerDot3RGBA;
                Next();
            }
            if (!ParseCombinerSource(b))
                return false;
        }
        // The factor itself, 1, 2 or 4, goes into the top byte. It applies to the whole
        // expression, so it is read after the last source.
        uint32_t scale = 1;
        if (Is(kTokenDouble) || Is(kTokenQuad))
        {
            scale = Is(kTokenDouble) ? 2 : 4;
            Next();
        }
        // With a third source, b moves to bits 8 to 11, the form fills bits 12 to 15 and c takes
        // the low byte: a=1, b=2, c=3 for a * b + c gives 0x0101A203. Otherwise bits 8 to 15 hold
        // the op and b is the low byte: 1 * 2 gives 0x01010102. Forms start at 0xA and lerp ops at
        // 0x80, so the two layouts can be told apart.
        if (form)
            word = (scale << 24) | (a << 16) | (uint32_t(form) << 12) | ((b & 0xF) << 8) | c;
        else
            word = (scale << 24) | (a << 16) | (op << 8) | b;
        return true;
    }

    // Programs

    bool ParseProgram()
    {
        EngineString kindName;
        if (!TakeText(kTokenString, kindName) || !Expect('{'))
            return false;
        std::unique_ptr<ParserProgram> program(new ParserProgram());
        while (Is(kTokenSubProgram))
        {
            Next();
            bool skip = false;
            if (Is(kTokenString))
            {
                // The optional string filters by renderer. A sub-program that isn't meant for
                // m_Renderer is still parsed, so its syntax is checked, but it isn't kept. Without
                // the string it is kept for whichever renderer is the target.
                skip = IsRendererNotInList(m_Renderer, m_Token.text.c_str());
                Next();
            }
            if (!Expect('{'))
                return false;
            std::unique_ptr<ParserSubProgram> subProgram(new ParserSubProgram());
            // Passed through a member because the keyword case in ParseSubProgramBody needs it. It
            // is cleared straight after the body, before the result is examined, so it can't leak
            // into the next sub-program.
            m_SkipSubProgram = skip;
            const bool parsed = ParseSubProgramBody(*subProgram) && Expect('}');
            m_SkipSubProgram = false;
            if (!parsed)
                return false;
            if (!skip)
                program->subPrograms.push_back(std::move(subProgram));
        }
        if (!Is('}'))
            return SyntaxError("'SubProgram' or '}'");
        // The kind is looked up after the body has been consumed, so a wrong name costs this one
        // program and the parse carries on behind its closing brace.
        const int kind = ProgramKindFromName(kindName);
        if (kind == 0)
        {
            m_Errors.AddShaderError("Shader program had errors", m_Lexer.GetLine(), false);
        }
        else
        {
            if (m_Programs[kind])
                m_Errors.AddShaderError("Shader program of type '" + kindName + "' already exists", m_Lexer.GetLine(), false);
            // A repeated kind replaces the earlier program, which is freed by the assignment.
            m_Programs[kind] = std::move(program);
        }
        // Comes after the reports, so the lexer hasn't yet moved past the closing brace when they
        // ask for its line.
        Next();
        return true;
    }

    // Reads an index, a name in brackets and perhaps a count. Scalars have a fixed count of 1.
    // Float vectors may leave the count out and then get 4: "Vector 3 [_A]" has 4 components and
    // "Vector 3 [_A] 2" has 2. Int and bool vectors pass a fixedCount of 0, which makes the count
    // mandatory.
    bool ParseValueParameter(ParserSubProgram& record, int type, bool hasCount, int fixedCount)
    {
        int index = 0;
        EngineString name;
        if (!TakeInt(index) || !TakeText(kTokenBracketName, name))
            return false;
        int count = fixedCount;
        if (hasCount && (fixedCount == 0 || Is(kTokenNumber)))
        {
            if (!TakeInt(count))
                return false;
        }
        AddVectorParameter(record, type, index, count, name);
        return true;
    }

    // Entries may come in any order, and a token that starts none of them ends the body for the
    // caller to check. A second source string replaces the first. The entries fill `record`
    // directly, even for a sub-program that will be dropped.
    bool ParseSubProgramBody(ParserSubProgram& record)
    {
        const int kScalar = 1, kVector = 4;
        for (;;)
        {
            bool ok = true;
            const int code = m_Token.code;
            switch (code)
            {
                case kTokenString:
                    record.source.swap(m_Token.text);
                    Next();
                    break;
                case kTokenBind:
                {
                    Next();
                    EngineString source;
                    ShaderToken input;
                    // Unlike a BindChannels block, no comma stands between the source and the
                    // input here, and no error list is handed to BindChannel.
                    ok = TakeText(kTokenString, source) && Take(kTokenBindChannel, input);
                    if (ok)
                        BindChannel(record.channels, ShaderChannelFromName(source.c_str()), input.intValue, false, nullptr);
                    break;
                }
                case kTokenFloat: Next(); ok = ParseValueParameter(record, kParserValueFloat, false, kScalar); break;
                case kTokenVector: Next(); ok = ParseValueParameter(record, kParserValueFloat, true, kVector); break;
                case kTokenScalarInt: Next(); ok = ParseValueParameter(record, kParserValueInt, false, kScalar); break;
                case kTokenVectorInt: Next(); ok = ParseValueParameter(record, kParserValueInt, true, 0); break;
                case kTokenScalarBool: Next(); ok = ParseValueParameter(record, kParserValueBool, false, kScalar); break;
                case kTokenVectorBool: Next(); ok = ParseValueParameter(record, kParserValueBool, true, 0); break;
                case kTokenMatrix:
                {
                    Next();
                    int index = 0, rows = 4;
                    EngineString name;
                    // The row count is optional and stays 4 unless a number follows the name. The
                    // order of the tests makes sure TakeInt runs only when there is a number to
                    // take.
                    ok = TakeInt(index) && TakeText(kTokenBracketName, name) && (!Is(kTokenNumber) || TakeInt(rows));
                    if (ok)
                        AddMatrixParameter(record, index, name, rows);
                    break;
                }
                case kTokenSetTexture: ok = ParseTextureParameter(record); break;
                case kTokenKeywords:
                {
                    Next();
                    std::vector<EngineString> keywords;
                    ok = Expect('{');
                    while (ok && Is(kTokenString))
                    {
                        keywords.push_back(m_Token.text);
                        Next();
                    }
                    ok = ok && Expect('}');
                    // A dropped sub-program enters no keywords.
                    if (ok && !m_SkipSubProgram)
                        SetSubProgramKeywords(record, keywords);
                    break;
                }
                // Both entries have the same shape, a quoted name and a number, so they share the
                // reading; the saved `code` tells them apart once the token has moved on.
                case kTokenConstBuffer:
                case kTokenBindCB:
                {
                    Next();
                    EngineString name;
                    int number = 0;
                    ok = TakeText(kTokenString, name) && TakeInt(number);
                    if (ok && code == kTokenConstBuffer)
                        AddConstantBuffer(record, name, number);
                    else if (ok)
                        AddConstantBufferBind(record, name, number);
                    break;
                }
                case kTokenSetBuffer:
                {
                    Next();
                    int index = 0;
                    EngineString name;
                    ok = TakeInt(index) && TakeText(kTokenBracketName, name);
                    if (ok)
                        AddBufferParameter(record, index, name);
                    break;
                }
                default: return true;
            }
            if (!ok)
                return false;
        }
    }

    // Handles SetTexture inside a sub-program, which declares a parameter and has nothing to do
    // with the stages that ParseStage reads.
    bool ParseTextureParameter(ParserSubProgram& record)
    {
        Next();
        EngineString name;
        ShaderToken dimension;
        if (Is(kTokenBracketName))
        {
            // Without a written index, the texture takes the number of texture parameters already
            // in the record as both index and sampler: the third entry gets 2 if two came before
            // it.
            const int index = int(record.textureParams.size());
            if (!TakeText(kTokenBracketName, name) || !Take(kTokenTexDim, dimension))
                return false;
            AddTextureParameter(record, index, name, index, dimension.intValue);
            return true;
        }
        int index = 0;
        if (!TakeInt(index) || !TakeText(kTokenBracketName, name) || !Take(kTokenTexDim, dimension))
            return false;
        // The sampler equals the texture index unless another number follows the dimension, so
        // index 2 with a trailing 0 uses sampler 0.
        int sampler = index;
        if (Is(kTokenNumber) && !TakeInt(sampler))
            return false;
        AddTextureParameter(record, index, name, sampler, dimension.intValue);
        return true;
    }

    ShaderLexer m_Lexer;
    ShaderToken m_Token;
    int m_Renderer;
    ShaderErrors& m_Errors;
    ShaderParseOutput& m_Output;
    std::unique_ptr<ParserShader> m_Shader;
    // One entry for the defaults plus one for each open category, sub-shader or pass. The back
    // entry is the state being written.
    std::deque<ParserState> m_States;
    // Programs read since the current pass began, indexed by ProgramKindFromName. They are held
    // here because ParseProgram runs as a setting and has no access to the pass object.
    std::unique_ptr<ParserProgram> m_Programs[kParserProgramSlotCount];
    bool m_SkipSubProgram = false;
    // Starts as a syntax error, the usual way to fail, and is consulted only after a failure; Push
    // is the one place that puts another value in it.
    ShaderParseResult m_Result = kShaderParseSyntaxError;
};

}  // namespace
}  // namespace Quelmar

// Clears the output first, so nothing from an earlier call survives a failure. Afterwards
// output.shader is null unless the result is kShaderParseOK, while output.shaderName may be filled
// in even on failure. The parser keeps references to `errors` and `output`, which is fine because
// it lives no longer than this call.
ShaderParseResult ParseShaderText(const char* text, size_t length, int targetRenderer, ShaderErrors& errors,
                                  ShaderParseOutput& output)
{
    output.shader.reset();
    output.shaderName.clear();
    Quelmar::Parser parser(text, length, targetRenderer, errors, output);
    return parser.Run();
}
