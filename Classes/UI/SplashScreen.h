// The splash screen: from launch until the first engine frame is shown, the main window shows
// the application's launch image in a view of its own, so that the hand-over from the
// system's launch image is seamless. On a phone it stays portrait; on an iPad it follows the
// interface orientation with the matching launch image. Main thread only.
#pragma once

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIViewController.h"

#include <string>

class UIWindow;

/// What the launch image's name depends on.
struct LaunchImageTraits {
    bool system70OrLater = false;
    bool isPad = false;
    float screenHeight = 0.0f;  ///< main screen bounds, points
    float screenScale = 1.0f;
    bool supportsPortrait = false;   ///< portrait or upside down
    bool supportsLandscape = false;  ///< either landscape
};

/// "LaunchImage" followed by "-700" (system 7.0 on), then "-Portrait" or "-Landscape" on an
/// iPad or "-568h" on a phone with a 568-point screen, then "@2x" (scale above 1) and "~ipad".
std::string LaunchImageName(int orientation, const LaunchImageTraits& traits);
/// The traits of this device and the property list's supported orientations.
LaunchImageTraits CurrentLaunchImageTraits();

class SplashScreen : public UIImageView {
public:
    explicit SplashScreen(const CGRect& frame) : UIImageView(frame) {}
    /// The one splash screen, or null when none is shown.
    static SplashScreen* Instance();

    /// Shows the launch image for the orientation; a missing file leaves no image.
    void updateOrientation(int orientation);
    void unloadImage() { setImage(nullptr); }
    /// The engine orientation of the loaded image; 0 until one is chosen.
    int splashImageOrient() const { return m_SplashImageOrient; }

private:
    int m_SplashImageOrient = 0;
};

class SplashScreenController : public UIViewController {
public:
    /// The one controller, or null when no splash is shown.
    static SplashScreenController* Instance();

    /// Reads the supported orientations, makes the splash screen the controller's view and the
    /// controller the window's root, and shows the launch image of the interface orientation.
    void create(UIWindow* window);

    /// Before system 6.0: whether the property list supports the orientation.
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    bool shouldAutorotate() override { return true; }
    /// The masks of the property list's supported orientations.
    unsigned supportedInterfaceOrientations() override;
    bool prefersStatusBarHidden() override;
    int preferredStatusBarStyle() override;
    /// An iPad loads the launch image of the coming orientation.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    /// A phone turns the splash back upright.
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
};

/// Shows the splash screen on the window (nothing when one is shown).
void ShowSplashScreen(UIWindow* window);
/// Removes the splash screen and releases it and its controller.
void DestroySplashScreen();

/// The property list's "UISupportedInterfaceOrientations", read when the controller is
/// created: portrait, upside down, landscape right, landscape left.
bool SplashSupportsOrientation(int orientation);
