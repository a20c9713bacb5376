// Touch locations between views: frames are placed by their origins in the superview (the
// stand-in's views carry no rotation while touched).
#include "Platform/UIKit/UITouch.h"

#include "Platform/UIKit/UIView.h"

namespace {
// The point of `view` in the coordinates of its root view.
CGPoint ToRoot(const UIView* view, CGPoint point)
{
    for (const UIView* v = view; v != nullptr; v = v->superview()) {
        point.x += v->frame().origin.x - v->bounds().origin.x;
        point.y += v->frame().origin.y - v->bounds().origin.y;
    }
    return point;
}

CGPoint Convert(CGPoint point, const UIView* from, const UIView* to)
{
    if (to == nullptr || to == from)
        return point;
    CGPoint root = ToRoot(from, point);
    CGPoint origin = ToRoot(to, CGPoint{0.0f, 0.0f});
    return CGPoint{root.x - origin.x, root.y - origin.y};
}
}

UITouch::UITouch(UIView* view, CGPoint location, double timestamp)
    : m_View(view), m_Timestamp(timestamp), m_Location(location), m_PreviousLocation(location)
{
}

CGPoint UITouch::locationInView(const UIView* view) const
{
    return Convert(m_Location, m_View, view);
}

CGPoint UITouch::previousLocationInView(const UIView* view) const
{
    return Convert(m_PreviousLocation, m_View, view);
}

std::vector<UIGestureRecognizer*> UITouch::gestureRecognizers() const
{
    std::vector<UIGestureRecognizer*> recognizers;
    for (const UIView* view = m_View; view != nullptr; view = view->superview())
        recognizers.insert(recognizers.end(), view->gestureRecognizers().begin(), view->gestureRecognizers().end());
    return recognizers;
}

void UITouch::Update(UITouchPhase phase, CGPoint location, double timestamp)
{
    m_Phase = phase;
    m_PreviousLocation = m_Location;
    m_Location = location;
    m_Timestamp = timestamp;
}
