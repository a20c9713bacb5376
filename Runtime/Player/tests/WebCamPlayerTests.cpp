// A camera texture in the running engine, in a process of its own: the player loop's frames
// update it with the camera's frames, a level switch pauses its capture, and quitting stops it.
#include "Platform/AVFoundation/AVCaptureSession.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Runtime/Audio/Capture/MyAVController.h"
#include "Runtime/Audio/Capture/WebCamTexture.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"

#include <gtest/gtest.h>

namespace {
void RunACameraTextureInThePlayer()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    std::unique_ptr<EAGLContext> context = MakeCurrentGLES2Context();
    SetGfxDevice(CreateGLESDevice(2, 512));
    StartEngineGraphics();
    WebCamTexture* texture = static_cast<WebCamTexture*>(
        Object::Produce(WebCamTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    int failures = Check(texture != nullptr, "the player registers the camera texture");
    if (texture == nullptr)
        std::exit(1);
    texture->Reset();
    // Nothing in a scene refers to it: without the flag the level switch would free it as unused.
    texture->SetHideFlags(kDontSaveHideFlag);
    texture->SetRequestedWidth(480);
    texture->Play();
    MyAVController* controller = texture->GetController();
    failures += Check(controller != nullptr, "the profile's camera starts");
    if (controller == nullptr)
        std::exit(1);
    controller->captureSession()->SimulateFrame();
    dispatch_sync(controller->GetFrameQueue(), [] {});
    PlayerLoop();
    failures += Check(texture->DidUpdateThisFrame() && texture->GetDataWidth() == 480,
                      "the loop's frame brought the camera's frame to the texture");

    failures += Check(LoadLevel("", 0, false), "the first level loads again");
    GetPreloadManager().UpdatePreloading();
    failures += Check(!texture->IsPlaying() && texture->GetController() == controller &&
                          !controller->captureSession()->isRunning(),
                      "the level switch paused the capture and kept it");

    texture->Play();
    const AVCaptureVideoDataOutputRef output = controller->captureOutput();
    failures += Check(controller->captureSession()->isRunning(), "the capture runs again");
    PlayerCleanup(true);
    failures += Check(output->sampleBufferCallbackQueue() == nullptr, "quitting stopped the capture");
    RuntimeStaticCleanup();
    std::exit(failures == 0 ? 0 : 1);
}

TEST(WebCamPlayerTest, TheLoopUpdatesACameraTextureALevelSwitchPausesItAndQuittingStopsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunACameraTextureInThePlayer(), testing::ExitedWithCode(0), "");
}
}  // namespace
