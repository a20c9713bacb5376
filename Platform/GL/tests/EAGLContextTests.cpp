// Contexts on Mesa's software renderer: API choice against the simulated GPU, sharing, and
// renderbuffer storage from a drawable.
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Platform/GL/GLPlatform.h"

#include <EGL/eglext.h>

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
// Mesa's driver (loaded by the EGL display, unloaded when the last display is terminated) leaves
// allocations behind that only its own data points at. The window-system test terminates the
// display between its steps, so without this the leak checker found those allocations with no
// module to name. The drivers loaded once GL is up stay resident in this program instead, and
// what they keep stays reachable from their data.
int KeepDriverResident(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

class ResidentDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!GLPlatform::Initialize())
            return;
        dl_iterate_phdr(KeepDriverResident, nullptr);
        GLPlatform::Shutdown();
    }
};

const ::testing::Environment* const s_ResidentDriver = ::testing::AddGlobalTestEnvironment(new ResidentDriverEnvironment);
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

class EAGLContextTest : public ::testing::Test {
protected:
    void SetUp() override { Configure(3); }
    void TearDown() override
    {
        EAGLContext::SetCurrentContext(nullptr);
        Configure(3);
    }
    static void Configure(int maxApi)
    {
        GLPlatformConfig config;
        config.maxApi = maxApi;
        GLPlatform::Configure(config);
    }
};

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
        if (es2)
            EXPECT_EQ(kEAGLRenderingAPIOpenGLES2, es2->GetAPI());
    }
    std::unique_ptr<EAGLContext> es1(EAGLContext::Create(kEAGLRenderingAPIOpenGLES1));
    EXPECT_EQ(nullptr, es1);
}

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
    glBindTexture(GL_TEXTURE_2D, texture);

    ASSERT_TRUE(EAGLContext::SetCurrentContext(shared.get()));
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(EAGLContext::SetCurrentContext(alone.get()));
    EXPECT_FALSE(glIsTexture(texture));

    // The group outlives its first member.
    first.reset();
    std::unique_ptr<EAGLContext> late(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3, shared->GetSharegroup()));
    ASSERT_TRUE(EAGLContext::SetCurrentContext(late.get()));
    EXPECT_TRUE(glIsTexture(texture));
}

TEST_F(EAGLContextTest, RenderbufferTakesTheDrawablesSizeAndFormatAndPresents)
{
    std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
    ASSERT_NE(nullptr, context);
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
    FakeDrawable drawable(64, 32, kEAGLColorFormatRGB565);

    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    EXPECT_FALSE(context->PresentRenderbuffer(GL_RENDERBUFFER)) << "no storage from a drawable yet";
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable));

    GLint width = 0, height = 0, format = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(64, width);
    EXPECT_EQ(32, height);
    EXPECT_EQ(GL_RGB565, format);

    EXPECT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(1, drawable.presents);
    EXPECT_EQ(1u, context->GetPresentCount());

    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(0, width);
    EXPECT_FALSE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    glDeleteRenderbuffers(1, &renderbuffer);
}
}

namespace {
// Stands in for the native window system: a pbuffer of the window's size is its window.
class RecordingWindowSystem : public GLWindowSystem {
public:
    EGLDisplay OpenDisplay() override
    {
        ++opens;
        return GLPlatform::OpenPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    }
    EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, unsigned width, unsigned height) override
    {
        ++creates;
        const EGLint size[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
        return eglCreatePbufferSurface(display, config, size);
    }
    void PumpEvents(unsigned& width, unsigned& height, bool& closeRequested) override
    {
        ++pumps;
        closeRequested = closeOnPump;
    }
    void Close() override { ++closes; }

    int opens = 0, creates = 0, pumps = 0, closes = 0;
    bool closeOnPump = false;
};

TEST(GLWindowSystemTest, TheInstalledSystemOpensOnlyWhenAWindowIsAskedForAndMakesItsWindowOnce)
{
    GLPlatform::Shutdown();
    RecordingWindowSystem system;
    GLPlatform::SetWindowSystem(&system);
    GLPlatformConfig config;
    GLPlatform::Configure(config);
    ASSERT_TRUE(GLPlatform::Initialize());
    EXPECT_EQ(0, system.opens);
    EXPECT_FALSE(GLPlatform::IsWindowed());
    GLPlatform::Shutdown();
    EXPECT_EQ(0, system.closes);

    config.window = true;
    GLPlatform::Configure(config);
    ASSERT_TRUE(GLPlatform::Initialize());
    EXPECT_EQ(1, system.opens);
    ASSERT_TRUE(GLPlatform::IsWindowed());
    {
        std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        ASSERT_NE(nullptr, context);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 32);
        system.closeOnPump = true;
        EXPECT_TRUE(GLPlatform::PresentRenderbufferToWindow(renderbuffer, 64, 32));
        EXPECT_TRUE(GLPlatform::PresentRenderbufferToWindow(renderbuffer, 64, 32));
        EXPECT_EQ(1, system.creates);
        EXPECT_EQ(2, system.pumps);
        EXPECT_TRUE(GLPlatform::IsWindowCloseRequested());
        glDeleteRenderbuffers(1, &renderbuffer);
        EAGLContext::SetCurrentContext(nullptr);
    }
    GLPlatform::Shutdown();
    EXPECT_EQ(1, system.closes);
    EXPECT_FALSE(GLPlatform::IsWindowCloseRequested());

    GLPlatform::SetWindowSystem(nullptr);
    GLPlatform::Configure(GLPlatformConfig());
}
} // namespace
