// Firing animation events: the dispatch of one event to the script behaviours of a component's
// game object, and the animator's firing of the events a range of clip time passed (the state's
// cursor-based firing is AnimationState::FireEventsUpTo). Main thread only; handlers run inside.
#pragma once

class AnimationClip;
class AnimationState;
class Component;
struct AnimationEvent;

/// Calls the event's method on every script behaviour of the component's game object that has
/// it: with no argument, or the one of the event's values its single parameter takes (float,
/// int, string, the managed event, an engine object, an enum). Immediate destruction waits while
/// a handler runs; an exception is logged. False only when the game object is not active.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& component);

/// The events clip time passed going from `from` to `to`: (from, to], with an event at 0 when
/// `from` is exactly 0; on a wrap (from > to) those after `from`, then those up to `to`.
void FireAnimationEventsBetween(AnimationClip& clip, float from, float to, Component& component);
