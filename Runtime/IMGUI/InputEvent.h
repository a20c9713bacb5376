// The native record of one user-interface event: a pointer press, release, move or drag, a key,
// a wheel step, or one of the passes the immediate-mode GUI runs itself (layout, repaint). Shared
// by the platform input layer, the GUI code and the scripting layer's event objects. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2f.h"

enum InputEventType : int32_t {
    kInputEventMouseDown = 0,
    kInputEventMouseUp = 1,
    kInputEventMouseMove = 2,
    kInputEventMouseDrag = 3,
    kInputEventKeyDown = 4,
    kInputEventKeyUp = 5,
    kInputEventScrollWheel = 6,
    kInputEventRepaint = 7,
    kInputEventLayout = 8,
    /// Two further pointer events, filtered like MouseDown and MouseUp.
    kInputEventPointerA = 9,
    kInputEventPointerB = 10,
    kInputEventIgnore = 11,
    kInputEventUsed = 12,
};

/// Bit 0 of `modifiers`: Shift, which turns Tab cycling backwards.
enum { kInputEventModifierShift = 1 };

/// The character codes native GUI code interprets.
enum : uint16_t { kInputCharacterTab = 9, kInputCharacterBackTab = 25, kInputCharacterSpace = 32 };

struct InputEvent {
    int32_t type = kInputEventIgnore;
    /// GUI coordinates: origin top left, y down, pixels; local to the innermost clip inside GUI code.
    Vector2f mousePosition;
    /// Movement since the previous pointer event, in the coordinates of mousePosition; the wheel
    /// amount for ScrollWheel.
    Vector2f delta;
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    /// Owned, NUL-terminated, from the array allocation operator; null for none.
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    /// "" when there is none.
    const char* GetCommandName() const { return commandName != nullptr ? commandName : ""; }
    /// Frees the old name and keeps a copy of `name` (null: none).
    void SetCommandName(const char* name);
    void Use() { type = kInputEventUsed; }
};
