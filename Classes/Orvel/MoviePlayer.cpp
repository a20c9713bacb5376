/*
 * Runs a full-screen movie from start to teardown while the engine is paused. initAndPlay marks
 * the context as playing, pauses the engine and defers actuallyStartTheMovie, which builds the
 * controller, observes the player and presents it. The end of playback, leaving full screen, a
 * touch on the cancel view and StopCurrentMovie lead to finish(), which undoes that work but does
 * not resume the engine. Resuming is left to viewDidDisappear, or to the start routine when no
 * player could be made. The playing flag and current context are shared by all contexts and not
 * locked.
 */
#include "Classes/Orvel/MoviePlayer.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/Orientation.h"
#include "Classes/UI/OrvelAppController.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/OrvelViewController.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/MainBundle.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Player/Player.h"

#include <typeinfo>

namespace {
bool s_IsPlaying = false;
MoviePlayerContext* s_CurrentContext = nullptr;
bool s_RotationMethodsAdded = false;
}

void CancelMovieView::touchesEnded(const UITouchSet& touches, const UIEvent* event)
{
    // Detaches the view while it still exists; stop() then reaches finish(), which destroys it by
    // resetting m_AuxView.
    removeFromSuperview();
    // Stopping releases this view: nothing of it is touched afterwards.
    if (MoviePlayerContext* context = m_Context)
        context->stop();
}

void OrvelVideoViewController::Initialize()
{
    s_RotationMethodsAdded = true;
}

bool OrvelVideoViewController::shouldAutorotateToInterfaceOrientation(int orientation)
{
    // Given to the class only below system 6.0.
    if (s_RotationMethodsAdded && !gIOS60OrLater)
        return OrvelShouldAutorotateToInterfaceOrientation(orientation);
    return MPMoviePlayerViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

unsigned OrvelVideoViewController::supportedInterfaceOrientations()
{
    // Unlike the older single-orientation query above, this has no system version check, as do the
    // answers of shouldAutorotate.
    if (s_RotationMethodsAdded)
        return OrvelSupportedInterfaceOrientations();
    return MPMoviePlayerViewController::supportedInterfaceOrientations();
}

bool OrvelVideoViewController::shouldAutorotate()
{
    if (s_RotationMethodsAdded)
        return OrvelShouldAutorotate();
    return MPMoviePlayerViewController::shouldAutorotate();
}

// Converts the platform's orientation to the engine's before telling the engine view, which stays
// underneath the movie and must follow the turn too.
void OrvelVideoViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    OrvelAppController* controller = GetAppController();
    if (controller != nullptr && controller->orvelView() != nullptr)
        controller->orvelView()->willRotateTo(EngineOrientationFromInterface(orientation));
}

void OrvelVideoViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    OrvelAppController* controller = GetAppController();
    if (controller == nullptr)
        return;
    // The root view is laid out first, so the engine view's didRotate runs after the new layout
    // has been applied.
    if (controller->rootView() != nullptr)
        controller->rootView()->layoutSubviews();
    if (controller->orvelView() != nullptr)
        controller->orvelView()->didRotate();
}

void OrvelVideoViewController::touchesBegan(const UITouchSet& touches, const UIEvent* event)
{
    // Only the pinch itself: recognizers of its subclasses are left alone.
    for (const UITouch* touch : touches) {
        for (UIGestureRecognizer* recognizer : touch->gestureRecognizers()) {
            // typeid compares the exact dynamic type, where a dynamic_cast would also match
            // subclasses. A recognizer switched off here is not switched on again by this class.
            if (recognizer->isEnabled() && typeid(*recognizer) == typeid(UIPinchGestureRecognizer))
                recognizer->setEnabled(false);
        }
    }
}

void OrvelVideoViewController::viewDidDisappear(bool animated)
{
    MPMoviePlayerViewController::viewDidDisappear(animated);
    // finish() only starts the dismissal, so the engine stays paused until the movie's view is
    // really gone.
    SetPlayerPauseFromShell(false);
}

std::shared_ptr<MoviePlayerContext> MoviePlayerContext::initAndPlay(const std::string& url,
                                                                    const ColorRGBA& backgroundColor,
                                                                    int movieControlMode, int scalingMode,
                                                                    bool cancelOnTouch)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<MoviePlayerContext> context(new MoviePlayerContext());
    // Set before the movie exists, so isPlaying() is already true when this returns, although
    // nothing is shown yet.
    s_IsPlaying = true;
    s_CurrentContext = context.get();
    SetPlayerPause(kPlayerPaused);
    context->m_BackgroundColor = backgroundColor;
    context->m_MovieControlMode = movieControlMode;
    context->m_ScalingMode = scalingMode;
    context->m_CancelOnTouch = cancelOnTouch;
    // The lambda owns the context and a copy of the address until it has run. After that the
    // observers and s_CurrentContext hold only plain pointers, so the caller must keep the
    // returned pointer: dropping the last one destroys the context and ends the movie.
    NSRunLoop::mainRunLoop()->PerformAfterDelay([context, url]() { context->actuallyStartTheMovie(url); }, 0.0);
    return context;
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_MovieController)
        finish();
    // Covers a context that never got a controller. The comparison keeps it from clearing the
    // pointer of another context that has become current.
    if (s_CurrentContext == this)
        s_CurrentContext = nullptr;
}

bool MoviePlayerContext::isPlaying()
{
    return s_IsPlaying;
}

MoviePlayerContext* MoviePlayerContext::currentPlayingContext()
{
    return s_CurrentContext;
}

void MoviePlayerContext::actuallyStartTheMovie(const std::string& url)
{
    UIViewController* root = GetAppRootViewController();
    OrvelVideoViewController::Initialize();
    m_MovieController = MPMoviePlayerViewController::initWithContentURL<OrvelVideoViewController>(url);
    // Borrowed from the controller, so it is valid only as long as m_MovieController is held.
    if (m_MovieController)
        m_MoviePlayer = m_MovieController->moviePlayer();
    if (m_MoviePlayer == nullptr) {
        // Nothing can be shown, so no view will disappear to resume the engine: end here.
        finish();
        SetPlayerPauseFromShell(false);
        return;
    }

    m_MoviePlayer->backgroundView()->setBackgroundColor(m_BackgroundColor.r, m_BackgroundColor.g, m_BackgroundColor.b,
                                                        m_BackgroundColor.a);
    m_MoviePlayer->setControlStyle(m_MovieControlMode);
    m_MoviePlayer->setScalingMode(m_ScalingMode);

    // The observers capture a plain `this`, so finish() must remove each one; add a matching
    // removal there for any new one. The first two listen to this player alone, while the route
    // change is taken from any sender.
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.addObserver(this, [this](const NSNotification&) { moviePlayBackDidFinish(); },
                       MPMoviePlayerPlaybackDidFinishNotification, m_MoviePlayer);
    center.addObserver(this, [this](const NSNotification&) { moviePlayBackDidFinish(); },
                       MPMoviePlayerDidExitFullscreenNotification, m_MoviePlayer);
    center.addObserver(this, [this](const NSNotification&) { audioRouteChanged(); },
                       AVAudioSessionRouteChangeNotification, nullptr);

    if (root != nullptr)
        root->presentViewController(m_MovieController, true);

    // The view goes into the window itself, not into the movie controller's view, so finish() has
    // to remove it separately. Without a window it is created but stays detached.
    if (m_CancelOnTouch) {
        UIApplication* application = UIApplication::sharedApplication();
        UIWindow* window =
            application != nullptr && !application->windows().empty() ? application->windows().front() : nullptr;
        m_AuxView.reset(new CancelMovieView(window != nullptr ? window->frame() : CGRect()));
        m_AuxView->setBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
        m_AuxView->setMoviePlayerContext(this);
        if (window != nullptr)
            window->addSubview(m_AuxView.get());
    }
}

// Can be called again or after a failed start, because each part is guarded by its own pointer.
// The player is stopped and its pointer cleared before the controller that owns it is released.
void MoviePlayerContext::finish()
{
    s_CurrentContext = nullptr;
    if (m_AuxView) {
        m_AuxView->removeFromSuperview();
        m_AuxView.reset();
    }
    if (m_MoviePlayer != nullptr) {
        m_MoviePlayer->pause();
        m_MoviePlayer->stop();
        NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
        center.removeObserver(this, MPMoviePlayerPlaybackDidFinishNotification);
        center.removeObserver(this, MPMoviePlayerDidExitFullscreenNotification);
        center.removeObserver(this, AVAudioSessionRouteChangeNotification);
        m_MoviePlayer = nullptr;
    }
    if (m_MovieController) {
        // Without a presenter the controller was not put on screen, so there is nothing to
        // dismiss.
        if (UIViewController* presenter = m_MovieController->presentingViewController())
            presenter->dismissViewControllerAnimated(true);
        m_MovieController.reset();
    }
    s_IsPlaying = false;
}

// Serves both the end of playback and leaving full screen. finish() removes both observers, so
// whichever comes first does the teardown.
void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    if (UIApplication* application = UIApplication::sharedApplication())
        application->setStatusBarHidden(MainBundle::objectForInfoDictionaryKey("UIStatusBarHidden").boolValue());
}

void MoviePlayerContext::audioRouteChanged()
{
    // The reason for the route change is not examined, so playback restarts after any of them. The
    // check covers a call after finish() has cleared the player.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->play();
}

void StopCurrentMovie()
{
    // finish() clears the current context, so a second call finds none and does nothing.
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
        context->stop();
}
