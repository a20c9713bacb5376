/*
 * Keeps the single GUI state and answers what controls ask of it while an event is processed.
 * SetEvent fills the current record, BeginScriptGUI selects a script's id list and resets the
 * script settings, GetControlID draws ids from that list, and EndScriptGUI drops the list and
 * leftover strings. A name set ahead of a control waits for a suitable id, then lands in the map
 * that FocusControl and GetNameOfFocusedControl search. The event type filters combine the enabled
 * flag, the clip and the hot control. InitGUIState has to run before GetGUIState, which
 * dereferences the pointer.
 */
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/Text/UTF16String.h"

namespace {
GUIState* s_State = nullptr;

const ColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);

/// The id of the GUI window whose code is running; -1 outside windows.
int CurrentWindowID(const GUIState& state)
{
    const GUIWindowState* windows = state.windows;
    return windows != nullptr && windows->m_CurrentWindow != nullptr ? windows->m_CurrentWindow->m_ID : -1;
}

bool IsPointerPressOrRelease(int type)
{
    return type == kInputEventMouseDown || type == kInputEventMouseUp || type == kInputEventPointerA ||
           type == kInputEventPointerB;
}

bool IsKeyOrWheel(int type)
{
    return type == kInputEventKeyDown || type == kInputEventKeyUp || type == kInputEventScrollWheel;
}
}

void InitGUIState()
{
    if (s_State != nullptr)
        return;
    s_State = new GUIState();
    s_State->persistent = &GetGUIPersistentState();
    s_State->m_OwnedEvent = new InputEvent();
    // SetEvent writes through this pointer, so it needs a record before the first event arrives.
    s_State->currentEvent = s_State->m_OwnedEvent;
}

void CleanupGUIState()
{
    if (s_State == nullptr)
        return;
    s_State->clip.entries.clear();
    delete s_State->nextControlName;
    delete s_State->mouseTooltip;
    delete s_State->keyboardTooltip;
    delete s_State->namedControls;
    delete s_State->windows;
    // The owned record is freed rather than currentEvent, which SetNativeEvent may have pointed at
    // a caller's record.
    delete s_State->m_OwnedEvent;
    delete s_State;
    s_State = nullptr;
}

GUIState* GetGUIStatePtr()
{
    return s_State;
}

GUIState& GetGUIState()
{
    return *s_State;
}

GUIPersistentState& GetGUIPersistentState()
{
    // Allocated once and never freed, so the id counter and the hot control outlive
    // CleanupGUIState and carry over into a later InitGUIState.
    static GUIPersistentState* s_Persistent = new GUIPersistentState();
    return *s_Persistent;
}

void GUIState::SetEvent(const InputEvent& event)
{
    // Has to precede the copy: currentEvent is read only after the call, so the event lands in
    // whichever record the hook made current.
    if (GUIMakeMasterEventCurrentFunction makeCurrent = GetGUIServices().makeMasterEventCurrent)
        makeCurrent();
    *currentEvent = event;
}

int GUIState::BeginScriptGUI(GUIControlIDList& idList)
{
    currentIDList = &idList;
    // Colours, enabled, changed and depth start afresh, so one script's settings do not reach the
    // next; keyboard focus and the clip are left as they are.
    color = backgroundColor = contentColor = kWhite;
    enabled = 1;
    changed = 0;
    depth = 1;
    idList.ResetForEvent();
    return ++scriptGUIDepth;
}

void GUIState::EndScriptGUI()
{
    // A name that no control claimed is dropped here, or it would attach to the first control of
    // the next script.
    delete nextControlName;
    nextControlName = nullptr;
    delete mouseTooltip;
    mouseTooltip = nullptr;
    delete keyboardTooltip;
    keyboardTooltip = nullptr;
    currentIDList = nullptr;
    --scriptGUIDepth;
}

int GUIState::RegisterPendingName(int id, int focusType)
{
    // A passive control leaves the name pending: after SetNextControlName("a"), a passive control
    // and then a keyboard control with id 7, "a" maps to 7. Reusing a name overwrites its entry.
    if (nextControlName == nullptr || focusType == kGUIFocusPassive)
        return id;
    if (namedControls == nullptr)
        namedControls = new GUINamedControlMap();
    (*namedControls)[*nextControlName] = GUINamedControl{id, CurrentWindowID(*this)};
    delete nextControlName;
    nextControlName = nullptr;
    return id;
}

int GUIState::GetControlID(int hint, int focusType)
{
    // This path skips RegisterPendingName, so a pending name stays pending.
    if (currentIDList == nullptr)
        return persistent->nextPermanentControlID++;
    return RegisterPendingName(currentIDList->GetControlID(*this, hint, focusType), focusType);
}

int GUIState::GetControlID(int hint, int focusType, const Rectf& rect)
{
    if (currentIDList == nullptr)
        return persistent->nextPermanentControlID++;
    GUIControlIDList& list = *currentIDList;
    int id = list.GetControlID(*this, hint, focusType);
    bool storesRect = currentEvent->type != kInputEventLayout && currentEvent->type != kInputEventUsed &&
                      focusType != kGUIFocusNative && focusType != kGUIFocusPassive;
    // The entry just matched lies before the cursor; a Used event matched none.
    if (storesRect && list.cursor > 0)
        list.entries[list.cursor - 1].rect = rect;
    return RegisterPendingName(id, focusType);
}

void GUIState::SetNextControlName(const EngineString& name)
{
    delete nextControlName;
    nextControlName = new EngineString(name);
}

void GUIState::SetMouseTooltip(const UTF16String& text)
{
    delete mouseTooltip;
    mouseTooltip = new UTF16String(text);
}

void GUIState::SetKeyboardTooltip(const UTF16String& text)
{
    delete keyboardTooltip;
    keyboardTooltip = new UTF16String(text);
}

EngineString GUIState::GetNameOfFocusedControl() const
{
    if (namedControls == nullptr)
        return EngineString();
    // The map is keyed by name, so finding an id takes a walk over the entries.
    for (const auto& named : *namedControls)
        if (named.second.id == keyboardControl)
            return named.first;
    return EngineString();
}

void GUIState::FocusControl(const EngineString& name)
{
    if (namedControls != nullptr) {
        auto found = namedControls->find(name);
        if (found != namedControls->end()) {
            keyboardControl = found->second.id;
            // The window ID recorded at registration is focused as well; for a control outside
            // windows it is -1, the same value the unknown-name path passes.
            GUIWindows::FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    keyboardControl = 0;
    GUIWindows::FocusWindow(*this, -1);
}

void GUIState::CycleKeyboardFocus(GUIControlIDList* const* lists, int count, bool forward)
{
    // The first list that claims the focus counts as current; -1 means none does. In the lists'
    // own fields -1 likewise means there is no such control.
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (lists[i]->hasKeyboardFocus) {
            current = i;
            break;
        }
    // Stays 0 when no list has a keyboard control, which clears the focus.
    int result = 0;
    if (forward) {
        if (current >= 0 && lists[current]->nextKeyboardControl != -1) {
            result = lists[current]->nextKeyboardControl;
        } else {
            // Starts after the current list and wraps, reaching the current one last: with 3 lists
            // and current 1 the order is 2, 0, 1. A lone list therefore cycles back to its own
            // first control.
            int start = current >= 0 ? current + 1 : 0;
            for (int step = 0; step < count; ++step) {
                const GUIControlIDList& list = *lists[(start + step) % count];
                if (list.firstKeyboardControl != -1) {
                    result = list.firstKeyboardControl;
                    break;
                }
            }
        }
    } else {
        if (current >= 0 && lists[current]->previousKeyboardControl != -1) {
            result = lists[current]->previousKeyboardControl;
        } else {
            // From the list before the current one backwards, the current one last; without a
            // current list from the last list down to the first.
            int start = current >= 0 ? current - 1 + count : count - 1;
            // Adding count above keeps the index from going negative: with 3 lists, current 0
            // gives start 2 and the order 2, 1, 0, while current 2 gives start 4 and the order 1,
            // 0, 2.
            for (int step = 0; step < count; ++step) {
                const GUIControlIDList& list = *lists[(start - step) % count];
                if (list.lastKeyboardControl != -1) {
                    result = list.lastKeyboardControl;
                    break;
                }
            }
        }
    }
    keyboardControl = result;
}

int GUIState::GetEventType(const InputEvent& event) const
{
    int type = event.type;
    // Disabled code still has to lay out and paint, so those types pass, and Used stays Used; the
    // rest turn into Ignore.
    if (enabled == 0)
        return type == kInputEventRepaint || type == kInputEventLayout || type == kInputEventUsed ? type
                                                                                                  : kInputEventIgnore;
    if (clip.mouseInsideClip != 0)
        return type;
    // Outside the clip only presses and releases are hidden; drags, keys and the wheel still get
    // through.
    return IsPointerPressOrRelease(type) ? kInputEventIgnore : type;
}

int GUIState::GetEventTypeForControl(const InputEvent& event, int controlID) const
{
    int hotControl = persistent->hotControl;
    if (hotControl == 0)
        return GetEventType(event);
    int type = event.type;
    bool inside = clip.mouseInsideClip != 0;
    if (IsKeyOrWheel(type)) {
        if (enabled == 0)
            return kInputEventIgnore;
        // The keyboard control keeps its keys while another control is hot, even when the pointer
        // lies outside the clip.
        return inside || controlID == hotControl || controlID == keyboardControl ? type : kInputEventIgnore;
    }
    // A range test, so it depends on the order of the event type values from MouseDown to
    // MouseDrag.
    if (type >= kInputEventMouseDown && type <= kInputEventMouseDrag) {
        if (enabled == 0)
            return kInputEventIgnore;
        return inside || controlID == hotControl ? type : kInputEventIgnore;
    }
    return type;
}
