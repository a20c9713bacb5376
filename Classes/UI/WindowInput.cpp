// The window's pointer and back key into the touch source and the input manager.
#include "Classes/UI/WindowInput.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/TouchScript.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <algorithm>

namespace {
// Both edges count as on the picture, so a press at exactly 0 or 1 starts a touch, while one at
// 1.01 does not.
bool IsOnPicture(const GLWindowInput& input)
{
    return input.x >= 0.0f && input.x <= 1.0f && input.y >= 0.0f && input.y <= 1.0f;
}

// Clamps before scaling, because moves and releases may lie off the picture: x 1.25 on a view 320
// points wide gives 320, and -0.2 gives 0.
CGPoint ViewPoint(const GLWindowInput& input, const OrvelView& view)
{
    const CGSize size = view.bounds().size;
    CGPoint point;
    point.x = std::min(std::max(input.x, 0.0f), 1.0f) * size.width;
    point.y = std::min(std::max(input.y, 0.0f), 1.0f) * size.height;
    return point;
}
}

bool WindowInput::DeliverPointer(const GLWindowInput& event, OrvelView* view, TouchSource& touches, double now)
{
    // Deliver removes the event whatever is returned here, so without a view the pointer queue
    // drains in one call.
    if (view == nullptr)
        return false;
    if (event.kind == GLWindowInputEvent::kPointerDown) {
        if (m_FingerDown || !IsOnPicture(event))
            return false;
        m_FingerDown = true;
        touches.DeliverMouse(view, ViewPoint(event, *view), true, now);
        return true;
    }
    // Moves and releases count only after an accepted press; the release that follows a press off
    // the picture ends here.
    if (!m_FingerDown)
        return false;
    const bool up = event.kind == GLWindowInputEvent::kPointerUp;
    touches.DeliverMouse(view, ViewPoint(event, *view), !up, now);
    m_FingerDown = !up;
    return true;
}

// Sorts new input into two queues that outlive the call, then takes at most one step from each.
// The order between pointer and key events is not kept, only the order within each queue.
void WindowInput::Deliver(const std::vector<GLWindowInput>& input, OrvelView* view, TouchSource& touches, double now)
{
    for (const GLWindowInput& event : input) {
        if (event.kind == GLWindowInputEvent::kBackKeyDown || event.kind == GLWindowInputEvent::kBackKeyUp)
            m_BackKeyChanges.push_back(event.kind == GLWindowInputEvent::kBackKeyDown);
        else
            m_Pointer.push_back(event);
    }
    // Input that is no touch (a press off the picture, moves of no finger) takes no step.
    bool stepped = false;
    // A press, two moves and a release arriving together take three calls: the press, both moves,
    // the release. Ignored events leave stepped false, so the loop goes on to the next one in the
    // same frame.
    while (!m_Pointer.empty() && !stepped) {
        const bool moves = m_Pointer.front().kind == GLWindowInputEvent::kPointerMove;
        do {
            // DeliverPointer must stay left of the ||: with stepped first, the second move of a
            // run would be popped without being delivered.
            stepped = DeliverPointer(m_Pointer.front(), view, touches, now) || stepped;
            m_Pointer.pop_front();
        } while (moves && !m_Pointer.empty() && m_Pointer.front().kind == GLWindowInputEvent::kPointerMove);
    }
    // A key pressed and released between two frames is still seen down for one frame, as the
    // release waits for the next call.
    if (!m_BackKeyChanges.empty()) {
        SetKeyStateFromShell(kEscapeKeyCode, m_BackKeyChanges.front());
        m_BackKeyChanges.pop_front();
    }
}

void DeliverWindowInput()
{
    // Kept for the whole process, since undelivered input and the finger's state carry over from
    // frame to frame.
    static WindowInput* s_Input = new WindowInput();
    const std::vector<GLWindowInput> input = GLPlatform::TakeWindowInput();
    AppControllerInterface* controller = GetAppControllerInterface();
    OrvelView* view = controller != nullptr ? static_cast<OrvelView*>(controller->engineView()) : nullptr;
    s_Input->Deliver(input, view, TouchSource::Instance(), NSRunLoop::mainRunLoop()->GetTime());
}
