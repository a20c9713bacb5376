// The capabilities record: initial values, the deferred-path rule with injected memory, the
// video memory estimate, and the probe's string, vendor and extension branches with injected
// driver strings.
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

namespace {
// Exercises the capabilities record and the functions that fill it on plain values, without
// creating a GL context. Fields, memory sizes and driver strings are set by hand, one function is
// run on them, and the resulting fields or return values are compared. The probe tests give each
// ProbeGraphicsCapsFromStrings call a new record, so nothing set for one driver can pass for the
// result of the next. Only the override test touches the global gGraphicsCaps, and it puts the
// initial values back at its end.
TEST(GraphicsCapsTest, InitialValuesAreConservative)
{
    GraphicsCaps caps;
    EXPECT_EQ(20, caps.shaderCaps);
    EXPECT_EQ(8, caps.maxLights);
    EXPECT_EQ(128, caps.maxRenderTextureSize);
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(16.0f, caps.videoMemoryMB);
    EXPECT_TRUE(caps.hasFixedFunction);
    EXPECT_TRUE(caps.hasGrabPass);
    EXPECT_TRUE(caps.supportsTextureFormat[14]);
    EXPECT_FALSE(caps.supportsTextureFormat[30]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatDefault]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatDefaultHDR]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[kRTFormatARGB32]);
    FinishGraphicsCaps(caps, 0);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

TEST(GraphicsCapsTest, PrePassNeedsTheGLConditionsAndEnoughOrUnknownMemory)
{
    GraphicsCaps caps;
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = caps.hasStencilInDepthTexture = caps.hasTwoSidedStencil = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    // Zero stands for unknown memory and passes; otherwise the limit lies between 449 and 450. The
    // record is reused from row to row, so FinishGraphicsCaps has to write false as well as true:
    // the 400 row must undo the result of the first.
    struct Case {
        int memoryMB;
        bool expected;
    } cases[] = {{0, true}, {400, false}, {449, false}, {450, true}, {1024, true}};
    for (const Case& c : cases) {
        FinishGraphicsCaps(caps, c.memoryMB);
        EXPECT_EQ(c.expected, caps.hasPrePassRenderLoop) << c.memoryMB;
    }
    caps.hasTwoSidedStencil = false;
    // Zero memory passed in the first row, so the cleared stencil flag alone turns the result to
    // false.
    FinishGraphicsCaps(caps, 0);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

TEST(GraphicsCapsTest, VideoMemoryIsAQuarterOfThePowerOfTwoAbove)
{
    // A power of two counts as its own bound: 512 / 4 is 128. 600 goes up to 1024, which gives
    // 256, and zero stays zero.
    EXPECT_EQ(128.0f, ComputeVideoMemoryMB(512));
    EXPECT_EQ(256.0f, ComputeVideoMemoryMB(600));
    EXPECT_EQ(0.0f, ComputeVideoMemoryMB(0));
}

TEST(GraphicsCapsTest, OverrideIsPutBackAtTheEndOfItsScope)
{
    // 3 differs from the initial 8 and from the 5 set inside the scope, so each check below can
    // tell which record is in the global.
    gGraphicsCaps.maxLights = 3;
    {
        ScopedGraphicsCapsOverride scope;
        EXPECT_EQ(8, gGraphicsCaps.maxLights);
        scope.Caps().maxLights = 5;
        EXPECT_EQ(5, GetGraphicsCaps().maxLights);
    }
    EXPECT_EQ(3, gGraphicsCaps.maxLights);
    // The global outlives this test, so the 3 must not be left for others to read.
    gGraphicsCaps = GraphicsCaps();
}

TEST(GraphicsCapsProbeTest, DriverLibraryIsTheTextAfterTheVersionNumber)
{
    EXPECT_EQ("Mesa 22.3.6", ParseDriverLibraryString("OpenGL ES 3.2 Mesa 22.3.6"));
    // The text after the number is kept whole, spaces included. A different prefix or a version
    // that does not start with a digit gives "n/a".
    EXPECT_EQ("A B", ParseDriverLibraryString("OpenGL ES 2.0 A B"));
    EXPECT_EQ("n/a", ParseDriverLibraryString("OpenGL XS 2.0 A"));
    EXPECT_EQ("n/a", ParseDriverLibraryString("OpenGL ES x.0 A"));
    EXPECT_EQ("n/a", ParseDriverLibraryString("<unknown>"));
}

TEST(GraphicsCapsProbeTest, ExtensionsMatchWholeWordsOnly)
{
    // The list holds a word at its very end with no space after it, and one that merely begins
    // with the name asked for below.
    const EngineString extensions = "GL_OES_depth_texture GL_EXT_shadow_samplers_x GL_A";
    EXPECT_TRUE(HasGLExtensionWord(extensions, "GL_OES_depth_texture"));
    EXPECT_TRUE(HasGLExtensionWord(extensions, "GL_A"));
    EXPECT_FALSE(HasGLExtensionWord(extensions, "GL_EXT_shadow_samplers"));
    EXPECT_FALSE(HasGLExtensionWord(extensions, "GL_OES_depth"));
    EXPECT_FALSE(HasGLExtensionWord(extensions, ""));
    EXPECT_FALSE(HasGLExtensionWord(extensions, "GL_A GL_B"));
}

TEST(GraphicsCapsProbeTest, VendorStringsSetTheirQuirksOnEachApi)
{
    GLProbeStrings strings;
    strings.renderer = "Adreno (TM) 320";
    strings.vendor = "Maker";
    strings.version = "OpenGL ES 2.0 V@1.0";
    GraphicsCaps gles2;
    ProbeGraphicsCapsFromStrings(gles2, 2, strings);
    EXPECT_TRUE(gles2.isAdreno);
    EXPECT_TRUE(gles2.isPowerVR) << "set whatever the string";
    EXPECT_FALSE(gles2.isMali);
    EXPECT_TRUE(gles2.useHighPrecisionFragment);
    EXPECT_TRUE(gles2.flushAfterTextureUpload);
    EXPECT_TRUE(gles2.dropNearZeroAlphaTest);
    EXPECT_TRUE(gles2.useClientArraysForDynamic);
    EXPECT_EQ("V@1.0", gles2.driverLibraryString);

    GraphicsCaps gles3;
    // The same strings are probed at level 3 although the version text says 2.0: the level
    // argument selects the quirks, as dropNearZeroAlphaTest shows by differing between the two
    // records.
    ProbeGraphicsCapsFromStrings(gles3, 3, strings);
    EXPECT_TRUE(gles3.avoidMappedDynamicBuffers);
    EXPECT_FALSE(gles3.useMappedBufferWrites);
    EXPECT_FALSE(gles3.useUniformBufferSkinning);
    EXPECT_FALSE(gles3.dropNearZeroAlphaTest);

    // Only the renderer changes, so the mapped writes that were off for Adreno come on because of
    // that string.
    strings.renderer = "Mali OpenGL ES Emulator";
    GraphicsCaps emulator;
    ProbeGraphicsCapsFromStrings(emulator, 3, strings);
    EXPECT_TRUE(emulator.isMali);
    EXPECT_TRUE(emulator.isMaliEmulator);
    EXPECT_TRUE(emulator.useMappedBufferWrites);
}

TEST(GraphicsCapsProbeTest, GLES2ExtensionsDecideTheDepthAndShadowFields)
{
    GLProbeStrings strings;
    strings.renderer = "llvmpipe";
    strings.version = "OpenGL ES 2.0 Mesa";
    GraphicsCaps bare;
    ProbeGraphicsCapsFromStrings(bare, 2, strings);
    EXPECT_FALSE(bare.hasNativeDepthTexture);
    EXPECT_FALSE(bare.supportsRenderTextureFormat[kRTFormatDepth]);
    EXPECT_TRUE(bare.supportsRenderTextureFormat[kRTFormatARGB32]);
    EXPECT_FALSE(bare.supportsTextureFormat[kTexFormatARGB32]) << "format 5 is converted on GLES 2";
    EXPECT_EQ(1, bare.npot);

    // The GL_GOOGLE name alone is enough for depth textures here; the GL_OES one is absent.
    strings.extensions = "GL_GOOGLE_depth_texture GL_EXT_shadow_samplers GL_OES_packed_depth_stencil "
                         "GL_OES_texture_npot GL_EXT_sRGB GL_NV_sRGB_formats";
    GraphicsCaps full;
    ProbeGraphicsCapsFromStrings(full, 2, strings);
    EXPECT_TRUE(full.hasNativeDepthTexture);
    EXPECT_TRUE(full.hasNativeShadowMap);
    EXPECT_TRUE(full.hasDepthStencilTexture);
    EXPECT_TRUE(full.hasSRGBReadWrite);
    EXPECT_EQ(2, full.npotRT);

    // The extensions stay as they were for the full record, so the missing stencil support comes
    // from the renderer string.
    strings.renderer = "Adreno 200";
    GraphicsCaps adreno;
    ProbeGraphicsCapsFromStrings(adreno, 2, strings);
    EXPECT_FALSE(adreno.hasStencilInDepthTexture) << "Adreno without depth cube maps";
    EXPECT_TRUE(adreno.hasTwoSidedStencil);
}
}
