// Screenshots on Mesa's software renderer: names refused outside the Documents folder, the
// super-size clamp, one file for two requests, a super-sized capture interleaving its renders
// into an RGB PNG, and the PNG read back through libpng.
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Startup/ApplicationPaths.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// The defaults describe a failed read: ok stays false, colorType matches no PNG colour type and
// rgb is empty, so a test has to check ok before it indexes the pixels.
struct DecodedPNG {
    bool ok = false;
    unsigned width = 0, height = 0;
    int colorType = -1, bitDepth = 0;
    std::vector<uint8_t> rgb;
};

// Reads in libpng's two steps, header first and pixels second, and gives ok = false if either
// fails. A missing file fails the first step, which is how the tests check that nothing was
// written.
DecodedPNG ReadPNG(const std::string& path)
{
    DecodedPNG result;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    result.width = image.width;
    result.height = image.height;
    // Has to come before image.format is overwritten below: asking for RGB output clears the alpha
    // flag that tells what the file held.
    result.colorType = (image.format & PNG_FORMAT_FLAG_ALPHA) ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format just set: 320 x 480 in RGB takes 460800 bytes. The row
    // stride of 0 in the next call means tightly packed rows, which the tests' pixel indexing
    // relies on.
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    result.ok = png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) != 0;
    return result;
}

// The colour the test's render of offset (column, row) clears to: one of four by the half of the
// pixel the offset lies in (the shifts are negative in the first half).
int s_Renders = 0, s_Begins = 0, s_Ends = 0;
void RenderQuadrant(int column, int row, int superSize)
{
    ++s_Renders;
    // Doubling the offset keeps the comparison in integers. At super size 2, offset 0 gives 0 < 2
    // and a full channel, offset 1 gives 2 < 2 and an empty one.
    glClearColor(2 * column < superSize ? 1.0f : 0.0f, 2 * row < superSize ? 1.0f : 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Gives each test its own device root, a GLES 3 context and a 320 x 480 offscreen framebuffer,
// which stays bound as the source of the captures.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Device.reset(new TemporaryDeviceRoot());
        m_Context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        ASSERT_NE(nullptr, m_Context);
        // The GL calls below act on the current context, so this precedes them all.
        EAGLContext::SetCurrentContext(m_Context.get());
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 320, 480);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        SetGfxDevice(CreateGLESDevice(3, 0));
        ASSERT_NE(nullptr, GetGfxDevice());
        GetGfxDevice()->SetViewport(0, 0, 320, 480);
        // The counters are globals that outlive a test, so each test starts them from zero.
        s_Renders = s_Begins = s_Ends = 0;
    }
    void TearDown() override
    {
        // Comes first because a test may end without waiting itself, and a write still running
        // would lose the device root removed below.
        WaitForScreenshotWriter();
        // The hooks are global too; a default-constructed set keeps the next test from calling
        // this one's.
        SetScreenshotSuperSizeRendering(ScreenshotSuperSizeRendering());
        SetGfxDevice(nullptr);
        gGraphicsCaps = GraphicsCaps();
        // The deletions need the context that created the objects, so they run before it stops
        // being current.
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        m_Device.reset();
    }
    std::string Documents(const char* name) { return JoinPath(GetPersistentDataPath(), name); }

    std::unique_ptr<TemporaryDeviceRoot> m_Device;
    std::unique_ptr<EAGLContext> m_Context;
    GLuint m_Renderbuffer = 0, m_Framebuffer = 0;
};

TEST_F(ScreenshotTest, NamesOutsideTheDocumentsFolderAreRefused)
{
    const char* refused[] = {"../escape.png", "/tmp/escape.png", "shots/../../escape.png", "..", ""};
    for (const char* name : refused) {
        // A fresh capture for each name, so the count of one message belongs to that name alone.
        LogCapture log;
        EXPECT_FALSE(RequestScreenshot(name, 1)) << name;
        EXPECT_FALSE(IsScreenshotRequested()) << name;
        EXPECT_EQ(1u, log.Count()) << name;
    }
    // Dots inside a name and folders below Documents are fine.
    EXPECT_TRUE(RequestScreenshot("shots/a..b.png", 1));
    EXPECT_EQ(Documents("shots/a..b.png"), GetRequestedScreenshotPath());
}

TEST_F(ScreenshotTest, SuperSizeIsClampedAndTheLastRequestWins)
{
    struct Case {
        int asked, kept;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {16, 16}, {17, 16}};
    for (const Case& c : cases) {
        // No capture runs between these requests: each one replaces the pending one.
        ASSERT_TRUE(RequestScreenshot("shot.png", c.asked));
        EXPECT_EQ(c.kept, GetRequestedScreenshotSuperSize()) << c.asked;
    }
    ASSERT_TRUE(RequestScreenshot("first.png", 1));
    ASSERT_TRUE(RequestScreenshot("second.png", 0));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CaptureScreenshot();
    EXPECT_FALSE(IsScreenshotRequested());
    // The request is already cleared when CaptureScreenshot returns, but the file is complete only
    // after this wait.
    WaitForScreenshotWriter();
    EXPECT_FALSE(ReadPNG(Documents("first.png")).ok);
    DecodedPNG png = ReadPNG(Documents("second.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(320u, png.width);
    EXPECT_EQ(480u, png.height);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, png.colorType);
    EXPECT_EQ(0, png.rgb[0]);
    EXPECT_EQ(255, png.rgb[1]);
}

TEST_F(ScreenshotTest, SuperSizeTwoInterleavesFourRendersIntoAnRGBImage)
{
    ScreenshotSuperSizeRendering rendering;
    // Adding 100 for a wrong size lets the one check of s_Begins == 1 catch both a wrong number of
    // calls and a wrong argument.
    rendering.begin = [](int superSize) { s_Begins += superSize == 2 ? 1 : 100; };
    rendering.render = RenderQuadrant;
    rendering.end = [] { ++s_Ends; };
    SetScreenshotSuperSizeRendering(rendering);
    ASSERT_TRUE(RequestScreenshot("big.png", 2));
    CaptureScreenshot();
    WaitForScreenshotWriter();
    // Two columns by two rows of offsets make four renders, within a single begin and end.
    EXPECT_EQ(4, s_Renders);
    EXPECT_EQ(1, s_Begins);
    EXPECT_EQ(1, s_Ends);
    DecodedPNG png = ReadPNG(Documents("big.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(640u, png.width);
    EXPECT_EQ(960u, png.height);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB, png.colorType);
    // The PNG's rows run top down; the framebuffer's bottom row is GL row 0. Even columns of
    // even GL rows come from the first render (dx < 0, dy < 0): red and green full.
    auto pixel = [&png](unsigned x, unsigned glRow) { return &png.rgb[((png.height - 1 - glRow) * png.width + x) * 3]; };
    // GL row 959 is PNG row 960 - 1 - 959 = 0, the top one. Pixel (639, 959) is odd in both
    // directions and has neither red nor green, while (638, 958) is even in both and has the two
    // in full.
    struct Case {
        unsigned x, row;
        uint8_t red, green;
    } cases[] = {{0, 0, 255, 255}, {1, 0, 0, 255}, {0, 1, 255, 0}, {1, 1, 0, 0}, {638, 958, 255, 255}, {639, 959, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.red, pixel(c.x, c.row)[0]) << c.x << "," << c.row;
        EXPECT_EQ(c.green, pixel(c.x, c.row)[1]) << c.x << "," << c.row;
    }
}

TEST_F(ScreenshotTest, AWriteThatFailsIsReportedAndLeavesNoFile)
{
    LogCapture log;
    // The name lies inside Documents, so the request is accepted; the failure appears only when
    // the file is opened.
    ASSERT_TRUE(RequestScreenshot("missing-folder/shot.png", 1));
    CaptureScreenshot();
    WaitForScreenshotWriter();
    // The file layer names the path it could not open; then the screenshot's own message.
    const std::vector<std::string> messages = log.GetMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(0u, messages[0].find("Failed to open file at path: ")) << messages[0];
    EXPECT_EQ("Failed to store screen shot", messages[1]);
    EXPECT_FALSE(ReadPNG(Documents("missing-folder/shot.png")).ok);
}

TEST_F(ScreenshotTest, WithoutADeviceTheCaptureFailsAndTheRequestIsDropped)
{
    SetGfxDevice(nullptr);
    LogCapture log;
    ASSERT_TRUE(RequestScreenshot("nodevice.png", 1));
    CaptureScreenshot();
    // Checked without waiting for the writer: this failure is logged before CaptureScreenshot
    // returns.
    EXPECT_EQ(std::vector<std::string>({"Failed to capture screen shot"}), log.GetMessages());
    EXPECT_FALSE(IsScreenshotRequested());
}

TEST(ScreenshotSchedule, EachFrameGetsOneFileAndMalformedValuesAreReported)
{
    LogCapture log;
    // A value splits at its first colon, so the last one keeps "c:with-colon.png" whole. Three of
    // the ten are kept, in the order given rather than by frame; the other seven, among them frame
    // 0 and the second file for frame 3, bring one message each.
    const std::vector<ScheduledScreenshot> schedule = ParseScreenshotSchedule(
        {"3:first.png", "12:/tmp/dir/later.png", "0:zero.png", "x:bad.png", "5", "7:", ":none.png", "3:again.png",
         "-1:negative.png", "4:c:with-colon.png"});
    ASSERT_EQ(3u, schedule.size());
    EXPECT_EQ(3u, schedule[0].frame);
    EXPECT_EQ("first.png", schedule[0].path);
    EXPECT_EQ(12u, schedule[1].frame);
    EXPECT_EQ("/tmp/dir/later.png", schedule[1].path);
    EXPECT_EQ(4u, schedule[2].frame);
    EXPECT_EQ("c:with-colon.png", schedule[2].path);
    EXPECT_EQ(7u, log.GetMessages().size());
}

TEST_F(ScreenshotTest, APathRequestWritesTheFileWhereItNamesIt)
{
    const std::string path = Documents("direct.png");
    // Takes the absolute path as it stands, where RequestScreenshot refuses one such as
    // "/tmp/escape.png".
    RequestScreenshotAtPath(path.c_str());
    EXPECT_EQ(path, GetRequestedScreenshotPath().c_str());
    CaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_TRUE(ReadPNG(path).ok);
}
}
