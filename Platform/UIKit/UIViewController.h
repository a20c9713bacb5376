// A view controller: its view (not owned) and its interface orientation (1 portrait, 2 upside
// down, 3 landscape right, 4 landscape left).
#pragma once

#include "Platform/UIKit/NSObject.h"

class UIView;

class UIViewController : public NSObject {
public:
    UIView* view() const { return m_View; }
    void setView(UIView* view) { m_View = view; }
    int interfaceOrientation() const { return m_InterfaceOrientation; }
    void setInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    bool wantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void setWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

private:
    UIView* m_View = nullptr;
    int m_InterfaceOrientation = 1;
    bool m_WantsFullScreenLayout = false;
};
