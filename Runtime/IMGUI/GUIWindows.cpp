// GUI windows: declaration, ordering, focus, routing of events, frames and callbacks, dragging.
#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIRectContains.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace {
const char* const kWindowsFile = "Runtime/IMGUI/GUIWindows";
// Numbers handed to WindowError as the line of each message. They are fixed values, so the logged
// place does not shift when the source is edited.
enum { kSecondModalLine = 145, kModalInUseLine = 183, kDragOutsideLine = 222 };
/// A pointer event type beyond the queue's own, routed to the window under the pointer.
constexpr int kWindowRoutedPointerType = 15;

/// The one drag in progress: the pointer relative to the window's corner on screen, and the size.
Vector2f s_DragOffset;
// Taken at the press and applied on every drag event, so the window keeps the size it had when the
// drag began.
Vector2f s_DragSize;

// The part of the GUI state that running a window overwrites. BeginWindows and EndWindows save it
// first and put it back, so one window's colours do not leak into the surrounding GUI.
struct GUIWindowSavedState {
    Matrix4x4f matrix;
    ColorRGBA color;
    ColorRGBA contentColor;
    ColorRGBA backgroundColor;
    int32_t enabled;
};

void WindowError(const char* message, int line)
{
    ReportLogMessage(message, 0, kWindowsFile, line, kLogModeError);
}

// A handle of 0 means no reference. The handle is cleared after the release, so releasing the same
// window again does nothing.
void ReleaseReference(uint32_t& handle)
{
    if (handle != 0 && GetGUIServices().releaseScriptReference != nullptr)
        GetGUIServices().releaseScriptReference(handle);
    handle = 0;
}

void ReleaseReferences(const GUIWindowReferences& references)
{
    // ReleaseReference clears the handle it is given, so it works on a copy of the constant
    // argument. The caller's handles keep their values but must not be used afterwards.
    GUIWindowReferences copy = references;
    ReleaseReference(copy.function);
    ReleaseReference(copy.skin);
    ReleaseReference(copy.style);
}

GUIWindowSavedState SaveGUIStateForWindows(const GUIState& state)
{
    return {state.clip.matrix, state.color, state.contentColor, state.backgroundColor, state.enabled};
}

void RestoreGUIStateForWindows(GUIState& state, const GUIWindowSavedState& saved)
{
    GUIClip::SetMatrix(saved.matrix);
    state.color = saved.color;
    state.contentColor = saved.contentColor;
    state.backgroundColor = saved.backgroundColor;
    state.enabled = saved.enabled;
}

// Returns the frontmost window under the pointer, or null. The list must be sorted, since the
// first hit wins. A modal window is tested first, but a pointer outside it still finds the
// ordinary windows behind.
GUIWindow* FindWindowUnderMouse(GUIState& state)
{
    GUIWindowState& windows = *state.windows;
    const InputEvent saved = *state.currentEvent;
    if (windows.m_ModalWindow != nullptr && Contains(windows.m_ModalWindow->m_Rect, saved.mousePosition))
        return windows.m_ModalWindow;
    GUIWindow* found = nullptr;
    for (GUIWindow* window : windows.m_Windows) {
        GUIClip::SetMatrix(window->m_Matrix);
        // The pointer is read from the event again after each matrix change, because a window's
        // rectangle is in the coordinates of its own matrix. The saved copy of the event is put
        // back at the end.
        if (Contains(window->m_Rect, state.currentEvent->mousePosition)) {
            found = window;
            break;
        }
    }
    *state.currentEvent = saved;
    return found;
}

void DestroyWindow(GUIWindowState& windows, GUIWindow* window)
{
    // DragWindow reads the current window, so it must not be left pointing at freed memory. Taking
    // the window out of the list or the modal slot is up to the caller.
    if (windows.m_CurrentWindow == window)
        windows.m_CurrentWindow = nullptr;
    delete window;
}

} // namespace

void GUIWindow::ReleaseScriptReferences()
{
    ReleaseReference(m_Function);
    ReleaseReference(m_Skin);
    ReleaseReference(m_Style);
}

// The state owns its windows. The modal window is kept outside the list, which is why it needs its
// own delete and is not deleted twice.
GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : m_Windows)
        delete window;
    delete m_ModalWindow;
}

// Searches the ordinary windows and then the modal one; null means the id is unknown. DoWindow
// looks an id up here before creating a window, so an id has one window at most.
GUIWindow* GUIWindowState::FindWindow(int id) const
{
    for (GUIWindow* window : m_Windows)
        if (window->m_ID == id)
            return window;
    return m_ModalWindow != nullptr && m_ModalWindow->m_ID == id ? m_ModalWindow : nullptr;
}

void GUIWindowState::ReleaseScriptReferences()
{
    for (GUIWindow* window : m_Windows)
        window->ReleaseScriptReferences();
    if (m_ModalWindow != nullptr)
        m_ModalWindow->ReleaseScriptReferences();
}

// Puts the smallest depth, the frontmost window, first and renumbers from 0. A window given -1
// thus lands in front: depths 0, 1 and -1 become 1, 2 and 0. Windows of equal depth may end up in
// either order.
void GUIWindowState::SortWindows()
{
    std::sort(m_Windows.begin(), m_Windows.end(),
              [](const GUIWindow* a, const GUIWindow* b) { return a->m_Depth < b->m_Depth; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->m_Depth = int32_t(i);
    m_OrderChanged = false;
}

namespace GUIWindows {

// Declares a window for the current event and returns the rectangle it really has. The contents do
// not run here; BeginWindows and EndWindows call them later. The references pass to the window, or
// are released at once when it is refused.
Rectf DoWindow(GUIState& state, int id, const Rectf& rect, const GUIWindowReferences& references,
               const GUIContent& title, bool forceRect, bool modal)
{
    // Created with the first window, so the other functions take a null state to mean that there
    // are no windows.
    if (state.windows == nullptr)
        state.windows = new GUIWindowState();
    GUIWindowState& windows = *state.windows;
    GUIWindow* window = windows.FindWindow(id);
    if (window == nullptr) {
        if (modal && windows.m_ModalWindow != nullptr) {
            WindowError("You cannot show two modal windows at once", kSecondModalLine);
            // No window will hold these references, so this is the last chance to release them.
            ReleaseReferences(references);
            return rect;
        }
        window = new GUIWindow(id);
        if (modal) {
            windows.m_ModalWindow = window;
        } else {
            windows.m_Windows.push_back(window);
            windows.m_OrderChanged = true;
        }
    } else if (modal) {
        if (windows.m_ModalWindow == nullptr) {
            // An ordinary window that becomes modal has to leave the list. Left in both places, it
            // would be run twice and deleted twice.
            std::vector<GUIWindow*>::iterator at = std::find(windows.m_Windows.begin(), windows.m_Windows.end(), window);
            if (at != windows.m_Windows.end()) {
                windows.m_Windows.erase(at);
                windows.m_OrderChanged = true;
            }
            windows.m_ModalWindow = window;
        } else if (windows.m_ModalWindow != window) {
            // The window stays an ordinary one, and its content and rectangle are still updated
            // below.
            WindowError("Attempting to show modal windows at once; the newer windows will not be modal",
                        kModalInUseLine);
        }
    }

    // After a drag or MoveWindow the caller's rectangle is out of date, so the window's own wins
    // once. If a window was dragged from x 10 to 40, a call that still passes 10 returns 40; the
    // next call's rectangle is taken again.
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Rect = rect;
    window->m_Title.text = title.text;
    window->m_Title.tooltip = title.tooltip;
    window->m_Title.image = title.image;
    // The old handles go before the new ones overwrite them, or they could no longer be released.
    // If EndWindows has already done so they are 0 and this does nothing.
    window->ReleaseScriptReferences();
    window->m_Function = references.function;
    window->m_Skin = references.skin;
    window->m_Style = references.style;
    // BeginWindows clears the mark at layout and EndWindows destroys the windows that did not get
    // it back. A window therefore lives as long as it is declared again in each layout.
    window->m_Used = true;
    window->m_Enabled = state.enabled != 0;
    // The window's contents run later, when the GUI state may have changed, so its colours,
    // enabled state and matrix are kept for CallWindowFunction.
    window->m_Color = state.color;
    window->m_BackgroundColor = state.backgroundColor;
    window->m_ContentColor = state.contentColor;
    window->m_Matrix = state.clip.matrix;
    window->m_ForceRect = forceRect;
    return window->m_Rect;
}

// Moves the window whose callback is running. That window is known just while CallWindowFunction
// runs the callback; a call from elsewhere logs an error and changes nothing.
void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->m_CurrentWindow : nullptr;
    if (window == nullptr) {
        WindowError("Dragwindow can only be called within a window callback", kDragOutsideLine);
        return;
    }
    InputEvent& event = *state.currentEvent;
    GUIPersistentState& persistent = *state.persistent;
    // The id is requested for every event, whatever its type, so that this call takes its place in
    // the window's sequence of controls each time.
    const int id = state.GetControlID(0, kGUIFocusPassive);
    switch (state.GetEventTypeForControl(event, id)) {
        case kInputEventMouseDown:
            if (Contains(dragRect, event.mousePosition)) {
                // From now on the drag follows the hot control and no longer tests dragRect, so it
                // continues when a fast pointer leaves the area.
                persistent.hotControl = id;
                event.Use();
                // Measured on screen, because the window's own coordinates move along with it. A
                // pointer at (130, 60) over a corner at (100, 50) gives (30, 10); dragging to
                // (150, 90) puts the corner at (120, 80).
                s_DragOffset = state.clip.absoluteMousePosition -
                               GUIClip::TransformPoint(window->m_Matrix, Vector2f(window->m_Rect.x, window->m_Rect.y));
                s_DragSize = Vector2f(window->m_Rect.width, window->m_Rect.height);
            }
            break;
        case kInputEventMouseDrag:
            if (persistent.hotControl == id) {
                Matrix4x4f inverse;
                // The screen position has to go back through the window's matrix. If the matrix
                // has no inverse the window stays where it is, but the event is still consumed.
                if (InvertMatrix4x4Full(window->m_Matrix.GetPtr(), inverse.GetPtr())) {
                    const Vector2f corner =
                        GUIClip::TransformPoint(inverse, state.clip.absoluteMousePosition - s_DragOffset);
                    window->m_Rect = Rectf(corner.x, corner.y, s_DragSize.x, s_DragSize.y);
                    window->m_Moved = true;
                }
                event.Use();
            }
            break;
        case kInputEventMouseUp:
            if (persistent.hotControl == id) {
                persistent.hotControl = 0;
                event.Use();
            }
            break;
        default:
            break;
    }
}

namespace {
/// Puts the window of the id in front of every other (smaller depth) or behind them all; the modal
/// window and unknown ids keep their place.
void PlaceWindowBeyondOthers(GUIState& state, int id, bool front)
{
    GUIWindowState* windows = state.windows;
    if (windows == nullptr || (windows->m_ModalWindow != nullptr && windows->m_ModalWindow->m_ID == id))
        return;
    GUIWindow* window = windows->FindWindow(id);
    if (window == nullptr)
        return;
    // Starting from 0 makes the front depth -1 or less and the back depth 1 or more. With depths
    // 0, 1 and 2, the back becomes 3. The list itself is sorted later, by BeginWindows or by
    // EndWindows at layout, which also closes the gaps.
    int outermost = 0;
    for (const GUIWindow* other : windows->m_Windows)
        outermost = front ? std::min(outermost, int(other->m_Depth)) : std::max(outermost, int(other->m_Depth));
    window->m_Depth = front ? outermost - 1 : outermost + 1;
    windows->m_OrderChanged = true;
}
}  // namespace

void BringWindowToFront(GUIState& state, int id)
{
    PlaceWindowBeyondOthers(state, id, true);
}

void BringWindowToBack(GUIState& state, int id)
{
    PlaceWindowBeyondOthers(state, id, false);
}

// While a modal window is up, a request for any other id is ignored. The id is not checked here;
// at layout EndWindows resets the focus to -1 if no window in the list has it.
void FocusWindow(GUIState& state, int id)
{
    GUIWindowState* windows = state.windows;
    if (windows == nullptr)
        return;
    if (windows->m_ModalWindow == nullptr || windows->m_ModalWindow->m_ID == id)
        windows->m_FocusedWindow = id;
}

void MoveWindow(GUIState& state, int id, const Rectf& rect)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(id) : nullptr;
    // An unchanged rectangle must not set the mark, or the next DoWindow would ignore the caller's
    // rectangle for no reason.
    if (window != nullptr && window->m_Rect != rect) {
        window->m_Rect = rect;
        window->m_Moved = true;
    }
}

// An unknown id gives an empty rectangle at the origin, the same answer as for a window that
// really has that rectangle.
Rectf GetWindowRect(GUIState& state, int id)
{
    GUIWindow* window = state.windows != nullptr ? state.windows->FindWindow(id) : nullptr;
    return window != nullptr ? window->m_Rect : Rectf(0, 0, 0, 0);
}

GUIWindow* GetFocusedWindow(GUIState& state)
{
    return state.windows != nullptr ? state.windows->FindWindow(state.windows->m_FocusedWindow) : nullptr;
}

// Sets up the state the window was declared with, draws its frame on repaint and runs its callback
// inside the window's clip and id list. Colours, enabled state and matrix are not put back here;
// BeginWindows and EndWindows do that after their calls.
void CallWindowFunction(GUIWindow& window, GUIState& state)
{
    GUIWindowState& windows = *state.windows;
    InputEvent& event = *state.currentEvent;
    state.color = window.m_Color;
    state.backgroundColor = window.m_BackgroundColor;
    state.contentColor = window.m_ContentColor;
    state.enabled = window.m_Enabled ? 1 : 0;
    GUIClip::SetMatrix(window.m_Matrix);
    windows.m_CurrentWindow = &window;
    // Tested after the window's matrix is set, because the rectangle is in those coordinates, and
    // before the clip is pushed.
    const bool pointerInside = Contains(window.m_Rect, event.mousePosition);
    if (event.type == kInputEventRepaint && pointerInside)
        state.mouseUsed = 1;
    const bool focused = windows.m_FocusedWindow == window.m_ID;
    const int32_t savedFocusVisible = state.keyboardFocusVisible;
    // DrawForControl shows keyboard focus just when this is set, so controls in unfocused windows
    // do not appear focused.
    state.keyboardFocusVisible = savedFocusVisible != 0 && focused ? 1 : 0;
    const GUIServices& services = GetGUIServices();
    const GUIStyle* style = services.styleOfReference != nullptr && window.m_Style != 0
                                ? services.styleOfReference(window.m_Style)
                                : nullptr;
    // The focus goes in as the "on" flag, so a focused window takes its look from the style's "on"
    // states. Without a style no frame is drawn, but the callback still runs.
    if (style != nullptr && event.type == kInputEventRepaint)
        style->Draw(state, window.m_Rect, window.m_Title, pointerInside, false, focused, false);
    GUIClip::Push(window.m_Rect, Vector2f(0, 0), Vector2f(0, 0), false);
    GUIControlIDList* keptIDList = state.currentIDList;
    // Each window has its own id list, so the ids of its controls do not depend on how many
    // controls other windows have. The surrounding list is put back after the callback.
    state.BeginScriptGUI(window.m_IDList);
    // The window's controls draw in the colours and enabled state it was shown with, which
    // starting the script's GUI has just reset.
    state.color = window.m_Color;
    state.backgroundColor = window.m_BackgroundColor;
    state.contentColor = window.m_ContentColor;
    state.enabled = window.m_Enabled ? 1 : 0;
    state.keyboardFocusVisible = focused ? 1 : 0;
    if (services.callWindowFunction != nullptr)
        services.callWindowFunction(window, state);
    state.EndScriptGUI();
    state.currentIDList = keptIDList;
    GUIClip::Pop();
    windows.m_CurrentWindow = nullptr;
    state.keyboardFocusVisible = savedFocusVisible;
}

// Offers an input event to one window before the GUI behind gets it. Layout and repaint run no
// callback here; they prepare flags for EndWindows.
void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    InputEvent& event = *state.currentEvent;
    const GUIWindowSavedState saved = SaveGUIStateForWindows(state);
    if (setupClipping)
        GUIClip::BeginScriptGUI(event);
    // Sorted before any search, because FindWindowUnderMouse takes the first hit as the frontmost.
    if (windows.m_OrderChanged)
        windows.SortWindows();
    GUIWindow* modal = !ignoreModal ? windows.m_ModalWindow : nullptr;
    GUIWindow* chosen = nullptr;
    const int type = event.type;
    switch (type) {
        case kInputEventMouseDown:
            // A press outside all windows leaves no window focused. A press on one focuses it and,
            // with depth -1, sorts it to the front at once. The modal window is not in the list,
            // so its depth does not affect the order.
            windows.m_FocusedWindow = -1;
            chosen = modal != nullptr ? modal : FindWindowUnderMouse(state);
            if (chosen != nullptr) {
                chosen->m_Depth = -1;
                windows.m_FocusedWindow = chosen->m_ID;
                windows.SortWindows();
            }
            break;
        case kInputEventMouseUp:
        case kInputEventMouseMove:
        case kInputEventMouseDrag:
            if (modal != nullptr)
                chosen = modal;
            else if (state.persistent->hotControl == 0)
                chosen = FindWindowUnderMouse(state);
            else
                chosen = windows.FindWindow(windows.m_FocusedWindow);
            break;
        case kInputEventScrollWheel:
        case kInputEventPointerA:
        case kInputEventPointerB:
        case kWindowRoutedPointerType:
            chosen = modal != nullptr ? modal : FindWindowUnderMouse(state);
            break;
        case kInputEventRepaint:
            // This hover setting is for the GUI drawn behind the windows: it may light up just
            // where no window covers the pointer.
            if (modal != nullptr)
                state.persistent->allowHover = false;
            else
                state.persistent->allowHover = FindWindowUnderMouse(state) == nullptr;
            return;
        case kInputEventLayout:
            for (GUIWindow* window : windows.m_Windows)
                window->m_Used = false;
            // With ignoreModal the mark is left alone, and EndWindows does not destroy the modal
            // window in that case either.
            if (!ignoreModal && windows.m_ModalWindow != nullptr)
                windows.m_ModalWindow->m_Used = false;
            break;
        default:
            // Event types not handled above do not depend on the pointer's place and go to the
            // modal or focused window.
            chosen = modal != nullptr ? modal : windows.FindWindow(windows.m_FocusedWindow);
            break;
    }
    // The function handle is 0 once the references have been released, and such a window is passed
    // over.
    if (chosen != nullptr && chosen->m_Function != 0)
        CallWindowFunction(*chosen, state);
    if (modal != nullptr) {
        // Read again, since the callback may have consumed the event. What is left of a pointer
        // event becomes Ignore, so the GUI behind a modal window does not react. Moves and
        // releases pass while a control is hot, so that control can finish its drag.
        const int after = event.type;
        const bool pointerPress = after == kInputEventMouseDown || after == kInputEventScrollWheel;
        const bool pointerMove = (after == kInputEventMouseUp || after == kInputEventMouseMove ||
                                  after == kInputEventMouseDrag) &&
                                 state.persistent->hotControl == 0;
        if (pointerPress || pointerMove)
            event.type = kInputEventIgnore;
    }
    RestoreGUIStateForWindows(state, saved);
    if (setupClipping)
        GUIClip::EndScriptGUI(event);
}

// Runs the windows for layout and repaint, after they have been declared, and destroys those not
// declared again. The modal window is laid out here but painted by RepaintModalWindow.
void EndWindows(GUIState& state, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    InputEvent& event = *state.currentEvent;
    const GUIWindowSavedState saved = SaveGUIStateForWindows(state);
    if (event.type == kInputEventRepaint) {
        GUIWindow* hover = windows.m_ModalWindow != nullptr ? windows.m_ModalWindow : FindWindowUnderMouse(state);
        // Goes from back to front, so nearer windows paint over farther ones. Hover is allowed
        // just for the window under the pointer, and for none of these while a modal window is up.
        for (size_t i = windows.m_Windows.size(); i-- > 0;) {
            GUIWindow* window = windows.m_Windows[i];
            state.persistent->allowHover = window == hover && windows.m_ModalWindow == nullptr;
            CallWindowFunction(*window, state);
        }
        state.persistent->allowHover = ignoreModal || windows.m_ModalWindow == nullptr;
    } else if (event.type == kInputEventLayout) {
        // Going backwards keeps the indices still to be visited valid when a window is erased.
        for (size_t i = windows.m_Windows.size(); i-- > 0;) {
            GUIWindow* window = windows.m_Windows[i];
            if (window->m_Used)
                continue;
            windows.m_Windows.erase(windows.m_Windows.begin() + std::ptrdiff_t(i));
            windows.m_OrderChanged = true;
            DestroyWindow(windows, window);
        }
        bool focusedRemains = false;
        for (const GUIWindow* window : windows.m_Windows)
            focusedRemains = focusedRemains || window->m_ID == windows.m_FocusedWindow;
        if (!focusedRemains)
            windows.m_FocusedWindow = -1;
        if (!ignoreModal && windows.m_ModalWindow != nullptr && !windows.m_ModalWindow->m_Used) {
            DestroyWindow(windows, windows.m_ModalWindow);
            windows.m_ModalWindow = nullptr;
        }
        // Sorted after the removals and before the callbacks, so the layout calls run front to
        // back with depths free of gaps.
        if (windows.m_OrderChanged)
            windows.SortWindows();
        if (!ignoreModal && windows.m_ModalWindow != nullptr)
            CallWindowFunction(*windows.m_ModalWindow, state);
        for (size_t i = 0; i < windows.m_Windows.size(); ++i)
            CallWindowFunction(*windows.m_Windows[i], state);
    }
    RestoreGUIStateForWindows(state, saved);
    // References stay after a layout, because the next event's BeginWindows calls the window
    // function before DoWindow can supply a new one. With a modal window and no ignoreModal they
    // are also kept, for RepaintModalWindow to use and release.
    if (event.type != kInputEventLayout && (ignoreModal || windows.m_ModalWindow == nullptr))
        windows.ReleaseScriptReferences();
}

// Paints the modal window; it has to run after EndWindows for the window to lie over the others.
// Hover is allowed again first, as EndWindows may have turned it off for everything behind.
// Outside layout the kept references are then released.
void RepaintModalWindow(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    if (state.currentEvent->type == kInputEventRepaint) {
        state.persistent->allowHover = true;
        if (windows.m_ModalWindow != nullptr)
            CallWindowFunction(*windows.m_ModalWindow, state);
    }
    if (state.currentEvent->type != kInputEventLayout)
        windows.ReleaseScriptReferences();
}

}
