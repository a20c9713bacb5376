// Gesture recognizers: attached to a view, they see the touches of that view and its subviews
// before the views do, and call their action as they recognise. Only the pinch exists here: two
// fingers moving apart or together. A disabled recognizer sees no touches, and disabling one
// that is recognising cancels it. Main thread only.
#pragma once

#include "Platform/UIKit/NSObject.h"
#include "Platform/UIKit/UITouch.h"

#include <functional>

class UIView;

enum UIGestureRecognizerState {
    UIGestureRecognizerStatePossible = 0,
    UIGestureRecognizerStateBegan = 1,
    UIGestureRecognizerStateChanged = 2,
    UIGestureRecognizerStateEnded = 3,
    UIGestureRecognizerStateCancelled = 4,
    UIGestureRecognizerStateFailed = 5,
};

class UIGestureRecognizer : public NSObject {
public:
    typedef std::function<void(UIGestureRecognizer&)> Action;

    explicit UIGestureRecognizer(const Action& action) : m_Action(action) {}
    /// Leaves its view.
    ~UIGestureRecognizer() override;
    UIGestureRecognizer(const UIGestureRecognizer&) = delete;
    UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

    UIView* view() const { return m_View; }
    bool isEnabled() const { return m_Enabled; }
    void setEnabled(bool enabled);
    UIGestureRecognizerState state() const { return m_State; }

    // The system's side: the touches of the recognizer's view tree, by phase.
    virtual void touchesBegan(const UITouchSet& touches, const UIEvent* event) {}
    virtual void touchesMoved(const UITouchSet& touches, const UIEvent* event) {}
    virtual void touchesEnded(const UITouchSet& touches, const UIEvent* event) {}
    virtual void touchesCancelled(const UITouchSet& touches, const UIEvent* event) {}

    /// Kept by the view it is added to.
    void SetView(UIView* view) { m_View = view; }

protected:
    /// Began, changed and ended call the action; a cancel calls it when recognition had begun.
    void SetState(UIGestureRecognizerState state);
    /// Back to possible, forgetting the touches.
    virtual void Reset() { m_State = UIGestureRecognizerStatePossible; }

private:
    Action m_Action;
    UIView* m_View = nullptr;
    bool m_Enabled = true;
    UIGestureRecognizerState m_State = UIGestureRecognizerStatePossible;
};

/// Two touches: recognised once their distance changed by more than kPinchSlop points; the
/// scale is the distance over the distance when the second touch began.
class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr float kPinchSlop = 8.0f;

    using UIGestureRecognizer::UIGestureRecognizer;
    float scale() const { return m_Scale; }

    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;

protected:
    void Reset() override;

private:
    float Distance() const;
    /// A tracked touch ended or was cancelled: a recognition in progress ends in `state`.
    void Finish(const UITouchSet& touches, UIGestureRecognizerState state);

    const UITouch* m_Touches[2] = {nullptr, nullptr};
    float m_StartDistance = 0.0f;
    float m_Scale = 1.0f;
};
