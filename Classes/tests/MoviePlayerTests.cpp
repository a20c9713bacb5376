// Full-screen movies over the launched game: the engine paused from the start until the movie's
// controller has gone, what ends a movie (and what does not), the status bar, pinches, audio
// route changes, rotations, and movies that cannot be made.
#include "Classes/Orvel/MoviePlayer.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
const char* const kMovieURL = "file:///movies/intro.mp4";

// Each test starts a game, then a movie over it, and steps the main run loop by hand to see each
// stage. The movie lives as long as `context`, which is the only thing the helpers keep.
class MoviePlayerTest : public ShellViewTest {
protected:
    // Returns void because the ASSERT macros need it. The property list must be written before the
    // application starts, and the graphics must be up before the game UI is shown. The default
    // list hides the status bar, so a bar that shows during a movie comes from the movie.
    void StartGame(const std::string& info = "UIStatusBarHidden = YES\n")
    {
        bundle.WriteInfo(info);
        StartApplication(Profile("iphone5s"));
        controller->LaunchViews();
        ASSERT_TRUE(controller->StartGraphics());
        controller->showGameUI();
    }
    void TearDown() override
    {
        // Goes first: releasing a context that still shows a movie finishes it and dismisses its
        // controller, which needs the root controller the base fixture still holds at this point.
        context.reset();
        // The refusal count is static, so one left over would make the next test's movie fail.
        MPMoviePlayerViewController::SimulateCreationFailures(0);
        ShellViewTest::TearDown();
    }
    // One pass of the main run loop. Presenting a movie and resuming the engine both wait for such
    // a pass, so a test can look at the state before and after each.
    static void Turn() { NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, false); }
    // Only asks for the movie: the context counts as playing at once, but there is no controller
    // until the next Turn(). The colour has a different value in each channel, so swapped channels
    // would show.
    void Start(bool cancelOnTouch, int controlStyle = MPMovieControlStyleFullscreen, const char* url = kMovieURL)
    {
        context = MoviePlayerContext::initAndPlay(url, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), controlStyle,
                                                  MPMovieScalingModeAspectFit, cancelOnTouch);
    }
    /// Started, presented and on the screen.
    void Show(bool cancelOnTouch, int controlStyle = MPMovieControlStyleFullscreen)
    {
        Start(cancelOnTouch, controlStyle);
        // The first turn presents the controller, and after the second the movie is playing at
        // rate 1.
        Turn();
        Turn();
        ASSERT_NE(nullptr, context->moviePlayer());
    }
    UIViewController* root() const { return controller->rootViewController(); }
    UIWindow* window() const { return controller->window(); }
    void Tap(CGPoint point)
    {
        // The window gets raw pointers, so the touch must stay owned here until its last event has
        // been sent.
        std::unique_ptr<UITouch> touch = window()->BeginTouch(point, 0.0);
        ASSERT_NE(nullptr, touch);
        window()->sendEvent({touch.get()}, {touch.get()});
        // Ends where it began, so the gesture is a tap without movement.
        touch->Update(UITouchPhaseEnded, touch->locationInView(nullptr), 0.1);
        window()->sendEvent({touch.get()}, {touch.get()});
    }
    /// Two fingers spread from 100 to 200 points apart in the middle of the window.
    void Pinch()
    {
        std::unique_ptr<UITouch> a = window()->BeginTouch(CGPointMake(110.0f, 280.0f), 0.0);
        std::unique_ptr<UITouch> b = window()->BeginTouch(CGPointMake(210.0f, 280.0f), 0.0);
        ASSERT_TRUE(a && b);
        const UITouchSet both = {a.get(), b.get()};
        window()->sendEvent(both, both);
        // The counter only sets the number of steps, five. Each step moves both fingers 10 points
        // outwards from where they are: 110 and 210 become 100 and 220, and at last 60 and 260,
        // which is 200 apart.
        for (float spread = 10.0f; spread <= 50.0f; spread += 10.0f) {
            a->Update(UITouchPhaseMoved, CGPointMake(a->locationInView(nullptr).x - 10.0f, 280.0f), 0.1);
            b->Update(UITouchPhaseMoved, CGPointMake(b->locationInView(nullptr).x + 10.0f, 280.0f), 0.1);
            window()->sendEvent(both, both);
        }
        a->Update(UITouchPhaseEnded, a->locationInView(nullptr), 0.2);
        b->Update(UITouchPhaseEnded, b->locationInView(nullptr), 0.2);
        window()->sendEvent(both, both);
    }

    // Resetting it is itself a way to end a movie, so a test must hold it for as long as the movie
    // should run.
    std::shared_ptr<MoviePlayerContext> context;
};

// Follows one movie turn by turn. The pause begins inside initAndPlay, before anything is on the
// screen, and is lifted one turn after the movie has ended, not at the moment it ends.
TEST_F(MoviePlayerTest, AMoviePausesTheEngineFromItsStartUntilItsControllerHasGone)
{
    StartGame();
    Start(false);
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(context.get(), MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    EXPECT_EQ(nullptr, root()->presentedViewController()) << "presented on the next run-loop turn";

    Turn();
    OrvelVideoViewController* movie = context->movieController();
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(movie, root()->presentedViewController());
    MPMoviePlayerController* player = context->moviePlayer();
    // The context and the controller must give the same player, as the checks below go through
    // this one pointer.
    ASSERT_EQ(movie->moviePlayer(), player);
    EXPECT_EQ(kMovieURL, player->contentURL());
    // Channels 1 and 2 of the colour given in Start(), 0.5 and 0.75.
    EXPECT_EQ(0.5f, player->backgroundView()->backgroundColor()[1]);
    EXPECT_EQ(0.75f, player->backgroundView()->backgroundColor()[2]);
    EXPECT_EQ(MPMovieControlStyleFullscreen, player->controlStyle());
    EXPECT_EQ(MPMovieScalingModeAspectFit, player->scalingMode());
    EXPECT_EQ(nullptr, context->auxView()) << "no cancel view without cancelOnTouch";
    Turn();
    EXPECT_EQ(1.0f, player->currentPlaybackRate());
    EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden()) << "the player's controls show it";

    // Everything but the pause is undone within this call: the context is no longer current, the
    // controller is dismissed and the status bar is restored. Only the engine waits for the turn
    // below.
    player->SimulatePlaybackEnded();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(nullptr, root()->presentedViewController()) << "dismissed";
    EXPECT_EQ(nullptr, context->movieController());
    EXPECT_TRUE(UIApplication::sharedApplication()->isStatusBarHidden()) << "as the property list declares";
    EXPECT_EQ(kPlayerPaused, GetPlayerPause()) << "until the controller's view has disappeared";
    Turn();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

// Each row runs a whole game with one movie, acts on it, and checks either that all of it was
// taken down or that the movie goes on undisturbed.
TEST_F(MoviePlayerTest, OnlyTheCancelViewThePlayersControlsTheEndOrAStopEndAMovie)
{
    struct Case {
        const char* what;
        bool cancelOnTouch;
        int controlStyle;
        // The actions read `context` when they are called, not when the table is built, so the
        // table can exist before any movie does.
        std::function<void()> act;
        bool ends;
    } cases[] = {
        {"a touch with cancelOnTouch", true, MPMovieControlStyleNone,
         [this] { Tap(CGPointMake(20.0f, 500.0f)); }, true},
        {"a touch without it", false, MPMovieControlStyleFullscreen,
         [this] { Tap(CGPointMake(20.0f, 500.0f)); }, false},
        {"the Done control", false, MPMovieControlStyleFullscreen,
         [this] { EXPECT_TRUE(context->moviePlayer()->SimulateDoneButton()); }, true},
        {"no Done control without controls", false, MPMovieControlStyleNone,
         [this] { EXPECT_FALSE(context->moviePlayer()->SimulateDoneButton()); }, false},
        {"leaving full screen", false, MPMovieControlStyleFullscreen,
         [this] { context->moviePlayer()->SimulateExitFullscreen(); }, true},
        {"StopCurrentMovie", false, MPMovieControlStyleFullscreen, [] { StopCurrentMovie(); }, true},
        {"resigning active", false, MPMovieControlStyleFullscreen,
         [this] { controller->applicationWillResignActive(UIApplication::sharedApplication()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp() runs once for the whole table, so each row starts its own game and calls
        // TearDown() itself at the end. The framework calls TearDown() once more after the last
        // row, so it has to bear being run twice in a row.
        StartGame();
        Show(c.cancelOnTouch, c.controlStyle);
        if (c.cancelOnTouch) {
            ASSERT_NE(nullptr, context->auxView());
            // The last subview is the frontmost, so the cancel view gets a touch before the
            // movie's own view does.
            EXPECT_EQ(context->auxView(), window()->subviews().back()) << "on top of the movie";
            EXPECT_FLOAT_EQ(568.0f, context->auxView()->frame().size.height) << "the window's frame";
            EXPECT_EQ(0.0f, context->auxView()->backgroundColor()[3]) << "clear";
        }
        // Fetched before the action, because an ended movie's context no longer gives its
        // controller. The pointer may be used after the end, but only up to the next Turn().
        MPMoviePlayerController* player = context->moviePlayer();
        c.act();
        EXPECT_EQ(!c.ends, MoviePlayerContext::isPlaying());
        EXPECT_EQ(!c.ends, root()->presentedViewController() != nullptr);
        if (c.ends) {
            EXPECT_EQ(MPMoviePlaybackStateStopped, player->playbackState()) << "the player is alive until it went";
            EXPECT_EQ(nullptr, context->auxView());
            // Looks for the view by its class in the window itself, since a context that merely
            // forgot its pointer would pass the check above.
            EXPECT_EQ(window()->subviews().end(),
                      std::find_if(window()->subviews().begin(), window()->subviews().end(),
                                   [](UIView* view) { return dynamic_cast<CancelMovieView*>(view) != nullptr; }));
        } else {
            EXPECT_EQ(1.0f, player->currentPlaybackRate());
        }
        Turn();
        EXPECT_EQ(c.ends ? kPlayerRunning : kPlayerPaused, GetPlayerPause());
        TearDown();
    }
}

TEST_F(MoviePlayerTest, TheStatusBarReturnsToTheStateThePropertyListDeclares)
{
    struct Case {
        const char* info;
        bool hidden;
    } cases[] = {{"UIStatusBarHidden = YES\n", true}, {"UIStatusBarHidden = NO\n", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        StartGame(c.info);
        Show(false);
        // Sets the bar to the opposite of what the row expects, so an end that leaves the bar as
        // it is fails. With YES declared, the bar is shown here and must be hidden again
        // afterwards.
        UIApplication::sharedApplication()->setStatusBarHidden(!c.hidden);
        context->moviePlayer()->SimulatePlaybackEnded();
        EXPECT_EQ(c.hidden, UIApplication::sharedApplication()->isStatusBarHidden());
        TearDown();
    }
}

TEST_F(MoviePlayerTest, APinchDoesNotZoomTheMovie)
{
    StartGame();
    // The player's own pinch zooms a movie shown without the shell's controller.
    std::unique_ptr<MPMoviePlayerController> bare = MPMoviePlayerController::Create(kMovieURL);
    // Fills the window, so that both fingers of Pinch() land on the movie.
    bare->view()->setFrame(window()->bounds());
    window()->addSubview(bare->view());
    Pinch();
    // Shows that the simulated pinch really zooms. Without it, the check that the shell's movie
    // stays at AspectFit could pass because the pinch did nothing.
    EXPECT_EQ(MPMovieScalingModeAspectFill, bare->scalingMode());
    bare->view()->removeFromSuperview();

    Show(false);
    MPMoviePlayerController* player = context->moviePlayer();
    // A distinct type, though it adds nothing, since the player's own recognizer is to be told
    // from others by its exact class.
    class OwnPinch : public UIPinchGestureRecognizer {
    public:
        using UIPinchGestureRecognizer::UIPinchGestureRecognizer;
    } own([](UIGestureRecognizer&) {});
    player->view()->addGestureRecognizer(&own);
    Pinch();
    EXPECT_EQ(MPMovieScalingModeAspectFit, player->scalingMode());
    EXPECT_FALSE(player->pinchGestureRecognizer()->isEnabled());
    EXPECT_TRUE(own.isEnabled()) << "subclasses are left alone";
    EXPECT_TRUE(MoviePlayerContext::isPlaying()) << "touches do not end it";
    // `own` lives on the stack while the movie's view stays until TearDown(), so the view must let
    // go of it here.
    player->view()->removeGestureRecognizer(&own);
}

TEST_F(MoviePlayerTest, AnAudioRouteChangeDoesNotStopTheMovie)
{
    StartGame();
    std::unique_ptr<MPMoviePlayerController> bare = MPMoviePlayerController::Create(kMovieURL);
    // A plain player that plays beside the movie. It is there to prove that the route change does
    // pause players, so that the movie playing on means something.
    bare->play();
    Show(false);
    AVAudioSession::sharedInstance().SimulateRouteChange();
    EXPECT_EQ(MPMoviePlaybackStatePaused, bare->playbackState()) << "the system pauses on a route change";
    EXPECT_EQ(MPMoviePlaybackStatePlaying, context->moviePlayer()->playbackState()) << "the movie plays on";
}

TEST_F(MoviePlayerTest, TheMovieTurnsByTheEnginesRulesAndTellsTheEngineView)
{
    StartGame();
    Show(false);
    OrvelVideoViewController* movie = context->movieController();
    // The request comes before the device turns, as it decides what the turn may do. With 1
    // requested, turning to landscape leaves the movie at 1; with 5 requested below, turning
    // upside down takes it to 2, and the engine's view follows.
    GetScreenManagerIPhone().RequestOrientation(1);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationLandscapeRight);
    EXPECT_EQ(1, movie->interfaceOrientation()) << "a fixed engine orientation keeps the movie upright";

    GetScreenManagerIPhone().RequestOrientation(5);
    UIDevice::currentDevice().RotateTo(UIDeviceOrientationPortraitUpsideDown);
    EXPECT_EQ(2, movie->interfaceOrientation());
    EXPECT_EQ(2, controller->orvelView()->contentOrientation()) << "the engine view heard the turn";
}

TEST_F(MoviePlayerTest, AMovieThatCannotBeMadeEndsAndTheEngineRuns)
{
    struct Case {
        const char* what;
        int refusals;
        const char* url;
    } cases[] = {{"no controller", 1, kMovieURL}, {"no player for the URL", 0, "no url"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        // The first row refuses one controller. The second refuses none and fails on its URL
        // instead.
        MPMoviePlayerViewController::SimulateCreationFailures(c.refusals);
        Start(true, MPMovieControlStyleFullscreen, c.url);
        // One turn is enough here: the failure comes where the movie would have been presented,
        // and no controller has to disappear before the engine resumes.
        Turn();
        EXPECT_FALSE(MoviePlayerContext::isPlaying());
        EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
        EXPECT_EQ(kPlayerRunning, GetPlayerPause());
        EXPECT_EQ(nullptr, root()->presentedViewController());
        EXPECT_EQ(nullptr, context->auxView());
        TearDown();
    }
}

TEST_F(MoviePlayerTest, StoppingWithoutAMovieAndReleasingAShownOne)
{
    StartGame();
    // The engine is paused by something other than a movie. Stopping must not resume it, which a
    // stop that always lifted the pause would do.
    SetPlayerPause(kPlayerPaused);
    StopCurrentMovie();
    EXPECT_EQ(kPlayerPaused, GetPlayerPause()) << "nothing happens without a movie";
    SetPlayerPause(kPlayerRunning);
    StopCurrentMovie();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());

    Show(false);
    // The class keeps track of the current context without owning it, so dropping this reference
    // destroys it and ends the movie.
    context.reset();
    EXPECT_FALSE(MoviePlayerContext::isPlaying()) << "a released context finishes its movie";
    EXPECT_EQ(nullptr, MoviePlayerContext::currentPlayingContext());
    EXPECT_EQ(nullptr, root()->presentedViewController());
    Turn();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}
}
