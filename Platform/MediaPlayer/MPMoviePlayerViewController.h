// The view controller that shows a movie player full screen: its view holds the player's view.
// Once on the screen the movie plays, and with controls the status bar shows. The system's side can
// refuse to make controllers (a test says how many creations fail). Main thread only.
#pragma once

#include "Platform/MediaPlayer/MPMoviePlayerController.h"
#include "Platform/UIKit/UIViewController.h"

#include <memory>
#include <string>

class MPMoviePlayerViewController : public UIViewController {
public:
    /// A controller of class `Controller` (this one or a subclass made from a content URL);
    /// null when the system refuses. Its movie player is null when none can be made for the URL.
    template <class Controller>
    static std::shared_ptr<Controller> initWithContentURL(const std::string& contentURL)
    {
        if (ConsumeSimulatedCreationFailure())
            return nullptr;
        return std::make_shared<Controller>(contentURL);
    }

    explicit MPMoviePlayerViewController(const std::string& contentURL);
    ~MPMoviePlayerViewController() override;

    MPMoviePlayerController* moviePlayer() const { return m_MoviePlayer.get(); }

    void viewDidAppear(bool animated) override;

    /// The system's side: the next `count` creations fail.
    static void SimulateCreationFailures(int count);

private:
    static bool ConsumeSimulatedCreationFailure();

    std::unique_ptr<MPFillingView> m_View;
    std::unique_ptr<MPMoviePlayerController> m_MoviePlayer;
};
