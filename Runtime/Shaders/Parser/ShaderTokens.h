// Token codes of the shader language. Single characters are returned as their own codes; the
// named tokens follow from 256 on; 0 ends the input.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

enum ShaderTokenCode {
    kTokenEnd = 0,
    kTokenFirstNamed = 256,
    kTokenShader = kTokenFirstNamed, kTokenSubShader, kTokenPass, kTokenGrabPass, kTokenUsePass, kTokenProperties,
    kTokenCategory, kTokenFallback, kTokenDependency, kTokenCustomEditor, kTokenTags, kTokenLod, kTokenName,
    kTokenProgram, kTokenSubProgram, kTokenGpuProgramID, kTokenKeywords,
    kTokenRange, kTokenFloat, kTokenVector, kTokenMatrix, kTokenVectorInt, kTokenScalarInt, kTokenVectorBool,
    kTokenScalarBool, kTokenConstBuffer, kTokenBindCB, kTokenSetBuffer,
    kTokenBind, kTokenBindChannels, kTokenTrue, kTokenFalse, kTokenZWrite, kTokenZTest, kTokenAlphaTest,
    kTokenAlphaToMask, kTokenCull, kTokenOffset, kTokenBlend, kTokenBlendOp, kTokenColorMask, kTokenStencil,
    kTokenLighting, kTokenSeparateSpecular, kTokenColorMaterial, kTokenColor, kTokenMaterial, kTokenAmbient,
    kTokenDiffuse, kTokenSpecular, kTokenEmission, kTokenShininess, kTokenFog, kTokenMode, kTokenDensity,
    kTokenSetTexture, kTokenConstantColor, kTokenCombine, kTokenOne, kTokenQuad, kTokenDouble, kTokenLerp,
    kTokenDot3, kTokenDot3RGBA, kTokenLightmapMode, kTokenTexGen,
    kTokenRef, kTokenReadMask, kTokenWriteMask, kTokenComp, kTokenCompFront, kTokenCompBack, kTokenStencilPass,
    kTokenFail, kTokenZFail, kTokenPassFront, kTokenFailFront, kTokenZFailFront, kTokenPassBack, kTokenFailBack,
    kTokenZFailBack,
    kTokenID, kTokenString, kTokenBracketName, kTokenNumber,
    kTokenCullMode, kTokenBlendFactor, kTokenBlendOpValue, kTokenCmpFunc, kTokenStencilOp, kTokenColorMaskValue,
    kTokenTexGenMode, kTokenTexDim, kTokenFogMode, kTokenBindChannel, kTokenCombinerSource,
    kTokenColorMaterialMode,
    kTokenLast
};

struct ShaderToken {
    int code = kTokenEnd;
    /// Enumerated values.
    int intValue = 0;
    /// NUMBER.
    float number = 0.0f;
    /// ID, STRING and BRACKETNAME, without delimiters.
    EngineString text;
    /// The line counter once the token was read.
    int line = 1;
};
