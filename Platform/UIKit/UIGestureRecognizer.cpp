/*
 * Turns touches into gesture states and reports them through an action. The pinch recognizer takes
 * two touches, remembers their distance, and begins once that distance has changed by more than
 * kPinchSlop; further moves report a scale relative to the start. SetState stores the state before
 * calling the action, and Reset frees both touch slots for the next pinch.
 */
#include "Platform/UIKit/UIGestureRecognizer.h"

#include "Platform/UIKit/UIView.h"

#include <cmath>

UIGestureRecognizer::~UIGestureRecognizer()
{
    if (m_View != nullptr)
        m_View->removeGestureRecognizer(this);
}

void UIGestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    if (!enabled) {
        // The cancellation is reported before Reset, while the action can still read the last
        // scale.
        if (m_State == UIGestureRecognizerStateBegan || m_State == UIGestureRecognizerStateChanged)
            SetState(UIGestureRecognizerStateCancelled);
        Reset();
    }
}

void UIGestureRecognizer::SetState(UIGestureRecognizerState state)
{
    m_State = state;
    if (m_Action && state != UIGestureRecognizerStatePossible && state != UIGestureRecognizerStateFailed)
        m_Action(*this);
}

void UIPinchGestureRecognizer::Reset()
{
    UIGestureRecognizer::Reset();
    m_Touches[0] = m_Touches[1] = nullptr;
    m_StartDistance = 0.0f;
    m_Scale = 1.0f;
}

float UIPinchGestureRecognizer::Distance() const
{
    // Both slots must be filled; the callers make sure of it.
    const UIView* space = view();
    const CGPoint a = m_Touches[0]->locationInView(space);
    const CGPoint b = m_Touches[1]->locationInView(space);
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, const UIEvent*)
{
    for (const UITouch* touch : touches) {
        if (m_Touches[0] == nullptr) {
            m_Touches[0] = touch;
        } else if (m_Touches[1] == nullptr && touch != m_Touches[0]) {
            m_Touches[1] = touch;
            m_StartDistance = Distance();
        }
    }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet&, const UIEvent*)
{
    // Two touches that began on the same point have distance 0, which would be the divisor below.
    if (m_Touches[1] == nullptr || m_StartDistance <= 0.0f)
        return;
    const float distance = Distance();
    // Fingers 100 apart that move to 150 give 1.5.
    m_Scale = distance / m_StartDistance;
    if (state() == UIGestureRecognizerStatePossible) {
        if (std::fabs(distance - m_StartDistance) > kPinchSlop)
            SetState(UIGestureRecognizerStateBegan);
    } else {
        SetState(UIGestureRecognizerStateChanged);
    }
}

void UIPinchGestureRecognizer::Finish(const UITouchSet& touches, UIGestureRecognizerState state)
{
    for (const UITouch* touch : touches) {
        if (touch != m_Touches[0] && touch != m_Touches[1])
            continue;
        if (this->state() == UIGestureRecognizerStateBegan || this->state() == UIGestureRecognizerStateChanged)
            SetState(state);
        // One lifted finger ends the pinch, and a pinch that never began ends silently.
        Reset();
        return;
    }
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet& touches, const UIEvent*)
{
    Finish(touches, UIGestureRecognizerStateEnded);
}

void UIPinchGestureRecognizer::touchesCancelled(const UITouchSet& touches, const UIEvent*)
{
    Finish(touches, UIGestureRecognizerStateCancelled);
}
