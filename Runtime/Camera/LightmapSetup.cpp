/*
 * Turns a renderer's lightmap index into drawing state: one keyword of each on/off pair goes into
 * the active keyword set, and when the index names a lightmap with a first texture, three texture
 * slots and the transform go into the device's built-in parameters. The keyword indices come from
 * one table shared by the set-up and the getters. The remaining functions judge a pass by its
 * required options and forward a world matrix to the device.
 */
#include "Runtime/Camera/LightmapSetup.h"

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/TextureDimension.h"

namespace {
/// The pass's required render options are the low half of its light-mode word.
const uint32_t kPassOptionsMask = 0xFFFFu;

struct LightmapKeywords {
    int off, on, dirOff, dirOn;
};

// Entered once, in this order.
const LightmapKeywords& Keywords()
{
    // Braced initializers run left to right, which is what fixes the order of entry; the struct's
    // fields must keep the same order.
    static const LightmapKeywords keywords = {GetShaderKeywordIndex("LIGHTMAP_OFF"),
                                              GetShaderKeywordIndex("LIGHTMAP_ON"),
                                              GetShaderKeywordIndex("DIRLIGHTMAP_OFF"),
                                              GetShaderKeywordIndex("DIRLIGHTMAP_ON")};
    return keywords;
}

// Always touches both keywords, so the state left by the renderer drawn before cannot leave the
// two enabled together.
void SetKeywordPair(int onIndex, int offIndex, bool on)
{
    ShaderKeywordSet& active = ActiveShaderKeywords();
    active.Enable(on ? onIndex : offIndex);
    active.Disable(on ? offIndex : onIndex);
}

void BindLightmapTexture(BuiltinShaderParams& params, int slot, TextureID texture)
{
    BuiltinTextureEnv& env = params.GetWritableTextureParam(slot);
    env.textureID = texture;
    env.dimension = kTexDim2D;
}
}

int GetLightmapOffKeyword() { return Keywords().off; }
int GetLightmapOnKeyword() { return Keywords().on; }
int GetDirLightmapOffKeyword() { return Keywords().dirOff; }
int GetDirLightmapOnKeyword() { return Keywords().dirOn; }

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix)
{
    const LightmapKeywords& keywords = Keywords();
    const TextureID* ids = settings != nullptr ? settings->GetLightmapTextureIDs() : nullptr;
    const int count = settings != nullptr ? settings->GetLightmapTextureIDCount() : 0;
    // The IDs lie in one flat array, so lightmap i starts at i * kTextureIDsPerLightmap. The range
    // test must stay ahead of the read, and a first ID of 0 counts as no lightmap.
    const bool present = ids != nullptr && lightmapIndex >= 0 && lightmapIndex < count &&
                         ids[lightmapIndex * LightmapSettings::kTextureIDsPerLightmap] != 0;
    GfxDevice* device = GetGfxDevice();
    if (!present || device == nullptr)
    {
        SetKeywordPair(keywords.on, keywords.off, false);
        SetKeywordPair(keywords.dirOn, keywords.dirOff, false);
        return false;
    }
    SetKeywordPair(keywords.on, keywords.off, true);
    // settings cannot be null here: ids is non-null only when settings is, and present requires
    // ids.
    SetKeywordPair(keywords.dirOn, keywords.dirOff, settings->GetLightmapsMode() == kDirectionalLightmapsMode);

    const TextureID* entry = ids + lightmapIndex * LightmapSettings::kTextureIDsPerLightmap;
    const TextureID black = GetBlackTextureID();
    BuiltinShaderParams& params = device->GetBuiltinParamValues();
    BindLightmapTexture(params, kShaderTexOrvelLightmap, entry[0]);
    BindLightmapTexture(params, kShaderTexOrvelLightmapInd, entry[1] != 0 ? entry[1] : black);
    BindLightmapTexture(params, kShaderTexOrvelLightmapThird, entry[2] != 0 ? entry[2] : black);
    params.SetVectorParam(kShaderVecLightmapST, tilingOffset);
    if (setMatrix)
    {
        // Scale sits on the diagonal and offset in column 3. A tilingOffset of (0.5, 0.5, 0.25, 0)
        // takes u = 1 to 1 * 0.5 + 0.25 = 0.75.
        Matrix4x4f& matrix = params.GetWritableMatrixParam(kShaderMatLightmapMatrix);
        matrix.SetIdentity();
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
    }
    return true;
}

bool GetSoftVegetation()
{
    const CameraFrameQueries& queries = GetCameraFrameQueries();
    return queries.softVegetation != nullptr && queries.softVegetation();
}

bool IsPassAllowedBySoftVegetation(int passIndex, Material& material)
{
    Shader* shader = material.GetShader();
    Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return false;
    Quelmar::SubShader& subShader = runtime->GetActiveSubShader();
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return false;
    const uint32_t required = subShader.GetPass(passIndex)->GetLightModeWord() & kPassOptionsMask;
    if (required == 0)
        return true;
    // An equality, not a bit test: a pass that requires the soft-vegetation option together with
    // another one is refused even while the quality level has it on.
    return required == Quelmar::kLightModeSoftVegetationBit && GetSoftVegetation();
}

void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, int type)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(matrix, type);
}
