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
    GUIControlIDEntry entry;
    entry.hint = hint;
    entry.id = state.persistent->nextPermanentControlID++;
    entry.keyboardFocusable = keyboardFocusable;
    entry.rect = Rectf(-1.0f, -1.0f, -1.0f, -1.0f);
    entries.push_back(entry);
    cursor = static_cast<uint32_t>(entries.size());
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
