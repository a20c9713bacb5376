// The OpenGL ES 2.0 device on Mesa: creation, state caching counted through the state entry
// table, clears, immediate-mode drawing read back, the texture upload table with its size
// checks, and recovery after foreign GL calls and a lost context.
#include "GLESTestContext.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// The target is small and not square, so swapped axes show up. Clip space -1 to 1 spans 16 columns
// and 8 rows, which puts clip x = 0 at the left edge of column 8 and clip y = 0 at the lower edge
// of row 4.
const int kWidth = 16;
const int kHeight = 8;

/// One call through the state entry table.
struct StateCall {
    std::string name;
    // The meaning of a slot depends on the wrapper that filled it. Slots a wrapper does not pass
    // stay zero, so a zero may mean "not recorded".
    GLint args[6];
};
// Shared by the wrappers, in the order the calls were issued. Tests clear it between steps to look
// at one step alone.
std::vector<StateCall> s_Calls;
// The entries as they were at the last InstallStateCounter; the wrappers forward through this copy
// and must not run before it is filled.
GLESStateFunctions s_Real;

void Record(const char* name, GLint a = 0, GLint b = 0, GLint c = 0, GLint d = 0, GLint e = 0, GLint f = 0)
{
    s_Calls.push_back({name, {a, b, c, d, e, f}});
}

// The pattern for the wrappers below: record first, then forward with unchanged arguments. GL
// state really changes, so pixels can still be read back while calls are counted.
void CEnable(GLenum cap)
{
    Record("enable", GLint(cap));
    s_Real.enable(cap);
}
void CDisable(GLenum cap)
{
    Record("disable", GLint(cap));
    s_Real.disable(cap);
}
// The factors are not kept, so tests can count these calls but cannot tell from the record which
// factors were set.
void CBlendFunc(GLenum a, GLenum b, GLenum c, GLenum d)
{
    Record("blendFuncSeparate");
    s_Real.blendFuncSeparate(a, b, c, d);
}
void CBlendEq(GLenum a, GLenum b)
{
    Record("blendEquationSeparate", GLint(a), GLint(b));
    s_Real.blendEquationSeparate(a, b);
}
// The arguments are kept in red, green, blue, alpha order, so args[3] is 0 when alpha writes are
// masked off.
void CColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    Record("colorMask", r, g, b, a);
    s_Real.colorMask(r, g, b, a);
}
void CDepthFunc(GLenum f)
{
    Record("depthFunc", GLint(f));
    s_Real.depthFunc(f);
}
void CDepthMask(GLboolean m)
{
    Record("depthMask", m);
    s_Real.depthMask(m);
}
void CCullFace(GLenum m)
{
    Record("cullFace", GLint(m));
    s_Real.cullFace(m);
}
void CFrontFace(GLenum m)
{
    Record("frontFace", GLint(m));
    s_Real.frontFace(m);
}
void CPolygonOffset(GLfloat f, GLfloat u)
{
    Record("polygonOffset");
    s_Real.polygonOffset(f, u);
}
// Slots are face, function, reference and mask. The mask is stored as a signed integer, so a mask
// of all ones would read back as -1.
void CStencilFunc(GLenum face, GLenum f, GLint r, GLuint m)
{
    Record("stencilFuncSeparate", GLint(face), GLint(f), r, GLint(m));
    s_Real.stencilFuncSeparate(face, f, r, m);
}
// Slots are face, stencil fail, depth fail and pass operation, so args[3] is what happens when
// both tests pass.
void CStencilOp(GLenum face, GLenum a, GLenum b, GLenum c)
{
    Record("stencilOpSeparate", GLint(face), GLint(a), GLint(b), GLint(c));
    s_Real.stencilOpSeparate(face, a, b, c);
}
void CStencilMask(GLuint m)
{
    Record("stencilMask");
    s_Real.stencilMask(m);
}
void CActiveTexture(GLenum u)
{
    Record("activeTexture", GLint(u));
    s_Real.activeTexture(u);
}
void CBindTexture(GLenum t, GLuint n)
{
    Record("bindTexture", GLint(t), GLint(n));
    s_Real.bindTexture(t, n);
}
// The target and border are left out of the record. The slots are level, internal format, width,
// height, format and type, so args[2] is the width and args[4] the pixel format.
void CTexImage2D(GLenum t, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type,
                 const void* pixels)
{
    Record("texImage2D", level, internal, w, h, GLint(format), GLint(type));
    s_Real.texImage2D(t, level, internal, w, h, border, format, type, pixels);
}
void CCompressed(GLenum t, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border, GLsizei size,
                 const void* data)
{
    Record("compressedTexImage2D", level, GLint(internal), w, h, size);
    s_Real.compressedTexImage2D(t, level, internal, w, h, border, size, data);
}
// Both draw wrappers record under the one name "draw" with the count in args[1], so a test can
// count draws without caring whether they were indexed. For indexed draws the count is of indices,
// not vertices.
void CDrawArrays(GLenum m, GLint first, GLsizei count)
{
    Record("draw", GLint(m), count);
    s_Real.drawArrays(m, first, count);
}
void CDrawElements(GLenum m, GLsizei count, GLenum type, const void* indices)
{
    Record("draw", GLint(m), count);
    s_Real.drawElements(m, count, type, indices);
}

// Starts a fresh recording and puts the wrappers into the live table. It does not undo itself: a
// test writes m_Saved back, or TearDown does.
void InstallStateCounter()
{
    s_Calls.clear();
    GLESStateFunctions& table = GetGLESStateFunctions();
    // Saved before the entries below are replaced. Installing again while the wrappers are still
    // in the table would save them as the real entries, and each would then call itself without
    // end.
    s_Real = table;
    table.enable = CEnable;
    table.disable = CDisable;
    table.blendFuncSeparate = CBlendFunc;
    table.blendEquationSeparate = CBlendEq;
    table.colorMask = CColorMask;
    table.depthFunc = CDepthFunc;
    table.depthMask = CDepthMask;
    table.cullFace = CCullFace;
    table.frontFace = CFrontFace;
    table.polygonOffset = CPolygonOffset;
    table.stencilFuncSeparate = CStencilFunc;
    table.stencilOpSeparate = CStencilOp;
    table.stencilMask = CStencilMask;
    table.activeTexture = CActiveTexture;
    table.bindTexture = CBindTexture;
    table.texImage2D = CTexImage2D;
    table.compressedTexImage2D = CCompressed;
    table.drawArrays = CDrawArrays;
    table.drawElements = CDrawElements;
}

// Returns copies, so a result stays valid after s_Calls is cleared or grows, and keeps the order
// of issue.
std::vector<StateCall> CallsNamed(const char* name)
{
    std::vector<StateCall> found;
    for (const StateCall& call : s_Calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

// Runs a GfxDeviceGLES20 over a 16 by 8 colour renderbuffer in the context made by the base
// fixture. Tests draw through the device and check either the pixels read back or the calls
// recorded. The framebuffer is bound before the device is created, and the state table is saved so
// that any installed wrappers can be removed.
class GfxDeviceGLES20Test : public GLESContextTest {
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the GL calls below could run with no current context.
        if (HasFatalFailure())
            return;
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        // Four bits per channel hold 0 and 255 exactly, as 0 and 15, so tests that use full or
        // empty channels can compare for equality. Values in between would come back rounded.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, kWidth, kHeight);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        // Taken before a test can install wrappers, so it holds the entries that TearDown and the
        // tests put back.
        m_Saved = GetGLESStateFunctions();
        CreateDevice();
    }
    // Also called again by tests that change what the capability probe sees; they drop the old
    // device first. The capabilities are filled in before the device is constructed, and the
    // console is captured across both so that m_CreationLog holds the lines of the two steps.
    void CreateDevice()
    {
        ConsoleCapture console;
        InitGraphicsCapsGLES20(m_Caps->Caps(), 512);
        m_Device.reset(new GfxDeviceGLES20());
        m_CreationLog = console.Get();
        m_Device->SetViewport(0, 0, kWidth, kHeight);
        glViewport(0, 0, kWidth, kHeight);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity);
    }
    void TearDown() override
    {
        // The order matters: the real entries go back first so that the device's destruction is
        // not recorded, the device and GL objects go while the context is still current, and the
        // base fixture drops the context last.
        GetGLESStateFunctions() = m_Saved;
        m_Device.reset();
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        GLESContextTest::TearDown();
    }
    // Reads the whole target as tightly packed RGBA, 16 * 8 * 4 = 512 bytes. It reads whatever
    // target the device has set, so a test that changed targets has to set the back buffer again
    // first.
    std::vector<uint8_t> Capture()
    {
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, pixels.data()));
        return pixels;
    }
    // Row 0 is the bottom of the image. Pixel (12, 6), for example, starts at byte (6 * 16 + 12) *
    // 4 = 432. Integers are returned so that a failed comparison prints numbers instead of
    // characters.
    static std::vector<int> Pixel(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = &pixels[size_t(y * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Alpha is fixed at 1, so a cleared pixel reads back with 255 in the last place. Depth goes to
    // 1, and the stencil is not touched because its flag is not passed.
    void ClearTo(float r, float g, float b)
    {
        const float color[4] = {r, g, b, 1.0f};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    }
    // The default blend state writes the source unchanged, and with culling off the winding of a
    // test's triangles does not matter. The depth state is left as it is.
    void Opaque()
    {
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    }
    // An immediate triangle over the left half in the colour (clip space, no transforms).
    void LeftTriangle(float r, float g, float b)
    {
        // The slanted edge runs from (0, -1) to (-1, 1), so the triangle narrows towards the top
        // and covers only part of the left half. Pixel (1, 1) is inside it.
        m_Device->ImmediateBegin(kPrimitiveTriangles);
        m_Device->ImmediateColor(r, g, b, 1);
        m_Device->ImmediateVertex(-1, -1, 0);
        m_Device->ImmediateVertex(0, -1, 0);
        m_Device->ImmediateVertex(-1, 1, 0);
        m_Device->ImmediateEnd();
    }

    std::unique_ptr<GfxDeviceGLES20> m_Device;
    GLESStateFunctions m_Saved;
    GLuint m_Renderbuffer = 0, m_Framebuffer = 0;
    // Console text of the latest CreateDevice, not of the whole test.
    std::string m_CreationLog;
};

TEST_P(GfxDeviceGLES20Test, CreationLogsTheDeviceAndDriverLinesAndProbesRenderTextureFormats)
{
    EXPECT_NE(std::string::npos, m_CreationLog.find("Creating OpenGLES2.0 graphics device"));
    EXPECT_NE(std::string::npos, m_CreationLog.find("Renderer: "));
    EXPECT_NE(std::string::npos, m_CreationLog.find("Vendor:   "));
    EXPECT_NE(std::string::npos, m_CreationLog.find("Version:  "));
    EXPECT_EQ(kGfxRendererGLES20, m_Device->GetRenderer());
    const GraphicsCaps& caps = m_Caps->Caps();
    EXPECT_EQ(30, caps.shaderCaps);
    EXPECT_EQ(4, caps.maxLights);
    // The trial is repeated here, so the expected value follows the driver in use. A fixed true or
    // false would tie the test to one driver.
    EXPECT_EQ(IsTrialFramebufferComplete(GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
              caps.supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_EQ(IsTrialFramebufferComplete(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4),
              caps.supportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_EQ(IsTrialFramebufferComplete(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1),
              caps.supportsRenderTextureFormat[kRTFormatARGB1555]);
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatPVRTC_RGB4]) << "Mesa has no PVRTC";
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A null extension string counts as an empty list, and the flag must then be false.
    EXPECT_EQ(HasGLExtensionWord(extensions != nullptr ? extensions : "", "GL_OES_vertex_half_float"),
              caps.hasVertexHalfFloat)
        << "half-float vertices, as compressed mesh streams need";
    // This format has no direct upload; PlainFormatsUploadAsTheTableSays shows it going up
    // converted to RGBA.
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatARGB32]);
    GLint framebuffer = 0;
    // Each trial has to bind a framebuffer of its own. If the old binding were not put back, the
    // tests' draws would land in the wrong target.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(GLint(m_Framebuffer), framebuffer) << "the trial framebuffers restore the binding";
}

TEST_P(GfxDeviceGLES20Test, TheProbeTakesDepthMappingDrawBufferAndFilteringFlagsFromTheDriver)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const EngineString extensions = list != nullptr ? list : "";
    const auto has = [&extensions](const char* name) { return HasGLExtensionWord(extensions, name); };
    const GraphicsCaps& caps = m_Caps->Caps();
    // Each flag stands for its extension (with its entry points, which Mesa exports).
    EXPECT_EQ(has("GL_OES_depth24"), caps.hasDepth24);
    EXPECT_EQ(has("GL_NV_depth_nonlinear"), caps.hasNVDepthNonlinear);
    EXPECT_EQ(has("GL_OES_mapbuffer"), caps.hasMapBuffer);
    EXPECT_EQ(has("GL_EXT_map_buffer_range"), caps.hasMapBufferRange);
    EXPECT_EQ(has("GL_OES_texture_half_float_linear"), caps.hasHalfFloatLinear);
    EXPECT_EQ(has("GL_EXT_discard_framebuffer"), caps.hasDiscardFramebuffer);
    // Both extensions are required: one gives the call that selects several buffers, the other the
    // extra attachment points to draw into.
    const bool drawBuffers = has("GL_NV_draw_buffers") && has("GL_NV_fbo_color_attachments");
    EXPECT_EQ(drawBuffers, caps.hasNVDrawBuffers);
    GLint maxDrawBuffers = 0;
    // On a context that does not know this enum the query leaves the variable at 0, which is why
    // it is initialised and why the expected value below has a lower bound.
    glGetIntegerv(GL_MAX_DRAW_BUFFERS_NV, &maxDrawBuffers);
    // The driver's number is clamped to 1 through 4: 8 becomes 4 and 0 becomes 1. Without the
    // extensions the answer is 1, whatever the query returned.
    EXPECT_EQ(drawBuffers ? std::min(std::max(maxDrawBuffers, 1), 4) : 1, caps.maxMRTs);
    EXPECT_FALSE(caps.needsFullColorMaskWhenBlending) << "no platform queries: unknown device";
    // Mesa's OpenGL ES 2.0 context offers these, so the device maps buffers and draws into
    // several colour attachments here.
    EXPECT_TRUE(caps.hasDepth24 && caps.hasMapBuffer && caps.hasMapBufferRange && caps.hasNVDrawBuffers);
    EXPECT_EQ(4, caps.maxMRTs);
}

TEST_P(GfxDeviceGLES20Test, TheFullColourMaskQuirkIsOnlyForGenerationTenOnSystemsFrom43Below50)
{
    struct Case {
        int generation;
        bool inRange;
        bool expected;
    };
    static const char* s_Low = nullptr;
    static const char* s_High = nullptr;
    // The first case meets both conditions; the other two break one each, the version range and
    // then the generation, so neither condition can set the flag alone.
    for (const Case& c : {Case{10, true, true}, Case{10, false, false}, Case{9, true, false}}) {
        // The lambdas capture nothing and can reach only static data. A static is initialised
        // once, so the current case is assigned separately on every pass.
        static Case s_Case;
        s_Case = c;
        GfxPlatformQueries queries;
        queries.deviceGeneration = [] { return s_Case.generation; };
        queries.systemVersionInRange = [](const char* low, const char* high) {
            s_Low = low;
            s_High = high;
            return s_Case.inRange;
        };
        // The queries must be in place before CreateDevice, because the capability probe that runs
        // there asks them.
        SetGfxPlatformQueries(queries);
        m_Device.reset();
        CreateDevice();
        // Put back before the checks, since a failed ASSERT below leaves the test at once and the
        // queries would otherwise stay set for later tests.
        SetGfxPlatformQueries(GfxPlatformQueries());
        EXPECT_EQ(c.expected, m_Caps->Caps().needsFullColorMaskWhenBlending) << c.generation << " " << c.inRange;
        // The range strings are checked only for generation 10. For generation 9 the answer is
        // already no, so the range need not be asked, and the pointers may still hold an earlier
        // pass's values.
        if (c.generation == 10) {
            ASSERT_NE(nullptr, s_Low);
            EXPECT_STREQ("4.3", s_Low);
            EXPECT_STREQ("5.0", s_High);
        }
    }
}

// Front and back get different functions and pass operations, so the recorded calls show which
// face's settings were used.
TEST_P(GfxDeviceGLES20Test, WithoutTwoSidedStencilTheFrontFaceSettingsServeBothFaces)
{
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 0x0F;
    stencil.stencilFuncFront = kFuncEqual;
    stencil.stencilPassOpFront = kStencilOpReplace;
    stencil.stencilFuncBack = kFuncNever;
    stencil.stencilPassOpBack = kStencilOpInvert;
    // Created once, before the capability is switched. Both passes use this object, so the choice
    // between one and two faces has to be made when the state is set, not when it is created.
    const DeviceStencilState* state = m_Device->CreateStencilState(stencil);
    for (bool twoSided : {true, false}) {
        SCOPED_TRACE(twoSided ? "two-sided" : "one-sided");
        m_Caps->Caps().hasTwoSidedStencil = twoSided;
        // Clears the cached state before recording starts. Otherwise the second pass would set the
        // same object with the same reference again and could be skipped as redundant.
        m_Device->SetStencilState(nullptr, 0);
        InstallStateCounter();
        m_Device->SetStencilState(state, 5);
        const std::vector<StateCall> functions = CallsNamed("stencilFuncSeparate");
        const std::vector<StateCall> operations = CallsNamed("stencilOpSeparate");
        // The results are copies, so the real table can go back at once. It has to happen before
        // the next pass installs the wrappers again and before an ASSERT can leave the test.
        GetGLESStateFunctions() = m_Saved;
        if (twoSided) {
            ASSERT_EQ(2u, functions.size());
            EXPECT_EQ(GLint(GL_FRONT), functions[0].args[0]);
            EXPECT_EQ(GLint(GL_EQUAL), functions[0].args[1]);
            EXPECT_EQ(GLint(GL_BACK), functions[1].args[0]);
            EXPECT_EQ(GLint(GL_NEVER), functions[1].args[1]);
            ASSERT_EQ(2u, operations.size());
            EXPECT_EQ(GLint(GL_INVERT), operations[1].args[3]);
        } else {
            ASSERT_EQ(1u, functions.size());
            EXPECT_EQ(GLint(GL_FRONT_AND_BACK), functions[0].args[0]);
            EXPECT_EQ(GLint(GL_EQUAL), functions[0].args[1]);
            // The reference is the 5 passed to SetStencilState and the mask comes from the state's
            // readMask, so the two travel by different routes into one call.
            EXPECT_EQ(5, functions[0].args[2]);
            EXPECT_EQ(0x0F, functions[0].args[3]);
            ASSERT_EQ(1u, operations.size());
            EXPECT_EQ(GLint(GL_FRONT_AND_BACK), operations[0].args[0]);
            EXPECT_EQ(GLint(GL_REPLACE), operations[0].args[3]);
        }
    }
}

// The device remembers what it last sent to GL and compares before calling. The test sets a group
// of states twice and expects silence the second time, then changes one field and expects one
// call.
TEST_P(GfxDeviceGLES20Test, RedundantStateSetsIssueNoGLCall)
{
    GfxBlendState alphaBlend;
    alphaBlend.srcBlend = alphaBlend.srcBlendAlpha = kBlendSrcAlpha;
    alphaBlend.dstBlend = alphaBlend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    GfxDepthState depth;
    depth.depthFunc = kFuncLess;
    GfxStencilState stencil;
    stencil.stencilEnable = 1;
    GfxRasterState raster;
    raster.cullMode = kCullFront;
    raster.depthBias = 1.0f;
    const DeviceBlendState* blend = m_Device->CreateBlendState(alphaBlend);
    const DeviceDepthState* depthState = m_Device->CreateDepthState(depth);
    const DeviceStencilState* stencilState = m_Device->CreateStencilState(stencil);
    const DeviceRasterState* rasterState = m_Device->CreateRasterState(raster);
    const auto setAll = [&]() {
        m_Device->SetBlendState(blend, 0.5f);
        m_Device->SetDepthState(depthState);
        m_Device->SetStencilState(stencilState, 3);
        m_Device->SetRasterState(rasterState);
        m_Device->SetTexture(1, 2, 0, 0, 2, 0.0f);
        m_Device->SetUserBackfaceMode(false);
    };
    // Installed after the state objects are created, so whatever creation does is not part of the
    // count.
    InstallStateCounter();
    setAll();
    // Shows that the wrappers do see the first round; without it, an empty list in the second
    // round would prove nothing.
    EXPECT_FALSE(s_Calls.empty());
    EXPECT_EQ(1u, CallsNamed("blendFuncSeparate").size());
    s_Calls.clear();
    setAll();
    // The message after << is evaluated only when the check fails, and then the list has at least
    // one entry, so reading s_Calls[0] is valid.
    EXPECT_TRUE(s_Calls.empty()) << s_Calls.size() << " calls, first " << s_Calls[0].name;

    // A different state object with the same blend factors only changes what differs.
    GfxBlendState masked = alphaBlend;
    masked.renderTargetWriteMask = kColorWriteR | kColorWriteG | kColorWriteB;
    m_Device->SetBlendState(m_Device->CreateBlendState(masked), 0.5f);
    // The new object differs from the last only in its write mask, so comparing objects alone is
    // not enough: the device compares field by field. Alpha is the one channel missing from the
    // mask, hence args[3] is 0.
    ASSERT_EQ(1u, s_Calls.size());
    EXPECT_EQ("colorMask", s_Calls[0].name);
    EXPECT_EQ(0, s_Calls[0].args[3]);
}

TEST_P(GfxDeviceGLES20Test, BlendAlphaTestAndFrontFaceFollowTheirRules)
{
    InstallStateCounter();
    GfxBlendState add;
    add.srcBlend = add.dstBlend = add.srcBlendAlpha = add.dstBlendAlpha = kBlendOne;
    m_Device->SetBlendState(m_Device->CreateBlendState(add), 0.0f);
    ASSERT_EQ(1u, CallsNamed("blendEquationSeparate").size());

    // One/Zero/One/Zero switches blending off without touching factors or equations.
    s_Calls.clear();
    m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
    EXPECT_EQ(1u, CallsNamed("disable").size());
    EXPECT_EQ(GLint(GL_BLEND), CallsNamed("disable")[0].args[0]);
    EXPECT_TRUE(CallsNamed("blendFuncSeparate").empty());

    // Min or Max without the capability keeps the previous equations.
    m_Caps->Caps().hasBlendMinMax = false;
    GfxBlendState max = add;
    max.blendOp = kBlendOpMax;
    s_Calls.clear();
    m_Device->SetBlendState(m_Device->CreateBlendState(max), 0.0f);
    // The Max equation is dropped, but the rest of the state still applies. Blending was switched
    // off in the step before, so exactly one enable is expected.
    EXPECT_TRUE(CallsNamed("blendEquationSeparate").empty());
    EXPECT_EQ(1u, CallsNamed("enable").size());

    m_Caps->Caps().dropNearZeroAlphaTest = true;
    GfxBlendState alphaTest;
    alphaTest.alphaTest = kFuncGreater;
    const DeviceBlendState* tested = m_Device->CreateBlendState(alphaTest);
    // The same state object is used twice and only the reference value changes: 0.005 counts as
    // near zero and disables the test, 0.02 does not. The decision therefore has to be made on
    // every set, with the reference at hand.
    m_Device->SetBlendState(tested, 0.005f);
    EXPECT_EQ(int(kFuncDisabled), m_Device->GetCachedAlphaFunc());
    m_Device->SetBlendState(tested, 0.02f);
    EXPECT_EQ(int(kFuncGreater), m_Device->GetCachedAlphaFunc());

    s_Calls.clear();
    m_Device->SetUserBackfaceMode(true);
    ASSERT_EQ(1u, CallsNamed("frontFace").size());
    EXPECT_EQ(GLint(GL_CCW), CallsNamed("frontFace")[0].args[0]);
    // Each of the two flags reverses the winding. The first gave GL_CCW, and with both on the
    // reversals cancel and the front face is GL_CW again.
    m_Device->SetNormalizationBackface(0, true);
    ASSERT_EQ(2u, CallsNamed("frontFace").size());
    EXPECT_EQ(GLint(GL_CW), CallsNamed("frontFace")[1].args[0]);
}

TEST_P(GfxDeviceGLES20Test, ClearsReadBackAndEmptyFlagsStillClear)
{
    ClearTo(0.0f, 0.0f, 1.0f);
    EXPECT_EQ((std::vector<int> {0, 0, 255, 255}), Pixel(Capture(), 3, 3));
    // A clear obeys the colour mask in GL, so the device must have all channels open for the clear
    // colour to arrive whole.
    EXPECT_EQ(kColorWriteAll, m_Device->GetCachedColorMask());
    // Clear(0) still reaches glClear: nothing changes but no error is left.
    const float red[4] = {1, 0, 0, 1};
    // Red differs from the blue already there, so a clear that touched colour in spite of the
    // empty flags would show in the next read.
    m_Device->Clear(0, red, 1.0f, 0);
    EXPECT_EQ((std::vector<int> {0, 0, 255, 255}), Pixel(Capture(), 3, 3));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(GfxDeviceGLES20Test, AColourClearOfADepthOnlyTargetClearsNoColour)
{
    ClearTo(0, 0, 1);
    // A mask without alpha is used as a marker. If the clear opened the mask for writing, as a
    // colour clear normally needs, the cached mask would no longer equal this value.
    GfxBlendState noAlpha;
    noAlpha.renderTargetWriteMask = kColorWriteR | kColorWriteG | kColorWriteB;
    m_Device->SetBlendState(m_Device->CreateBlendState(noAlpha), 0.0f);
    // A depth render texture: its colour surface has a depth format and no contents of its own.
    RenderSurfaceGLES depthColor;
    depthColor.colorSurface = 1;
    depthColor.format = kRTFormatDepth;
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, kWidth, kHeight, 1, 2, kDepthFormat16, 0);
    ASSERT_NE(nullptr, depth);
    RenderSurfaceBase* color = &depthColor;
    // The colour surface is a local object that the device now refers to, so the back buffer has
    // to be set again before the test ends.
    m_Device->SetRenderTargets(1, &color, depth);
    const float red[4] = {1, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_EQ(int(noAlpha.renderTargetWriteMask), m_Device->GetCachedColorMask()) << "the mask is left alone";
    // The back buffer comes back for two reasons: Capture reads the current target, and the depth
    // surface must not be in use when it is destroyed below.
    RenderSurfaceBase* back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface());
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), Pixel(Capture(), 3, 3));
    m_Device->DestroyRenderSurface(depth);
}

TEST_P(GfxDeviceGLES20Test, ImmediatePrimitivesDrawInTheirColours)
{
    ClearTo(0.0f, 0.0f, 0.0f);
    Opaque();
    // A red triangle over the left half, a green strip over the top right quarter and a blue
    // quad over the bottom right quarter (clip space, no transforms).
    LeftTriangle(1, 0, 0);
    // A strip of four vertices makes two triangles that share the edge from (1, 0) to (0, 1). The
    // vertices therefore zigzag, while the quad below goes round its outline.
    m_Device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    m_Device->ImmediateColor(0, 1, 0, 1);
    m_Device->ImmediateVertex(0, 0, 0);
    m_Device->ImmediateVertex(1, 0, 0);
    m_Device->ImmediateVertex(0, 1, 0);
    m_Device->ImmediateVertex(1, 1, 0);
    m_Device->ImmediateEnd();
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateColor(0, 0, 1, 1);
    m_Device->ImmediateVertex(0, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(1, 0, 0);
    m_Device->ImmediateVertex(0, 0, 0);
    m_Device->ImmediateEnd();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    const std::vector<uint8_t> pixels = Capture();
    // Centres in clip space are x = -1 + (column + 0.5) / 8 and y = -1 + (row + 0.5) / 4. Pixel
    // (1, 1) is at (-0.8125, -0.625) in the triangle, (12, 6) at (0.5625, 0.625) in the strip, and
    // (12, 1) at (0.5625, -0.625) in the quad.
    EXPECT_EQ((std::vector<int> {255, 0, 0, 255}), Pixel(pixels, 1, 1));
    EXPECT_EQ((std::vector<int> {0, 255, 0, 255}), Pixel(pixels, 12, 6));
    EXPECT_EQ((std::vector<int> {0, 0, 255, 255}), Pixel(pixels, 12, 1));
    // The centre is at (-0.0625, 0.625). At that height the triangle's slanted edge is already at
    // x = -0.8125, and the strip starts at x = 0.
    EXPECT_EQ((std::vector<int> {0, 0, 0, 255}), Pixel(pixels, 7, 6)) << "outside every primitive";
    // Each Begin and End pair gives one draw call here; the clear is not counted.
    EXPECT_EQ(3, m_Device->GetFrameStats().counters.drawCalls);

    // SetColor feeds the next vertices.
    const float white[4] = {1, 1, 1, 1};
    m_Device->SetColor(white);
    // No ImmediateColor follows this Begin, so the white can only come from SetColor. The last
    // immediate colour was blue.
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(0, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    EXPECT_EQ((std::vector<int> {255, 255, 255, 255}), Pixel(Capture(), 1, 1));
    // Colour is vertex data and not part of what selects a program, so the change of colour and
    // primitive type generates no second one.
    EXPECT_EQ(1u, m_Device->GetFixedFunctionProgramCount()) << "one generated program serves every draw";
}

TEST_P(GfxDeviceGLES20Test, DiscardedDrawsAreCountedButDrawNothingAndClearsStillClear)
{
    ClearTo(0.0f, 0.0f, 1.0f);
    Opaque();
    // Remembered to show that discarding swaps an entry of the state table for the time being, and
    // that switching it off restores the very same pointer.
    const auto drawElements = GetGLESStateFunctions().drawElements;
    m_Device->SetDrawsDiscarded(true);
    EXPECT_TRUE(m_Device->AreDrawsDiscarded());
    LeftTriangle(1, 0, 0);
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), Pixel(Capture(), 1, 1)) << "nothing drawn";
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.drawCalls) << "but counted";
    // A clear does not go through the draw entries, so it still has to reach the target while
    // draws are discarded.
    ClearTo(0.0f, 1.0f, 0.0f);
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), Pixel(Capture(), 1, 1)) << "clears still clear";
    m_Device->SetDrawsDiscarded(false);
    EXPECT_EQ(drawElements, GetGLESStateFunctions().drawElements) << "the entry is put back";
    LeftTriangle(1, 0, 0);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), Pixel(Capture(), 1, 1));
}

TEST_P(GfxDeviceGLES20Test, ACurrentGlslProgramDrawsInsteadOfTheFixedFunctionOne)
{
    // One text holds both stages, picked apart by the VERTEX and FRAGMENT defines. The fragment
    // stage writes constant magenta, a colour that nothing else in this test produces.
    const EngineString text = "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                              "uniform highp mat4 glstate_matrix_mvp;\n"
                              "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                              "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n#endif\n";
    GpuProgramCreateInfo info;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(text, info));
    ASSERT_NE(nullptr, program);
    ASSERT_NE(nullptr, info.params);
    // The single program object covers both stages and is passed in the second slot; the first
    // stays null. The parameters use the same slot, and info owns them, so it must outlive their
    // use.
    GpuProgram* programs[2] = {nullptr, program.get()};
    const GpuProgramParameters* params[2] = {nullptr, info.params.get()};
    const uint8_t* buffers[2] = {nullptr, nullptr};
    m_Device->SetShadersThreadable(programs, params, buffers);
    EXPECT_TRUE(m_Device->IsShaderActive());
    ClearTo(0, 0, 0);
    Opaque();
    // The projection halves x: the quad over the whole clip space covers the middle half.
    Matrix4x4f half;
    half.SetIdentity();
    // Clip x of -1 and 1 becomes -0.5 and 0.5, which are the edges of columns 4 and 12. Pixel (8,
    // 4) is therefore covered and (1, 4) is not, provided the device hands its projection to the
    // program's matrix uniform.
    half.Get(0, 0) = 0.5f;
    m_Device->SetProjectionMatrix(half);
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(1, 1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    const std::vector<uint8_t> pixels = Capture();
    EXPECT_EQ((std::vector<int> {255, 0, 255, 255}), Pixel(pixels, 8, 4));
    EXPECT_EQ((std::vector<int> {0, 0, 0, 255}), Pixel(pixels, 1, 4));
    // The count stays at zero because no fixed-function program was generated at any point, not
    // even for a draw that was then replaced.
    EXPECT_EQ(0u, m_Device->GetFixedFunctionProgramCount());
    // Takes the program off the device before the unique_ptr deletes it at the end of the test.
    programs[1] = nullptr;
    m_Device->SetShadersThreadable(programs, params, buffers);
    EXPECT_FALSE(m_Device->IsShaderActive());
}

TEST_P(GfxDeviceGLES20Test, TexGenNeedsOfTheUnitsInUseAnswerUnlessAGlslProgramIsCurrent)
{
    // Steps of 5 through a 4 by 4 matrix in 16 floats hit the diagonal: elements 0, 5, 10 and 15.
    float identity[16] = {};
    for (int i = 0; i < 4; ++i)
        identity[i * 5] = 1.0f;
    const TextureID texture = GfxDevice::CreateTextureID();
    // A unit counts as in use once it has a texture, so both get one before their texture
    // generation modes are asked about.
    for (int unit = 0; unit < 2; ++unit)
        m_Device->SetTexture(kShaderStageFragment, unit, unit, texture, kTexDim2D, 0.0f);
    // Object coordinates are made from the position and sphere mapping from the normal. With one
    // mode on each unit, the queries for one unit and the queries for any unit give answers that
    // can be told apart.
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenObject, true, identity);
    m_Device->SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, identity);
    EXPECT_TRUE(m_Device->IsPositionRequiredForTexGen(0));
    EXPECT_FALSE(m_Device->IsNormalRequiredForTexGen(0));
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGen(1));
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGen(1));
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGen(2)) << "a unit above those in use";
    EXPECT_TRUE(m_Device->IsPositionRequiredForTexGenAny());
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGenAny());

    const EngineString text = "!!GLES#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n"
                              "void main() { gl_Position = _glesVertex; }\n#endif\n"
                              "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    GpuProgramCreateInfo info;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(text, info));
    ASSERT_NE(nullptr, program);
    GpuProgram* programs[2] = {nullptr, program.get()};
    const GpuProgramParameters* params[2] = {nullptr, info.params.get()};
    const uint8_t* buffers[2] = {nullptr, nullptr};
    m_Device->SetShadersThreadable(programs, params, buffers);
    // Unit 0 still has its generation mode, so the answer is false only because a GLSL program
    // reads its own inputs and the fixed-function settings do not apply.
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGen(0));
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGenAny());
    EXPECT_FALSE(m_Device->IsNormalRequiredForTexGenAny());
    programs[1] = nullptr;
    // The fixed function is current again. The modes are switched off next, so the final answers
    // depend on the modes and no longer on a program.
    m_Device->SetShadersThreadable(programs, params, buffers);
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenNone, true, identity);
    m_Device->SetTextureTransform(1, kTexDim2D, kTexGenNone, true, identity);
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGenAny());
    EXPECT_FALSE(m_Device->IsNormalRequiredForTexGenAny());
}

TEST_P(GfxDeviceGLES20Test, FoggedDrawsGetTheFogTermsAndLinearFogWithoutRangeHasNoSlope)
{
    ClearTo(0, 0, 0);
    Opaque();
    FogParams fog;
    fog.mode = 1;
    fog.color.r = 1.0f;
    // Start equals end, so a slope of 1 / (end - start) would divide by zero. Both linear terms
    // are expected to be 0 for this input.
    fog.start = fog.end = 5.0f;
    fog.density = 0.5f;
    m_Device->EnableFog(fog);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    // Held by reference: the second half of the test reads z and w through it after another draw
    // has updated the stored values.
    const Vector4f& terms = m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogParams);
    // Both density terms scale with the density of 0.5, giving about 0.60056 here and 0.72135 for
    // y. They are filled in even though the mode is linear.
    EXPECT_FLOAT_EQ(0.5f * 1.2011224f, terms.x);
    EXPECT_FLOAT_EQ(0.5f * 1.442695f, terms.y);
    EXPECT_EQ(0.0f, terms.z);
    EXPECT_EQ(0.0f, terms.w);
    EXPECT_EQ(1.0f, m_Device->GetBuiltinParamValues().GetVectorParam(kShaderVecFFFogColor).x);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    fog.end = 15.0f;
    m_Device->EnableFog(fog);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    // With start 5 and end 15 the slope is -1 / (15 - 5) = -0.1 and the offset 15 / 10 = 1.5. At
    // distance 5 this gives -0.5 + 1.5 = 1, no fog, and at 15 it gives 0, full fog.
    EXPECT_FLOAT_EQ(-0.1f, terms.z);
    EXPECT_FLOAT_EQ(1.5f, terms.w);
}

TEST_P(GfxDeviceGLES20Test, ALitDrawIsShadedByItsLightAndMaterial)
{
    ClearTo(0, 0, 0);
    Opaque();
    const float black[4] = {0, 0, 0, 0};
    const float green[4] = {0, 1, 0, 1};
    m_Device->SetFFLighting(true, false, 0);
    // Only the diffuse colour is not black, so any green in the result has to come from the light.
    m_Device->SetMaterial(black, green, black, black, 0.5f);
    GfxVertexLight light;
    light.type = GfxVertexLight::kDirectional;
    // The vector points against the normal (0, 0, 1) used below, and the surface is expected to be
    // lit. For a directional light it is thus the way the light travels, not the way towards it.
    light.position = Vector3f(0, 0, -1);
    light.color.r = light.color.g = light.color.b = light.color.a = 1.0f;
    m_Device->SetLight(0, light);
    // The argument is the first light to switch off: 1 keeps light 0, and the 0 passed later
    // leaves none.
    m_Device->DisableLights(1);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateNormal(0, 0, 1);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    const std::vector<int> lit = Pixel(Capture(), 2, 2);
    EXPECT_EQ(0, lit[0]);
    EXPECT_GT(lit[1], 200) << "the light faces the surface";

    // Without lights only the (black) ambient and emission remain.
    m_Device->DisableLights(0);
    // Cleared to blue this time, so a black pixel proves that the unlit triangle was drawn and is
    // not just the background.
    ClearTo(0, 0, 1);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    EXPECT_EQ((std::vector<int> {0, 0, 0, 255}), Pixel(Capture(), 2, 2));
}

TEST_P(GfxDeviceGLES20Test, TheVertexLimitStartsASecondDrawCall)
{
    ClearTo(0, 0, 0);
    Opaque();
    InstallStateCounter();
    m_Device->ImmediateBegin(kPrimitiveQuads);
    // Four vertices beyond the limit make exactly one more quad, so both batches end on whole
    // quads.
    for (int i = 0; i < GfxDeviceGLES20::kImmediateBatchVertices + 4; ++i)
        m_Device->ImmediateVertex(float(i % 2), float((i / 2) % 2), 0);
    // Checked before ImmediateEnd, so this draw was issued by the overflow itself and not by the
    // end of the primitive.
    EXPECT_EQ(1u, CallsNamed("draw").size()) << "the 2045th vertex ended the first batch";
    m_Device->ImmediateEnd();
    const std::vector<StateCall> draws = CallsNamed("draw");
    ASSERT_EQ(2u, draws.size());
    // Each quad of 4 vertices becomes two triangles with 6 indices, so N vertices need 6 * N / 4 =
    // 3 * (N / 2) indices. The one quad left over gives the 6 checked next.
    EXPECT_EQ(3 * (GfxDeviceGLES20::kImmediateBatchVertices / 2), draws[0].args[1]);
    EXPECT_EQ(6, draws[1].args[1]);

    LogCapture log;
    m_Device->ImmediateTexCoord(8, 0, 0, 0);
    // An ASSERT, because the next line reads the first message and needs it to exist.
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("Invalid unit for texcoord"));
}

// One row of the expected upload table. The GL values are GLint to match the recorded arguments,
// and the name appears in the trace of a failing row.
struct UploadCase {
    const char* name;
    int format;
    GLint internalFormat;
    GLint glFormat;
    GLint glType;
};

TEST_P(GfxDeviceGLES20Test, PlainFormatsUploadAsTheTableSays)
{
    // Set by hand so that BGRA32 goes up directly, whatever the driver reported; the row below
    // describes that path.
    m_Caps->Caps().supportsTextureFormat[kTexFormatBGRA32] = true;
    const UploadCase cases[] = {
        {"RGBA32", kTexFormatRGBA32, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE},
        {"RGB24", kTexFormatRGB24, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE},
        {"Alpha8", kTexFormatAlpha8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE},
        {"RGB565", kTexFormatRGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {"BGRA32 takes an RGBA internal format", kTexFormatBGRA32, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE},
        {"ARGB32 is converted", kTexFormatARGB32, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE},
    };
    // 256 bytes are more than a 4 by 4 image needs in any of these formats. Only data that is too
    // short is refused.
    std::vector<uint8_t> data(8 * 8 * 4, 0x80);
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureID id = GfxDevice::CreateTextureID();
        // Installed anew for each row, which is valid because the row before put the real entries
        // back.
        InstallStateCounter();
        m_Device->UploadTexture2D(id, 2, data.data(), int(data.size()), 4, 4, c.format, 1, 0, 0, 0, 0);
        const std::vector<StateCall> uploads = CallsNamed("texImage2D");
        ASSERT_EQ(1u, uploads.size());
        EXPECT_EQ(c.internalFormat, uploads[0].args[1]);
        EXPECT_EQ(c.glFormat, uploads[0].args[4]);
        EXPECT_EQ(c.glType, uploads[0].args[5]);
        TrackedAllocation entry;
        // Texture memory is tracked under the texture id cast to a pointer. The size follows the
        // source format, also where the upload is converted, and the entry has to vanish when the
        // texture is deleted.
        ASSERT_TRUE(GetTrackedAllocation(reinterpret_cast<const void*>(intptr_t(id)), &entry));
        EXPECT_EQ(size_t(ComputeTextureSize(4, 4, c.format)), entry.size);
        GetGLESStateFunctions() = m_Saved;
        m_Device->DeleteTexture(id);
        EXPECT_FALSE(GetTrackedAllocation(reinterpret_cast<const void*>(intptr_t(id)), &entry));
    }
}

TEST_P(GfxDeviceGLES20Test, MipChainsSkipLevelsAndCompressedFormatsTheGPULacksAreDecoded)
{
    // Ten levels from 512 with two skipped go to GL levels 0..7.
    const int chain = ComputeMipLevelOffset(512, 512, kTexFormatRGBA32, 10);
    std::vector<uint8_t> data(size_t(chain), 0x40);
    const TextureID id = GfxDevice::CreateTextureID();
    InstallStateCounter();
    // The arguments 10 and 2 are the level count and the levels to skip. 512 >> 2 = 128, so the
    // first upload is 128 wide and the eighth, 128 >> 7, is 1.
    m_Device->UploadTexture2D(id, 2, data.data(), chain, 512, 512, kTexFormatRGBA32, 10, 0, 2, 0, 0);
    std::vector<StateCall> uploads = CallsNamed("texImage2D");
    ASSERT_EQ(8u, uploads.size());
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(level, uploads[level].args[0]);
        EXPECT_EQ(128 >> level, uploads[level].args[2]);
    }
    TrackedAllocation entry;
    ASSERT_TRUE(GetTrackedAllocation(reinterpret_cast<const void*>(intptr_t(id)), &entry));
    // Only eight levels reached GL, yet the tracked size is that of all ten, so it measures the
    // source data and not what was uploaded.
    EXPECT_EQ(size_t(chain), entry.size) << "every source level counts";

    // A level above the size limit is dropped and the next one becomes level 0.
    m_Caps->Caps().maxTextureSize = 256;
    s_Calls.clear();
    m_Device->UploadTexture2D(id, 2, data.data(), chain, 512, 512, kTexFormatRGBA32, 10, 0, 0, 0, 0);
    uploads = CallsNamed("texImage2D");
    ASSERT_EQ(9u, uploads.size());
    EXPECT_EQ(0, uploads[0].args[0]);
    EXPECT_EQ(256, uploads[0].args[2]);

    // PVRTC on a GPU without it is decoded to RGBA32, with one warning for the call.
    const int pvrtc = ComputeMipLevelOffset(16, 16, kTexFormatPVRTC_RGBA4, 2);
    std::vector<uint8_t> blocks(size_t(pvrtc), 0x55);
    s_Calls.clear();
    ConsoleCapture console;
    m_Device->UploadTexture2D(id, 2, blocks.data(), pvrtc, 16, 16, kTexFormatPVRTC_RGBA4, 2, 0, 0, 0, 0);
    // Two levels are decoded, but the warning belongs to the call and appears once.
    EXPECT_EQ(1, console.Count("WARNING: PVRTC texture format is not supported, decompressing texture"));
    uploads = CallsNamed("texImage2D");
    ASSERT_EQ(2u, uploads.size());
    EXPECT_EQ(GLint(GL_RGBA), uploads[1].args[4]);
    // The second upload is the next level down, 16 / 2 = 8 wide, so the smaller level was decoded
    // at its own size.
    EXPECT_EQ(8, uploads[1].args[2]);
    EXPECT_TRUE(CallsNamed("compressedTexImage2D").empty());
    GetGLESStateFunctions() = m_Saved;
    m_Device->DeleteTexture(id);
}

TEST_P(GfxDeviceGLES20Test, UploadsRefuseWrongDimensionsAndDataShorterThanTheChain)
{
    const TextureID id = GfxDevice::CreateTextureID();
    InstallStateCounter();
    LogCapture log;
    // Levels of 8, 4, 2 and 1 have 64 + 16 + 4 + 1 = 85 pixels, which is 340 bytes at 4 bytes
    // each.
    std::vector<uint8_t> data(size_t(ComputeMipLevelOffset(8, 8, kTexFormatRGBA32, 4)), 0);
    // The data is long enough here, so the dimension of 3 is the only reason to refuse this
    // upload.
    m_Device->UploadTexture2D(id, 3, data.data(), int(data.size()), 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    m_Device->UploadTexture3D(id, data.data(), int(data.size()), 2, 2, 2, kTexFormatRGBA32, 1, 0);
    ASSERT_EQ(2u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("Incorrect texture dimension! (dimension = 3)"));
    EXPECT_NE(std::string::npos, log.GetMessages()[1].find("3D textures are not supported by OpenGLES!"));

    // The data holds exactly the declared chain less one byte: a heap copy of that size makes
    // any read past it visible to the address sanitizer.
    log.Clear();
    std::vector<uint8_t> shortData(data.size() - 1, 0);
    m_Device->UploadTexture2D(id, 2, shortData.data(), int(shortData.size()), 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    // 339 / 6 gives 56 bytes for a face, while one 8 by 8 RGBA32 level needs 256. With the short
    // 2D upload above this makes two messages, and nothing may reach GL.
    m_Device->UploadTextureCube(id, shortData.data(), int(shortData.size()), int(shortData.size()) / 6, 8,
                                kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(CallsNamed("texImage2D").empty());

    // A well-sized cube goes up face by face.
    const int face = ComputeMipLevelOffset(8, 8, kTexFormatRGBA32, 4);
    std::vector<uint8_t> cube(size_t(face) * 6, 0x20);
    m_Device->UploadTextureCube(id, cube.data(), int(cube.size()), face, 8, kTexFormatRGBA32, 4, 0, 0);
    // Six faces with four levels each make 24 uploads. None were recorded before, because the
    // refused calls stopped short of GL.
    EXPECT_EQ(24u, CallsNamed("texImage2D").size());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // A sub-rectangle needs its whole size too.
    const TextureID flat = GfxDevice::CreateTextureID();
    m_Device->UploadTexture2D(flat, 2, data.data(), int(data.size()), 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    log.Clear();
    // Claims 16 bytes for a rectangle that needs 8 * 8 * 4 = 256. The declared size is what
    // counts, even though the buffer behind it is larger.
    m_Device->UploadTextureSubData2D(flat, shortData.data(), 16, 0, 0, 0, 8, 8, kTexFormatRGBA32, 0);
    EXPECT_EQ(1u, log.Count());
    m_Device->UploadTextureSubData2D(flat, shortData.data(), 8 * 8 * 4, 0, 0, 0, 8, 8, kTexFormatRGBA32, 0);
    // Still one message, the one from the refused call: the same rectangle with its full 256 bytes
    // is accepted.
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    m_Device->DeleteTexture(flat);
    GetGLESStateFunctions() = m_Saved;
    m_Device->DeleteTexture(id);
}

TEST_P(GfxDeviceGLES20Test, ForeignGLCallsAndALostContextAreRecoveredFrom)
{
    ClearTo(0, 0, 0);
    Opaque();
    // Draws over the whole target, so any pixel can be checked. Wrong culling or a closed colour
    // mask would leave the black of the clear.
    const auto drawRed = [this]() {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(1, 0, 0, 1);
        m_Device->ImmediateVertex(-1, -1, 0);
        m_Device->ImmediateVertex(1, -1, 0);
        m_Device->ImmediateVertex(1, 1, 0);
        m_Device->ImmediateVertex(-1, 1, 0);
        m_Device->ImmediateEnd();
    };
    drawRed();
    EXPECT_EQ((std::vector<int> {255, 0, 0, 255}), Pixel(Capture(), 5, 5));

    // Foreign code masks colour writes and culls everything; the device cache cannot know.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    // Tells the device that its remembered state may be wrong. Without it the calls below would
    // compare with the old cache, find nothing to change and leave the mask closed.
    m_Device->AfterPluginEvent();
    ClearTo(0, 0, 0);
    Opaque();
    drawRed();
    EXPECT_EQ((std::vector<int> {255, 0, 0, 255}), Pixel(Capture(), 5, 5));

    // The context is lost and a new one is current: resources are rebuilt for a correct frame.
    const TextureID texture = GfxDevice::CreateTextureID();
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
    m_Device->UploadTexture2D(texture, 2, pixels.data(), int(pixels.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    // These names belong to the old context, so they are deleted while it is still current.
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_Renderbuffer);
    EAGLContext::SetCurrentContext(nullptr);
    // The new context is created before reset destroys the old one. The old one is no longer
    // current by then.
    m_Context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
    ASSERT_NE(nullptr, m_Context);
    EAGLContext::SetCurrentContext(m_Context.get());
    // The remembered program state refers to the old context. A number from there could match a
    // new program and cause its binding to be skipped.
    InvalidateProgramCacheGLES();
    glGenRenderbuffers(1, &m_Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, kWidth, kHeight);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
    glViewport(0, 0, kWidth, kHeight);
    // Called once the new context is current and the new framebuffer is bound, since rebuilding
    // resources needs a working context.
    m_Device->RecreateGraphicsResources();
    // Programs generated in the lost context are forgotten, and the next draw has to generate its
    // own.
    EXPECT_EQ(0u, m_Device->GetFixedFunctionProgramCount());
    ClearTo(0, 0, 0);
    Opaque();
    drawRed();
    EXPECT_EQ((std::vector<int> {255, 0, 0, 255}), Pixel(Capture(), 5, 5));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    m_Device->DeleteTexture(texture);
}

TEST_P(GfxDeviceGLES20Test, SkinsNothingOnTheGPU)
{
    // Null means that this device does no GPU skinning, so the calls below receive null as their
    // record and must accept it.
    EXPECT_EQ(nullptr, m_Device->CreateGPUSkinningInfo());
    // The other operations take no record and do nothing.
    m_Device->UpdateSkinBonePoses(nullptr, 4, nullptr);
    m_Device->UpdateSkinSourceData(nullptr, nullptr, nullptr, true);
    m_Device->SkinOnGPU(nullptr, true);
    m_Device->DeleteGPUSkinningInfo(nullptr);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// The value is the API version the base fixture creates its context with, so this suite runs on
// OpenGL ES 2.0 alone.
INSTANTIATE_TEST_SUITE_P(Api, GfxDeviceGLES20Test, ::testing::Values(2));
}
