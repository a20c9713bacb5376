// The GUI element hit test over single-precision comparisons.
#include "Runtime/Objects/GUIElement.h"

// Asks the element for its rectangle and compares the point edge by edge: x 10 with width 5 covers
// 10 up to, but not including, 15.
bool GUIElement::HitTest(GUIElement& element, const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = element.ComputeScreenRect(cameraRect);
    const float xMax = rect.x + rect.width;
    const float yMax = rect.y + rect.height;
    if (!(rect.x <= point.x))
        return false;
    if (!(point.x < xMax))
        return false;
    if (!(rect.y <= point.y))
        return false;
    return point.y < yMax;
}
