// A real window's mouse and keyboard as the device's input: the left button is one finger on
// the engine view, delivered through the touch source as a touch script's fingers are, so every
// layer above sees a touch; Escape is the back key. Main thread only.
#pragma once

#include "Platform/GL/GLPlatform.h"

#include <deque>
#include <vector>

class OrvelView;
class TouchSource;

class WindowInput {
public:
    /// One frame's input, its places on the picture shown (0 to 1 across and down), in the
    /// view's points: a press off the picture is no touch, and a finger dragged off it stays on
    /// its edge. As a finger on the device, each frame takes one step of the pointer (its press,
    /// the moves that follow, or its release) and one change of the back key, so that input
    /// quicker than the frames is seen in order: a press where it was made, a click in two frames.
    void Deliver(const std::vector<GLWindowInput>& input, OrvelView* view, TouchSource& touches, double now);

private:
    /// False when the event is no touch.
    bool DeliverPointer(const GLWindowInput& event, OrvelView* view, TouchSource& touches, double now);

    bool m_FingerDown = false;
    /// The input not yet delivered, oldest first.
    std::deque<GLWindowInput> m_Pointer;
    std::deque<bool> m_BackKeyChanges;  ///< true: down
};

/// The shell's step before each engine frame: the window's input since the last one (nothing
/// when headless).
void DeliverWindowInput();
