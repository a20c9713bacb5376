// Contexts on Mesa's software renderer: API choice against the simulated GPU, sharing, and
// renderbuffer storage from a drawable.
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Platform/GL/GLPlatform.h"

#include <EGL/eglext.h>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Mesa's driver (loaded by the EGL display, unloaded when the last display is terminated) leaves
// allocations behind that only its own data points at. The window-system test terminates the
// display between its steps, so without this the leak checker found those allocations with no
// module to name. The drivers loaded once GL is up stay resident in this program instead, and
// what they keep stays reachable from their data.
int KeepDriverResident(dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD makes dlopen find a module that is already loaded instead of loading one, and
    // RTLD_NODELETE marks it to stay when its last user closes it. The returned handle is not
    // needed.
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next module; another value would end the walk at the
    // first one.
    return 0;
}

// Runs once before the first test, so the driver is already pinned when a test shuts the platform
// down.
class ResidentDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Without a display there is no driver to pin.
        if (!GLPlatform::Initialize())
            return;
        // The walk has to come between the two calls: Initialize loads the driver and Shutdown may
        // unload it.
        dl_iterate_phdr(KeepDriverResident, nullptr);
        GLPlatform::Shutdown();
    }
};

// Environments must be registered before the tests run, which initialising a namespace-scope
// variable achieves without a main of its own. GoogleTest takes ownership of the object.
const ::testing::Environment* const s_ResidentDriver = ::testing::AddGlobalTestEnvironment(new ResidentDriverEnvironment);
// A layer of fixed size and format that counts how often it is told of a present. The other
// drawable property keeps its default.
class FakeDrawable : public EAGLDrawable {
public:
    FakeDrawable(unsigned width, unsigned height, EAGLColorFormat format) : m_Width(width), m_Height(height)
    {
        m_Properties.colorFormat = format;
    }
    unsigned GetDrawableWidth() const override { return m_Width; }
    unsigned GetDrawableHeight() const override { return m_Height; }
    EAGLDrawableProperties GetDrawableProperties() const override { return m_Properties; }
    void DidPresentRenderbuffer() override { ++presents; }
    int presents = 0;

private:
    unsigned m_Width, m_Height;
    EAGLDrawableProperties m_Properties;
};

// Puts each test on a simulated GPU that offers up to ES 3, headless. A test's own contexts are
// locals and gone by the time TearDown runs, which then leaves no context current and the limit
// restored for the next test.
class EAGLContextTest : public ::testing::Test {
protected:
    void SetUp() override { Configure(3); }
    void TearDown() override
    {
        EAGLContext::SetCurrentContext(nullptr);
        Configure(3);
    }
    // Sets nothing but the limit and does not restart the platform: IsApiSupported reads maxApi on
    // each call, so the change counts at once.
    static void Configure(int maxApi)
    {
        GLPlatformConfig config;
        config.maxApi = maxApi;
        GLPlatform::Configure(config);
    }
};

// Lowers the limit step by step and checks which contexts can still be made: 3 gives both
// versions, 2 gives ES 2 alone, 0 gives neither.
TEST_F(EAGLContextTest, ApiIsOfferedUpToTheGpusHighestVersion)
{
    struct Case {
        int maxApi;
        bool api3;
        bool api2;
    } cases[] = {{3, true, true}, {2, false, true}, {0, false, false}};
    for (const Case& c : cases) {
        Configure(c.maxApi);
        std::unique_ptr<EAGLContext> es3(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        std::unique_ptr<EAGLContext> es2(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
        EXPECT_EQ(c.api3, es3 != nullptr) << "max API " << c.maxApi;
        EXPECT_EQ(c.api2, es2 != nullptr) << "max API " << c.maxApi;
        // In the case with a limit of 0 there is no context to ask.
        if (es2) {
            EXPECT_EQ(kEAGLRenderingAPIOpenGLES2, es2->GetAPI());
        }
    }
    std::unique_ptr<EAGLContext> es1(EAGLContext::Create(kEAGLRenderingAPIOpenGLES1));
    EXPECT_EQ(nullptr, es1);
}

// An object made in one context is looked for in a second one of the same group and in a third
// with a group of its own. The name is the same number throughout, so only sharing can make
// glIsTexture answer differently.
TEST_F(EAGLContextTest, ContextsOfOneSharegroupSeeEachOthersObjects)
{
    std::unique_ptr<EAGLContext> first(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
    ASSERT_NE(nullptr, first);
    std::unique_ptr<EAGLContext> shared(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3, first->GetSharegroup()));
    std::unique_ptr<EAGLContext> alone(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
    ASSERT_NE(nullptr, shared);
    ASSERT_NE(nullptr, alone);

    ASSERT_TRUE(EAGLContext::SetCurrentContext(first.get()));
    EXPECT_EQ(first.get(), EAGLContext::GetCurrentContext());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // glGenTextures merely reserves a name; glIsTexture turns true once the name has been bound,
    // so the test depends on this bind.
    glBindTexture(GL_TEXTURE_2D, texture);

    ASSERT_TRUE(EAGLContext::SetCurrentContext(shared.get()));
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(EAGLContext::SetCurrentContext(alone.get()));
    EXPECT_FALSE(glIsTexture(texture));

    // The group outlives its first member.
    first.reset();
    // The group is reached through the second context, since the first is gone. The texture was
    // created by that first context and must still be there for one that joins later.
    std::unique_ptr<EAGLContext> late(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3, shared->GetSharegroup()));
    ASSERT_TRUE(EAGLContext::SetCurrentContext(late.get()));
    EXPECT_TRUE(glIsTexture(texture));
}

// Follows one renderbuffer through its whole life: refused without storage, given the drawable's
// storage, presented, released and refused again.
TEST_F(EAGLContextTest, RenderbufferTakesTheDrawablesSizeAndFormatAndPresents)
{
    std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
    ASSERT_NE(nullptr, context);
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
    // RGB565 is not the default colour format, so finding it in the renderbuffer proves that it
    // came from the drawable.
    FakeDrawable drawable(64, 32, kEAGLColorFormatRGB565);

    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    EXPECT_FALSE(context->PresentRenderbuffer(GL_RENDERBUFFER)) << "no storage from a drawable yet";
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable));

    GLint width = 0, height = 0, format = 0;
    // The values are read back from GL, so they show the storage really allocated and not what the
    // context remembers.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(64, width);
    EXPECT_EQ(32, height);
    EXPECT_EQ(GL_RGB565, format);

    // A successful present shows in two places, the drawable's own count and the context's, and
    // both must move by one.
    EXPECT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(1, drawable.presents);
    EXPECT_EQ(1u, context->GetPresentCount());

    // After the release GL reports a width of 0, and the context has to have forgotten the
    // drawable too, or the present below would go through.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(0, width);
    EXPECT_FALSE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    glDeleteRenderbuffers(1, &renderbuffer);
}
}

namespace {
// Stands in for the native window system: a pbuffer is its window, of the size asked for or of
// the size the user gave it; its pumps report that size and the input handed to it.
class RecordingWindowSystem : public GLWindowSystem {
public:
    // Opens a display that needs no window system, so the windowed path can be tested on a machine
    // without one.
    EGLDisplay OpenDisplay() override
    {
        ++opens;
        return GLPlatform::OpenPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    }
    // Leaves width and height as they came in. When the user's size differs, the platform
    // therefore records the picture's size at first and learns the real one from the first pump,
    // which happens before anything is drawn.
    EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, unsigned& width, unsigned& height) override
    {
        ++creates;
        const EGLint size[] = {EGL_WIDTH, EGLint(userWidth != 0 ? userWidth : width), EGL_HEIGHT,
                               EGLint(userHeight != 0 ? userHeight : height), EGL_NONE};
        return eglCreatePbufferSurface(display, config, size);
    }
    // The flags are assigned rather than accumulated, so the platform sees whatever the test has
    // set at the time of the pump.
    void PumpEvents(GLWindowEvents& events) override
    {
        ++pumps;
        events.closeRequested = closeOnPump;
        events.destroyed = destroyOnPump;
        // Tests set both user sizes together, so the width stands for the pair; 0 leaves the
        // recorded size alone.
        if (userWidth != 0) {
            events.width = userWidth;
            events.height = userHeight;
        }
        // Appends, as the platform may still hold input from an earlier pump, then empties the
        // test's list so that an event is reported once.
        events.input.insert(events.input.end(), input.begin(), input.end());
        input.clear();
    }
    void Close() override { ++closes; }

    int opens = 0, creates = 0, pumps = 0, closes = 0;
    // The test sets this and the members below to decide what the next pumps report.
    bool closeOnPump = false;
    bool destroyOnPump = false;
    unsigned userWidth = 0, userHeight = 0;
    std::vector<GLWindowInputEvent> input;
};

// Runs the platform twice with the same system installed: first without asking for a window, when
// the system must be left alone, then asking for one, when it is opened, used and closed once.
TEST(GLWindowSystemTest, TheInstalledSystemOpensOnlyWhenAWindowIsAskedForAndMakesItsWindowOnce)
{
    // An earlier test may have left the platform running, and Initialize would then return at once
    // without looking at the new settings.
    GLPlatform::Shutdown();
    RecordingWindowSystem system;
    GLPlatform::SetWindowSystem(&system);
    GLPlatformConfig config;
    GLPlatform::Configure(config);
    ASSERT_TRUE(GLPlatform::Initialize());
    EXPECT_EQ(0, system.opens);
    EXPECT_FALSE(GLPlatform::IsWindowed());
    GLPlatform::Shutdown();
    // Shutdown closes just the system whose display it opened, so one that was merely installed is
    // not touched.
    EXPECT_EQ(0, system.closes);

    config.window = true;
    GLPlatform::Configure(config);
    ASSERT_TRUE(GLPlatform::Initialize());
    EXPECT_EQ(1, system.opens);
    ASSERT_TRUE(GLPlatform::IsWindowed());
    {
        // The inner block ends the context's life before the Shutdown below, which needs all
        // contexts gone.
        std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        ASSERT_NE(nullptr, context);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        // Plain storage is enough here: the window path takes a renderbuffer and its size and
        // knows nothing of drawables.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 32);
        // A close is a request and not a loss, so both presents must still succeed while the flag
        // is set.
        system.closeOnPump = true;
        EXPECT_TRUE(GLPlatform::PresentRenderbufferToWindow(renderbuffer, 64, 32));
        EXPECT_TRUE(GLPlatform::PresentRenderbufferToWindow(renderbuffer, 64, 32));
        // The first present makes the window and the second reuses it, while each of them pumps
        // once.
        EXPECT_EQ(1, system.creates);
        EXPECT_EQ(2, system.pumps);
        EXPECT_TRUE(GLPlatform::IsWindowCloseRequested());
        glDeleteRenderbuffers(1, &renderbuffer);
        EAGLContext::SetCurrentContext(nullptr);
    }
    GLPlatform::Shutdown();
    EXPECT_EQ(1, system.closes);
    // Shutdown resets the recorded events, so a close request does not carry over into the next
    // run.
    EXPECT_FALSE(GLPlatform::IsWindowCloseRequested());

    // The platform holds a bare pointer to this local object, so it has to be taken out before the
    // object goes.
    GLPlatform::SetWindowSystem(nullptr);
    GLPlatform::Configure(GLPlatformConfig());
}
// Covers both branches and the empty window. For 64x32 in 80x80, 80 * 32 is below 80 * 64, so the
// width limits: the height is (80 * 32 + 32) / 64 = 40 and y is (80 - 40) / 2 = 20.
TEST(GLWindowSystemTest, APictureFitsTheWindowWithItsAspectKeptAndCentred)
{
    const struct {
        unsigned pictureW, pictureH, windowW, windowH;
        GLWindowPictureRect fit;
    } cases[] = {
        {640, 1136, 640, 1136, {0, 0, 640, 1136}},   // the device's own size
        {640, 1136, 320, 568, {0, 0, 320, 568}},     // smaller, same aspect
        {640, 1136, 1000, 1136, {180, 0, 640, 1136}}, // wider: bars left and right
        {640, 1136, 640, 2000, {0, 432, 640, 1136}}, // taller: bars above and below
        {640, 1136, 400, 400, {87, 0, 225, 400}},    // smaller and wider
        {64, 32, 80, 80, {0, 20, 80, 40}},
        {64, 32, 0, 0, {0, 0, 0, 0}},                // a window of no size
    };
    // The trace names the window's size in a failure, which the bare numbers of a table row would
    // not.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.windowW << "x" << testCase.windowH);
        const GLWindowPictureRect fit =
            GLPlatform::FitPictureToWindow(testCase.pictureW, testCase.pictureH, testCase.windowW, testCase.windowH);
        EXPECT_EQ(testCase.fit.x, fit.x);
        EXPECT_EQ(testCase.fit.y, fit.y);
        EXPECT_EQ(testCase.fit.width, fit.width);
        EXPECT_EQ(testCase.fit.height, fit.height);
    }
}

// The window's size is rounded down where the picture's place is rounded to nearest: 640x1136 in
// 500x2000 gives 500 * 1136 / 640 = 887, while FitPictureToWindow would give 888. A window of 888
// rows would be a little too tall for the picture's shape.
TEST(GLWindowSystemTest, AWindowOpensAtThePicturesSizeOrScaledDownToTheArea)
{
    const struct {
        unsigned pictureW, pictureH, areaW, areaH;
        GLWindowSize size;
    } cases[] = {
        {640, 1136, 1920, 1200, {640, 1136}},  // room enough: the device's own size
        {640, 1136, 1280, 1024, {576, 1024}},  // too high: the height limits it
        {640, 1136, 500, 2000, {500, 887}},    // too wide: the width limits it
        {640, 1136, 640, 1136, {640, 1136}},   // exactly the area
        {640, 1136, 0, 0, {640, 1136}},        // no area known
        {640, 1136, 1, 1, {1, 1}},             // never of no size
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.areaW << "x" << testCase.areaH);
        const GLWindowSize size =
            GLPlatform::FitWindowToArea(testCase.pictureW, testCase.pictureH, testCase.areaW, testCase.areaH);
        EXPECT_EQ(testCase.size.width, size.width);
        EXPECT_EQ(testCase.size.height, size.height);
        // A bound that must hold for each row whatever its exact result: not beyond the area,
        // except that a side is at least 1. An area of 0 sets no limit, so the picture's own size
        // is the bound.
        EXPECT_LE(size.width, testCase.areaW == 0 ? testCase.pictureW : std::max(testCase.areaW, 1u));
        EXPECT_LE(size.height, testCase.areaH == 0 ? testCase.pictureH : std::max(testCase.areaH, 1u));
    }
}

// A windowed platform on the recording system, with an OpenGL ES 3 context current and a
// 64 x 32 colour renderbuffer bound; all undone when it goes.
class WindowedPlatform {
public:
    // A constructor cannot report failure through a result, so it stops at the first step that
    // fails and leaves `ready` false; tests check that before going on.
    explicit WindowedPlatform(RecordingWindowSystem& system)
    {
        GLPlatform::Shutdown();
        GLPlatform::SetWindowSystem(&system);
        GLPlatformConfig config;
        config.window = true;
        GLPlatform::Configure(config);
        if (!GLPlatform::Initialize())
            return;
        context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        if (context == nullptr || !EAGLContext::SetCurrentContext(context.get()))
            return;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 32);
        ready = true;
    }
    // Copes with a half-built object, as the members not reached keep their defaults. The
    // renderbuffer goes first because deleting it needs the context current.
    ~WindowedPlatform()
    {
        if (renderbuffer != 0)
            glDeleteRenderbuffers(1, &renderbuffer);
        if (context != nullptr)
            EAGLContext::SetCurrentContext(nullptr);
        // Done by hand, because the member would otherwise be destroyed after this body and so
        // after Shutdown.
        context.reset();
        GLPlatform::Shutdown();
        GLPlatform::SetWindowSystem(nullptr);
        GLPlatform::Configure(GLPlatformConfig());
    }
    // A copy would shut the platform down a second time.
    WindowedPlatform(const WindowedPlatform&) = delete;
    WindowedPlatform& operator=(const WindowedPlatform&) = delete;

    bool ready = false;
    std::unique_ptr<EAGLContext> context;
    GLuint renderbuffer = 0;
};

// A window the window system takes away ends the run as a close does, and nothing more is shown
// in it.
TEST(GLWindowSystemTest, AWindowTakenAwayAsksForTheEndAndTakesNoMorePictures)
{
    // Declared outside the block, since the platform closes the system when it goes and so must go
    // first.
    RecordingWindowSystem system;
    {
        WindowedPlatform platform(system);
        ASSERT_TRUE(platform.ready);
        EXPECT_TRUE(GLPlatform::PresentRenderbufferToWindow(platform.renderbuffer, 64, 32));
        EXPECT_FALSE(GLPlatform::IsWindowCloseRequested());
        system.destroyOnPump = true;
        // The loss is discovered by the pump inside this very present, which then gives up before
        // drawing.
        EXPECT_FALSE(GLPlatform::PresentRenderbufferToWindow(platform.renderbuffer, 64, 32));
        EXPECT_TRUE(GLPlatform::IsWindowDestroyed());
        // closeOnPump is still false, so this answer can come only from the loss.
        EXPECT_TRUE(GLPlatform::IsWindowCloseRequested());
        const int pumps = system.pumps;
        EXPECT_FALSE(GLPlatform::PresentRenderbufferToWindow(platform.renderbuffer, 64, 32));
        EXPECT_EQ(pumps, system.pumps) << "a window that is gone is not asked again";
    }
    // The platform was shut down at the end of the block, which clears the loss.
    EXPECT_FALSE(GLPlatform::IsWindowDestroyed());
}

// A 64 x 32 red picture in an 80 x 80 window: 80 x 40 of it from row 20, black above and below;
// the window's input is handed over at its place on the picture, once.
TEST(GLWindowSystemTest, APresentLetterboxesThePictureAndInputIsPlacedOnIt)
{
    RecordingWindowSystem system;
    // The window is made larger than the picture and of another shape, so scaling and bars both
    // appear.
    system.userWidth = 80;
    system.userHeight = 80;
    {
        WindowedPlatform platform(system);
        ASSERT_TRUE(platform.ready);
        // Without a window surface the call returns before pumping, so the system is not asked for
        // events.
        EXPECT_TRUE(GLPlatform::TakeWindowInput().empty()) << "no window yet";
        const GLuint renderbuffer = platform.renderbuffer;
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // The picture is painted through a framebuffer of the test's own, attached to the
        // renderbuffer that is then presented.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The engine's scissor and clear colour stay as they were.
        glEnable(GL_SCISSOR_TEST);
        // A scissor of one pixel would confine the clear and the blit to a corner if the present
        // did not switch it off.
        glScissor(0, 0, 1, 1);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_TRUE(GLPlatform::PresentRenderbufferToWindow(renderbuffer, 64, 32));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLfloat clearColor[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
        // The present clears to black, so a blue of 1 shows that the test's clear colour was put
        // back.
        EXPECT_EQ(1.0f, clearColor[2]);

        glDisable(GL_SCISSOR_TEST);
        // The present has made the window's surface current, so framebuffer 0 is the window.
        // Swapping has no effect on a pbuffer, so the picture can still be read from it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<unsigned char> pixels(80 * 80 * 4);
        glReadPixels(0, 0, 80, 80, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // glReadPixels delivers the bottom row first: row 20 from the top is row 59 of the buffer,
        // and its first red byte is at (59 * 80) * 4.
        auto red = [&](int x, int rowFromTop) { return int(pixels[(size_t(79 - rowFromTop) * 80 + x) * 4]); };
        // The centre and two opposite corners of the picture, which covers columns 0 to 79 and
        // rows 20 to 59.
        EXPECT_EQ(255, red(40, 40));
        EXPECT_EQ(255, red(0, 20));
        EXPECT_EQ(255, red(79, 59));
        // The rows directly next to the picture, so a picture placed one row off is noticed.
        EXPECT_EQ(0, red(40, 19)) << "the bar above";
        EXPECT_EQ(0, red(40, 60)) << "the bar below";

        // Two events on the picture, one in the bar above it and a key, to be placed with the fit
        // {0, 20, 80, 40}.
        system.input = {{GLWindowInputEvent::kPointerDown, 39, 20},
                        {GLWindowInputEvent::kPointerMove, 79, 59},
                        {GLWindowInputEvent::kPointerUp, 39, 5},
                        {GLWindowInputEvent::kBackKeyDown, 0, 0}};
        const std::vector<GLWindowInput> input = GLPlatform::TakeWindowInput();
        ASSERT_EQ(4u, input.size());
        EXPECT_EQ(GLWindowInputEvent::kPointerDown, input[0].kind);
        // Pixel 39 is measured at its centre, 39.5, over the 80 pixels of the picture's width.
        EXPECT_FLOAT_EQ(39.5f / 80, input[0].x);
        EXPECT_FLOAT_EQ(0.5f / 40, input[0].y);
        EXPECT_FLOAT_EQ(79.5f / 80, input[1].x);
        EXPECT_FLOAT_EQ(39.5f / 40, input[1].y);
        // Row 5 gives (5 - 20 + 0.5) / 40 = -0.3625: input beside the picture is handed over
        // rather than dropped.
        EXPECT_LT(input[2].y, 0.0f) << "off the picture, in the bar above";
        EXPECT_EQ(GLWindowInputEvent::kBackKeyDown, input[3].kind);
        EXPECT_TRUE(GLPlatform::TakeWindowInput().empty()) << "handed over once";

        // Deleted inside the block, while the platform object still keeps the context current.
        glDeleteFramebuffers(1, &framebuffer);
    }
}
} // namespace

namespace {
// A frame that keeps the software rasterizer busy: many blended full-target quads.
void DrawCostlyFrame(GLuint program, int quads)
{
    // Read straight from this array, with no buffer object, so it has to stay alive until the draw
    // calls below have returned.
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glUseProgram(program);
    glEnable(GL_BLEND);
    // With blending each quad depends on the pixels beneath it, so earlier quads cannot be skipped
    // as hidden.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Attribute 0 is the one CompileBlendProgram binds to "p".
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    for (int i = 0; i < quads; ++i)
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Builds a program that fills with one nearly transparent colour, the cheapest shader that still
// makes each quad blend.
GLuint CompileBlendProgram()
{
    const char* vertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fragment = "precision mediump float; void main() { gl_FragColor = vec4(0.5, 0.2, 0.9, 0.1); }";
    GLuint program = glCreateProgram();
    const char* sources[] = {vertex, fragment};
    const GLenum kinds[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        GLuint shader = glCreateShader(kinds[i]);
        glShaderSource(shader, 1, &sources[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Merely marks the shader for deletion: it lives on while it is attached and goes with the
        // program.
        glDeleteShader(shader);
    }
    // Has to come before the link, because a binding made later would not count until the next
    // one.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    return program;
}
}

// Shows that a present waits for the frame before it. The test puts a fence of its own behind each
// frame and, after the following present, asks whether that fence has passed.
TEST_F(EAGLContextTest, APresentReturnsOnceTheFramePresentedBeforeItIsFinished)
{
    std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
    ASSERT_NE(nullptr, context);
    // The wait is promised only where the display offers fences, so elsewhere there is nothing to
    // test.
    if (!GLPlatform::HasExtension(eglQueryString(GLPlatform::GetDisplay(), EGL_EXTENSIONS), "EGL_KHR_fence_sync"))
        GTEST_SKIP() << "the display offers no fences";
    // These are extension functions, so they are looked up at run time and checked before use.
    auto createFence = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    auto syncAttribute = reinterpret_cast<PFNEGLGETSYNCATTRIBKHRPROC>(eglGetProcAddress("eglGetSyncAttribKHR"));
    auto destroyFence = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    ASSERT_NE(nullptr, createFence);
    ASSERT_NE(nullptr, syncAttribute);
    ASSERT_NE(nullptr, destroyFence);
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
    FakeDrawable drawable(1024, 1024, kEAGLColorFormatRGBA8);
    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    // A context's first viewport follows the surface it was made current with and not this
    // framebuffer, so it is set to the drawable's size.
    glViewport(0, 0, 1024, 1024);
    const GLuint program = CompileBlendProgram();

    // The test's own fence stands right behind each frame's commands, before its present: once
    // the next present returns, the frame and so that fence are done.
    EGLDisplay display = GLPlatform::GetDisplay();
    // The fence of the frame before; none in the first round.
    EGLSyncKHR previous = EGL_NO_SYNC_KHR;
    // Six frames give five checks, since the first has no frame before it.
    for (int frame = 0; frame < 6; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        // 40 quads over 1024 x 1024 pixels make nearly 42 million blended pixels a frame, meant to
        // keep the renderer busy long enough that a present which did not wait would be caught.
        DrawCostlyFrame(program, 40);
        EGLSyncKHR behindFrame = createFence(display, EGL_SYNC_FENCE_KHR, nullptr);
        ASSERT_NE(EGL_NO_SYNC_KHR, behindFrame);
        ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
        if (previous != EGL_NO_SYNC_KHR) {
            EGLint status = 0;
            // Asking for the status does not wait for the fence. A signalled one therefore means
            // that the present did the waiting and not this query.
            ASSERT_TRUE(syncAttribute(display, previous, EGL_SYNC_STATUS_KHR, &status));
            EXPECT_EQ(EGL_SIGNALED_KHR, status) << "frame " << frame - 1 << " still unfinished after frame " << frame
                                                << "'s present";
            destroyFence(display, previous);
        }
        previous = behindFrame;
    }
    // No present follows the last frame, so its fence is released without a check.
    destroyFence(display, previous);
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}
