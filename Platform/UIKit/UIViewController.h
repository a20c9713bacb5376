// A view controller: its view (not owned), its interface orientation (1 portrait, 2 upside
// down, 3 landscape right, 4 landscape left) and the questions the system asks it about
// rotation and the status bar, with the platform's default answers. Main thread only.
#pragma once

#include "Platform/UIKit/NSObject.h"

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

class UIViewController : public NSObject {
public:
    UIView* view() const { return m_View; }
    void setView(UIView* view) { m_View = view; }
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

private:
    UIView* m_View = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
