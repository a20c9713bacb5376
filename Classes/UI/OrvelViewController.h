// The root view controllers of the engine view.
#pragma once

#include "Platform/UIKit/UIViewController.h"

class OrvelView;

class OrvelViewControllerBase : public UIViewController {
public:
    void assignOrvelView(OrvelView* view) { m_OrvelView = view; }
    OrvelView* orvelView() const { return m_OrvelView; }

private:
    OrvelView* m_OrvelView = nullptr;
};

class OrvelDefaultViewController : public OrvelViewControllerBase {
};
