// The control ids of one script (or one GUI window) that draws GUI: each id request of an event
// is matched, in call order and by hint, against the ids handed out during earlier events, so a
// control keeps its id without storing anything. During KeyDown the list also records which
// focusable ids come before and after the focused one, for Tab cycling. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"

struct GUIState;

/// Focus types of an id request: 1 may take keyboard focus; 0 and 2 may not, and 2 never takes
/// a pending control name.
enum GUIFocusType { kGUIFocusNative = 0, kGUIFocusKeyboard = 1, kGUIFocusPassive = 2 };

struct GUIControlIDEntry {
    int32_t hint;
    int32_t id;
    bool keyboardFocusable;
    /// (-1, -1, -1, -1) until a rectangle is stored.
    Rectf rect;
};

struct GUIControlIDList {
    enum FocusSearchPhase { kLookingForFocused = 1, kFocusedSeen = 2, kAfterFocusedSeen = 3 };

    int32_t focusSearchPhase = kLookingForFocused;
    int32_t firstKeyboardControl = -1;
    int32_t lastKeyboardControl = -1;
    int32_t previousKeyboardControl = -1;
    int32_t nextKeyboardControl = -1;
    bool hasKeyboardFocus = false;
    dynamic_array<GUIControlIDEntry> entries{kMemDynamicArray};
    uint32_t cursor = 0;

    /// Matching starts over from the first entry; the entries stay.
    void ResetForEvent();
    /// The next entry of `hint` from the cursor on, else a new entry with a fresh permanent id,
    /// inserted at the cursor.
    int GetNext(GUIState& state, int hint, bool keyboardFocusable);
    /// -1 during a Used event; else GetNext, with the focus bookkeeping of KeyDown events.
    int GetControlID(GUIState& state, int hint, int focusType);
};
