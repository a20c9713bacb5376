// One key window at a time; a destroyed key window leaves none. Autorotation of the key
// window's frontmost controller, and touch delivery.
#include "Platform/UIKit/UIWindow.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"

#include <algorithm>

// Keeps two file-level records, the key window and the list of live windows, which the
// constructor, the destructor and makeKeyAndVisible maintain. A device turn goes to the frontmost
// controller for permission, then through the whole chain of presented controllers from the root
// up, so that all of them end in the same orientation. Touches start in BeginTouch, which binds
// one to the view it hits, and come back through sendEvent, which serves gesture recognizers
// before views.
CGAffineTransform InterfaceRotation(int orientation)
{
    const float kPi = 3.14159265358979f;
    switch (orientation) {
    case 2:
        return CGAffineTransformMakeRotation(kPi);
    case 3:
        return CGAffineTransformMakeRotation(kPi / 2.0f);
    case 4:
        return CGAffineTransformMakeRotation(-kPi / 2.0f);
    default:
        return CGAffineTransformIdentity;
    }
}

namespace {
UIWindow* s_KeyWindow = nullptr;
std::vector<UIWindow*> s_Windows;
const double kRotationDuration = 0.3;

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

// With no application, a null controller or a system before 7, the status bar keeps the settings
// it had.
void UpdateStatusBarAppearance(UIViewController* controller)
{
    UIApplication* application = UIApplication::sharedApplication();
    if (application == nullptr || controller == nullptr || UIDevice::currentDevice().systemMajorVersion() < 7)
        return;
    application->setStatusBarHidden(controller->prefersStatusBarHidden());
    application->setStatusBarStyle(controller->preferredStatusBarStyle());
}
}

// The size given here is kept as the portrait size, and every later layout is derived from it
// rather than from the current bounds. A 320x568 window therefore becomes 568x320 and returns to
// 320x568 without swapping twice.
UIWindow::UIWindow(const CGRect& frame) : UIView(frame), m_PortraitSize(frame.size)
{
    s_Windows.push_back(this);
}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
    // The list holds plain pointers, so a window must leave it before its memory goes.
    s_Windows.erase(std::remove(s_Windows.begin(), s_Windows.end(), this), s_Windows.end());
}

const std::vector<UIWindow*>& UIWindow::AllWindows()
{
    return s_Windows;
}

void UIWindow::setRootViewController(UIViewController* controller)
{
    m_RootViewController = controller;
    UpdateStatusBarAppearance(controller);
}

void UIWindow::makeKeyAndVisible()
{
    s_KeyWindow = this;
    setHidden(false);
}

bool UIWindow::isKeyWindow() const
{
    return s_KeyWindow == this;
}

UIWindow* UIWindow::keyWindow()
{
    return s_KeyWindow;
}

bool UIWindow::AutorotateToDeviceOrientation(int orientation)
{
    UIViewController* controller = m_RootViewController;
    // If the root presents A and A presents B, B is the one asked; the root and A have no say.
    while (controller != nullptr && controller->presentedViewController() != nullptr)
        controller = controller->presentedViewController();
    // The range check comes before the shift by `orientation` below, and an orientation the
    // controller already has ends here without a question or a callback.
    if (controller == nullptr || orientation < 1 || orientation > 4 || orientation == controller->interfaceOrientation())
        return false;
    UIApplication* application = UIApplication::sharedApplication();
    int systemMajorVersion = UIDevice::currentDevice().systemMajorVersion();
    bool allowed = false;
    if (systemMajorVersion >= 6) {
        unsigned mask = controller->supportedInterfaceOrientations();
        if (application != nullptr && application->delegate() != nullptr)
            mask &= application->delegate()->applicationSupportedInterfaceOrientationsForWindow(application, this);
        // Turning to 3 tests bit 8: a mask of 30 contains it, a portrait-only mask of 2 does not.
        // shouldAutorotate is asked only once the mask has passed.
        allowed = (mask & (1u << orientation)) != 0 && controller->shouldAutorotate();
    } else {
        allowed = controller->shouldAutorotateToInterfaceOrientation(orientation);
    }
    if (!allowed)
        return false;

    // Read before the loop below overwrites it, since didRotate reports the old orientation.
    int from = controller->interfaceOrientation();
    controller->willRotateToInterfaceOrientation(orientation, kRotationDuration);
    if (application != nullptr)
        application->setStatusBarOrientation(orientation);
    if (systemMajorVersion >= 8) {
        CGSize size = IsLandscape(orientation) ? CGSizeMake(m_PortraitSize.height, m_PortraitSize.width) : m_PortraitSize;
        setBounds(CGRectMake(0.0f, 0.0f, size.width, size.height));
    }
    // Runs between willRotate and didRotate, so the first still sees the old orientation and the
    // second finds every view laid out.
    for (UIViewController* shown = m_RootViewController; shown != nullptr; shown = shown->presentedViewController()) {
        shown->setInterfaceOrientation(orientation);
        LayOutViewForOrientation(shown->view(), orientation, systemMajorVersion);
    }
    controller->didRotateFromInterfaceOrientation(from);
    return true;
}

void UIWindow::LayOutViewForOrientation(UIView* view, int orientation, int systemMajorVersion)
{
    CGSize size = IsLandscape(orientation) ? CGSizeMake(m_PortraitSize.height, m_PortraitSize.width) : m_PortraitSize;
    // A controller without a view still takes the new orientation; only its layout is skipped.
    if (view == nullptr)
        return;
    // The bounds are swapped for landscape on every system. Before 8 the window stays 320x480, so
    // a 480x320 view needs the quarter turn to cover it; from 8 on the window itself is 480x320
    // and the view needs none.
    view->setTransform(systemMajorVersion >= 8 ? CGAffineTransformIdentity : InterfaceRotation(orientation));
    view->setBounds(CGRectMake(0.0f, 0.0f, size.width, size.height));
    view->layoutSubviews();
}

std::unique_ptr<UITouch> UIWindow::BeginTouch(CGPoint point, double timestamp)
{
    UIView* view = hitTest(point);
    if (view == nullptr)
        return nullptr;
    // The point in the hit view's coordinates, through the frames down to it.
    std::vector<const UIView*> chain;
    // The window is left out because `point` is already in its coordinates; a hit on the window
    // itself leaves the chain empty and the point unchanged.
    for (const UIView* v = view; v != nullptr && v != this; v = v->superview())
        chain.push_back(v);
    for (auto v = chain.rbegin(); v != chain.rend(); ++v) {
        // With frames at (20, 30) and then (10, 5) and bounds at zero, the point (100, 50) becomes
        // (80, 20) and then (70, 15). A bounds origin is added back, as in a scrolled view.
        point.x -= (*v)->frame().origin.x - (*v)->bounds().origin.x;
        point.y -= (*v)->frame().origin.y - (*v)->bounds().origin.y;
    }
    return std::unique_ptr<UITouch>(new UITouch(view, point, timestamp));
}

void UIWindow::sendEvent(const UITouchSet& changedTouches, const UITouchSet& allTouches)
{
    const UIEvent event(allTouches);
    for (UITouch* touch : changedTouches) {
        // Recognizers get one touch per call, whereas views get touches grouped by phase.
        const UITouchSet one(1, touch);
        for (UIGestureRecognizer* recognizer : touch->gestureRecognizers()) {
            if (recognizer->isEnabled())
                SendTouchesForPhase(*recognizer, touch->phase(), one, &event);
        }
    }
    // One call per view and phase, in the order the views first appear; a handler may take its
    // view away, so nothing is read of a view after its call.
    struct Delivery {
        UIView* view;
        UITouchPhase phase;
        UITouchSet touches;
    };
    std::vector<Delivery> deliveries;
    for (UITouch* touch : changedTouches) {
        if (touch->view() == nullptr || touch->phase() == UITouchPhaseStationary)
            continue;
        // Two moved touches and one ended touch on the same view make two deliveries: one with
        // both moved touches, one with the ended touch.
        auto found = std::find_if(deliveries.begin(), deliveries.end(), [touch](const Delivery& delivery) {
            return delivery.view == touch->view() && delivery.phase == touch->phase();
        });
        if (found != deliveries.end())
            found->touches.push_back(touch);
        else
            deliveries.push_back(Delivery{touch->view(), touch->phase(), UITouchSet(1, touch)});
    }
    for (const Delivery& delivery : deliveries)
        SendTouchesForPhase(*delivery.view, delivery.phase, delivery.touches, &event);
}
