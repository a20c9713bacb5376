// The process-wide queue of the frame's input events, in arrival order: the platform input layer
// pushes pointer events at the display-link tick, the GUI reads them by index, scripts may pop
// them, and the player loop clears the queue at the end of the frame. Created and destroyed by
// runtime start-up callbacks. Main thread only, no lock.
#pragma once

#include <deque>

#include "Runtime/IMGUI/InputEvent.h"

class InputEventQueue {
public:
    /// An Ignore event is dropped silently; any other is appended as a copy.
    void Push(const InputEvent& event);
    /// False on an empty queue, `out` untouched; else the front record is assigned to `out` and removed.
    bool Pop(InputEvent& out);
    void Clear() { m_Events.clear(); }
    int GetCount() const { return static_cast<int>(m_Events.size()); }
    /// The record at `index` from the front, left in the queue.
    const InputEvent& GetEvent(int index) const { return m_Events[index]; }

private:
    std::deque<InputEvent> m_Events;
};

/// The process-wide queue; null outside the runtime's start-up and shut-down.
InputEventQueue* GetInputEventQueuePtr();
InputEventQueue& GetInputEventQueue();
