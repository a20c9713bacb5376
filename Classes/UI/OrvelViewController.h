// The root view controllers of the engine view, and the rotation and status-bar rules the
// shell gives the platform's view controllers: which interface orientations the engine's
// requested orientation allows (Screen manager: 5 lets the allowed orientations rotate, 1..4
// fixes one) and how the property list's "UIStatusBarHidden" and "UIStatusBarStyle" show
// the status bar. Main thread only.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class OrvelView;

/// Before system 6.0: with automatic rotation whether the orientation's bit is allowed,
/// otherwise whether it is the requested orientation.
bool OrvelShouldAutorotateToInterfaceOrientation(int orientation);
/// Automatic rotation: the masks of the allowed orientations; 1..4: that orientation's
/// mask; anything else portrait (2).
unsigned OrvelSupportedInterfaceOrientations();
/// Only automatic rotation lets UIKit rotate.
bool OrvelShouldAutorotate();
/// "UIStatusBarHidden" as a bool; hidden when the key is absent.
bool OrvelPrefersStatusBarHidden();
/// 1 (light content) for "UIStatusBarStyleBlackOpaque" and "UIStatusBarStyleBlackTranslucent",
/// else 0.
int OrvelPreferredStatusBarStyle();

/// Forwards UIKit's rotations to the engine view.
class OrvelViewControllerBase : public UIViewController {
public:
    /// Not retained.
    void assignOrvelView(OrvelView* view) { m_OrvelView = view; }
    OrvelView* orvelView() const { return m_OrvelView; }

    /// Animations only when the player settings leave rotation to the system; then the
    /// engine view hears the coming orientation.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    /// Lays its view out, lets the engine view finish the rotation, animations on again.
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

private:
    OrvelView* m_OrvelView = nullptr;
};

/// The default root controller: the rotation and status-bar rules above (the first only
/// before system 6.0).
class OrvelDefaultViewController : public OrvelViewControllerBase {
public:
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    unsigned supportedInterfaceOrientations() override { return OrvelSupportedInterfaceOrientations(); }
    bool shouldAutorotate() override { return OrvelShouldAutorotate(); }
    bool prefersStatusBarHidden() override { return OrvelPrefersStatusBarHidden(); }
    int preferredStatusBarStyle() override { return OrvelPreferredStatusBarStyle(); }
};
