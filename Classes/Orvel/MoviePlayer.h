// Full-screen movies: a context plays one movie with the platform's movie player, inside the
// shell's video view controller presented over the root view controller, with a background
// colour, control style and scaling mode, and optionally a clear full-window view that ends
// the movie at the first touch. The engine is paused while a movie plays and resumes when the
// controller's view disappears. One movie at a time; the class keeps the playing context.
// Nothing in the system starts a movie; resigning active stops one. Main thread only.
#pragma once

#include "Platform/MediaPlayer/MPMoviePlayerViewController.h"
#include "Platform/UIKit/UIView.h"
#include "Runtime/Core/Math/ColorRGBA.h"

#include <memory>
#include <string>

class MoviePlayerContext;

/// Clear and full-window: the first touch that ends on it stops its movie.
class CancelMovieView : public UIView {
public:
    explicit CancelMovieView(const CGRect& frame) : UIView(frame) {}
    MoviePlayerContext* moviePlayerContext() const { return m_Context; }
    /// Not retained.
    void setMoviePlayerContext(MoviePlayerContext* context) { m_Context = context; }

    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;

private:
    MoviePlayerContext* m_Context = nullptr;
};

/// The movie player's controller with the shell's rotation rules, forwarding rotations to the
/// engine view, keeping pinches from zooming the movie and resuming the engine when it goes.
class OrvelVideoViewController : public MPMoviePlayerViewController {
public:
    using MPMoviePlayerViewController::MPMoviePlayerViewController;

    /// The first call gives the class the shell's rotation answers (those of the root view
    /// controllers); until then it answers as the platform's controller does. Later calls do
    /// nothing.
    static void Initialize();

    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    unsigned supportedInterfaceOrientations() override;
    bool shouldAutorotate() override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void viewDidDisappear(bool animated) override;
};

class MoviePlayerContext : public std::enable_shared_from_this<MoviePlayerContext> {
public:
    /// Becomes the playing context and pauses the engine; the movie starts on the next turn of
    /// the main run loop, which holds the context until then. `movieControlMode` and
    /// `scalingMode` are the platform's control-style and scaling-mode values.
    static std::shared_ptr<MoviePlayerContext> initAndPlay(const std::string& url, const ColorRGBA& backgroundColor,
                                                           int movieControlMode, int scalingMode, bool cancelOnTouch);
    /// Finishes a movie it still shows and stops being the playing context.
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void actuallyStartTheMovie(const std::string& url);
    /// Takes the movie away: the cancel view, the player's playback and observations, the
    /// presented controller. The engine resumes when the controller's view has disappeared.
    void finish();
    void stop() { finish(); }

    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    /// The movie ended or left full screen: finish, then the status bar as the application's
    /// property list declares it.
    void moviePlayBackDidFinish();
    /// Playback resumes after an audio route change.
    void audioRouteChanged();

    MPMoviePlayerController* moviePlayer() const { return m_MoviePlayer; }
    OrvelVideoViewController* movieController() const { return m_MovieController.get(); }
    UIView* auxView() const { return m_AuxView.get(); }
    const ColorRGBA& backgroundColor() const { return m_BackgroundColor; }

private:
    MoviePlayerContext() = default;

    /// Belongs to the controller.
    MPMoviePlayerController* m_MoviePlayer = nullptr;
    std::shared_ptr<OrvelVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_AuxView;
    int m_MovieControlMode = 0;
    ColorRGBA m_BackgroundColor;
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
};

/// Stops the playing movie; nothing without one.
void StopCurrentMovie();
