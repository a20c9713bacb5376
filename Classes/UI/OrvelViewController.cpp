// Rotation and status-bar rules, and the root controller's rotation callbacks.
#include "Classes/UI/OrvelViewController.h"

#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/Orientation.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/UIKit/MainBundle.h"

// Answers UIKit's questions about rotation and the status bar, and passes rotations on to the
// engine view. The rotation answers come from the screen manager's requested orientation at the
// time of the call, the status-bar answers from the property list. During a rotation the engine
// view first hears the new orientation, then the layout runs, and only then does the view finish
// the rotation.
bool OrvelShouldAutorotateToInterfaceOrientation(int orientation)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    int requested = screen.GetRequestedOrientation();
    if (requested == kAutoRotation)
        return AllowedOrientationBit(orientation) != 0 && screen.IsOrientationEnabled(AllowedOrientationBit(orientation));
    return orientation == requested;
}

unsigned OrvelSupportedInterfaceOrientations()
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    int requested = screen.GetRequestedOrientation();
    if (requested == kAutoRotation) {
        // Starts empty, so the result is 0 when no orientation is enabled.
        unsigned mask = 0;
        for (int orientation = 1; orientation <= 4; ++orientation) {
            if (screen.IsOrientationEnabled(AllowedOrientationBit(orientation)))
                mask |= InterfaceOrientationMask(orientation);
        }
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return InterfaceOrientationMask(requested);
    return InterfaceOrientationMask(1);
}

bool OrvelShouldAutorotate()
{
    return GetScreenManagerIPhone().GetRequestedOrientation() == kAutoRotation;
}

bool OrvelPrefersStatusBarHidden()
{
    const PropertyListValue& hidden = MainBundle::objectForInfoDictionaryKey("UIStatusBarHidden");
    return hidden.isNone() || hidden.boolValue();
}

int OrvelPreferredStatusBarStyle()
{
    const std::string& style = MainBundle::objectForInfoDictionaryKey("UIStatusBarStyle").stringValue();
    return style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}

void OrvelViewControllerBase::willRotateToInterfaceOrientation(int orientation, double duration)
{
    // Stays in force until didRotateFromInterfaceOrientation switches animations on again.
    UIView::setAnimationsEnabled(GetUseOSAutorotation());
    if (m_OrvelView != nullptr)
        m_OrvelView->willRotateTo(EngineOrientationFromInterface(orientation));
}

void OrvelViewControllerBase::didRotateFromInterfaceOrientation(int fromOrientation)
{
    // The layout goes first: when it reaches the engine view with a new size it sets the flag that
    // didRotate tests to decide on a rebuild.
    if (view() != nullptr)
        view()->layoutSubviews();
    if (m_OrvelView != nullptr)
        m_OrvelView->didRotate();
    UIView::setAnimationsEnabled(true);
}

bool OrvelDefaultViewController::shouldAutorotateToInterfaceOrientation(int orientation)
{
    // From system 6.0 on UIKit asks shouldAutorotate and supportedInterfaceOrientations instead,
    // so the base class answers here.
    if (gIOS60OrLater)
        return UIViewController::shouldAutorotateToInterfaceOrientation(orientation);
    return OrvelShouldAutorotateToInterfaceOrientation(orientation);
}
