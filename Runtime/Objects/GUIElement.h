// The screen-space GUI element's hit test, run by the GUI layer on each element it considers.
// Element classes compute their own screen rectangle from the camera's pixel rectangle.
#pragma once

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

class GUIElement {
public:
    virtual ~GUIElement() = default;

    /// The element's rectangle in screen pixels for the camera's pixel rectangle.
    virtual Rectf ComputeScreenRect(const Rectf& cameraRect) = 0;
    /// Draws the element for the camera's pixel rectangle.
    virtual void RenderGUIElement(const Rectf& cameraRect) {}

    /// Whether the screen point lies in the element's half-open screen rectangle: the edges at x
    /// and y belong to it, those at x + width and y + height don't. A NaN never hits.
    static bool HitTest(GUIElement& element, const Vector2f& point, const Rectf& cameraRect);
};
