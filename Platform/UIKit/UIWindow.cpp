// One key window at a time; a destroyed key window leaves none. Autorotation of the key
// window's root controller.
#include "Platform/UIKit/UIWindow.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIViewController.h"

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
const double kRotationDuration = 0.3;

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

void UpdateStatusBarAppearance(UIViewController* controller)
{
    UIApplication* application = UIApplication::sharedApplication();
    if (application == nullptr || controller == nullptr || UIDevice::currentDevice().systemMajorVersion() < 7)
        return;
    application->setStatusBarHidden(controller->prefersStatusBarHidden());
    application->setStatusBarStyle(controller->preferredStatusBarStyle());
}
}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame), m_PortraitSize(frame.size) {}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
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
    if (controller == nullptr || orientation < 1 || orientation > 4 || orientation == controller->interfaceOrientation())
        return false;
    UIApplication* application = UIApplication::sharedApplication();
    int systemMajorVersion = UIDevice::currentDevice().systemMajorVersion();
    bool allowed = false;
    if (systemMajorVersion >= 6) {
        unsigned mask = controller->supportedInterfaceOrientations();
        if (application != nullptr && application->delegate() != nullptr)
            mask &= application->delegate()->applicationSupportedInterfaceOrientationsForWindow(application, this);
        allowed = (mask & (1u << orientation)) != 0 && controller->shouldAutorotate();
    } else {
        allowed = controller->shouldAutorotateToInterfaceOrientation(orientation);
    }
    if (!allowed)
        return false;

    int from = controller->interfaceOrientation();
    controller->willRotateToInterfaceOrientation(orientation, kRotationDuration);
    controller->setInterfaceOrientation(orientation);
    if (application != nullptr)
        application->setStatusBarOrientation(orientation);
    LayOutRootViewForOrientation(orientation, systemMajorVersion);
    controller->didRotateFromInterfaceOrientation(from);
    return true;
}

void UIWindow::LayOutRootViewForOrientation(int orientation, int systemMajorVersion)
{
    CGSize size = IsLandscape(orientation) ? CGSizeMake(m_PortraitSize.height, m_PortraitSize.width) : m_PortraitSize;
    UIView* view = m_RootViewController->view();
    if (systemMajorVersion >= 8)
        setBounds(CGRectMake(0.0f, 0.0f, size.width, size.height));
    if (view == nullptr)
        return;
    view->setTransform(systemMajorVersion >= 8 ? CGAffineTransformIdentity : InterfaceRotation(orientation));
    view->setBounds(CGRectMake(0.0f, 0.0f, size.width, size.height));
    view->layoutSubviews();
}
