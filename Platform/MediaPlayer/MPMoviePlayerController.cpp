/*
 * Models a movie player as a small state machine: play, pause and stop only change the recorded
 * state, and the Simulate methods stand for the system ending playback or leaving full screen.
 * Create builds the views, the pinch and the audio route observer, whose callbacks both point back
 * to the player. What happens on the system's side reaches the application through the
 * notification center, with the player as the object.
 */
#include "Platform/MediaPlayer/MPMoviePlayerController.h"

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

const char* const MPMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const MPMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
const char* const MPMoviePlayerPlaybackDidFinishReasonUserInfoKey = "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

void MPFillingView::boundsDidChange()
{
    // A frame is relative to the parent, so the origin is zero whatever the view's own position:
    // at 320 by 480 each child gets (0, 0, 320, 480).
    for (UIView* child : subviews())
        child->setFrame(CGRectMake(0.0f, 0.0f, bounds().size.width, bounds().size.height));
}

std::unique_ptr<MPMoviePlayerController> MPMoviePlayerController::Create(const std::string& contentURL)
{
    AVURLAssetRef asset = AVURLAsset::URLAssetWithURL(contentURL);
    if (!asset)
        return nullptr;
    std::unique_ptr<MPMoviePlayerController> player(new MPMoviePlayerController());
    player->m_Asset = asset;
    player->m_View.reset(new MPFillingView());
    player->m_BackgroundView.reset(new UIView(CGRect()));
    player->m_View->addSubview(player->m_BackgroundView.get());
    // The callbacks keep this plain pointer; handing the unique_ptr to the caller doesn't move the
    // object, so it stays valid until the destructor.
    MPMoviePlayerController* self = player.get();
    player->m_Pinch.reset(new UIPinchGestureRecognizer([self](UIGestureRecognizer& recognizer) {
        const UIGestureRecognizerState state = recognizer.state();
        if (state != UIGestureRecognizerStateBegan && state != UIGestureRecognizerStateChanged)
            return;
        const float scale = static_cast<UIPinchGestureRecognizer&>(recognizer).scale();
        // Only the side of 1 counts, not the amount: 1.2 fills, while 0.8 and exactly 1 fit. This
        // replaces any mode set through setScalingMode.
        self->m_ScalingMode = scale > 1.0f ? MPMovieScalingModeAspectFill : MPMovieScalingModeAspectFit;
    }));
    player->m_View->addGestureRecognizer(player->m_Pinch.get());
    NSNotificationCenter::defaultCenter().addObserver(
        self,
        [self](const NSNotification&) {
            if (self->m_State == MPMoviePlaybackStatePlaying)
                self->pause();
        },
        AVAudioSessionRouteChangeNotification, nullptr);
    return player;
}

MPMoviePlayerController::~MPMoviePlayerController()
{
    // Create registered the observer under this same pointer; left in place, a later route change
    // would call into a deleted player.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void MPMoviePlayerController::play()
{
    m_State = MPMoviePlaybackStatePlaying;
}

void MPMoviePlayerController::pause()
{
    // Pausing a stopped player leaves it stopped.
    if (m_State == MPMoviePlaybackStatePlaying)
        m_State = MPMoviePlaybackStatePaused;
}

void MPMoviePlayerController::stop()
{
    m_State = MPMoviePlaybackStateStopped;
    ++m_StopCount;
}

void MPMoviePlayerController::PostFinish(MPMovieFinishReason reason)
{
    NSUserInfo userInfo;
    userInfo[MPMoviePlayerPlaybackDidFinishReasonUserInfoKey] = std::to_string(static_cast<int>(reason));
    NSNotificationCenter::defaultCenter().postNotification(MPMoviePlayerPlaybackDidFinishNotification, this, userInfo);
}

void MPMoviePlayerController::SimulatePlaybackEnded()
{
    // Set before posting, so an observer that reads playbackState finds the movie stopped. The
    // stop count is left alone, as it counts calls of stop only.
    m_State = MPMoviePlaybackStateStopped;
    PostFinish(MPMovieFinishReasonPlaybackEnded);
}

bool MPMoviePlayerController::SimulateDoneButton()
{
    // Without controls there is no Done button to press, so the state is kept and nothing is
    // posted.
    if (m_ControlStyle == MPMovieControlStyleNone)
        return false;
    m_State = MPMoviePlaybackStateStopped;
    PostFinish(MPMovieFinishReasonUserExited);
    return true;
}

void MPMoviePlayerController::SimulateExitFullscreen()
{
    // The playback state is not changed: a playing movie goes on playing.
    NSNotificationCenter::defaultCenter().postNotification(MPMoviePlayerDidExitFullscreenNotification, this);
}
