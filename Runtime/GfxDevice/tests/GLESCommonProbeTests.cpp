// The common OpenGL ES probe: flags that need an extension and its entry points, the driver
// string log, and the entry-point lookup on Mesa.
#include "GLESTestContext.h"

#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <string>

namespace {
// Only the address is used, as a non-null entry point; nothing is called through it.
int s_Dummy;
}

// One caps record passes through four probes, so a later probe has to clear a flag as well as set
// it. Extension and entry points are varied separately, since either alone must leave a flag
// false.
TEST(GLESCommonProbe, FlagsNeedTheExtensionAndTheEntryPoints)
{
    GLESCommonFunctions functions;
    GraphicsCaps caps;
    const EngineString all = "GL_EXT_debug_marker GL_QCOM_alpha_test GL_KHR_debug";
    ProbeGLFunctionCaps(caps, all, functions);
    EXPECT_FALSE(caps.hasDebugMarker || caps.hasAlphaTestQCOM || caps.hasKHRDebug);

    // This sets one function of the marker pair and one of the debug pair, but the single function
    // alpha test needs. Only the alpha test flag may turn true.
    functions.pushGroupMarker = functions.alphaFuncQCOM = functions.debugMessageControl = &s_Dummy;
    ProbeGLFunctionCaps(caps, all, functions);
    EXPECT_FALSE(caps.hasDebugMarker) << "both marker functions are needed";
    EXPECT_TRUE(caps.hasAlphaTestQCOM);
    EXPECT_FALSE(caps.hasKHRDebug);

    functions.popGroupMarker = functions.debugMessageCallback = &s_Dummy;
    ProbeGLFunctionCaps(caps, all, functions);
    EXPECT_TRUE(caps.hasDebugMarker && caps.hasKHRDebug);
    // The pointers are still set and the record still holds true flags, so only the extension
    // string can turn them off here.
    ProbeGLFunctionCaps(caps, "GL_OES_texture_npot", functions);
    EXPECT_FALSE(caps.hasDebugMarker || caps.hasAlphaTestQCOM || caps.hasKHRDebug);
}

TEST(GLESCommonProbe, LogsTheDriverStrings)
{
    GLProbeStrings strings;
    strings.renderer = "R";
    strings.vendor = "V";
    strings.version = "OpenGL ES 3.0 X";
    strings.extensionsMissing = true;
    LogCapture log;
    {
        // The driver lines are one clean console line each, with no report's file and line.
        ConsoleCapture console;
        LogGLProbeStrings(strings);
        const std::string text = console.Get();
        // The console also receives the failure message, so the text is cut where "glGetString"
        // begins and only the driver lines are compared.
        EXPECT_EQ("Renderer: R\nVendor:   V\nVersion:  OpenGL ES 3.0 X\n", text.substr(0, text.find("glGetString")));
    }
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("glGetString(GL_EXTENSIONS) - failure", log.GetMessages()[0]);

    strings.extensionsMissing = false;
    strings.extensions = "GL_A GL_B";
    ConsoleCapture console;
    log.Clear();
    LogGLProbeStrings(strings);
    EXPECT_EQ(0u, log.Count());
    EXPECT_NE(std::string::npos, console.Get().find("GL_A GL_B"));
}

class GLESCommonProbeOnMesa : public GLESContextTest {};

TEST_P(GLESCommonProbeOnMesa, LooksUpFunctionsAndBindsProgramsOnce)
{
    EXPECT_NE(nullptr, GetGLFunction("glUseProgram"));
    // The EGL lookup answers every GL name with a dispatch stub, so capability flags also need
    // their extension (tested above).
    GLESCommonFunctions functions;
    ProbeGraphicsCapsGLES(m_Caps->Caps(), GetParam(), 512, &functions);
    // This fails in one case, a set flag with a null pointer. A non-null pointer with a clear flag
    // passes.
    EXPECT_EQ(functions.alphaFuncQCOM != nullptr && m_Caps->Caps().hasAlphaTestQCOM, m_Caps->Caps().hasAlphaTestQCOM);

    int uses = 0;
    // The replacement lambda captures nothing, so it reaches the local counter through a static
    // pointer. TearDown restores the table entry.
    static int* s_Uses;
    s_Uses = &uses;
    GetGLESProgramFunctions().useProgram = [](GLuint) { ++*s_Uses; };
    GLuint current = 0;
    UseProgramCached(current, 7);
    UseProgramCached(current, 7);
    // Going from 0 to 7 calls GL, the repeated 7 is skipped, and 7 to 0 calls again, which makes
    // two.
    UseProgramCached(current, 0);
    EXPECT_EQ(2, uses);
}

INSTANTIATE_TEST_SUITE_P(Api, GLESCommonProbeOnMesa, ::testing::Values(2, 3));

TEST_P(GLESCommonProbeOnMesa, ExtensionQueriesMatchWholeWordsOfTheContextsList)
{
    // The list may be remembered from another test's context, so it is dropped before the queries
    // and again after them.
    ForgetGLExtensionList();
    const std::string list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string first = list.substr(0, list.find(' '));
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(QueryGLExtension(first.c_str()));
    EXPECT_FALSE(QueryGLExtension(first.substr(0, first.size() - 1).c_str())) << "a prefix is no extension";
    EXPECT_FALSE(QueryGLExtension("GL_ORVEL_no_such_extension"));
    ForgetGLExtensionList();
}
