// The platform's default rotation answers and the re-evaluation of the device orientation.
#include "Platform/UIKit/UIViewController.h"

#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIWindow.h"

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
