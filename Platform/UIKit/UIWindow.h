// A window: the root view of one screen's hierarchy, with its root view controller. The key
// window follows the device's orientation when its root controller allows it.
#pragma once

#include "Platform/UIKit/UIView.h"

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

    UIWindow* window() const override { return const_cast<UIWindow*>(this); }

    /// The system's side of a device turn. Before system 6.0 the root controller's
    /// shouldAutorotateToInterfaceOrientation decides; from 6.0 on shouldAutorotate and its
    /// supported orientations together with the application's. When allowed the controller
    /// hears willRotate, its interface orientation and the status bar change, its view is laid
    /// out for the new orientation (before 8.0 the window turns the view with a transform,
    /// from 8.0 on the window's own bounds turn) and it hears didRotate. True when it rotated.
    bool AutorotateToDeviceOrientation(int orientation);

private:
    void LayOutRootViewForOrientation(int orientation, int systemMajorVersion);

    UIScreen* m_Screen = nullptr;
    UIViewController* m_RootViewController = nullptr;
    CGSize m_PortraitSize;
};
