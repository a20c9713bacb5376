// View hierarchy bookkeeping; a destroyed view leaves its superview, orphans its subviews
// and lets go of its recognizers and its controller.
#include "Platform/UIKit/UIView.h"

#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"

#include <algorithm>

// Maintains the links between views, recognizers and controllers, all raw pointers, so both ends
// of a link are updated together and the destructor clears those pointing at the view. Order in
// the subview list is front-to-back order reversed: the last entry is in front and is hit first.
// Frame and bounds share one size, and changes to it pass through setBounds, which reports them to
// subclasses.
UIView::UIView(const CGRect& frame) : m_Frame(frame), m_Bounds(CGRectMake(0.0f, 0.0f, frame.size.width, frame.size.height))
{
}

UIView::~UIView()
{
    removeFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
    for (UIGestureRecognizer* recognizer : m_GestureRecognizers)
        recognizer->SetView(nullptr);
    // The controller is told only if this is still its view; it may have been given another one
    // since.
    if (m_ViewController != nullptr && m_ViewController->view() == this)
        m_ViewController->setView(nullptr);
}

void UIView::setBackgroundColor(float red, float green, float blue, float alpha)
{
    m_BackgroundColor[0] = red;
    m_BackgroundColor[1] = green;
    m_BackgroundColor[2] = blue;
    m_BackgroundColor[3] = alpha;
}

void UIView::setFrame(const CGRect& frame)
{
    m_Frame = frame;
    // The bounds origin is kept, so a shifted content position survives a resize. setBounds still
    // sees the old size and can tell whether it changed.
    setBounds(CGRectMake(m_Bounds.origin.x, m_Bounds.origin.y, frame.size.width, frame.size.height));
}

void UIView::setBounds(const CGRect& bounds)
{
    bool sizeChanged = bounds.size.width != m_Bounds.size.width || bounds.size.height != m_Bounds.size.height;
    m_Bounds = bounds;
    // The frame origin stays put, so a new size grows or shrinks the view from its top left corner
    // and moves its centre.
    m_Frame.size = bounds.size;
    if (sizeChanged)
        boundsDidChange();
}

CGPoint UIView::center() const
{
    CGPoint point;
    point.x = m_Frame.origin.x + m_Frame.size.width * 0.5f;
    point.y = m_Frame.origin.y + m_Frame.size.height * 0.5f;
    return point;
}

void UIView::setCenter(const CGPoint& center)
{
    // Centre (100, 50) with size 40 x 20 puts the origin at (80, 40).
    m_Frame.origin.x = center.x - m_Frame.size.width * 0.5f;
    m_Frame.origin.y = center.y - m_Frame.size.height * 0.5f;
}

void UIView::addSubview(UIView* view)
{
    if (view == nullptr || view == this)
        return;
    // Leaving the old parent first keeps a view in one list at a time. Adding a view again to the
    // same parent moves it to the front.
    view->removeFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void UIView::removeFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<UIView*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void UIView::bringSubviewToFront(UIView* view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

UIWindow* UIView::window() const
{
    return m_Superview != nullptr ? m_Superview->window() : nullptr;
}

UIView* UIView::hitTest(CGPoint point)
{
    // Left and top edges are inside, right and bottom are outside: at width 320, x = 319.5 hits
    // and x = 320 misses. Failing here skips the whole subtree, so a child reaching beyond its
    // parent gets no hit there.
    if (m_Hidden || point.x < m_Bounds.origin.x || point.y < m_Bounds.origin.y ||
        point.x >= m_Bounds.origin.x + m_Bounds.size.width || point.y >= m_Bounds.origin.y + m_Bounds.size.height)
        return nullptr;
    for (auto child = m_Subviews.rbegin(); child != m_Subviews.rend(); ++child) {
        const CGRect& frame = (*child)->m_Frame;
        const CGRect& bounds = (*child)->m_Bounds;
        CGPoint local;
        // Into the child's coordinates: x = 50 with frame origin 40 and bounds origin 10 gives 20.
        local.x = point.x - frame.origin.x + bounds.origin.x;
        local.y = point.y - frame.origin.y + bounds.origin.y;
        if (UIView* hit = (*child)->hitTest(local))
            return hit;
    }
    return this;
}

void UIView::addGestureRecognizer(UIGestureRecognizer* recognizer)
{
    // Adding twice to the same view is ignored, so the list holds no duplicates.
    if (recognizer == nullptr || recognizer->view() == this)
        return;
    if (recognizer->view() != nullptr)
        recognizer->view()->removeGestureRecognizer(recognizer);
    m_GestureRecognizers.push_back(recognizer);
    recognizer->SetView(this);
}

void UIView::removeGestureRecognizer(UIGestureRecognizer* recognizer)
{
    auto found = std::find(m_GestureRecognizers.begin(), m_GestureRecognizers.end(), recognizer);
    if (found == m_GestureRecognizers.end())
        return;
    m_GestureRecognizers.erase(found);
    recognizer->SetView(nullptr);
}

UIResponder* UIView::nextResponder() const
{
    // The controller comes between its view and that view's superview; its own nextResponder()
    // continues with the superview, so the climb does not return here.
    if (m_ViewController != nullptr)
        return m_ViewController;
    return m_Superview;
}
