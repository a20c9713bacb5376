// The camera texture over the capture stand-in, on the OpenGL ES 2.0 device of Mesa: the camera
// list and the choice of camera, preset and frame rate; frames copied, flipped, into the image
// buffer (readable) or wrapped by the texture cache (not readable); the readable and rotation
// rules; a quad drawn with the texture, written as a PNG and read back; the list's update, pause
// and stop; frames larger than the first, a stop while a frame is copied, and repeated starts.
#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Platform/AVFoundation/AVCaptureSession.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Runtime/Audio/Capture/MyAVController.h"
#include "Runtime/Audio/Capture/VideoTextureCache.h"
#include "Runtime/Audio/Capture/WebCamTexture.h"
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// The texture cache as the shell gives it, over the stand-in's cache on the current context;
// a test can take the cache away (a system before 5.0).
bool s_CacheSupported = true;

VideoTextureCacheCalls TestCacheCalls()
{
    VideoTextureCacheCalls calls;
    calls.canUseTextureCache = [] { return s_CacheSupported; };
    calls.createTextureCache = []() -> CVOpenGLESTextureCache* {
        CVOpenGLESTextureCache* cache = nullptr;
        CVOpenGLESTextureCacheCreate(EAGLContext::GetCurrentContext(), &cache);
        return cache;
    };
    calls.flushTextureCache = CVOpenGLESTextureCacheFlush;
    calls.createTextureCacheTexture = [](CVOpenGLESTextureCache* cache, const CVPixelBufferRef& image, int width,
                                         int height, unsigned format, int internalFormat,
                                         unsigned type) -> CVOpenGLESTexture* {
        CVOpenGLESTexture* texture = nullptr;
        CVOpenGLESTextureCacheCreateTextureFromImage(cache, image, GL_TEXTURE_2D, internalFormat, width, height, format,
                                                     type, 0, &texture);
        return texture;
    };
    calls.getTextureCacheTextureName = CVOpenGLESTextureGetName;
    return calls;
}

AVCaptureDeviceDescription Camera(const char* name, AVCaptureDevicePosition position,
                                  std::vector<AVFrameRateRange> ranges = {AVFrameRateRangeMake(2, 30)})
{
    AVCaptureDeviceDescription camera;
    camera.localizedName = name;
    camera.position = position;
    camera.maxWidth = 1920;
    camera.maxHeight = 1080;
    camera.frameRateRanges = ranges;
    return camera;
}

// A profile of the default device with another system version, GPU or cameras.
DeviceProfile Profile(const char* systemVersion, int maxGlesApi = 3, int cameras = 2)
{
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.name = "test";
    profile.systemVersion = systemVersion;
    profile.maxGlesApi = maxGlesApi;
    profile.cameras = cameras;
    return profile;
}

bool Logged(const LogCapture& log, const std::string& text)
{
    for (const std::string& message : log.GetMessages()) {
        if (message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The synthetic frame's pixel, as a packed BGRA word of the image buffer.
uint32_t FramePixel(int x, int y, int width, int height, unsigned index)
{
    uint32_t word = 0;
    AVCaptureSyntheticPixel(x, y, width, height, index, reinterpret_cast<uint8_t*>(&word));
    return word;
}

// The pixels of the texture's 480x360 readback that differ from those of synthetic frame `index`
// of a width x height capture, flipped vertically (its bottom-left 480x360 when larger).
int DifferencesFromFrame(const BaseVideoTexture& texture, int width, int height, unsigned index)
{
    ImageBuffer image(480, 360, kTexFormatBGRA32);
    if (!texture.ExtractImage(image, 0))
        return -1;
    int wrong = 0;
    for (int row = 0; row < 360; ++row) {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(image.GetRowPtr(row));
        for (int x = 0; x < 480; ++x)
            wrong += pixels[x] != FramePixel(x, height - 1 - row, width, height, index);
    }
    return wrong;
}

// The margin pixels of a 480x360 image in its 481x361 buffer that differ from the edge beside them.
int MarginDifferences(const BaseVideoTexture& texture)
{
    const uint32_t* buffer = texture.GetImageBuffer();
    int wrong = 0;
    for (int row = 0; row < 361; ++row)
        wrong += buffer[row * 481 + 480] != buffer[row * 481 + 479];
    for (int x = 0; x < 481; ++x)
        wrong += buffer[360 * 481 + x] != buffer[359 * 481 + x];
    return wrong;
}

class WebCamTextureTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite()
    {
        ResetClassRegistryForTests();
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        RegisterTexturesClasses(nullptr);
        AddClassRegistrationHook(WebCamTexture::kClassID, RegisterClass_WebCamTexture, WebCamTexture::InitializeClass,
                                 nullptr, WebCamTexture::CleanupClass);
        Object::InitializeAllClasses();
        CallInitializeClassHooks();
    }
    static void TearDownTestSuite()
    {
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
    }
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The texture code reaches the device through the process-wide slot.
        SetGfxDevice(m_Device.release());
        m_Profile = GetCurrentDeviceProfile();
        SetCurrentDeviceProfile(GetDefaultDeviceProfile());
        AVCaptureDevice::UseDeviceProfileDevices();
        s_CacheSupported = true;
        SetVideoTextureCacheCalls(TestCacheCalls());
    }
    void TearDown() override
    {
        for (WebCamTexture* texture : m_Textures)
            DestroySingleObject(texture);
        DispatchDrainMainQueue();
        SetVideoTextureCacheCalls(VideoTextureCacheCalls());
        AVCaptureDevice::UseDeviceProfileDevices();
        SetCurrentDeviceProfile(m_Profile);
        GetScreenManager().SetScreenOrientation(0);
        SetGfxDevice(nullptr);
        GLES20DeviceTest::TearDown();
    }

    WebCamTexture& Make(int width = 500, bool readable = true)
    {
        WebCamTexture* texture =
            static_cast<WebCamTexture*>(Object::Produce(WebCamTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetRequestedWidth(width);
        texture->SetRequestedFPS(30.0f);
        EXPECT_TRUE(texture->SetReadable(readable));
        m_Textures.push_back(texture);
        return *texture;
    }
    // The camera's frames so far have reached the controller: the frames' queue ran what was
    // queued on it.
    static void WaitForFrames(const MyAVController& controller)
    {
        if (controller.GetFrameQueue() == dispatch_get_main_queue())
            DispatchDrainMainQueue();
        else
            dispatch_sync(controller.GetFrameQueue(), [] {});
    }
    // The camera captures a frame, and the engine's next frame updates the textures.
    void Frame(WebCamTexture& texture)
    {
        MyAVController* controller = texture.GetController();
        ASSERT_NE(nullptr, controller);
        ASSERT_TRUE(controller->captureSession()->SimulateFrame());
        WaitForFrames(*controller);
        BaseVideoTexture::UpdateVideoTextures();
    }
    // Plays the texture and sizes it with the camera's first frame, whose pixels come too early
    // for it: those of the next frame (number 1) are the first it shows.
    void Start(WebCamTexture& texture)
    {
        texture.Play();
        Frame(texture);
    }
    // The GL name behind the texture's ID.
    static uint32_t NameOf(const WebCamTexture& texture)
    {
        return GetGfxDevice()->GetNativeTextureName(texture.GetTextureID());
    }
    // The texel (x, y) of a GL texture of RGBA or BGRA texels, as RGBA bytes.
    static std::vector<int> Texel(uint32_t name, int x, int y)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        uint8_t pixel[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    DeviceProfile m_Profile;
    std::vector<WebCamTexture*> m_Textures;
};

TEST_P(WebCamTextureTest, CamerasAreListedUnderUniqueNamesAndFoundByThem)
{
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    ASSERT_EQ(2u, devices.size());
    EXPECT_EQ("Back Camera", devices[0].name);
    EXPECT_FALSE(devices[0].isFrontFacing);
    EXPECT_EQ("Front Camera", devices[1].name);
    EXPECT_TRUE(devices[1].isFrontFacing);

    AVCaptureDevice::SetDevices({Camera("X", AVCaptureDevicePositionBack), Camera("X", AVCaptureDevicePositionFront),
                                 Camera("X 1", AVCaptureDevicePositionBack)});
    GetWebCamDevices(devices);
    ASSERT_EQ(3u, devices.size());
    EXPECT_EQ("X", devices[0].name);
    EXPECT_EQ("X 1", devices[1].name);
    EXPECT_TRUE(devices[1].isFrontFacing);
    // The third's own name was taken by the second.
    EXPECT_EQ("X 1 1", devices[2].name);
    EXPECT_EQ(1, WebCamTexture::FindDevice("X 1"));
    EXPECT_EQ(0, WebCamTexture::FindDevice(""));
}

// Each start that finds no camera says why; the texture plays, but nothing ever updates it.
TEST_P(WebCamTextureTest, StartsWithoutACameraLogWhyAndUpdateNothing)
{
    struct Case {
        const char* systemVersion;
        std::vector<AVCaptureDeviceDescription> cameras;
        const char* deviceName;
        const char* error;
    };
    AVCaptureDeviceDescription busy = Camera("X", AVCaptureDevicePositionBack);
    busy.inUse = true;
    const Case cases[] = {
        {"3.1", {}, "", "Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer"},
        {"8.0", {Camera("X", AVCaptureDevicePositionBack)}, "nope", "Cannot find webcam device nope."},
        {"8.0", {}, "", "No available webcams are found. Either there is no webcam connected, or they are all in use "
                        "by other applications (like Skype)."},
        // Another application holds the camera: no input, and the texture stays stopped.
        {"8.0", {busy}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error != nullptr ? c.error : "camera in use");
        const DeviceProfile profile = Profile(c.systemVersion);
        SetCurrentDeviceProfile(profile);
        AVCaptureDevice::SetDevices(c.cameras);
        WebCamTexture& texture = Make();
        texture.SetDevice(c.deviceName);
        LogCapture log;
        texture.Play();
        if (c.error != nullptr) {
            EXPECT_TRUE(Logged(log, c.error));
        }
        EXPECT_TRUE(texture.IsPlaying());
        EXPECT_FALSE(texture.IsCaptureCreated());
        EXPECT_EQ(nullptr, texture.GetController());
        BaseVideoTexture::UpdateVideoTextures();
        EXPECT_FALSE(texture.DidUpdateThisFrame());
        EXPECT_EQ(16, texture.GetDataWidth());
    }
}

// The preset nearest the requested width among those the system and the camera have.
TEST_P(WebCamTextureTest, TheFrameSizeIsThePresetNearestTheRequestedWidth)
{
    struct Case {
        const char* systemVersion;
        int maxGlesApi;
        int width;
        int frameWidth, frameHeight;
    };
    const Case cases[] = {
        {"8.0", 3, 500, 480, 360}, {"8.0", 3, 1000, 1280, 720}, {"8.0", 3, 0, 192, 144},
        {"8.0", 3, 5000, 1920, 1080},
        // The back camera of an older GPU stops at 1280x720; a 4.x system has no 1920x1080 preset.
        {"8.0", 2, 5000, 1280, 720}, {"4.3", 3, 5000, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.systemVersion) + " width " + std::to_string(c.width));
        const DeviceProfile profile = Profile(c.systemVersion, c.maxGlesApi);
        SetCurrentDeviceProfile(profile);
        WebCamTexture& texture = Make(c.width);
        texture.Play();
        Frame(texture);
        EXPECT_EQ(c.frameWidth, texture.GetDataWidth());
        EXPECT_EQ(c.frameHeight, texture.GetDataHeight());
        texture.Stop();
    }
}

// Each range scores the distance of the request from the range; the first best one wins.
TEST_P(WebCamTextureTest, TheFrameRateRangeClosestToTheRequestIsActive)
{
    const std::vector<AVFrameRateRange> ranges = {AVFrameRateRangeMake(2, 15), AVFrameRateRangeMake(24, 30),
                                                  AVFrameRateRangeMake(60, 120)};
    AVCaptureDevice::SetDevices({Camera("X", AVCaptureDevicePositionBack, ranges)});
    const AVCaptureDeviceRef camera = AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo)[0];
    const struct {
        float fps;
        size_t range;
    } cases[] = {{1, 0}, {19, 0}, {20, 1}, {30, 1}, {45, 1}, {200, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        WebCamTexture& texture = Make();
        texture.SetRequestedFPS(c.fps);
        texture.Play();
        EXPECT_EQ(0, CMTimeCompare(ranges[c.range].minFrameDuration, camera->activeVideoMinFrameDuration()));
        EXPECT_EQ(0, CMTimeCompare(ranges[c.range].maxFrameDuration, camera->activeVideoMaxFrameDuration()));
        EXPECT_FALSE(camera->isLockedForConfiguration());
        texture.Stop();
    }

    // Before 7.0 devices have no active frame durations: the output's minimum is 1 / fps.
    const DeviceProfile older = Profile("6.1");
    SetCurrentDeviceProfile(older);
    WebCamTexture& texture = Make();
    texture.SetRequestedFPS(24.0f);
    texture.Play();
    EXPECT_EQ(0, CMTimeCompare(CMTimeMake(1, 24), texture.GetController()->captureOutput()->minFrameDuration()));
}

// Without non-power-of-two textures a 480x360 frame pads to 512x512; the buffer holds the image,
// bottom row first, with one more column and row repeating its edge.
TEST_P(WebCamTextureTest, AReadableFrameIsFlippedIntoAPaddedBufferWithARepeatedEdge)
{
    m_Caps->Caps().npot = 0;
    WebCamTexture& texture = Make(500);
    Start(texture);
    ASSERT_EQ(dispatch_queue_get_label(texture.GetController()->GetFrameQueue()), std::string("cameraQueue"));
    ASSERT_TRUE(texture.DidUpdateThisFrame());
    Frame(texture);
    ASSERT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_EQ(480, texture.GetDataWidth());
    EXPECT_EQ(360, texture.GetDataHeight());
    EXPECT_EQ(512, texture.GetPaddedWidth());
    EXPECT_EQ(512, texture.GetPaddedHeight());
    EXPECT_FLOAT_EQ(0.9375f, texture.GetUVScaleX());
    EXPECT_FLOAT_EQ(0.703125f, texture.GetUVScaleY());
    EXPECT_EQ(481, texture.GetBufferWidth());
    EXPECT_EQ(361, texture.GetBufferHeight());
    EXPECT_EQ(512 * 512 * 4, texture.GetRuntimeMemoryBytes());
    EXPECT_FALSE(texture.IsVideoVerticallyMirrored());

    EXPECT_EQ(0, DifferencesFromFrame(texture, 480, 360, 1)) << "pixels differing from the frame flipped vertically";
    EXPECT_EQ(0, MarginDifferences(texture)) << "margin pixels differing from the edge";
    // The texture holds the buffer: its corner texels are the frame's bottom-left and top-right.
    const uint32_t name = NameOf(texture);
    EXPECT_EQ(std::vector<int>({1, 255, 0, 255}), Texel(name, 0, 0));
    EXPECT_EQ(std::vector<int>({1, 0, 255, 255}), Texel(name, 479, 359));
    EXPECT_EQ(Texel(name, 479, 359), Texel(name, 480, 360));
}

// The first frame sizes the texture; a later larger one is cut to the buffer in rows and columns.
TEST_P(WebCamTextureTest, ALaterLargerFrameIsCutToTheBuffer)
{
    m_Caps->Caps().npot = 0;
    WebCamTexture& texture = Make(500);
    Start(texture);
    AVCaptureSession* session = texture.GetController()->captureSession();
    session->setSessionPreset(AVCaptureSessionPreset1920x1080);
    Frame(texture);
    ASSERT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_EQ(480, texture.GetDataWidth());
    EXPECT_EQ(361, texture.GetBufferHeight());
    EXPECT_EQ(0, DifferencesFromFrame(texture, 1920, 1080, 1))
        << "pixels differing from the bottom-left of the large frame, flipped";
    EXPECT_EQ(0, MarginDifferences(texture)) << "margin pixels differing from the edge";
}

TEST_P(WebCamTextureTest, PauseKeepsTheCaptureAndStopReleasesItWithTheBuffer)
{
    WebCamTexture& texture = Make();
    texture.Play();
    Frame(texture);
    MyAVController* controller = texture.GetController();
    texture.Pause();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_EQ(controller, texture.GetController());
    EXPECT_FALSE(controller->captureSession()->isRunning());
    EXPECT_FALSE(controller->captureSession()->SimulateFrame());
    texture.Play();
    EXPECT_TRUE(controller->captureSession()->isRunning());

    const AVCaptureVideoDataOutputRef output = controller->captureOutput();
    texture.Stop();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_FALSE(texture.IsCaptureCreated());
    EXPECT_EQ(nullptr, texture.GetController());
    EXPECT_EQ(nullptr, output->sampleBufferCallbackQueue());
    EXPECT_EQ(nullptr, texture.GetImageBuffer());
    ImageBuffer image(480, 360, kTexFormatBGRA32);
    EXPECT_FALSE(texture.ExtractImage(image, 0));

    // A new capture sizes the texture again with its first frame.
    texture.Play();
    Frame(texture);
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_NE(nullptr, texture.GetImageBuffer());
}

// Not readable, frames come on the main queue and each becomes the GL texture behind the ID.
TEST_P(WebCamTextureTest, ANonReadableTextureNamesEachFrameAndCopiesNothing)
{
    WebCamTexture& texture = Make(500, false);
    Start(texture);
    ASSERT_EQ(dispatch_get_main_queue(), texture.GetController()->GetFrameQueue());
    // Setting the parameters at the sizing gave the ID a name of its own, which goes once the
    // cache's first texture takes its place.
    const uint32_t own = NameOf(texture);
    ASSERT_NE(0u, own);
    for (unsigned frame = 1; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        Frame(texture);
        if (frame == 1) {
            EXPECT_FALSE(glIsTexture(own));
        }
        EXPECT_TRUE(texture.DidUpdateThisFrame());
        const CVOpenGLESTexture* current = texture.GetController()->GetCacheTexture();
        ASSERT_NE(nullptr, current);
        EXPECT_EQ(CVOpenGLESTextureGetName(current), NameOf(texture));
        // Top row first, as the cache wraps it; red counts the frames.
        EXPECT_EQ(std::vector<int>({int(frame), 0, 0, 255}), Texel(NameOf(texture), 0, 0));
        EXPECT_EQ(std::vector<int>({int(frame), 255, 255, 255}), Texel(NameOf(texture), 479, 359));
        EXPECT_EQ(nullptr, texture.GetImageBuffer());
        EXPECT_TRUE(texture.IsVideoVerticallyMirrored());
    }
    EXPECT_EQ(480, texture.GetDataWidth());
    ImageBuffer image(480, 360, kTexFormatBGRA32);
    EXPECT_FALSE(texture.ExtractImage(image, 0));
    // The ID lets go of the cache's texture with the capture.
    texture.Stop();
    EXPECT_EQ(0u, NameOf(texture));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(WebCamTextureTest, TheReadableStateChangesOnlyWhileStoppedAndNeedsTheCacheToBeOff)
{
    const char* const kPlaying = "Can't change readable state while already playing.";
    const char* const kNoCache = "Can't change readable state because CVOpenGLESTextureCache is not supported.";
    const struct {
        bool playing, cacheSupported, value, allowed;
        const char* message;
    } cases[] = {
        {true, true, false, false, kPlaying}, {true, true, true, false, kPlaying},
        {false, false, false, false, kNoCache}, {false, false, true, true, nullptr},
        {false, true, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << c.cacheSupported << c.value);
        s_CacheSupported = c.cacheSupported;
        WebCamTexture& texture = Make();
        if (c.playing)
            texture.Play();
        LogCapture log;
        EXPECT_EQ(c.allowed, texture.SetReadable(c.value));
        EXPECT_EQ(c.allowed ? c.value : true, texture.IsReadable());
        if (c.message != nullptr) {
            EXPECT_TRUE(Logged(log, c.message));
        } else {
            EXPECT_EQ(0u, log.Count());
        }
        texture.Stop();
    }
}

TEST_P(WebCamTextureTest, TheRotationFollowsTheScreenAndTheCamerasSide)
{
    const struct {
        int orientation;
        int back, front;
    } cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}, {0, 0, 0}, {5, 0, 0}};
    WebCamTexture& back = Make();
    WebCamTexture& front = Make();
    front.SetDevice("Front Camera");
    back.Play();
    front.Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        GetScreenManager().SetScreenOrientation(c.orientation);
        EXPECT_EQ(c.back, back.GetVideoRotationAngle());
        EXPECT_EQ(c.front, front.GetVideoRotationAngle());
    }
}

// A quad over a 48x36 target drawn with the texture (its UV scale, flipped when the texture is
// mirrored), written as a PNG file and read back: the frame's gradient, the right way up.
TEST_P(WebCamTextureTest, AQuadDrawnWithTheTextureShowsTheFrameTheRightWayUp)
{
    const int kTargetWidth = 48, kTargetHeight = 36;
    const char* const kVertex = "attribute vec2 position; attribute vec2 uv; varying vec2 texcoord;\n"
                                "void main() { texcoord = uv; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const char* const kFragment = "precision mediump float; uniform sampler2D frame; varying vec2 texcoord;\n"
                                  "void main() { gl_FragColor = texture2D(frame, texcoord); }\n";
    const auto compile = [](GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "uv");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);
    GLESOffscreenFramebuffer target;
    target.Create(kTargetWidth, kTargetHeight, GLESOffscreenFramebuffer::kNoDepth);

    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "not readable");
        m_Caps->Caps().npot = readable ? 0 : 2;
        WebCamTexture& texture = Make(500, readable);
        Start(texture);
        Frame(texture);
        ASSERT_TRUE(texture.DidUpdateThisFrame());

        const float u = texture.GetUVScaleX(), v = texture.GetUVScaleY();
        const float bottom = texture.IsVideoVerticallyMirrored() ? v : 0.0f;
        const float top = texture.IsVideoVerticallyMirrored() ? 0.0f : v;
        const float quad[] = {-1, -1, 0, bottom, 1, -1, u, bottom, -1, 1, 0, top, 1, 1, u, top};
        target.Bind();
        glViewport(0, 0, kTargetWidth, kTargetHeight);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, NameOf(texture));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quad + 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        std::vector<uint8_t> rows(size_t(kTargetWidth) * kTargetHeight * 4);
        glReadPixels(0, 0, kTargetWidth, kTargetHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());

        const std::string path = ::testing::TempDir() + (readable ? "webcam-readable.png" : "webcam-cached.png");
        ASSERT_TRUE(SaveImageAsPNGFile(PixelImage(kTargetWidth, kTargetHeight, kTargetWidth * 4, kTexFormatRGBA32,
                                                  rows.data()),
                                       path.c_str()));
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        ImageBufferDecodeTarget decoded;
        ASSERT_TRUE(DecodePNGImage(bytes.data(), bytes.size(), decoded));
        const ImageBuffer& image = decoded.GetImage();
        ASSERT_EQ(kTargetWidth, image.GetWidth());
        // Image rows run bottom to top: the top row of the target shows the frame's top row.
        const struct {
            int x, row;
        } probes[] = {{0, kTargetHeight - 1}, {kTargetWidth - 1, kTargetHeight - 1}, {0, 0}, {kTargetWidth - 1, 0},
                      {kTargetWidth / 2, kTargetHeight / 3}};
        for (const auto& probe : probes) {
            SCOPED_TRACE(testing::Message() << "probe " << probe.x << ", " << probe.row);
            const uint8_t* argb = image.GetRowPtr(probe.row) + probe.x * 4;
            const int frameX = (2 * probe.x + 1) * 480 / (2 * kTargetWidth);
            const int frameY = (2 * (kTargetHeight - 1 - probe.row) + 1) * 360 / (2 * kTargetHeight);
            uint8_t bgra[4];
            AVCaptureSyntheticPixel(frameX, frameY, 480, 360, 1, bgra);
            EXPECT_NEAR(bgra[1], argb[2], 6) << "green: the frame's row";
            EXPECT_NEAR(bgra[0], argb[3], 6) << "blue: the frame's column";
            EXPECT_EQ(1, argb[1]) << "red: the frame's number";
        }
        texture.Stop();
    }
    target.Destroy();
    glDeleteProgram(program);
}

// The list's operations (the audio module's slots): the frame's update, the pause before a level
// loads, the stop at quit.
TEST_P(WebCamTextureTest, TheListUpdatesPausesAndStopsEveryCameraTexture)
{
    WebCamTexture& first = Make();
    WebCamTexture& second = Make();
    WebCamTexture& idle = Make();
    second.SetDevice("Front Camera");
    first.Play();
    second.Play();
    Frame(first);
    EXPECT_TRUE(first.DidUpdateThisFrame());
    EXPECT_FALSE(second.DidUpdateThisFrame());
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_FALSE(first.DidUpdateThisFrame()) << "no new frame";

    BaseVideoTexture::PauseVideoTextures();
    for (WebCamTexture* texture : {&first, &second}) {
        EXPECT_FALSE(texture->IsPlaying());
        ASSERT_NE(nullptr, texture->GetController());
        EXPECT_FALSE(texture->GetController()->captureSession()->isRunning());
    }
    first.Play();
    BaseVideoTexture::StopVideoTextures();
    for (WebCamTexture* texture : {&first, &second, &idle}) {
        EXPECT_FALSE(texture->IsPlaying());
        EXPECT_EQ(nullptr, texture->GetController());
    }
}

// The capture queue copies frames while the main thread uploads them and stops the capture.
TEST_P(WebCamTextureTest, StoppingWhileTheCaptureQueueCopiesIsSafe)
{
    WebCamTexture& texture = Make(1000);
    for (int round = 0; round < 4; ++round) {
        texture.Play();
        AVCaptureSession* session = texture.GetController()->captureSession();
        for (int frame = 0; frame < 6; ++frame) {
            session->SimulateFrame();
            BaseVideoTexture::UpdateVideoTextures();
        }
        // Frames are still queued or being copied when the capture goes.
        texture.Stop();
        EXPECT_EQ(nullptr, texture.GetImageBuffer());
    }
}

TEST_P(WebCamTextureTest, RepeatedStartsAndStopsLeaveNothingBehind)
{
    WebCamTexture& readable = Make(0);
    WebCamTexture& cached = Make(0, false);
    for (int cycle = 0; cycle < 100; ++cycle) {
        Start(readable);
        Start(cached);
        Frame(readable);
        Frame(cached);
        readable.Stop();
        cached.Stop();
    }
    EXPECT_EQ(0u, NameOf(cached));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

INSTANTIATE_TEST_SUITE_P(Api, WebCamTextureTest, ::testing::Values(2));
}  // namespace
