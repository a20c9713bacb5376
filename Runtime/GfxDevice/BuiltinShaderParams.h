// The built-in shader parameter block every device carries (vectors, matrices, texture slots
// and the scale vector that the engine fills and GPU programs read) and the name tables that
// map built-in parameter names to its slots. Property name IDs of built-ins carry their slot
// with bit 30 (vectors), bit 31 (matrices) or both (textures) set.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

enum BuiltinVectorParam {
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceLightPos0,
    kShaderVecLightColor0Forward,
    kShaderVecWorldSpaceCameraPos,
    kShaderVecProjectionParams,
    kShaderVecScreenParams,
    kShaderVecZBufferParams,
    kShaderVecLightPositionRange,
    kShaderVecOrvelAmbient,
    kShaderVecLightmapFade,
    kShaderVecShadowOffsets0,
    kShaderVecLightShadowData = kShaderVecShadowOffsets0 + 4,
    kShaderVecLightShadowBias,
    kShaderVecLightSplitsNear,
    kShaderVecLightSplitsFar,
    kShaderVecShadowSplitSpheres0,
    kShaderVecShadowSplitSqRadii = kShaderVecShadowSplitSpheres0 + 4,
    kShaderVecShadowFadeCenterAndType,
    kShaderVecSHAr,
    kShaderVecSHAg,
    kShaderVecSHAb,
    kShaderVecSHBr,
    kShaderVecSHBg,
    kShaderVecSHBb,
    kShaderVecSHC,
    kShaderVecTime,
    kShaderVecSinTime,
    kShaderVecCosTime,
    kShaderVecPiTime,
    kShaderVecDeltaTime,
    kShaderVec4LightPosX0,
    kShaderVec4LightPosY0,
    kShaderVec4LightPosZ0,
    kShaderVec4LightAtten0,
    kShaderVecLightmapST,
    kShaderVecFogStart,
    kShaderVecFogEnd,
    kShaderVecFogDensity,
    kShaderVecFogColor,
    kShaderVecColorSpaceGrey,
    kShaderVecNPOTScale,
    kShaderVecCameraWorldClipPlanes0,
    kShaderVecWhiteTexelSize = kShaderVecCameraWorldClipPlanes0 + 6,
    kShaderVecFFColor = kShaderVecWhiteTexelSize + 16,
    kShaderVecFFTextureEnvColor0,
    kShaderVecFFMatEmission = kShaderVecFFTextureEnvColor0 + 8,
    kShaderVecFFMatAmbient,
    kShaderVecFFMatDiffuse,
    kShaderVecFFMatSpecular,
    kShaderVecFFMatShininess,
    kShaderVecFFAlphaTestRef,
    kShaderVecFFFogColor,
    kShaderVecFFFogParams,
    kShaderVecCount
};

enum BuiltinMatrixParam {
    kShaderMatView = 0,
    kShaderMatProj,
    kShaderMatViewProj,
    kShaderMatWorldToCamera,
    kShaderMatCameraToWorld,
    kShaderMatWorldToShadow,
    kShaderMatWorldToShadow1,
    kShaderMatWorldToShadow2,
    kShaderMatWorldToShadow3,
    kShaderMatLightmapMatrix,
    kShaderMatProjector,
    kShaderMatProjectorDistance,
    kShaderMatProjectorClip,
    kShaderMatGUIClip,
    kShaderMatLightMatrix,
    kShaderMatCount
};

enum BuiltinTextureParam {
    kShaderTexWhite = 0,
    kShaderTexBlack,
    kShaderTexRed,
    kShaderTexGray,
    kShaderTexGrey,
    kShaderTexGrayscaleRamp,
    kShaderTexGreyscaleRamp,
    kShaderTexBump,
    kShaderTexLightmap,
    kShaderTexOrvelLightmap,
    kShaderTexOrvelLightmapInd,
    kShaderTexOrvelLightmapThird,
    kShaderTexDitherMaskLOD,
    kShaderTexRandomRotation16,
    kShaderTexCount
};

/// Matrices the device computes per draw; GPU programs keep them in their built-in table.
enum BuiltinInstanceMatrixParam {
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV,
    kShaderInstanceMatObjectToWorld,
    kShaderInstanceMatWorldToObject,
    kShaderInstanceMatTransMV,
    kShaderInstanceMatInvTransMV,
    kShaderInstanceMatTexture0,
    kShaderInstanceMatNormalMatrix = kShaderInstanceMatTexture0 + 8,
    kShaderInstanceMatCount
};

enum { kShaderInstanceScaleCount = 1 };

static_assert(kShaderVecTime == 63 && kShaderVecCount == 118, "vector slots follow the name table");

const int32_t kBuiltinVectorBit = 0x40000000;
const int32_t kBuiltinMatrixBit = static_cast<int32_t>(0x80000000u);
const int32_t kBuiltinTextureBits = static_cast<int32_t>(0xC0000000u);
const int32_t kBuiltinKindMask = static_cast<int32_t>(0xC0000000u);

/// A texture slot of the block: no texture bound and an identity texture matrix to start.
struct BuiltinTextureEnv {
    TextureID textureID = 0;
    int32_t dimension = 0;
    int32_t texGen = 0;
    bool identityMatrix = true;
    Matrix4x4f matrix;
    BuiltinTextureEnv() { matrix.SetIdentity(); }
};

class BuiltinShaderParams {
public:
    BuiltinShaderParams();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    const BuiltinTextureEnv& GetTextureParam(int index) const { return m_Textures[index]; }
    BuiltinTextureEnv& GetWritableTextureParam(int index) { return m_Textures[index]; }
    const Vector4f& GetInstanceScale() const { return m_InstanceScale; }
    void SetInstanceScale(const Vector4f& value) { m_InstanceScale = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    BuiltinTextureEnv m_Textures[kShaderTexCount];
    Vector4f m_InstanceScale;
};

// Name tables, built once on first use; a lookup takes the first equal name of the sorted table.
void InitBuiltinParamNames();
void CleanupBuiltinParamNames();
bool GetBuiltinInstanceMatrixIndex(const char* name, int& index);
bool GetBuiltinScaleIndex(const char* name, int& index);
bool GetBuiltinVectorIndex(const char* name, int& index);
bool GetBuiltinMatrixIndex(const char* name, int& index);
bool GetBuiltinTextureIndex(const char* name, int& index);
/// The names of the slots (the table's own names, not aliases); null out of range.
const char* GetBuiltinInstanceMatrixName(int index);
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);
