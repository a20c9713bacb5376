// Touches and touch events as the system hands them to a view's touch handlers: a touch keeps
// its view, phase, tap count, time and its current and previous location in that view. The
// system's side (a touch source) creates and updates them. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/NSObject.h"

#include <vector>

class UIGestureRecognizer;
class UIView;

enum UITouchPhase {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

class UITouch : public NSObject {
public:
    UITouch(UIView* view, CGPoint location, double timestamp);

    UIView* view() const { return m_View; }
    UITouchPhase phase() const { return m_Phase; }
    unsigned tapCount() const { return m_TapCount; }
    /// Seconds on the system's clock of the touch's last change.
    double timestamp() const { return m_Timestamp; }
    /// The location in `view`'s coordinates (points, origin top left); the touch's own view for null.
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    /// The recognizers that see the touch: those of its view, then of each superview.
    std::vector<UIGestureRecognizer*> gestureRecognizers() const;

    /// The system's side: the touch changes phase and moves to `location` (in its view).
    void Update(UITouchPhase phase, CGPoint location, double timestamp);
    void SetTapCount(unsigned tapCount) { m_TapCount = tapCount; }

private:
    UIView* m_View;
    UITouchPhase m_Phase = UITouchPhaseBegan;
    unsigned m_TapCount = 1;
    double m_Timestamp;
    CGPoint m_Location;
    CGPoint m_PreviousLocation;
};

typedef std::vector<UITouch*> UITouchSet;

/// One touch event: every touch that is down (or changed) at the moment of the event.
class UIEvent : public NSObject {
public:
    explicit UIEvent(const UITouchSet& touches) : m_AllTouches(touches) {}
    const UITouchSet& allTouches() const { return m_AllTouches; }

private:
    UITouchSet m_AllTouches;
};
