// The shell's video player on the simulated clock with a clip written at test time (ten
// solid-colour 16x16 frames at 10 a second): readiness, the frame handed out for the player
// time (its colour read back from the texture), both texture paths, the end of the stream,
// damaged and non-file assets, and the audio-route restart.
#include "Classes/Orvel/VideoPlayer.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AVFoundation/VideoFileDecoder.h"
#include "Platform/AVFoundation/tests/VideoClipWriter.h"
#include "Platform/Device/DeviceClock.h"
#include "Platform/Device/SimulatedClock.h"
#include "Platform/GL/GLES.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {
// Frame i is due at i / 10 seconds, so the clip lasts one second and its last frame, 9, is due at
// 0.9. The times and frame numbers expected in the tests follow from these constants.
const int kFrames = 10;
const int kFramesPerSecond = 10;
const int kSide = 16;

// Counts the player's calls and, at the moment of the ready call, notes whether the item was
// ready. Checking the item after the test has run the loop could not show which came first. The
// player is not owned and must outlive its calls.
class RecordingVideoDelegate : public VideoPlayerDelegate {
public:
    explicit RecordingVideoDelegate(const VideoPlayer* player) : m_Player(player) {}
    void onPlayerReady() override
    {
        ++ready;
        const AVPlayerItemRef& item = m_Player->playerItem();
        itemWasReadyWhenTold = item && item->status() == AVPlayerItemStatusReadyToPlay;
    }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
    bool itemWasReadyWhenTold = false;

private:
    const VideoPlayer* m_Player;
};

class VideoPlayerTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone5s"));
        controller->LaunchViews();
        // Graphics come before any player, since frames are handed out as GL textures and read
        // back through GL.
        ASSERT_TRUE(controller->StartGraphics());
        NSRunLoop::mainRunLoop()->SetClockMode(NSRunLoop::kClockSimulated);
        Device::StartSimulatedClock();
        // The route-change flag is static. If one were left pending by another test, it would
        // restart a player here that was paused on purpose.
        VideoPlayer::ResetAudioRouteChanged();
        clipPath = bundle.path() + "/clip.mkv";
        // Each frame gets a colour of its own, so a single pixel read back tells which frame a
        // texture holds.
        std::vector<ClipColour> colours;
        for (int i = 0; i < kFrames; ++i)
            colours.push_back(DistinctColour(i));
        ASSERT_TRUE(WriteSolidColourClip(clipPath, colours, kSide, kSide, kFramesPerSecond));
    }
    void TearDown() override
    {
        // The player goes first, while the graphics it made its textures with still exist. The
        // base class is torn down last.
        player.reset();
        std::remove(clipPath.c_str());
        VideoPlayer::ResetAudioRouteChanged();
        Device::SetClockSource(nullptr);
        ShellViewTest::TearDown();
    }
    // Loading proceeds in steps on later run-loop turns, so a single turn may not complete it.
    static void Pump()
    {
        for (int i = 0; i < 8; ++i)
            NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, false);
    }
    /// Player time in tenths of a second since the clock's start (6 display refreshes each).
    static void AdvanceToTenths(int tenths) { Device::AdvanceSimulatedClock(static_cast<uint64_t>(tenths) * 6); }

    void LoadReady(const std::string& url)
    {
        // Replacing the player first destroys the old one while the delegate it points to is still
        // alive. The new delegate is set before loading so that it cannot miss the ready call.
        player.reset(new VideoPlayer());
        delegate.reset(new RecordingVideoDelegate(player.get()));
        player->setDelegate(delegate.get());
        ASSERT_TRUE(player->loadVideo(url));
        Pump();
        ASSERT_TRUE(player->readyToPlay());
    }
    // OpenGL ES cannot read a texture directly, so it is attached to a temporary framebuffer and
    // one pixel in the middle is read. If the framebuffer is incomplete, nothing is read and the
    // result stays black.
    static ClipColour Probe(unsigned texture)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        unsigned char pixel[4] = {0, 0, 0, 0};
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return ClipColour{pixel[0], pixel[1], pixel[2]};
    }
    static void ExpectColour(int frame, unsigned texture)
    {
        const ClipColour expected = DistinctColour(frame);
        const ClipColour actual = Probe(texture);
        EXPECT_EQ(expected.r, actual.r) << "frame " << frame;
        EXPECT_EQ(expected.g, actual.g) << "frame " << frame;
        EXPECT_EQ(expected.b, actual.b) << "frame " << frame;
    }

    std::string clipPath;
    std::unique_ptr<VideoPlayer> player;
    std::unique_ptr<RecordingVideoDelegate> delegate;
};

TEST_F(VideoPlayerTest, ReadinessComesOncePerLoadAfterBothObservationsAndGivesSizeAndDuration)
{
    player.reset(new VideoPlayer());
    RecordingVideoDelegate recorder(player.get());
    player->setDelegate(&recorder);
    ASSERT_TRUE(player->loadVideo("file://" + clipPath));
    EXPECT_FALSE(player->readyToPlay()) << "keys load on a later run-loop turn";
    EXPECT_EQ(0.0f, player->durationSeconds());
    EXPECT_FALSE(player->playToTexture()) << "not ready";
    Pump();
    EXPECT_EQ(1, recorder.ready);
    EXPECT_TRUE(recorder.itemWasReadyWhenTold) << "the item's status came before the call";
    EXPECT_FLOAT_EQ(1.0f, player->durationSeconds());
    EXPECT_FLOAT_EQ(16.0f, player->videoSize().width);
    EXPECT_FLOAT_EQ(16.0f, player->videoSize().height);
    EXPECT_FALSE(player->player()->allowsExternalPlayback());
    Pump();
    EXPECT_EQ(1, recorder.ready) << "once";

    const AVPlayer* first = player->player().get();
    const AVPlayerItem* firstItem = player->playerItem().get();
    // Cleared so that a true value afterwards can only come from the second load's call.
    recorder.itemWasReadyWhenTold = false;
    ASSERT_TRUE(player->loadVideo("file://" + clipPath));
    Pump();
    EXPECT_EQ(first, player->player().get()) << "the player is made once and reused";
    EXPECT_NE(firstItem, player->playerItem().get());
    EXPECT_EQ(player->playerItem(), player->player()->currentItem()) << "the new item is in the player";
    EXPECT_EQ(2, recorder.ready) << "the second load is reported too, once";
    EXPECT_TRUE(recorder.itemWasReadyWhenTold) << "when the new item is ready";
    EXPECT_TRUE(player->readyToPlay());

    AdvanceToTenths(3);
    // The fraction is dropped before seeking, so 0.5 lands on 0.
    player->seekTo(0.5f);
    EXPECT_EQ(0, player->player()->currentTime().value) << "whole seconds";

    player->unloadPlayer();
    EXPECT_FALSE(player->readyToPlay());
    EXPECT_EQ(nullptr, player->player());
    EXPECT_EQ(0.0f, player->durationSeconds());
}

TEST_F(VideoPlayerTest, EachRequestGivesTheFirstFrameAfterThePlayerTimeUntilTheStreamEnds)
{
    // The two versions lie on either side of 5.0, where the texture cache becomes available: the
    // first pass takes the cache path, the second uploads into textures of its own.
    for (const char* version : {"6.1", "4.3"}) {
        SCOPED_TRACE(version);
        SetOSVersionFlags(version);
        const bool cache = CanUseTextureCache();
        // Tenths are counted from the clock's start, so it starts over in each pass, before the
        // player is loaded.
        Device::StartSimulatedClock();
        LoadReady("file://" + clipPath);
        ASSERT_TRUE(player->playToTexture());
        ASSERT_TRUE(player->HasReader());
        // Without the cache the upload textures exist as soon as playback starts, so there is
        // already a name to return. With the cache there is none before the first frame is read.
        EXPECT_EQ(cache ? 0u : player->videoSampling().glTex[0], player->curFrameTexture())
            << "at the start time nothing is read";

        AdvanceToTenths(2);
        const unsigned first = player->curFrameTexture();
        ASSERT_NE(0u, first);
        // At 0.2 seconds the first frame due later is frame 3 at 0.3, not frame 2, which is due at
        // exactly that time.
        ExpectColour(3, first);
        EXPECT_EQ(first, player->curFrameTexture()) << "the same player time reads nothing new";
        ExpectColour(3, first);
        if (!cache) {
            EXPECT_EQ(first, player->videoSampling().glTex[0]) << "the newest frame is in glTex[0]";
        }

        // Half-way between two frames, then on the next.
        Device::AdvanceSimulatedClock(2 * 6 + 3);
        // 15 refreshes are 0.25 seconds, still before 0.3, so frame 3 remains the current one.
        const unsigned second = player->curFrameTexture();
        ExpectColour(3, second);
        AdvanceToTenths(5);
        const unsigned third = player->curFrameTexture();
        // At 0.5 the next frame is 6. Frames 4 and 5 are passed over, because a request goes by
        // the player time and not by the frame handed out before.
        ExpectColour(6, third);
        if (!cache) {
            EXPECT_EQ(third, player->videoSampling().glTex[0]);
            // The names swap places with each upload, which keeps the newest in glTex[0]. The
            // texture of the previous frame is left untouched while the new one is filled.
            EXPECT_EQ(first, player->videoSampling().glTex[1]) << "uploads alternate between the two";
            EXPECT_NE(first, third);
        } else {
            EXPECT_EQ(0u, player->videoSampling().glTex[0]) << "the cache path makes no upload textures";
            EXPECT_NE(nullptr, player->videoSampling().cvTextureCacheTexture);
        }

        AdvanceToTenths(8);
        ExpectColour(9, player->curFrameTexture());
        AdvanceToTenths(11);
        EXPECT_EQ(0u, player->curFrameTexture()) << "past the last frame";
        EXPECT_EQ(0u, player->videoSampling().glTex[0]) << "sampling is freed";
        EXPECT_EQ(nullptr, player->videoSampling().cvTextureCache);
        AdvanceToTenths(12);
        EXPECT_EQ(0u, player->curFrameTexture());
        // Released before the next pass changes the version, so the player is taken down under the
        // same setting it was made with.
        player.reset();
    }
}

TEST_F(VideoPlayerTest, TheEndOfTheItemTellsTheDelegate)
{
    LoadReady("file://" + clipPath);
    ASSERT_TRUE(player->playToTexture());
    AdvanceToTenths(10);
    // The end is reported through the run loop. The limit of 50 turns makes a missing call fail
    // the check below where an open loop would hang.
    for (int i = 0; i < 50 && delegate->finished == 0; ++i)
        NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, true);
    EXPECT_EQ(1, delegate->finished);
    // Two seconds is twice the clip's length, so a looping player would have reached the end a
    // second time.
    AdvanceToTenths(20);
    Pump();
    EXPECT_EQ(1, delegate->finished) << "once; the player does not loop";
}

TEST_F(VideoPlayerTest, ADamagedFileIsReportedAndNeverBecomesReady)
{
    const std::string damaged = bundle.path() + "/damaged.mkv";
    std::ofstream(damaged, std::ios::binary) << std::string(64, '\x5a');
    ConsoleCapture console;
    player.reset(new VideoPlayer());
    RecordingVideoDelegate recorder(player.get());
    player->setDelegate(&recorder);
    // The load is accepted although the file is no clip. Its content is only looked at on later
    // run-loop turns, so the error appears during Pump().
    ASSERT_TRUE(player->loadVideo("file://" + damaged));
    Pump();
    EXPECT_TRUE(console.Contains("[prepareAsset]Error: ")) << console.Get();
    EXPECT_FALSE(player->readyToPlay());
    EXPECT_EQ(0, recorder.ready);
    EXPECT_EQ(nullptr, player->player());
    std::remove(damaged.c_str());
}

TEST_F(VideoPlayerTest, ANonFileUrlPlaysWithoutFramesAndIsNeverOpened)
{
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://example.invalid/clip.mp4"));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file://" + clipPath));
    EXPECT_FALSE(VideoPlayer().loadVideo("no url")) << "no asset for text that is not a URL";

    // The count is shared by all decoders, so it is compared with its value from before the load
    // and not with zero.
    const int opened = VideoFileDecoder::GetOpenCount();
    ConsoleCapture console;
    LoadReady("http://example.invalid/clip.mp4");
    EXPECT_TRUE(player->playToTexture()) << "it still plays";
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(console.Contains("[prepareReader]Error: non-file url. no video to texture.\n")) << console.Get();
    AdvanceToTenths(3);
    EXPECT_EQ(0u, player->curFrameTexture());
    EXPECT_EQ(opened, VideoFileDecoder::GetOpenCount()) << "nothing was opened for it";

    // Without a duration nothing bounds the seek.
    player->pause();
    player->seekTo(2.5f);
    // 2.5 is cut to 2 whole seconds, expressed in the player's timescale units.
    EXPECT_EQ(2 * AVPlayer::kTimescale, player->player()->currentTime().value) << "whole seconds";
}

TEST_F(VideoPlayerTest, AReaderThatCannotBeMadeIsReportedAndTheStepsAfterItGoOn)
{
    // The file goes away after the item became ready: the reader cannot be made.
    LoadReady("file://" + clipPath);
    std::remove(clipPath.c_str());
    ConsoleCapture console;
    EXPECT_TRUE(player->playToTexture()) << "it still plays";
    // Both messages are matched as one text, which shows that they follow each other directly: the
    // step after the failed open still runs and reports its own failure.
    EXPECT_TRUE(console.Contains("[prepareReader]Error: Cannot open\n"
                                 "[prepareReader]Error: canAddOutput returned false\n"))
        << console.Get();
    AdvanceToTenths(3);
    EXPECT_EQ(0u, player->curFrameTexture());
}

TEST_F(VideoPlayerTest, ARouteChangeRestartsAPausedPlayerOnceOnly)
{
    LoadReady("file://" + clipPath);
    ASSERT_TRUE(player->playToTexture());
    AVAudioSession::sharedInstance().SimulateRouteChange();
    EXPECT_TRUE(VideoPlayer::IsAudioRouteChangePending());
    player->pause();
    AdvanceToTenths(1);
    // The pending route change is acted on while a frame is requested, so the call is made for
    // that effect and its result is not needed.
    player->curFrameTexture();
    EXPECT_TRUE(player->isPlaying()) << "the route change restarts playback";
    EXPECT_FALSE(VideoPlayer::IsAudioRouteChangePending()) << "acted on";

    player->pause();
    // The flag was used up by the first restart, so these requests find nothing pending and leave
    // the pause alone.
    for (int tenths = 2; tenths < 6; ++tenths) {
        AdvanceToTenths(tenths);
        player->curFrameTexture();
        EXPECT_FALSE(player->isPlaying()) << "a player paused later stays paused";
    }
}
}

namespace {
// Builds the main display's target once with the texture cache available and once without. Asking
// for the cache in the parameters is not enough: on the older system the flag is set too, and the
// target still gets a complete framebuffer without any cache objects.
TEST_F(VideoPlayerTest, ACacheBackedDisplayTargetIsACacheTextureFromSystem50On)
{
    OrvelRenderingSurface& surface = DisplayManager::Instance()->mainDisplay()->surface;
    for (const char* version : {"6.1", "4.3"}) {
        SCOPED_TRACE(version);
        SetOSVersionFlags(version);
        RenderingSurfaceParams params;
        params.renderW = 320;
        params.renderH = 568;
        params.use32bitColor = true;
        params.useCVTextureCache = true;
        RecreateRenderingSurface(&surface, params, surface.systemW, surface.systemH);
        // The parameters are the same on the second pass: build the target again explicitly.
        CreateRenderingSurface(&surface);
        ASSERT_NE(0u, surface.targetColorRT);
        if (CanUseTextureCache()) {
            ASSERT_NE(nullptr, surface.cvTextureCacheTexture);
            // The colour target is the cache's own texture, so what is drawn into it ends up in
            // the pixel buffer, which has the requested render width.
            EXPECT_EQ(surface.targetColorRT, GetTextureCacheTextureName(surface.cvTextureCacheTexture));
            ASSERT_NE(nullptr, surface.cvPixelBuffer);
            EXPECT_EQ(320, surface.cvPixelBuffer->width());
        } else {
            EXPECT_EQ(nullptr, surface.cvTextureCache);
            EXPECT_EQ(nullptr, surface.cvTextureCacheTexture);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB);
        EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Taken down inside the loop, so the second pass cannot find cache objects left over from
        // the first when it expects none.
        DestroyRenderingSurface(&surface);
        EXPECT_EQ(nullptr, surface.cvTextureCacheTexture);
        EXPECT_EQ(nullptr, surface.cvPixelBuffer);
    }
}
}
