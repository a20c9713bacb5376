/*
 * Fills a render state with blank values or with the defaults of a parse. SetParseStateDefaults
 * blanks the whole record first and then overwrites chosen settings, so the blanking has to stay
 * in front. Settings it does not name, such as stencilRef, offsetFactor or the tags, keep their
 * blank values.
 */
#include "Runtime/Shaders/Parser/ParserState.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Quelmar {

void InitParserState(ParserState& state)
{
    // Assigning a fresh object also drops the old name, tags and channel bindings.
    state = ParserState();
}

void SetParseStateDefaults(ParserState& state)
{
    InitParserState(state);
    state.zTest = StateValue(kFuncLEqual);
    state.zWrite = StateValue(1.0f);
    state.alphaTest = StateValue(kFuncDisabled);
    state.cull = StateValue(kCullBack);
    state.srcBlend = StateValue(kBlendOne);
    state.dstBlend = StateValue(kBlendZero);
    state.srcBlendAlpha = StateValue(kBlendOne);
    state.dstBlendAlpha = StateValue(kBlendZero);
    state.blendOp = StateValue(kBlendOpAdd);
    state.blendOpAlpha = StateValue(kBlendOpAdd);
    state.colorMask = StateValue(kColorWriteAll);
    const StateColor opaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
    state.color = state.diffuse = state.ambient = state.specular = state.emission = opaqueBlack;
    // Pointers let the loop write to the three members in place.
    for (ParserStencilFace* face : {&state.stencil, &state.stencilFront, &state.stencilBack})
    {
        face->pass = face->fail = face->zFail = StateValue(kStencilOpKeep);
        face->compare = StateValue(kFuncAlways);
    }
    const float kFullStencilMask = 255.0f;
    state.stencilReadMask = StateValue(kFullStencilMask);
    state.stencilWriteMask = StateValue(kFullStencilMask);
    state.fogStart = StateValue(0.0f, GetShaderPropertyID("orvel_FogStart"));
    state.fogEnd = StateValue(0.0f, GetShaderPropertyID("orvel_FogEnd"));
    state.fogDensity = StateValue(0.0f, GetShaderPropertyID("orvel_FogDensity"));
    state.fogColor = StateColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The property id is set after the colour, since the assignment above replaces the whole
    // StateColor.
    state.fogColor.vectorProperty = GetShaderPropertyID("orvel_FogColor");
    state.fogMode = kParserFogModeGlobal;
    state.gpuProgramID = -1;
    state.colorMaterialMode = 0;
}

}  // namespace Quelmar
