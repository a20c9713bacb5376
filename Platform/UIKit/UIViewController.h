// A view controller: its view (not owned), its interface orientation (1 portrait, 2 upside
// down, 3 landscape right, 4 landscape left), the questions the system asks it about
// rotation and the status bar with the platform's default answers, the controller it presents
// full screen over its window, and the touches its view passes on. Main thread only.
#pragma once

#include "Platform/UIKit/UIResponder.h"

#include <memory>

class UIView;

/// Interface-orientation masks: bit n for orientation n.
enum UIInterfaceOrientationMask {
    UIInterfaceOrientationMaskPortrait = 1 << 1,
    UIInterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    UIInterfaceOrientationMaskLandscapeRight = 1 << 3,
    UIInterfaceOrientationMaskLandscapeLeft = 1 << 4,
    UIInterfaceOrientationMaskAll = 30,
    UIInterfaceOrientationMaskAllButUpsideDown = 26,
};

enum UIStatusBarStyle { UIStatusBarStyleDefault = 0, UIStatusBarStyleLightContent = 1 };

class UIViewController : public UIResponder {
public:
    UIViewController() = default;
    /// Takes away, without callbacks, a controller it still presents.
    ~UIViewController() override;
    UIViewController(const UIViewController&) = delete;
    UIViewController& operator=(const UIViewController&) = delete;

    UIView* view() const { return m_View; }
    /// The view's next responder becomes this controller.
    void setView(UIView* view);
    int interfaceOrientation() const { return m_InterfaceOrientation; }
    void setInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    bool wantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void setWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    /// Asked before system 6.0 only. Default: portrait only.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1; }
    /// Asked from system 6.0 on. Default: all on an iPad, all but upside down on a phone.
    virtual unsigned supportedInterfaceOrientations();
    virtual bool shouldAutorotate() { return true; }
    virtual bool prefersStatusBarHidden() { return false; }
    virtual int preferredStatusBarStyle() { return UIStatusBarStyleDefault; }

    virtual void willRotateToInterfaceOrientation(int orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(int fromOrientation) {}

    /// Lets the key window rotate to the device's orientation when its controller now allows it.
    static void attemptRotationToDeviceOrientation();

    /// Shows `controller` over this controller's window (the key window when this one's view
    /// is in none): its view fills the window, in front. The presenter keeps the controller
    /// alive until its view has disappeared. False, doing nothing, when this controller already
    /// presents one or `controller` is presented already. An animated transition completes on
    /// the next turn of the main run loop (viewDidAppear then), a plain one at once.
    bool presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    /// Takes away the controller this one presents (or, called on a presented controller,
    /// itself): its view leaves the window now and viewDidDisappear follows as above.
    void dismissViewControllerAnimated(bool animated);
    UIViewController* presentedViewController() const { return m_Presented.get(); }
    UIViewController* presentingViewController() const { return m_Presenting; }

    virtual void viewDidAppear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}

    /// Touches a controller does not handle go to its view's superview.
    UIResponder* nextResponder() const override;

private:
    UIView* m_View = nullptr;
    std::shared_ptr<UIViewController> m_Presented;
    UIViewController* m_Presenting = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
