// The platform's default rotation answers, the re-evaluation of the device orientation,
// full-screen presentation and the responder chain of controllers.
#include "Platform/UIKit/UIViewController.h"

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIWindow.h"

// Links controllers to their views and to one another for presentation. A presenter owns the
// presented controller through a shared pointer, while the way back is a raw pointer that is
// cleared whenever the link ends. Presenting puts the view into a window and reports the
// appearance; dismissing undoes the links and the view before reporting the disappearance.
// Animated calls report through the main run loop, others at once.
UIViewController::~UIViewController()
{
    if (m_Presented) {
        if (m_Presented->view() != nullptr)
            m_Presented->view()->removeFromSuperview();
        m_Presented->m_Presenting = nullptr;
        m_Presented.reset();
    }
    if (m_View != nullptr && m_View->viewController() == this)
        m_View->SetViewController(nullptr);
}

void UIViewController::setView(UIView* view)
{
    // The old view's back pointer is cleared only while it still names this controller; another
    // controller may have taken the view over.
    if (m_View != nullptr && m_View->viewController() == this)
        m_View->SetViewController(nullptr);
    m_View = view;
    if (view != nullptr)
        view->SetViewController(this);
}

unsigned UIViewController::supportedInterfaceOrientations()
{
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiomPad
               ? UIInterfaceOrientationMaskAll
               : UIInterfaceOrientationMaskAllButUpsideDown;
}

void UIViewController::attemptRotationToDeviceOrientation()
{
    if (UIWindow* window = UIWindow::keyWindow())
        window->AutorotateToDeviceOrientation(UIDevice::currentDevice().orientation());
}

bool UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    // One presentation at a time on either side: refused for null, for itself, when already
    // presenting, or when the other is already presented.
    if (!controller || controller.get() == this || m_Presented || controller->m_Presenting != nullptr)
        return false;
    m_Presented = controller;
    controller->m_Presenting = this;
    UIWindow* window = m_View != nullptr ? m_View->window() : nullptr;
    // A controller whose view is in no window falls back to the key window. With neither, the
    // presentation is still recorded but no view is shown.
    if (window == nullptr)
        window = UIWindow::keyWindow();
    if (window != nullptr && controller->view() != nullptr) {
        controller->view()->setFrame(window->bounds());
        window->addSubview(controller->view());
    }
    if (!animated) {
        controller->viewDidAppear(false);
        return true;
    }
    // A weak pointer, so the pending call does not keep the controller alive; a controller
    // dismissed in the meantime gets no viewDidAppear.
    std::weak_ptr<UIViewController> weak = controller;
    NSRunLoop::mainRunLoop()->PerformAfterDelay(
        [weak]() {
            std::shared_ptr<UIViewController> presented = weak.lock();
            if (presented && presented->m_Presenting != nullptr)
                presented->viewDidAppear(true);
        },
        0.0);
    return true;
}

void UIViewController::dismissViewControllerAnimated(bool animated)
{
    if (!m_Presented) {
        // With nothing presented, the request goes to the presenter, so a controller can dismiss
        // itself. If A presents B, calling this on B makes A dismiss B.
        if (m_Presenting != nullptr)
            m_Presenting->dismissViewControllerAnimated(animated);
        return;
    }
    // The local pointer keeps the controller alive until its callback, though the presenter has
    // let go.
    std::shared_ptr<UIViewController> presented = std::move(m_Presented);
    m_Presented.reset();
    presented->m_Presenting = nullptr;
    if (presented->view() != nullptr)
        presented->view()->removeFromSuperview();
    if (!animated) {
        presented->viewDidDisappear(false);
        return;
    }
    // The strong capture holds the controller until viewDidDisappear has run.
    NSRunLoop::mainRunLoop()->PerformAfterDelay([presented]() { presented->viewDidDisappear(true); }, 0.0);
}

UIResponder* UIViewController::nextResponder() const
{
    // Skips the controller's own view, which has already passed the touches on.
    return m_View != nullptr ? m_View->superview() : nullptr;
}
