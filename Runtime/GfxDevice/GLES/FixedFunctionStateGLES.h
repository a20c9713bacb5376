// The key of a generated fixed-function program: which units, combiners, texture generation,
// lights, fog and alpha test the draw uses. Built from the device's state before a draw with
// no GPU program; compared bytewise.
#pragma once

#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES.h"

#include <cstdint>
#include <cstring>

enum { kMaxFixedFunctionUnitsGLES = 8, kMaxFixedFunctionLightsGLES = 8 };

/// Light types as the state stores them.
enum FixedFunctionLightTypeGLES { kFFLightSpot = 0, kFFLightDirectional = 1, kFFLightPoint = 2 };

enum FixedFunctionSwitchGLES : uint8_t {
    kFFSwitchLighting = 1 << 0,
    kFFSwitchSeparateSpecular = 1 << 1,
    kFFSwitchAllLightsDirectional = 1 << 2,
    kFFSwitchPoints = 1 << 3,
    kFFSwitchNoVertexColor = 1 << 4,
    kFFSwitchColorMaterialAmbientDiffuse = 1 << 5,
    kFFSwitchColorMaterialEmission = 1 << 6
};

/// Colour-material modes of the device.
enum { kColorMaterialNone = 0, kColorMaterialEmission = 1, kColorMaterialAmbientDiffuse = 2 };

struct FixedFunctionStateGLES {
    /// Every byte 0xFF: the state of nothing set.
    FixedFunctionStateGLES() { std::memset(this, 0xFF, sizeof(*this)); }

    int32_t colorCombiners[kMaxFixedFunctionUnitsGLES];
    int32_t alphaCombiners[kMaxFixedFunctionUnitsGLES];
    int32_t texGenModes[kMaxFixedFunctionUnitsGLES];
    uint32_t lightTypes;
    uint32_t textureMatrixFlags;
    uint8_t cubeUnits;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest;
    uint8_t switches;
    uint8_t padding[2];

    int LightType(int light) const { return (lightTypes >> (4 * light)) & 0xF; }
    bool IsCube(int unit) const { return (cubeUnits >> unit) & 1; }
    bool HasTextureMatrix(int unit) const { return (textureMatrixFlags >> (2 * unit)) & 1; }
    bool IsProjected(int unit) const { return (textureMatrixFlags >> (2 * unit + 1)) & 1; }
    bool Has(FixedFunctionSwitchGLES flag) const { return (switches & flag) != 0; }

    bool operator==(const FixedFunctionStateGLES& other) const
    {
        return std::memcmp(this, &other, sizeof(*this)) == 0;
    }
    bool operator<(const FixedFunctionStateGLES& other) const
    {
        return std::memcmp(this, &other, sizeof(*this)) < 0;
    }
};

/// What the state is built from: the part of the device's state a fixed-function draw reads.
struct FixedFunctionInputsGLES {
    bool lighting = false;
    int lightCount = 0;
    int lightTypes[kMaxFixedFunctionLightsGLES] = {};
    bool separateSpecular = false;
    int colorMaterial = kColorMaterialNone;
    bool noVertexColor = false;
    int usedUnits = 0;
    const TextureUnitStateGLES* units = nullptr;
    /// -1 when unset.
    int fogMode = -1;
    /// A CompareFunction; 255 when unset.
    int alphaTest = 255;
    bool alphaTestByEntryPoint = false;
    int primitive = 0;
};

/// Fills `state` from the inputs; logs "Unsupported color material mode" for other modes.
void BuildFixedFunctionState(const FixedFunctionInputsGLES& inputs, FixedFunctionStateGLES& state);
