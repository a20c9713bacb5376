/*
 * Turns a fixed-function state key into the text of a matching pair of GLSL shaders, written piece
 * by piece into a string stream. The vertex generator emits its declarations first, then a main
 * that computes position, texture coordinates, fog factors and vertex colour. The fragment
 * generator chains the texture units, decoding each unit's packed combiner words into lines of
 * GLSL that feed the next unit. Both must be given the same state and version, because each
 * derives its varyings from them and the two stages have to agree on names and types. No shader is
 * compiled here.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenGLES.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace {
const int kFirstCoreVersion = 300;
// The state can count up to eight lights, but uniforms and light calls are emitted for the first
// four at most.
const int kShaderLights = 4;
const uint32_t kThreeOperandBit = 0x8000;
const int kNoOperandC = -1;

// The first six fields have no defaults and hold nothing until DecodeCombiner assigns them.
// sourceC stays at -1 for a two-operand word, which matches no source case in WriteCombinerSource.
struct CombinerParts {
    int sourceA, modifierA, sourceB, modifierB, operation, scale;
    int sourceC = kNoOperandC, modifierC = 0;
};

// Unpacks B from bits 0-7, the operation from bits 8-15, A from bits 16-23 and the scale from bits
// 24-31. When bit 15 is set, the operation byte holds operand C and a selector instead, so the
// operation read first is replaced in every branch of the switch.
CombinerParts DecodeCombiner(uint32_t word)
{
    CombinerParts parts;
    parts.sourceB = word & 0x3;
    parts.modifierB = (word >> 2) & 0x3F;
    parts.operation = (word >> 8) & 0xFF;
    parts.sourceA = (word >> 16) & 0x3;
    parts.modifierA = (word >> 18) & 0x3F;
    parts.scale = (word >> 24) & 0xFF;
    if (word & kThreeOperandBit) {
        parts.sourceC = (word >> 8) & 0x3;
        // The selector gives only odd modifiers: 0 becomes 1 (alpha) and 1 becomes 3 (one minus
        // alpha).
        parts.modifierC = 1 + 2 * ((word >> 11) & 0x3);
        switch ((word >> 13) & 0x3) {
            case 0:
                parts.operation = kCombinerLerp;
                break;
            case 1:
                parts.operation = kCombinerMultiplyAdd;
                break;
            case 3:
                parts.operation = kCombinerMultiplySubtract;
                break;
            default:
                ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
                parts.operation = kCombinerLerp;
                break;
        }
    }
    return parts;
}

const char* PartType(int part)
{
    return part == kCombinerWhole ? "vec4" : part == kCombinerRGB ? "vec3" : "float";
}

// Tells whether main needs eyePosition and the modelview matrix. It has to be true whenever a spot
// or point light call or a cube reflection is emitted, since those lines name eyePosition without
// checking. Lighting with zero lights does not count as lit.
bool UsesEyePosition(const FixedFunctionStateGLES& state)
{
    const bool lit = state.Has(kFFSwitchLighting) && state.lightCount > 0;
    if (lit && !state.Has(kFFSwitchAllLightsDirectional))
        return true;
    for (int unit = 0; unit < state.unitCount; ++unit)
        if (state.texGenModes[unit] == kTexGenCubeReflect)
            return true;
    return false;
}

// Gives the varying's declaration without its unit number, which the caller appends. Both stages
// use it, so type and name match at link time. Cube is tested before object generation, the same
// order as the branches in the vertex main; a different order would declare one varying and write
// another.
const char* TexCoordVarying(const FixedFunctionStateGLES& state, int unit)
{
    if (state.IsCube(unit))
        return "highp vec3 v_texCoord";
    if (state.texGenModes[unit] == kTexGenObject)
        return "highp vec4 v_texGenObjCoord";
    return "mediump vec2 v_texCoord";
}

// A test that always passes discards nothing, so it needs neither the reference uniform nor the
// branch.
bool AlphaTested(const FixedFunctionStateGLES& state)
{
    return state.alphaTest != kFuncDisabled && state.alphaTest != kFuncAlways;
}

// Returns the negated comparison, because the shader discards on failure: a "less" test keeps a <
// ref, so the discard condition is a >= ref. "Never" has no operator here and is handled by the
// caller as an unconditional discard.
const char* FailingAlphaOperator(int function)
{
    switch (function) {
        case kFuncLess:
            return ">=";
        case kFuncEqual:
            return "!=";
        case kFuncLEqual:
            return ">";
        case kFuncGreater:
            return "<=";
        case kFuncNotEqual:
            return "==";
        case kFuncGEqual:
            return "<";
        default:
            return "<";
    }
}

// Writes the light struct, the light uniforms and the GLSL functions that main calls, each
// function after the ones it uses, as GLSL requires. `diffuse` is GLSL text, either a material
// member or "vertexColor". The functions take a parameter called vertexColor so that the same text
// resolves here and in main.
void WriteLightingFunctions(std::ostringstream& out, const char* diffuse, bool separateSpecular)
{
    out << "struct LightSourceParameters {\n    vec4 diffuse;\n    vec4 position;\n    vec3 spotDirection;\n"
           "    vec4 atten;\n};\n";
    out << "uniform vec4 glstate_lightmodel_ambient;\n";
    for (int j = 0; j < kShaderLights; ++j)
        out << "uniform vec4 orvel_LightColor" << j << ";\nuniform vec4 orvel_LightPosition" << j
            << ";\nuniform vec4 orvel_SpotDirection" << j << ";\nuniform vec4 orvel_LightAtten" << j << ";\n";
    out << "uniform mat3 _glesNormalMatrix;\n";
    // Works in homogeneous coordinates: with both w equal to 1 it is the plain difference to -
    // from, and with to.w equal to 0 and from.w equal to 1 it is to.xyz itself.
    out << "\nvec3 direction(vec4 from, vec4 to)\n{\n    return (to.xyz * from.w - from.xyz * to.w);\n}\n";
    out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n    vec3 color = NdotL * "
        << diffuse << ".rgb * light.diffuse.rgb;\n";
    // The half vector uses a fixed view direction of +Z in eye space, so highlights need no eye
    // position. This text reads _glesFrontMaterial, which therefore has to be declared before
    // these functions.
    if (separateSpecular)
        out << "    if (NdotL > 0.0)\n    {\n        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
               "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
               "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
               "light.diffuse.rgb;\n    }\n";
    out << "    return color;\n}\n";
    // The position is used as the direction without normalizing, so the uniform has to hold a unit
    // vector for the dot products to be cosines.
    out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n{\n"
           "    vec3 dirToLight = light.position.xyz;\n"
           "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
    // Shared by point and spot lights. With atten.z = 0.25 and a light 2 units away, distSqr is 4
    // and att is 1 / (1 + 1) = 0.5. The squared length must be taken before dirToLight is
    // normalized, as both the attenuation and the normalization use it.
    const char* pointBody = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                            "    float distSqr = dot(dirToLight, dirToLight);\n"
                            "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                            "    dirToLight *= inversesqrt(distSqr);\n";
    out << "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        << pointBody << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
    // The cone fades linearly with the cosine rho. With atten.x = 0.5 and atten.y = 4, a rho of
    // 0.5 gives 0, 0.625 gives 0.5, and 0.75 or more gives 1.
    out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n{\n"
        << pointBody
        << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
           "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
           "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n}\n";
}
}

// Inverse of DecodeCombiner for two operands. The operation is masked to seven bits so that bit
// 15, the three-operand mark, stays clear. Modulating texture by previous at scale 2 gives
// 0x02010100, which is written for a whole colour as (texture).rgba * (prev).rgba * float(2.0).
uint32_t MakeCombinerWord(int operation, int sourceA, int modifierA, int sourceB, int modifierB, int scale)
{
    return uint32_t(sourceB & 0x3) | uint32_t(modifierB & 0x3F) << 2 | uint32_t(operation & 0x7F) << 8 |
           uint32_t(sourceA & 0x3) << 16 | uint32_t(modifierA & 0x3F) << 18 | uint32_t(scale & 0xFF) << 24;
}

uint32_t MakeCombinerWord3(int selector, int sourceA, int modifierA, int sourceB, int modifierB, int sourceC,
                           int modifierCSelector, int scale)
{
    // The mark is shifted down by 8 because the whole byte is shifted up by 8 below. Selector 1,
    // source C 2 and C modifier selector 1 make 0x80 | 0x02 | 0x08 | 0x20 = 0xAA, decoded again as
    // multiply-add with the constant's alpha, inverted.
    const uint32_t operation =
        kThreeOperandBit >> 8 | uint32_t(sourceC & 0x3) | uint32_t(modifierCSelector & 0x3) << 3 | uint32_t(selector & 0x3) << 5;
    return uint32_t(sourceB & 0x3) | uint32_t(modifierB & 0x3F) << 2 | operation << 8 | uint32_t(sourceA & 0x3) << 16 |
           uint32_t(modifierA & 0x3F) << 18 | uint32_t(scale & 0xFF) << 24;
}

// Writes one operand as a bracketed vec4 followed by a swizzle that cuts it to the width of
// `part`. Modifiers 0 to 3 mean colour, alpha, one minus colour and one minus alpha. The brackets
// make the swizzle apply to the result of the subtraction, not just to its right side.
void WriteCombinerSource(std::ostringstream& out, int unit, int part, int modifier, int source)
{
    out << "(";
    if (modifier == 2 || modifier == 3)
        out << "vec4(1.0) - ";
    switch (source) {
        case kCombinerSrcPrevious:
            out << "prev";
            break;
        case kCombinerSrcTexture:
            out << "texture";
            break;
        case kCombinerSrcConstant:
            out << "_glesTextureEnvColor" << unit;
            break;
        case kCombinerSrcPrimary:
            out << "v_color";
            break;
        // An unknown source is logged and replaced by white, which keeps the expression well
        // formed.
        default:
            PrintToConsole("Error: Unsupported combiner source %d\n", source);
            out << "vec4(1.0)";
            break;
    }
    out << ")";
    if (modifier > 3)
        return;
    const bool alpha = modifier == 1 || modifier == 3;
    if (part == kCombinerWhole)
        out << (alpha ? ".aaaa" : ".rgba");
    else if (part == kCombinerRGB)
        out << (alpha ? ".aaa" : ".rgb");
    else
        out << ".a";
}

// Writes one assignment to `color`, or none. The operands go straight into the stream through the
// lambdas, so the comma operators matter: they fix the left-to-right order of the text.
void WriteCombiner(std::ostringstream& out, int unit, uint32_t combiner, int part)
{
    const CombinerParts c = DecodeCombiner(combiner);
    const bool dot3 = c.operation == kCombinerDot3 || c.operation == kCombinerDot3RGBA;
    // A dot product in the colour word already writes all four components, and in the alpha word
    // it adds no line at all.
    if (dot3 && part == kCombinerAlpha)
        return;
    // The dot3 expressions are vec4 even when only RGB was asked for, so the target must be the
    // whole colour or the types would not match.
    const int linePart = dot3 ? kCombinerWhole : part;
    out << "        color" << (linePart == kCombinerRGB ? ".rgb" : linePart == kCombinerAlpha ? ".a" : "") << " = ";
    const auto A = [&](int p) { WriteCombinerSource(out, unit, p, c.modifierA, c.sourceA); };
    const auto B = [&](int p) { WriteCombinerSource(out, unit, p, c.modifierB, c.sourceB); };
    const auto C = [&](int p) { WriteCombinerSource(out, unit, p, c.modifierC, c.sourceC); };
    switch (c.operation) {
        case kCombinerReplace:
            A(part);
            break;
        case kCombinerModulate:
            A(part), out << " * ", B(part);
            break;
        case kCombinerAdd:
            out << "(", A(part), out << " + ", B(part), out << ")";
            break;
        // The bias literal takes the type of the part, since GLSL ES has no implicit conversions.
        case kCombinerAddSigned:
            out << "(", A(part), out << " + ", B(part), out << " - " << PartType(part) << "(0.5))";
            break;
        case kCombinerSubtract:
            out << "(", A(part), out << " - ", B(part), out << ")";
            break;
        case kCombinerLerp:
            // mix(B, A, c) yields A when c is 1 and B when c is 0. C is always cut to a single
            // float, whichever part is written.
            out << "mix(", B(part), out << ", ", A(part), out << ", ", C(kCombinerAlpha), out << ")";
            break;
        case kCombinerDot3:
            // Subtracting 0.5 and multiplying by 4 treats colours as vectors packed from -1..1
            // into 0..1. Two operands of (1, 0.5, 0.5) give 4 * 0.25 = 1. Alpha is taken from A,
            // while the RGBA form below spreads the dot product to alpha too.
            out << "vec4(vec3(4.0 * dot(", A(kCombinerRGB), out << " - vec3(0.5), ", B(kCombinerRGB),
                out << " - vec3(0.5))), ", A(kCombinerAlpha), out << ")";
            break;
        case kCombinerDot3RGBA:
            out << "vec4(4.0 * dot(", A(kCombinerRGB), out << " - vec3(0.5), ", B(kCombinerRGB), out << " - vec3(0.5)))";
            break;
        case kCombinerMultiplyAdd:
            out << "(", A(part), out << " * ", C(part), out << " + ", B(part), out << ")";
            break;
        case kCombinerMultiplySubtract:
            out << "(", A(part), out << " * ", C(part), out << " - ", B(part), out << ")";
            break;
        default:
            ErrorString(FormatString("Error: Unsupported combiner operation %d\n", c.operation).c_str());
            out << PartType(part) << "(1.0)";
            break;
    }
    // Sums and differences above are bracketed so that this factor scales the whole result and not
    // just the last term.
    if (c.scale != 1)
        out << " * float(" << c.scale << ".0)";
    out << ";\n";
}

// Builds the vertex stage. Declarations and main test the same state flags, so a change to one
// condition has to be made in both places or main will name something undeclared.
std::string GenerateFixedFunctionVertexShader(const FixedFunctionStateGLES& state, int version)
{
    std::ostringstream out;
    const bool core = version >= kFirstCoreVersion;
    const char* V = core ? "out " : "varying ";
    const char* A = core ? "in " : "attribute ";
    const bool blocks = GetGraphicsCaps().hasUniformBuffers;
    // Members inside a uniform block drop the qualifier; without blocks each matrix is a plain
    // uniform.
    const char* U = blocks ? " " : "uniform ";
    const bool lighting = state.Has(kFFSwitchLighting);
    const int lights = lighting ? state.lightCount : 0;
    const bool eye = UsesEyePosition(state);

    // The directive has to come before any other code in the shader. Below 300 it is left out,
    // which selects GLSL ES 1.00.
    if (core)
        out << "#version " << version << " es\n";
    if (blocks)
        out << "uniform _ffTransform {\n";
    out << "    " << U << "highp mat4 glstate_matrix_mvp;\n";
    if (eye)
        out << "    " << U << "highp mat4 glstate_matrix_modelview0;\n";
    if (blocks)
        out << "};\n";
    out << A << "highp vec4 _glesVertex;\n" << A << "mediump vec3 _glesNormal;\n";
    if (state.Has(kFFSwitchNoVertexColor))
        out << "uniform lowp vec4 _glesFFColor;\n";
    else
        out << A << "lowp vec4 _glesColor;\n";
    out << V << "lowp vec4 v_color;\n";
    if (state.fogMode > 0)
        out << "uniform highp vec4 _glesFogParams;\nuniform lowp vec4 _glesFogColor;\n" << V
            << "lowp vec4 _glesFogColorPreMul;\n" << V << "lowp vec4 _glesFogVar;\n";
    // The texture matrix block is opened only if some unit has a matrix, because GLSL does not
    // allow an empty block.
    bool anyMatrix = false;
    for (int i = 0; i < state.unitCount; ++i) {
        out << A << (state.HasTextureMatrix(i) ? "highp" : "mediump") << " vec4 _glesMultiTexCoord" << i << ";\n";
        out << V << TexCoordVarying(state, i) << i << ";\n";
        anyMatrix = anyMatrix || state.HasTextureMatrix(i);
    }
    if (anyMatrix) {
        if (blocks)
            out << "uniform _ffUVTransform {\n";
        for (int i = 0; i < state.unitCount; ++i)
            if (state.HasTextureMatrix(i))
                out << "    " << U << "highp mat4 glstate_matrix_texture" << i << ";\n";
        if (blocks)
            out << "};\n";
    }
    const char* emission = state.Has(kFFSwitchColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* diffuse = state.Has(kFFSwitchColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    const char* ambient = state.Has(kFFSwitchColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    if (lighting) {
        out << "struct LightModelParameters {\n    vec4 ambient;\n};\n"
               "struct MaterialParameters {\n    vec4 emission;\n    vec4 ambient;\n    vec4 diffuse;\n"
               "    vec4 specular;\n    float shininess;\n};\n"
               "uniform LightModelParameters _glesLightModel;\nuniform MaterialParameters _glesFrontMaterial;\n";
        if (lights > 0)
            WriteLightingFunctions(out, diffuse, state.Has(kFFSwitchSeparateSpecular));
    }

    out << "\nvoid main()\n{\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    // Point draws need a size from the shader, as gl_PointSize is undefined when it is not
    // written.
    if (state.Has(kFFSwitchPoints))
        out << "    gl_PointSize = 1.0;\n";
    out << (state.Has(kFFSwitchNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n"
                                               : "    vec4 vertexColor = _glesColor;\n");
    if (eye)
        out << "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    for (int i = 0; i < state.unitCount; ++i) {
        if (state.IsCube(i)) {
            // A cube unit without a texture matrix has none declared: it takes the coordinate as is.
            if (state.HasTextureMatrix(i))
                out << "    v_texCoord" << i << " = vec3(glstate_matrix_texture" << i << " * _glesMultiTexCoord" << i
                    << ");\n";
            else
                out << "    v_texCoord" << i << " = _glesMultiTexCoord" << i << ".xyz;\n";
            // The transformed coordinate serves as the normal, so it must be written to the
            // varying first and is then overwritten with the reflected eye vector.
            if (state.texGenModes[i] == kTexGenCubeReflect)
                out << "{\n    vec3 n = v_texCoord" << i << ".xyz;\n    v_texCoord" << i
                    << " = reflect(eyePosition.xyz * eyePosition.w, n);\n}\n";
        } else if (state.texGenModes[i] == kTexGenObject) {
            // The matrix is used without checking its flag: BuildFixedFunctionState sets that flag
            // for units with texture generation. All four components are passed on, and the
            // fragment shader divides by w per pixel.
            out << "    v_texGenObjCoord" << i << " = (glstate_matrix_texture" << i << " * _glesMultiTexCoord" << i
                << ").xyzw;\n";
        } else if (state.HasTextureMatrix(i)) {
            out << "    vec4 tmpTexCoord" << i << " = (glstate_matrix_texture" << i << " * _glesMultiTexCoord" << i
                << ").xyzw;\n";
            out << "    v_texCoord" << i << " = tmpTexCoord" << i;
            // The projected flag acts only in this branch, and the divide by w is done per vertex.
            if (state.IsProjected(i))
                out << ".xy / tmpTexCoord" << i << ".w;\n";
            else
                out << ".xy;\n";
        } else {
            out << "    v_texCoord" << i << " = _glesMultiTexCoord" << i << ".xy;\n";
        }
    }
    // _glesFogVar is the share of the surface colour that remains, and the fog colour is
    // multiplied by the rest up front. A factor of 0.25 gives color * 0.25 + fog * 0.75 in the
    // fragment shader. Setting its alpha to 1 leaves the surface alpha unchanged, as the fog's
    // alpha is then multiplied by 0. The factor must therefore be written before preMul reads it.
    const char* fogTail = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    const char* preMul = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (state.fogMode == kFogExp2)
        out << "    float _patchFog = _glesFogParams.x * gl_Position.z;\n    _patchFog = _patchFog * _patchFog;\n"
            << fogTail << preMul;
    else if (state.fogMode == kFogExp)
        out << "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" << fogTail << preMul;
    else if (state.fogMode == kFogLinear)
        out << "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
               "_glesFogVar.a = 1.0;\n"
            << preMul;
    if (lighting) {
        out << "    vec3 color        = " << emission << ".rgb + " << ambient << ".rgb * _glesLightModel.ambient.rgb;\n";
        if (lights > 0) {
            out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            for (int j = 0; j < std::min(lights, kShaderLights); ++j) {
                out << "    LightSourceParameters light" << j << ";\n";
                out << "    light" << j << ".diffuse = orvel_LightColor" << j << ";\n";
                out << "    light" << j << ".position = orvel_LightPosition" << j << ";\n";
                out << "    light" << j << ".spotDirection = orvel_SpotDirection" << j << ".xyz;\n";
                out << "    light" << j << ".atten = orvel_LightAtten" << j << ";\n";
                // The light type picks the function while the text is generated, so the shader
                // itself has no branch on it. A type that is neither spot nor directional is lit
                // as a point light.
                const int type = state.LightType(j);
                if (type == kFFLightSpot)
                    out << "    color += computeSpotLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
                else if (type == kFFLightDirectional)
                    out << "    color += computeDirLight(light" << j << ", eyeNormal, vertexColor);\n";
                else
                    out << "    color += computePointLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        out << "    float alpha = " << diffuse << ".a;\n    v_color = vec4(color, alpha);\n";
    } else {
        out << "    v_color = vertexColor;\n";
    }
    out << "}\n";
    return out.str();
}

// Builds the fragment stage: `color` starts as the vertex colour, passes through the units in
// order, and is then fogged and alpha tested.
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionStateGLES& state, int version)
{
    std::ostringstream out;
    const bool core = version >= kFirstCoreVersion;
    const char* V = core ? "in " : "varying ";
    const char* output = core ? "_glesFragColor" : "gl_FragColor";
    if (core)
        out << "#version " << version << " es\n";
    out << V << "lowp vec4 v_color;\n";
    if (AlphaTested(state))
        out << "uniform lowp float _glesAlphaTestReference;\n";
    if (state.fogMode > 0)
        out << V << "lowp vec4 _glesFogColorPreMul;\n" << V << "lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < state.unitCount; ++i) {
        out << V << TexCoordVarying(state, i) << i << ";\n";
        out << (state.IsCube(i) ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") << i << ";\n";
        out << "uniform lowp vec4 _glesTextureEnvColor" << i << ";\n";
    }
    if (core)
        out << "out lowp vec4 _glesFragColor;\n";
    out << "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    // Declares a local under the name that the sampling line uses, so generated coordinates need
    // no special case there. Cube units are left out because their varying already has that name.
    for (int i = 0; i < state.unitCount; ++i)
        if (state.texGenModes[i] == kTexGenObject && !state.IsCube(i))
            out << "\thighp vec2 v_texCoord" << i << " = v_texGenObjCoord" << i << ".xy / v_texGenObjCoord" << i
                << ".w;\n";
    for (int i = 0; i < state.unitCount; ++i) {
        // Each unit gets its own block so that `texture` and `prev` can be declared again. In
        // version 300 the local also hides the built-in texture() once declared, and closing the
        // block makes the function visible for the next unit.
        out << "    {\n        /* Combiner " << i << " */\n";
        out << "        lowp vec4 texture = " << (core ? "texture" : state.IsCube(i) ? "textureCube" : "texture2D")
            << "(u_sampler" << i << ", v_texCoord" << i << ");\n";
        // A copy is needed because the RGB line changes `color` before the alpha line reads the
        // previous result.
        out << "        lowp vec4 prev = " << (i == 0 ? "v_color" : "color") << ";\n";
        const uint32_t colorWord = uint32_t(state.colorCombiners[i]);
        const uint32_t alphaWord = uint32_t(state.alphaCombiners[i]);
        // RGB has to come first: a dot3 colour word assigns all four components, and the alpha
        // line then replaces only .a. Equal words are merged into one vec4 line.
        if (colorWord != alphaWord) {
            WriteCombiner(out, i, colorWord, kCombinerRGB);
            WriteCombiner(out, i, alphaWord, kCombinerAlpha);
        } else {
            WriteCombiner(out, i, colorWord, kCombinerWhole);
        }
        out << "    }\n";
    }
    out << "    " << output << (state.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");
    // The test reads the combined colour before fog, whose alpha is the same as the output's.
    if (AlphaTested(state)) {
        if (state.alphaTest == kFuncNever)
            out << "        discard;\n";
        else
            out << "    if (color.a " << FailingAlphaOperator(state.alphaTest) << "_glesAlphaTestReference)\n"
                << "        discard;\n";
    }
    out << "}\n";
    return out.str();
}
