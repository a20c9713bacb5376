// Built-in parameter names and their property IDs, shader channel names, vertex channel
// bindings and the classification of program texts.
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// One table drives five lookup functions. Each keeps its own slot numbering, which is why slot 0
// is right for a vector, an instance matrix and the scale at once.
TEST(BuiltinParamNamesTest, NamesAndAliasesMapToTheirSlots)
{
    struct Case {
        const char* name;
        bool (*lookup)(const char*, int&);
        int slot;
    } cases[] = {
        {"_Time", GetBuiltinVectorIndex, 63},
        {"orvel_LightColor0", GetBuiltinVectorIndex, 0},
        {"orvel_LightPosition7", GetBuiltinVectorIndex, 15},
        {"glstate_light2_position", GetBuiltinVectorIndex, 10},
        {"glstate_light3_spotDirection", GetBuiltinVectorIndex, 19},
        {"_glesFogParams", GetBuiltinVectorIndex, 117},
        {"orvel_RandomRotation16_TexelSize", GetBuiltinVectorIndex, 100},
        {"orvel_World2Shadow", GetBuiltinMatrixIndex, 5},
        {"orvel_World2Shadow3", GetBuiltinMatrixIndex, 8},
        {"_LightMatrix0", GetBuiltinMatrixIndex, 14},
        {"orvel_RandomRotation16", GetBuiltinTextureIndex, 13},
        {"glstate_matrix_mvp", GetBuiltinInstanceMatrixIndex, 0},
        {"_glesNormalMatrix", GetBuiltinInstanceMatrixIndex, 14},
        {"orvel_Scale", GetBuiltinScaleIndex, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a lookup that returns true without writing its slot fails the
        // second check.
        int slot = -1;
        EXPECT_TRUE(c.lookup(c.name, slot)) << c.name;
        EXPECT_EQ(c.slot, slot) << c.name;
    }
    int slot = -1;
    EXPECT_FALSE(GetBuiltinVectorIndex("glstate_light4_position", slot)) << "only lights 0-3 have aliases";
    EXPECT_FALSE(GetBuiltinMatrixIndex("_Time", slot));
}

// The top two bits of a built-in ID mark its kind and the low bits hold the slot: _Time, slot 63
// among the vectors, becomes 0x4000003F. An ordinary ID has neither bit set.
TEST(BuiltinParamNamesTest, PropertyIDsCarryTheSlotAndConvertBack)
{
    EXPECT_EQ(63 | 0x40000000, GetShaderPropertyID("_Time"));
    EXPECT_STREQ("_Time", GetShaderPropertyName(GetShaderPropertyID("_Time")));
    // IDs are signed 32-bit values, so a mark that uses the top bit makes them negative. The cast
    // turns 0x80000005 into the same negative number before the comparison.
    EXPECT_EQ(static_cast<int32_t>(5 | 0x80000000u), GetShaderPropertyID("orvel_World2Shadow"));
    EXPECT_STREQ("_World2Shadow", GetShaderPropertyName(GetShaderPropertyID("orvel_World2Shadow")))
        << "an alias converts back to the slot's own name";
    EXPECT_EQ(static_cast<int32_t>(1 | 0xC0000000u), GetShaderPropertyID("black"));

    const ShaderPropertyID ordinary = GetShaderPropertyID("_MainTex");
    EXPECT_FALSE(IsBuiltinShaderPropertyID(ordinary));
    EXPECT_EQ(ordinary, GetShaderPropertyID("_MainTex"));
    EXPECT_NE(ordinary, GetShaderPropertyID("_Color"));
    EXPECT_STREQ("_MainTex", GetShaderPropertyName(ordinary));
    // 0x3FFFFFF0 has no mark and reads as an ordinary number that was not handed out. The next ID
    // has the matrix mark but a slot, 200, that has no name. Both give the placeholder text and
    // not a null pointer.
    EXPECT_STREQ("<noninit>", GetShaderPropertyName(0x3FFFFFF0));
    EXPECT_STREQ("<noninit>", GetShaderPropertyName(static_cast<int32_t>(0x80000000u | 200)));
}

// Case is ignored but the whole name must match: TEXCOORD2 is unknown although TEXCOORD1 is
// channel 4. Unknown and empty names give -1, since 0 is a real channel.
TEST(ShaderChannelTest, NamesCompareInUpperCase)
{
    EXPECT_EQ(4, ShaderChannelFromName("texcoord1"));
    EXPECT_EQ(0, ShaderChannelFromName("Vertex"));
    EXPECT_EQ(5, ShaderChannelFromName("TANGENT"));
    EXPECT_EQ(-1, ShaderChannelFromName("TEXCOORD2"));
    EXPECT_EQ(-1, ShaderChannelFromName(""));
}

// Wiring is direct while each bound channel sits on its own fixed slot, such as Vertex on 1 and
// TexCoord0 on 5. A single other pair, Normal on 9, ends it.
TEST(VertexChannelBindingsTest, DirectWiringFollowsTheIdentityPairs)
{
    VertexChannelBindings bindings;
    EXPECT_TRUE(bindings.IsDirectlyWired());
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelTexCoord0, 5);
    EXPECT_TRUE(bindings.IsDirectlyWired());
    // The two masks count different things: targetMask has a bit per bound slot, here 2 + 32 = 34,
    // and sourceMask a bit per shader channel that feeds one.
    EXPECT_EQ((1u << 1) | (1u << 5), bindings.targetMask);
    EXPECT_EQ((1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), bindings.sourceMask);

    bindings.Bind(kShaderChannelNormal, 9);
    EXPECT_FALSE(bindings.IsDirectlyWired());
    VertexChannelBindings copy = bindings;
    EXPECT_EQ(copy, bindings);
    // Unbind takes the target slot, 9, and not the source channel. The copy made before it keeps
    // the old binding, so the two must differ afterwards.
    bindings.Unbind(9);
    EXPECT_TRUE(bindings.IsDirectlyWired()) << "recomputed over the remaining slots";
    EXPECT_NE(copy, bindings);
}

TEST(GpuProgramTextTest, UsabilityFollowsThePrefixAndRendererKind)
{
    // The GLES2 column is checked for two renderer kinds. A known prefix of another API is refused
    // on both GLES levels, while the error marker, unknown text and empty text pass everywhere.
    struct Case {
        const char* text;
        bool onGLES2;
        bool onGLES3;
    } cases[] = {
        {"!!GLES3#ifdef VERTEX", false, true},
        {"!!GLES#ifdef VERTEX", true, false},
        {"!!ARBvp1.0 foo", false, false},
        {"3.0-!!ARBfp1.0", false, false},
        {"vs_2_0 dcl", false, false},
        {"sce_gs", false, false},
        {"!!error", true, true},
        {"garbage text", true, true},
        {"", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.onGLES2, CheckGpuProgramUsable(c.text, kGfxRendererGLES20)) << c.text;
        EXPECT_EQ(c.onGLES2, CheckGpuProgramUsable(c.text, kGfxRendererGLES20Alt)) << c.text;
        EXPECT_EQ(c.onGLES3, CheckGpuProgramUsable(c.text, kGfxRendererGLES30)) << c.text;
        EXPECT_TRUE(CheckGpuProgramUsable(c.text, kGfxRendererAny)) << c.text;
    }
    // The prefix length tells where the program's own text starts. "!!GLES" also begins "!!GLES3",
    // so the longer marker has to win: matching the short one first would give kind GLES and
    // length 6 here.
    size_t prefix = 0;
    EXPECT_EQ(kProgramTextGLES3, ClassifyGpuProgramText("!!GLES3abc", &prefix));
    EXPECT_EQ(7u, prefix);
    EXPECT_EQ(kProgramTextGLES, ClassifyGpuProgramText("!!GLESabc", &prefix));
    EXPECT_EQ(6u, prefix);

    ConsoleCapture capture;
    EXPECT_FALSE(CheckGpuProgramUsable("!!ATIfs1.0 x", kGfxRendererGLES20));
    EXPECT_TRUE(capture.Contains("@TODO: found ATIfs1.0 shader; those are not supported anymore\n"));
}
}

// The cleanup at the start makes the expected numbers independent of names that earlier tests
// requested in the same process.
TEST(ShaderPropertyNameTableTest, OrdinaryIDsCountFromZeroAfterCleanup)
{
    CleanupShaderPropertyNames();
    EXPECT_EQ(0, GetShaderPropertyID("_Color"));
    EXPECT_EQ(0, GetShaderPropertyID("_Color"));
    EXPECT_EQ(63 | 0x40000000, GetShaderPropertyID("_Time")) << "built-ins take no ordinary number";
    EXPECT_EQ(1, GetShaderPropertyID("_Glossiness"));
    EXPECT_STREQ("<noninit>", GetShaderPropertyName(-1));
    // Only 0 and 1 have been handed out, so 2 is the first number without a name.
    EXPECT_STREQ("<noninit>", GetShaderPropertyName(2));
    CleanupShaderPropertyNames();
    // _Glossiness had number 1 before the cleanup and gets 0 now, so an ID must not be kept across
    // a cleanup.
    EXPECT_EQ(0, GetShaderPropertyID("_Glossiness"));
}

TEST(ShaderPropertyNameTableTest, HashesFindOnlyRequestedNames)
{
    EXPECT_EQ(0x0D6A83C9u, GetShaderPropertyNameHash("_MainTex"));
    EXPECT_EQ(0u, GetShaderPropertyNameHash(""));
    CleanupShaderPropertyNames();
    EXPECT_EQ(-1, FindShaderPropertyIDByHash(GetShaderPropertyNameHash("_MainTex"))) << "no table yet";
    GetShaderPropertyID("_Color");
    // Computing a hash does not register the name: _MainTex stays unknown until its ID is
    // requested, even though the table now exists.
    EXPECT_EQ(-1, FindShaderPropertyIDByHash(GetShaderPropertyNameHash("_MainTex")));
    const ShaderPropertyID mainTex = GetShaderPropertyID("_MainTex");
    EXPECT_EQ(mainTex, FindShaderPropertyIDByHash(GetShaderPropertyNameHash("_MainTex")));
    const ShaderPropertyID time = GetShaderPropertyID("_Time");
    EXPECT_EQ(time, FindShaderPropertyIDByHash(GetShaderPropertyNameHash("_Time"))) << "built-in names enter too";
}
