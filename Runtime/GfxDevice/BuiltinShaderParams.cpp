/*
 * Translates built-in shader parameter names to slot numbers and back, and gives the parameter
 * block its start values. The name tables live in one heap object that the first lookup builds and
 * CleanupBuiltinParamNames frees; a later lookup builds it anew. A slot number is simply the
 * position at which a builder added the name, so the builder lists must keep the exact order of
 * the header's enums. Aliases work only from name to slot.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"


#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
const int kLightCount = 8;
const int kAliasedLightCount = 4;

struct NameEntry {
    std::string name;
    int index;
};

// `names` defines the slots, while `sorted` serves the search. Aliases enter `sorted` during
// building and the slot names join them in Sort, which must therefore run exactly once, after the
// last Add.
struct BuiltinNameTable {
    /// Slot order (the names the index functions give back).
    std::vector<std::string> names;
    /// Names and aliases sorted bytewise.
    std::vector<NameEntry> sorted;

    void Add(const std::string& name) { names.push_back(name); }
    // Bypasses `names`, so an alias takes up no slot and doesn't shift the ones that follow.
    void AddAlias(const std::string& name, int index) { sorted.push_back(NameEntry{name, index}); }
    void Sort()
    {
        for (size_t i = 0; i < names.size(); ++i)
            sorted.push_back(NameEntry{names[i], static_cast<int>(i)});
        // Equal names would come out in no fixed order and Find returns the first, so a name or
        // alias should occur once per table.
        std::sort(sorted.begin(), sorted.end(), [](const NameEntry& a, const NameEntry& b) {
            return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
        });
    }
    // `name` must not be null, as it is compared with a std::string. The comparison is
    // case-sensitive, and `index` is written only on a hit.
    bool Find(const char* name, int& index) const
    {
        for (const NameEntry& entry : sorted) {
            if (entry.name == name) {
                index = entry.index;
                return true;
            }
        }
        return false;
    }
    const char* Name(int index) const
    {
        // The pointer belongs to the table's string and is valid until CleanupBuiltinParamNames.
        return index >= 0 && index < static_cast<int>(names.size()) ? names[size_t(index)].c_str() : nullptr;
    }
};

struct NameTables {
    BuiltinNameTable instanceMatrices, scale, vectors, matrices, textures;
};

// Null means not built. No lock guards it, so building and cleanup must not overlap with lookups
// on other threads.
NameTables* s_Tables = nullptr;

// Numbered("glstate_light", 2, "_diffuse") gives "glstate_light2_diffuse".
std::string Numbered(const char* prefix, int i, const char* suffix = "")
{
    return std::string(prefix) + std::to_string(i) + suffix;
}

void BuildInstanceMatrixNames(BuiltinNameTable& table)
{
    for (const char* name : {"glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
                             "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"})
        table.Add(name);
    // Six names precede these, so the texture matrices take slots 6 to 13 and the normal matrix
    // 14, as in BuiltinInstanceMatrixParam.
    for (int i = 0; i < 8; ++i)
        table.Add(Numbered("glstate_matrix_texture", i));
    table.Add("_glesNormalMatrix");
}

void BuildVectorNames(BuiltinNameTable& table)
{
    // The prefix loop must stay outside: each kind of light value fills eight slots in a row, so
    // orvel_SpotDirection2 lands at 16 + 2 = 18. Swapping the loops would interleave the kinds and
    // break the kShaderVec...0 + i arithmetic.
    for (const char* prefix : {"orvel_LightColor", "orvel_LightPosition", "orvel_SpotDirection", "orvel_LightAtten"})
        for (int i = 0; i < kLightCount; ++i)
            table.Add(Numbered(prefix, i));
    for (const char* name : {"glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
                             "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
                             "_LightPositionRange", "orvel_Ambient", "orvel_LightmapFade"})
        table.Add(name);
    for (int i = 0; i < 4; ++i)
        table.Add(Numbered("_ShadowOffsets", i));
    for (const char* name : {"_LightShadowData", "orvel_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar"})
        table.Add(name);
    for (int i = 0; i < 4; ++i)
        table.Add(Numbered("orvel_ShadowSplitSpheres", i));
    for (const char* name : {"orvel_ShadowSplitSqRadii", "orvel_ShadowFadeCenterAndType", "orvel_SHAr", "orvel_SHAg",
                             "orvel_SHAb", "orvel_SHBr", "orvel_SHBg", "orvel_SHBb", "orvel_SHC", "_Time", "_SinTime",
                             "_CosTime", "_PiTime", "orvel_DeltaTime", "orvel_4LightPosX0", "orvel_4LightPosY0",
                             "orvel_4LightPosZ0", "orvel_4LightAtten0", "orvel_LightmapST", "orvel_FogStart",
                             "orvel_FogEnd", "orvel_FogDensity", "orvel_FogColor", "orvel_ColorSpaceGrey",
                             "orvel_NPOTScale"})
        table.Add(name);
    for (int i = 0; i < 6; ++i)
        table.Add(Numbered("orvel_CameraWorldClipPlanes", i));
    // These take slots 85 to 100. The list has two names that the texture table lacks, so a
    // texture slot can't simply be added to kShaderVecWhiteTexelSize: _DitherMaskLOD is texture
    // 12, but its texel size is slot 99, not 97.
    for (const char* name : {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump",
                             "lightmap", "orvel_Lightmap", "orvel_LightmapInd", "orvel_LightmapThird",
                             "_LightTextureB0", "_GUIClipTexture", "_DitherMaskLOD", "orvel_RandomRotation16"})
        table.Add(std::string(name) + "_TexelSize");
    table.Add("_glesFFColor");
    for (int i = 0; i < 8; ++i)
        table.Add(Numbered("_glesTextureEnvColor", i));
    // The last name here gets slot 117, one below kShaderVecCount. The static_assert in the header
    // checks only the enum, so a name added or dropped in these lists goes unnoticed at compile
    // time.
    for (const char* name : {"_glesFrontMaterial.emission", "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse",
                             "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess", "_glesAlphaTestReference",
                             "_glesFogColor", "_glesFogParams"})
        table.Add(name);
    // Only the first four of the eight lights have these second names. glstate_light2_position
    // finds slot 10, for which GetBuiltinVectorName returns orvel_LightPosition2.
    for (int i = 0; i < kAliasedLightCount; ++i) {
        table.AddAlias(Numbered("glstate_light", i, "_diffuse"), kShaderVecLightColor0 + i);
        table.AddAlias(Numbered("glstate_light", i, "_position"), kShaderVecLightPosition0 + i);
        table.AddAlias(Numbered("glstate_light", i, "_attenuation"), kShaderVecLightAtten0 + i);
        table.AddAlias(Numbered("glstate_light", i, "_spotDirection"), kShaderVecSpotDirection0 + i);
    }
}

void BuildMatrixNames(BuiltinNameTable& table)
{
    for (const char* name : {"orvel_MatrixV", "glstate_matrix_projection", "orvel_MatrixVP", "_WorldToCamera",
                             "_CameraToWorld", "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3",
                             "orvel_LightmapMatrix", "_Projector", "_ProjectorDistance", "_ProjectorClip",
                             "_GUIClipTextureMatrix", "_LightMatrix0"})
        table.Add(name);
    // The unnumbered name and number 0 both mean slot 5; numbers 1 to 3 lead to slots 6 to 8.
    table.AddAlias("orvel_World2Shadow", kShaderMatWorldToShadow);
    table.AddAlias("orvel_World2Shadow0", kShaderMatWorldToShadow);
    for (int i = 1; i < 4; ++i)
        table.AddAlias(Numbered("orvel_World2Shadow", i), kShaderMatWorldToShadow + i);
}

void BuildTextureNames(BuiltinNameTable& table)
{
    // The gray and grey spellings are separate slots rather than aliases, so setting one leaves
    // the other unchanged.
    for (const char* name : {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump",
                             "lightmap", "orvel_Lightmap", "orvel_LightmapInd", "orvel_LightmapThird",
                             "_DitherMaskLOD", "orvel_RandomRotation16"})
        table.Add(name);
}

// Lookups go through here, so none depends on an earlier explicit InitBuiltinParamNames call.
const NameTables& Tables()
{
    InitBuiltinParamNames();
    return *s_Tables;
}
}

BuiltinShaderParams::BuiltinShaderParams()
{
    // These matrices start as all zeros, unlike the texture matrices, which BuiltinTextureEnv sets
    // to identity.
    for (Matrix4x4f& matrix : m_Matrices)
        for (int i = 0; i < 16; ++i)
            matrix[i] = 0.0f;
    // Touches only x of vector slots 8 to 15; the other components keep what Vector4f's
    // constructor gives.
    for (int i = 0; i < kLightCount; ++i)
        m_Vectors[kShaderVecLightPosition0 + i].x = 1.0f;
}

void InitBuiltinParamNames()
{
    if (s_Tables != nullptr)
        return;
    NameTables* tables = new NameTables();
    BuildInstanceMatrixNames(tables->instanceMatrices);
    tables->scale.Add("orvel_Scale");
    BuildVectorNames(tables->vectors);
    BuildMatrixNames(tables->matrices);
    BuildTextureNames(tables->textures);
    // Before this step `sorted` holds nothing but aliases, and Find would miss every slot name.
    for (BuiltinNameTable* table : {&tables->instanceMatrices, &tables->scale, &tables->vectors, &tables->matrices,
                             &tables->textures})
        table->Sort();
    // Set last, so s_Tables never points to tables that are still being filled.
    s_Tables = tables;
}

void CleanupBuiltinParamNames()
{
    delete s_Tables;
    // The reset lets the next lookup rebuild the tables; name pointers obtained earlier are
    // dangling by now.
    s_Tables = nullptr;
}

bool GetBuiltinInstanceMatrixIndex(const char* name, int& index)
{
    return Tables().instanceMatrices.Find(name, index);
}

// The table has a single name, so a hit always yields index 0.
bool GetBuiltinScaleIndex(const char* name, int& index)
{
    return Tables().scale.Find(name, index);
}

bool GetBuiltinVectorIndex(const char* name, int& index)
{
    return Tables().vectors.Find(name, index);
}

bool GetBuiltinMatrixIndex(const char* name, int& index)
{
    return Tables().matrices.Find(name, index);
}

bool GetBuiltinTextureIndex(const char* name, int& index)
{
    return Tables().textures.Find(name, index);
}

// Returns the slot's own spelling, so a name found through an alias doesn't come back unchanged.
const char* GetBuiltinInstanceMatrixName(int index)
{
    return Tables().instanceMatrices.Name(index);
}

const char* GetBuiltinVectorName(int index)
{
    return Tables().vectors.Name(index);
}

const char* GetBuiltinMatrixName(int index)
{
    return Tables().matrices.Name(index);
}

const char* GetBuiltinTextureName(int index)
{
    return Tables().textures.Name(index);
}
