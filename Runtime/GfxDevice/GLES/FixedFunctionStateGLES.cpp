/*
 * Condenses the inputs of a fixed-function draw into a small key that is compared byte by byte.
 * Inputs that lead to the same shader text should give the same bytes, so counts are clamped,
 * equivalent settings are folded into one value, and slots not in use keep a fixed fill. The
 * shader generators then read only this key.
 */
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <algorithm>

namespace {
const int kUnsetAlphaTest = 255;
const uint32_t kLightNibble = 0xF;
}

void BuildFixedFunctionState(const FixedFunctionInputsGLES& inputs, FixedFunctionStateGLES& state)
{
    // The constructor's 0xFF fill covers unused combiner slots, light nibbles and the padding.
    // Without it, leftover bytes from an earlier use of `state` would make equal draws compare as
    // different.
    state = FixedFunctionStateGLES();
    std::memset(state.texGenModes, 0, sizeof(state.texGenModes));
    state.textureMatrixFlags = 0;
    state.cubeUnits = 0;
    state.switches = 0;

    state.lightCount = 0;
    if (inputs.lighting) {
        state.switches |= kFFSwitchLighting;
        const int count = std::max(0, std::min(inputs.lightCount, int(kMaxFixedFunctionLightsGLES)));
        state.lightCount = uint8_t(count);
        bool allDirectional = true;
        for (int light = 0; light < count; ++light) {
            const uint32_t type = uint32_t(inputs.lightTypes[light]) & kLightNibble;
            // Each light has four bits, cleared before being set because the fill left them at
            // 0xF. A spot light followed by a directional one gives 0xFFFFFF10.
            state.lightTypes &= ~(kLightNibble << (4 * light));
            state.lightTypes |= type << (4 * light);
            allDirectional = allDirectional && type == kFFLightDirectional;
        }
        if (allDirectional)
            state.switches |= kFFSwitchAllLightsDirectional;
        if (inputs.separateSpecular)
            state.switches |= kFFSwitchSeparateSpecular;
        if (inputs.colorMaterial == kColorMaterialEmission)
            state.switches |= kFFSwitchColorMaterialEmission;
        else if (inputs.colorMaterial == kColorMaterialAmbientDiffuse)
            state.switches |= kFFSwitchColorMaterialAmbientDiffuse;
        else if (inputs.colorMaterial != kColorMaterialNone)
            ErrorString("Unsupported color material mode");
    }
    if (inputs.noVertexColor)
        state.switches |= kFFSwitchNoVertexColor;

    // A null unit array counts as zero units.
    const int units = inputs.units != nullptr ? std::max(0, std::min(inputs.usedUnits, int(kMaxFixedFunctionUnitsGLES))) : 0;
    state.unitCount = uint8_t(units);
    for (int unit = 0; unit < units; ++unit) {
        const TextureUnitStateGLES& source = inputs.units[unit];
        if (source.dimension == kTexDimCubeGLES)
            state.cubeUnits |= uint8_t(1 << unit);
        state.colorCombiners[unit] = source.colorCombiner;
        state.alphaCombiners[unit] = source.alphaCombiner;
        state.texGenModes[unit] = source.texGen;
        // Two bits per unit: unit 2 uses bit 4 for the matrix and bit 5 for projection. Texture
        // generation forces the matrix bit even for an identity matrix.
        if (!source.identityMatrix || source.texGen > kTexGenNone)
            state.textureMatrixFlags |= 1u << (2 * unit);
        if (source.isProjected)
            state.textureMatrixFlags |= 1u << (2 * unit + 1);
    }

    state.fogMode = uint8_t(inputs.fogMode < 0 ? 0 : inputs.fogMode);
    const int alpha = inputs.alphaTest;
    const bool noTest = alpha == kFuncDisabled || alpha == kFuncAlways || alpha == kUnsetAlphaTest;
    // Disabled, always and unset all become 0, so they share one program.
    state.alphaTest = uint8_t(inputs.alphaTestByEntryPoint || noTest ? 0 : alpha);
    if (inputs.primitive == kPrimitivePoints)
        state.switches |= kFFSwitchPoints;
}
