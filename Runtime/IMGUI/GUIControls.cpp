/*
 * Handles one event at a time for labels, buttons and toggles. Buttons and toggles share one
 * switch that recognises a mouse click across two events: the press stores the control's id as the
 * persistent hot control, and a later release is compared with it. An event they act on becomes
 * Used, and a click also sets the state's changed flag.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/GUIRectContains.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace {
/// The shared event handling; `toggle` gives the result of a click (negated value) or none.
bool DoButtonLogic(GUIState& state, const Rectf& rect, int id, bool on, bool isToggle, const GUIContent& content,
                   const GUIStyle& style)
{
    InputEvent& event = *state.currentEvent;
    GUIPersistentState& persistent = *state.persistent;
    // A toggle returns its value, a button whether it was clicked: with `on` true an idle toggle
    // returns true and a clicked one false, while a button returns false and true.
    const bool unchanged = isToggle ? on : false;
    const bool clicked = isToggle ? !on : true;
    switch (state.GetEventTypeForControl(event, id)) {
        case kInputEventMouseDown:
            if (Contains(rect, event.mousePosition)) {
                persistent.hotControl = id;
                event.type = kInputEventUsed;
            }
            return unchanged;
        case kInputEventMouseUp:
            if (persistent.hotControl != id)
                return unchanged;
            // Cleared before the position test, so a release outside also ends the press, without
            // a click.
            persistent.hotControl = 0;
            event.type = kInputEventUsed;
            if (!Contains(rect, event.mousePosition))
                return unchanged;
            state.changed = 1;
            return clicked;
        case kInputEventMouseDrag:
            if (persistent.hotControl == id)
                event.type = kInputEventUsed;
            return unchanged;
        case kInputEventKeyDown:
            if (event.character != kInputCharacterSpace || state.keyboardControl != id)
                return unchanged;
            event.type = kInputEventUsed;
            state.changed = 1;
            return clicked;
        case kInputEventRepaint:
            style.DrawForControl(state, rect, content, id, on);
            return unchanged;
        default:
            return unchanged;
    }
}

} // namespace

namespace GUI {

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (state.currentEvent->type != kInputEventRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    const Vector2f pointer = state.currentEvent->mousePosition;
    // The clip may cut the label off: with a visible part 100 high, a label from 90 to 110 records
    // no tooltip at 105.
    if (!content.tooltip.IsEmpty() && Contains(rect, pointer) && Contains(state.clip.visibleRect, pointer))
        GUIStyle::SetMouseTooltip(state, content.tooltip, rect);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // Buttons share this hint, so call order tells their ids apart.
    const int id = state.GetControlID(kGUIButtonHint, kGUIFocusNative, rect);
    return DoButtonLogic(state, rect, id, false, false, content, style);
}

bool DoToggle(GUIState& state, const Rectf& rect, int id, bool value, const GUIContent& content,
              const GUIStyle& style)
{
    return DoButtonLogic(state, rect, id, value, true, content, style);
}

}
