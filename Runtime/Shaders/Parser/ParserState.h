// The parse-time render state of a block: every render, material, fog and stencil setting as a
// value-or-property pair, the fixed-function flags and modes, channel bindings, tags and LOD.
// Every nested block starts from a copy of the enclosing block's record.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Shaders/Parser/ChannelAssignments.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/Parser/StateValue.h"

#include <cstdint>

namespace Quelmar {

/// The stencil operations and compare function of one face group, in parse order.
struct ParserStencilFace {
    StateValue pass, fail, zFail, compare;
};

/// Fog mode that takes the scene's.
const int kParserFogModeGlobal = -1;

struct ParserState {
    EngineString name;
    StateValue zTest, zWrite, alphaTest, alphaTestReference, shininess, cull, offsetFactor, offsetUnits;
    uint8_t lighting = 0;
    StateValue alphaToMask;
    StateValue srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, blendOp, blendOpAlpha, colorMask;
    StateColor color, diffuse, ambient, specular, emission;
    uint8_t separateSpecular = 0;
    ParserStencilFace stencil, stencilFront, stencilBack;
    StateValue stencilReadMask, stencilWriteMask, stencilRef;
    StateValue fogStart, fogEnd, fogDensity;
    StateColor fogColor;
    int fogMode = kParserFogModeGlobal;
    int gpuProgramID = -1;
    int colorMaterialMode = 0;
    ChannelAssignments channels;
    ShaderTagMap tags;
    int lod = 0;
};

/// Every pair to (0, -1), every vector property to -1, channels cleared, tags emptied.
void InitParserState(ParserState& state);
/// The defaults a parse starts from; fog follows the scene's fog properties.
void SetParseStateDefaults(ParserState& state);

}  // namespace Quelmar
