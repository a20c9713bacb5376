// A window: the root view of one screen's hierarchy, with its root view controller.
#pragma once

#include "Platform/UIKit/UIView.h"

class UIScreen;
class UIViewController;

class UIWindow : public UIView {
public:
    explicit UIWindow(const CGRect& frame);
    ~UIWindow() override;

    UIScreen* screen() const { return m_Screen; }
    void setScreen(UIScreen* screen) { m_Screen = screen; }
    UIViewController* rootViewController() const { return m_RootViewController; }
    void setRootViewController(UIViewController* controller) { m_RootViewController = controller; }

    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static UIWindow* keyWindow();

    UIWindow* window() const override { return const_cast<UIWindow*>(this); }

private:
    UIScreen* m_Screen = nullptr;
    UIViewController* m_RootViewController = nullptr;
};
