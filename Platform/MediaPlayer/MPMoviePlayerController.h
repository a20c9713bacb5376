// The platform's movie player as applications see it: a content URL, a view (with the player's
// own pinch, which zooms the picture between fitting and filling the screen) holding a
// background view, the control style and scaling mode, and its playback state. Nothing is
// decoded or shown; the state is recorded for tests to read. The system's side ends playback
// (the movie's end, the Done control, leaving full screen), each with its notification.
// Unplugging headphones (an audio route change) pauses a playing movie, as the system does.
// Main thread only.
#pragma once

#include "Platform/AVFoundation/AVAsset.h"

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIPinchGestureRecognizer;

/// A view whose subviews take its size whenever it changes (the movie player's views follow
/// their host's size).
class MPFillingView : public UIView {
public:
    MPFillingView() : UIView(CGRect()) {}

protected:
    void boundsDidChange() override;
};

extern const char* const MPMoviePlayerPlaybackDidFinishNotification;
extern const char* const MPMoviePlayerDidExitFullscreenNotification;
/// User-info key of the finish notification: the reason, as the decimal text of a value below.
extern const char* const MPMoviePlayerPlaybackDidFinishReasonUserInfoKey;

enum MPMovieFinishReason {
    MPMovieFinishReasonPlaybackEnded = 0,
    MPMovieFinishReasonPlaybackError = 1,
    MPMovieFinishReasonUserExited = 2,
};

enum MPMovieControlStyle {
    MPMovieControlStyleNone = 0,
    MPMovieControlStyleEmbedded = 1,
    MPMovieControlStyleFullscreen = 2,
    MPMovieControlStyleDefault = MPMovieControlStyleEmbedded,
};

enum MPMovieScalingMode {
    MPMovieScalingModeNone = 0,
    MPMovieScalingModeAspectFit = 1,
    MPMovieScalingModeAspectFill = 2,
    MPMovieScalingModeFill = 3,
};

enum MPMoviePlaybackState {
    MPMoviePlaybackStateStopped = 0,
    MPMoviePlaybackStatePlaying = 1,
    MPMoviePlaybackStatePaused = 2,
};

class MPMoviePlayerController {
public:
    /// Null when no player can be made for the text: not an absolute URL ("scheme:" and more).
    static std::unique_ptr<MPMoviePlayerController> Create(const std::string& contentURL);
    ~MPMoviePlayerController();
    MPMoviePlayerController(const MPMoviePlayerController&) = delete;
    MPMoviePlayerController& operator=(const MPMoviePlayerController&) = delete;

    const std::string& contentURL() const { return m_Asset->URL(); }
    /// Owned by the player; the background view is its first subview.
    UIView* view() const { return m_View.get(); }
    UIView* backgroundView() const { return m_BackgroundView.get(); }
    UIPinchGestureRecognizer* pinchGestureRecognizer() const { return m_Pinch.get(); }

    /// The platform's values (MPMovieControlStyle, MPMovieScalingMode), stored as given.
    int controlStyle() const { return m_ControlStyle; }
    void setControlStyle(int style) { m_ControlStyle = style; }
    int scalingMode() const { return m_ScalingMode; }
    void setScalingMode(int mode) { m_ScalingMode = mode; }

    void play();
    void pause();
    /// Stops and goes back to the start.
    void stop();
    MPMoviePlaybackState playbackState() const { return m_State; }
    float currentPlaybackRate() const { return m_State == MPMoviePlaybackStatePlaying ? 1.0f : 0.0f; }
    /// How often stop was called.
    int GetStopCount() const { return m_StopCount; }

    // The system's side; each posts its notification with the player as object.
    /// The movie played to its end: stopped, finish with reason "ended".
    void SimulatePlaybackEnded();
    /// The user pressed Done; false (nothing happens) when the player shows no controls.
    bool SimulateDoneButton();
    /// The user left full screen.
    void SimulateExitFullscreen();

private:
    MPMoviePlayerController() = default;
    void PostFinish(MPMovieFinishReason reason);

    AVURLAssetRef m_Asset;
    // Declared in this order so that the recognizer and the background view go before the view.
    std::unique_ptr<MPFillingView> m_View;
    std::unique_ptr<UIView> m_BackgroundView;
    std::unique_ptr<UIPinchGestureRecognizer> m_Pinch;
    int m_ControlStyle = MPMovieControlStyleDefault;
    int m_ScalingMode = MPMovieScalingModeAspectFit;
    MPMoviePlaybackState m_State = MPMoviePlaybackStateStopped;
    int m_StopCount = 0;
};
