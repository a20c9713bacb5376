// Objects touches reach: a handler per touch phase that, unless a subclass handles the touches,
// passes them to the next responder up the chain (views and view controllers say which).
// Main thread only.
#pragma once

#include "Platform/UIKit/NSObject.h"
#include "Platform/UIKit/UITouch.h"

class UIResponder : public NSObject {
public:
    /// The next object up the chain, or null where the chain ends.
    virtual UIResponder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, const UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, const UIEvent* event);
};

/// Calls the touch handler of the phase (a responder's or a gesture recognizer's); stationary
/// touches have none.
template <class Handler>
void SendTouchesForPhase(Handler& handler, UITouchPhase phase, const UITouchSet& touches, const UIEvent* event)
{
    switch (phase) {
    case UITouchPhaseBegan: handler.touchesBegan(touches, event); break;
    case UITouchPhaseMoved: handler.touchesMoved(touches, event); break;
    case UITouchPhaseEnded: handler.touchesEnded(touches, event); break;
    case UITouchPhaseCancelled: handler.touchesCancelled(touches, event); break;
    default: break;
    }
}
