/*
 * Each handler passes the same touches and event one step up, so an unhandled touch climbs until
 * an override keeps it or nextResponder() returns null, where it is dropped.
 */
#include "Platform/UIKit/UIResponder.h"

void UIResponder::touchesBegan(const UITouchSet& touches, const UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, const UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, const UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, const UIEvent* event)
{
    if (UIResponder* next = nextResponder())
        next->touchesCancelled(touches, event);
}
