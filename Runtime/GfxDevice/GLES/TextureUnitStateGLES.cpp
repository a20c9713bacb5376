#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES.h"

namespace {
const float kUnsetEnvColor = -1.0f;
const float kUnsetMipBias = 1000000.0f;
}

void TextureUnitStateGLES::Reset()
{
    textureMatrix.SetIdentity();
    for (float& channel : envColor)
        channel = kUnsetEnvColor;
    mipBias = kUnsetMipBias;
    texture = -1;
    colorCombiner = -1;
    alphaCombiner = -1;
    dimension = 0;
    texGen = -1;
    identityMatrix = true;
    isProjected = false;
    posNeeded = false;
    normalNeeded = false;
}

void TextureUnitStateGLES::SetTexGen(int mode)
{
    texGen = mode;
    posNeeded = mode == kTexGenObject || mode == kTexGenEyeLinear;
    normalNeeded = mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}
