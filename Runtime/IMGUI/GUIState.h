// The one process-wide record all immediate-mode GUI code of a frame works against: the event
// being processed, the id list of the script whose GUI code runs, keyboard focus, the colours and
// flags scripts set between controls, tooltips, control names and the clip stack; and the
// persistent state (hot control, permanent ids) that lives for the whole run. Created at engine
// start-up and destroyed at shut-down. Main thread only, no lock.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/InputEvent.h"

class UTF16String;
class GUIWindowState;

struct GUIPersistentState {
    /// Only grows: ids handed out are never reused.
    int32_t nextPermanentControlID = 1;
    /// The control that owns the pointer; 0 = none.
    int32_t hotControl = 0;
    /// Style drawing may show the hover look.
    bool allowHover = true;
};

struct GUINamedControl {
    int32_t id;
    /// -1 when the control is not inside a window.
    int32_t windowID;
};
typedef std::map<EngineString, GUINamedControl> GUINamedControlMap;

struct GUIState {
    int32_t keyboardControl = 0;
    GUINamedControlMap* namedControls = nullptr;
    /// Owned by the GUI manager between events.
    GUIWindowState* windows = nullptr;
    ColorRGBA color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBA backgroundColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBA contentColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t enabled = 1;
    int32_t changed = 0;
    int32_t depth = 0;
    int32_t keyboardFocusVisible = 1;
    EngineString* nextControlName = nullptr;
    UTF16String* mouseTooltip = nullptr;
    UTF16String* keyboardTooltip = nullptr;
    /// Null outside a script's GUI code.
    GUIControlIDList* currentIDList = nullptr;
    GUIClipState clip;
    int32_t mouseUsed = 0;
    GUIPersistentState* persistent = nullptr;
    InputEvent* currentEvent = nullptr;
    int32_t scriptGUIDepth = 0;

    /// Makes the scripting layer's master event current, then copies `event` into the current record.
    void SetEvent(const InputEvent& event);
    /// The current record becomes `event` itself (not owned).
    void SetNativeEvent(InputEvent* event) { currentEvent = event; }

    /// Before a script's GUI callback; returns the new script GUI nesting depth.
    int BeginScriptGUI(GUIControlIDList& idList);
    void EndScriptGUI();

    /// Outside script GUI code a fresh permanent id; else the id list's, and a pending control
    /// name is registered for the result.
    int GetControlID(int hint, int focusType);
    /// The same, storing `rect` into the matched entry outside Layout and Used events.
    int GetControlID(int hint, int focusType, const Rectf& rect);

    void SetNextControlName(const EngineString& name);
    void SetMouseTooltip(const UTF16String& text);
    void SetKeyboardTooltip(const UTF16String& text);
    /// The first name, in key order, mapped to the keyboard control; "" when none.
    EngineString GetNameOfFocusedControl() const;
    /// An unknown name clears the keyboard focus.
    void FocusControl(const EngineString& name);
    /// Moves keyboard focus along `lists` (in order), forwards or backwards.
    void CycleKeyboardFocus(GUIControlIDList* const* lists, int count, bool forward);

    /// The event's type as the GUI code of the current clip sees it.
    int GetEventType(const InputEvent& event) const;
    /// The same for one control: a hot control still gets pointer and key events outside the clip.
    int GetEventTypeForControl(const InputEvent& event, int controlID) const;

private:
    int RegisterPendingName(int id, int focusType);
    /// The record made at start-up, which currentEvent points at until SetNativeEvent.
    InputEvent* m_OwnedEvent = nullptr;
    friend void InitGUIState();
    friend void CleanupGUIState();
};

void InitGUIState();
void CleanupGUIState();
/// Null before InitGUIState and after CleanupGUIState.
GUIState* GetGUIStatePtr();
GUIState& GetGUIState();
/// Made on the first request as (1, 0, true) and kept for the run.
GUIPersistentState& GetGUIPersistentState();
