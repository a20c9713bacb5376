// The game service's screens as records of what is on show.
#include "Platform/GameKit/GKViewControllers.h"

namespace {
// Not owned; the destructor and dismissFrom clear it.
GKGameCenterViewController* s_Presented = nullptr;
}

GKGameCenterViewController::~GKGameCenterViewController()
{
    // Otherwise GetPresented would return a deleted screen.
    if (s_Presented == this)
        s_Presented = nullptr;
}

void GKGameCenterViewController::presentFrom(UIViewController* presenter, bool animated)
{
    m_Presenter = presenter;
    s_Presented = this;
}

void GKGameCenterViewController::dismissFrom(UIViewController* presenter, bool animated)
{
    // A presenter can only take away the screen it presented itself.
    if (s_Presented != nullptr && s_Presented->m_Presenter == presenter)
        s_Presented = nullptr;
}

GKGameCenterViewController* GKGameCenterViewController::GetPresented()
{
    return s_Presented;
}

void GKGameCenterViewController::Close()
{
    // The screen stays recorded as on show; taking it away is left to dismissFrom.
    if (m_Delegate != nullptr)
        m_Delegate->viewControllerDidFinish(this);
}
