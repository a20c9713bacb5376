// One key window at a time; a destroyed key window leaves none.
#include "Platform/UIKit/UIWindow.h"

namespace {
UIWindow* s_KeyWindow = nullptr;
}

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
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
