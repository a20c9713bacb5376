// Orientation tables and the view turn.
#include "Classes/Orvel/Orientation.h"

#include "Classes/OSVersionFlags.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

#include <cmath>

// Translates orientation numbers into masks and rotations, and turns a view by setting its
// transform and then its bounds. The conversions keep no state. Numbers outside 1 to 4 fall back
// differently: to portrait here, to an empty mask in the next function, so automatic rotation (5)
// has no mask bit of its own.
int EngineOrientationFromInterface(int interfaceOrientation)
{
    return interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
}

unsigned InterfaceOrientationMask(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? 1u << orientation : 0u;
}

CGAffineTransform RotationForOrientation(int orientation)
{
    return InterfaceRotation(orientation);
}

void OrientView(UIViewController* controller, UIView* view, int target)
{
    if (view == nullptr)
        return;
    CGAffineTransform transform = RotationForOrientation(target);
    // The controller's own turn is taken out first: with target and controller both at 3 the
    // quarter turns cancel and the view gets no rotation.
    if (gIOS80OrLater && controller != nullptr)
        transform = CGAffineTransformConcat(
            CGAffineTransformInvert(RotationForOrientation(controller->interfaceOrientation())), transform);
    // The step from the old transform to the new one, taken before the view is changed. Repeating
    // a target gives no step, so the bounds do not swap again.
    CGAffineTransform change = CGAffineTransformConcat(CGAffineTransformInvert(view->transform()), transform);

    CGSize size = view->bounds().size;
    view->setTransform(transform);
    // For a quarter turn a and d are 0 and b and c are 1 and -1, so 320 x 480 becomes 480 x 320.
    // The absolute values drop the signs that the turn brings in.
    view->setBounds(CGRectMake(0.0f, 0.0f, std::fabs(size.width * change.a + size.height * change.c),
                               std::fabs(size.width * change.b + size.height * change.d)));
}

void AttemptRotationToDeviceOrientation()
{
    UIViewController::attemptRotationToDeviceOrientation();
}
