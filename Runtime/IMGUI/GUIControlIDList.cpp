#include "Runtime/IMGUI/GUIControlIDList.h"

#include "Runtime/IMGUI/GUIState.h"

void GUIControlIDList::ResetForEvent()
{
    cursor = 0;
    firstKeyboardControl = lastKeyboardControl = previousKeyboardControl = nextKeyboardControl = -1;
    hasKeyboardFocus = false;
    focusSearchPhase = kLookingForFocused;
}

int GUIControlIDList::GetNext(GUIState& state, int hint, bool keyboardFocusable)
{
    for (uint32_t i = cursor; i < entries.size(); ++i) {
        if (entries[i].hint != hint)
            continue;
        cursor = i + 1;
        if (entries[i].id != 0)
            return entries[i].id;
        break;
    }
    // The new entry goes in at the cursor, not at the end: the controls after an inserted one
    // still find their entries further on and keep their ids. Appended, a control that appears
    // before a pressed button would give the button a new id for that event, so that its release
    // no longer matched the hot control and the click was lost.
    GUIControlIDEntry entry;
    entry.hint = hint;
    entry.id = state.persistent->nextPermanentControlID++;
    entry.keyboardFocusable = keyboardFocusable;
    entry.rect = Rectf(-1.0f, -1.0f, -1.0f, -1.0f);
    const uint32_t at = cursor < entries.size() ? cursor : static_cast<uint32_t>(entries.size());
    entries.insert(entries.begin() + at, entry);
    cursor = at + 1;
    return entry.id;
}

int GUIControlIDList::GetControlID(GUIState& state, int hint, int focusType)
{
    bool keyboardFocusable = focusType != kGUIFocusNative && focusType != kGUIFocusPassive;
    if (state.currentEvent->type == kInputEventUsed)
        return -1;
    int id = GetNext(state, hint, keyboardFocusable);
    if (state.currentEvent->type == kInputEventKeyDown && state.enabled == 1 && keyboardFocusable) {
        if (focusSearchPhase == kFocusedSeen) {
            nextKeyboardControl = id;
            focusSearchPhase = kAfterFocusedSeen;
        } else if (focusSearchPhase == kLookingForFocused) {
            if (firstKeyboardControl == -1)
                firstKeyboardControl = id;
            if (id == state.keyboardControl) {
                focusSearchPhase = kFocusedSeen;
                hasKeyboardFocus = true;
            } else {
                previousKeyboardControl = id;
            }
        }
        lastKeyboardControl = id;
    }
    return id;
}
