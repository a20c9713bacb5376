// View hierarchy bookkeeping; a destroyed view leaves its superview and orphans its subviews.
#include "Platform/UIKit/UIView.h"

#include <algorithm>

UIView::UIView(const CGRect& frame) : m_Frame(frame), m_Bounds(CGRectMake(0.0f, 0.0f, frame.size.width, frame.size.height))
{
}

UIView::~UIView()
{
    removeFromSuperview();
    for (UIView* child : m_Subviews)
        child->m_Superview = nullptr;
}

void UIView::setFrame(const CGRect& frame)
{
    m_Frame = frame;
    setBounds(CGRectMake(m_Bounds.origin.x, m_Bounds.origin.y, frame.size.width, frame.size.height));
}

void UIView::setBounds(const CGRect& bounds)
{
    bool sizeChanged = bounds.size.width != m_Bounds.size.width || bounds.size.height != m_Bounds.size.height;
    m_Bounds = bounds;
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
    m_Frame.origin.x = center.x - m_Frame.size.width * 0.5f;
    m_Frame.origin.y = center.y - m_Frame.size.height * 0.5f;
}

void UIView::addSubview(UIView* view)
{
    if (view == nullptr || view == this)
        return;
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
