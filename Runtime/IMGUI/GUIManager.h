// The GUI manager: turns the frame's queued input events and its repaint into calls of the GUI
// listeners (the scripts' GUI callbacks), in the order that decides who sees an event first and
// who draws on top, with the GUI windows among them; a layout pass over the listeners that lay
// out automatically precedes each event and records their depths. It keeps the keyboard focus,
// the named controls and the windows between events, and whether GUI used the pointer. Made at
// engine start-up, destroyed at shut-down. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/IMGUI/GUIListener.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"

class GUIWindowState;

struct GUIListenerRecord {
    int32_t depth;
    GUIListener* listener;
};

/// The parts of the GUI state that live between events.
struct GUIKeyboardState {
    int32_t keyboardControl = 0;
    int32_t keyboardFocusVisible = 1;
    GUIWindowState* windows = nullptr;
    GUINamedControlMap* namedControls = nullptr;
};

class GUIManager {
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    /// Appends the listener (unlinking it first); it leaves by unlinking its node.
    void AddGUIListener(GUIListener& listener);
    /// Dispatches every queued event but MouseMoves; the last queued record becomes the template
    /// of the repaints.
    void SendQueuedEvents();
    /// A Repaint of the last event.
    void Repaint();
    /// One event for every listener; `frameInput` is false for a repaint.
    void DoGUIEvent(const InputEvent& event, bool frameInput);

    void SetDidGUIWindowsEatLastEvent(bool value) { m_WindowsAteLastEvent = value; }
    /// Seconds since start-up of the last dispatched press, release or key press.
    float GetCursorFlashOffset() const { return m_LastInputTime; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    const GUIKeyboardState& GetKeyboardState() const { return m_KeyboardState; }
    const dynamic_array<GUIListenerRecord>& GetSortedListeners() const { return m_SortedListeners; }

private:
    void CollectListeners(GUIListener* dialog, bool& used);
    void RunLayoutPass(GUIState& state, bool hasModal);
    bool DispatchInput(GUIState& state, bool hasModal, bool used);
    void DispatchRepaint(GUIState& state, bool hasModal);
    void MoveKeyboardStateIn(GUIState& state);
    void MoveKeyboardStateOut(GUIState& state);

    List<GUIListener> m_Listeners;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    /// Capacity kept between dispatches, so a dispatch allocates nothing once it has grown.
    /// Kept between dispatches (emptied, never shrunk): once grown, a dispatch allocates nothing,
    /// which is what a fixed-block pool of records would give.
    dynamic_array<GUIListenerRecord> m_SortedListeners{kMemDefault};
    dynamic_array<GUIListener*> m_LayoutListeners{kMemDefault};
    float m_LastInputTime = 0.0f;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

/// Creates the manager, then the GUI state.
void InitGUIManager();
void CleanupGUIManager();
/// Null before InitGUIManager and after CleanupGUIManager.
GUIManager* GetGUIManagerPtr();
GUIManager& GetGUIManager();
