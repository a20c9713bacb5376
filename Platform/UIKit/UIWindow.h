// A window: the root view of one screen's hierarchy, with its root view controller. The key
// window follows the device's orientation when its frontmost controller allows it. The
// system's side hands touches to windows.
#pragma once

#include "Platform/UIKit/UIView.h"

#include <memory>

/// The view rotation of an interface orientation: 2 is a half turn, 3 a quarter turn one way
/// and 4 the other; any other value is the identity.
CGAffineTransform InterfaceRotation(int orientation);

class UIScreen;
class UIViewController;

class UIWindow : public UIView {
public:
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    UIScreen* screen() const { return m_Screen; }
    void setScreen(UIScreen* screen) { m_Screen = screen; }
    UIViewController* rootViewController() const { return m_RootViewController; }
    /// Not owned. The system asks the new controller for its status-bar appearance.
    void setRootViewController(UIViewController* controller);

    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static UIWindow* keyWindow();
    /// Every window alive, in the order they were made.
    static const std::vector<UIWindow*>& AllWindows();

    UIWindow* window() const override { return const_cast<UIWindow*>(this); }

    /// The system's side of a device turn, asked of the frontmost controller: the root
    /// controller or the one presented over it. Before system 6.0 its
    /// shouldAutorotateToInterfaceOrientation decides; from 6.0 on shouldAutorotate and its
    /// supported orientations together with the application's. When allowed the controller
    /// hears willRotate, the interface orientation of every controller on the window and the
    /// status bar change, their views are laid out for the new orientation (before 8.0 the
    /// window turns them with a transform, from 8.0 on the window's own bounds turn) and it
    /// hears didRotate. True when it rotated.
    bool AutorotateToDeviceOrientation(int orientation);

    /// The system's side of a finger on the screen: a touch that begins at `point` (window
    /// coordinates) in the view the hit test finds there; null when no view is hit.
    std::unique_ptr<UITouch> BeginTouch(CGPoint point, double timestamp);
    /// Delivers the touches that changed (each in the phase it is in now) as the system does:
    /// first to the enabled recognizers of each touch's view and its superviews, then to each
    /// touch's view; `allTouches` is every touch that is down.
    void sendEvent(const UITouchSet& changedTouches, const UITouchSet& allTouches);

private:
    void LayOutViewForOrientation(UIView* view, int orientation, int systemMajorVersion);

    UIScreen* m_Screen = nullptr;
    UIViewController* m_RootViewController = nullptr;
    CGSize m_PortraitSize;
};
