// The GUI manager's dispatch: the layout pass, the input walk from the lowest depth up, the
// repaint walk from the highest depth down, the windows among them, and Tab cycling.
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"

namespace {

// Null before InitGUIManager and again after CleanupGUIManager.
GUIManager* s_Manager;

/// The manager always hands this second mode value to DoGUI.
constexpr int kDefaultSkinMode = 0;
// Direct goes to listeners without automatic layout, while they are collected; the layout pass and
// the walks after it use Automatic.
enum { kLayoutModeDirect = 0, kLayoutModeAutomatic = 1 };
/// Listeners of this depth or more are visited after the windows on input and before on repaint.
constexpr int kWindowsDepth = 1;

float Realtime()
{
    GUIRealtimeFunction realtime = GetGUIServices().realtime;
    return realtime != nullptr ? realtime() : 0.0f;
}

bool HasModalWindow(const GUIState& state)
{
    return state.windows != nullptr && state.windows->m_ModalWindow != nullptr;
}

// Ends the windows with a fresh clip stack and absolute pointer values, and restores the event's
// pointer values afterwards.
void EndWindowsInClip(GUIState& state, bool ignoreModal)
{
    GUIClip::BeginScriptGUI(*state.currentEvent);
    GUIWindows::EndWindows(state, ignoreModal);
    GUIClip::EndScriptGUI(*state.currentEvent);
}

} // namespace

GUIManager::GUIManager() = default;

// Between events the manager owns the windows and named controls, so they are deleted here.
// Listeners are only unlinked.
GUIManager::~GUIManager()
{
    delete m_KeyboardState.windows;
    delete m_KeyboardState.namedControls;
    m_Listeners.Clear();
}

// A listener added by a callback during CollectListeners lands in the live list, not in the
// detached one being walked, so it first runs with the next event.
void GUIManager::AddGUIListener(GUIListener& listener)
{
    m_Listeners.PushBack(listener.GetGUIListenerNode());
}

void GUIManager::SendQueuedEvents()
{
    InputEventQueue* queue = GetInputEventQueuePtr();
    if (queue == nullptr)
        return;
    // Taken before the loop and from moves too, which are not dispatched: after a press and then a
    // move, Repaint still gets the pointer position of the move.
    if (queue->GetCount() > 0)
        m_LastEvent = queue->GetEvent(queue->GetCount() - 1);
    for (int i = 0; i < queue->GetCount(); ++i) {
        const InputEvent event = queue->GetEvent(i);
        if (event.type == kInputEventMouseMove)
            continue;
        if (event.type == kInputEventMouseDown || event.type == kInputEventMouseUp || event.type == kInputEventKeyDown)
            m_LastInputTime = Realtime();
        DoGUIEvent(event, true);
    }
}

void GUIManager::Repaint()
{
    if (GUIClearTextFieldInputFunction clear = GetGUIServices().clearTextFieldInput)
        clear();
    // A copy, so the stored event keeps its type; with no new input, the next repaint uses the
    // same pointer position again.
    InputEvent event = m_LastEvent;
    event.type = kInputEventRepaint;
    DoGUIEvent(event, false);
}

// Hands the windows and named controls over to the state for one event. The manager's pointers are
// cleared so that there is one owner at a time; MoveKeyboardStateOut must follow.
void GUIManager::MoveKeyboardStateIn(GUIState& state)
{
    state.keyboardControl = m_KeyboardState.keyboardControl;
    state.namedControls = m_KeyboardState.namedControls;
    state.windows = m_KeyboardState.windows;
    state.keyboardFocusVisible = m_KeyboardState.keyboardFocusVisible;
    m_KeyboardState.windows = nullptr;
    m_KeyboardState.namedControls = nullptr;
}

void GUIManager::MoveKeyboardStateOut(GUIState& state)
{
    m_KeyboardState.keyboardControl = state.keyboardControl;
    m_KeyboardState.namedControls = state.namedControls;
    m_KeyboardState.windows = state.windows;
    m_KeyboardState.keyboardFocusVisible = state.keyboardFocusVisible;
    state.namedControls = nullptr;
    state.windows = nullptr;
    if (m_KeyboardState.windows != nullptr)
        m_KeyboardState.windows->ReleaseScriptReferences();
}

// Runs the listeners without automatic layout at once, until one uses the event, and gathers the
// others for the later passes. A dialog shuts out all listeners of the list.
void GUIManager::CollectListeners(GUIListener* dialog, bool& used)
{
    m_LayoutListeners.resize_uninitialized(0);
    used = false;
    if (dialog != nullptr) {
        m_LayoutListeners.push_back(dialog);
        return;
    }
    // Detach the list and relink each node as the walk reaches it, so that callbacks may add and
    // remove listeners: unvisited ones stay in the detached list, visited and new ones in ours.
    List<GUIListener> pending;
    while (ListNode<GUIListener>* node = m_Listeners.First())
        pending.PushBack(*node);
    bool directUsed = false;
    while (ListNode<GUIListener>* node = pending.First()) {
        // Relinked before its callback runs, so a listener that unlinks itself there stays out of
        // the list.
        m_Listeners.PushBack(*node);
        GUIListener* listener = node->GetOwner();
        if (listener->UsesGUILayout()) {
            m_LayoutListeners.push_back(listener);
        } else if (!directUsed) {
            directUsed = listener->DoGUI(kLayoutModeDirect, kDefaultSkinMode);
            used = directUsed;
        }
    }
}

// Shows each gathered listener a Layout event and reads the depth its callback left in the state.
// The sort is stable, so equal depths keep list order: A, B, C with depths 0, 2, 0 become A, C, B.
void GUIManager::RunLayoutPass(GUIState& state, bool hasModal)
{
    InputEvent& event = *state.currentEvent;
    const int type = event.type;
    event.type = kInputEventLayout;
    GUIWindows::BeginWindows(state, true, !hasModal);
    for (GUIListener* listener : m_LayoutListeners) {
        listener->DoGUI(kLayoutModeAutomatic, kDefaultSkinMode);
        m_SortedListeners.push_back(GUIListenerRecord{state.depth, listener});
    }
    EndWindowsInClip(state, !hasModal);
    std::stable_sort(m_SortedListeners.begin(), m_SortedListeners.end(),
                     [](const GUIListenerRecord& a, const GUIListenerRecord& b) { return a.depth < b.depth; });
    // Layout borrowed the shared event, so the dispatch that follows needs its real type back,
    // whatever the callbacks made of it.
    event.type = type;
}

bool GUIManager::DispatchInput(GUIState& state, bool hasModal, bool used)
{
    // Kept because a callback that uses the event overwrites its type, and the tests after the
    // walk need the original.
    const int type = state.currentEvent->type;
    state.mouseUsed = m_MouseUsed ? 1 : 0;
    if (!used) {
        const size_t count = m_SortedListeners.size();
        bool windowsDone = false;
        for (size_t i = 0; i < count; ++i) {
            const GUIListenerRecord& record = m_SortedListeners[i];
            // The windows are bracketed once, around the first listener of depth 1 or more, else
            // around the last one; a modal window moves this to the first listener. Depths 0, 0,
            // 1, 2 give the third. If an earlier listener uses the event, the windows are not
            // begun at all.
            const bool bringWindows =
                !windowsDone && (hasModal || record.depth >= kWindowsDepth || i + 1 == count);
            if (bringWindows)
                GUIWindows::BeginWindows(state, true, !hasModal);
            used = record.listener->DoGUI(kLayoutModeAutomatic, kDefaultSkinMode);
            if (bringWindows) {
                GUIWindows::EndWindows(state, !hasModal);
                windowsDone = true;
            }
            if (used)
                break;
        }
    }
    // A press that no listener used takes the keyboard focus away.
    if (type == kInputEventMouseDown && !used)
        state.keyboardControl = 0;
    // Only set here, not cleared: after a used press, an unused release leaves it at 1, and it
    // carries over to later events until a repaint resets it.
    if ((type == kInputEventMouseDown || type == kInputEventMouseUp) && used)
        state.mouseUsed = 1;
    return used;
}

void GUIManager::DispatchRepaint(GUIState& state, bool hasModal)
{
    state.mouseUsed = 0;
    m_MouseUsed = false;
    GUIWindows::BeginWindows(state, true, !hasModal);
    bool windowsDrawn = false;
    // Walks back to front, so lower depths draw over higher ones.
    for (size_t i = m_SortedListeners.size(); i-- > 0;) {
        m_SortedListeners[i].listener->DoGUI(kLayoutModeAutomatic, kDefaultSkinMode);
        // Ends the windows after the same listener that brings them on input without a modal
        // window. Depths 0, 0, 1, 2 draw as 2, 1, windows, 0, 0.
        const bool nextBelowWindows = i == 0 || m_SortedListeners[i - 1].depth < kWindowsDepth;
        if (!windowsDrawn && nextBelowWindows) {
            EndWindowsInClip(state, !hasModal);
            windowsDrawn = true;
        }
    }
    // Drawn after all listeners, so that the modal window covers them.
    if (hasModal) {
        GUIClip::BeginScriptGUI(*state.currentEvent);
        GUIWindows::RepaintModalWindow(state);
        GUIClip::EndScriptGUI(*state.currentEvent);
    }
}

void GUIManager::DoGUIEvent(const InputEvent& event, bool frameInput)
{
    GUIState& state = GetGUIState();
    state.SetEvent(event);
    GUIAuthorizationDialogFunction dialogOf = GetGUIServices().authorizationDialog;
    GUIListener* dialog = dialogOf != nullptr ? dialogOf() : nullptr;
    // Leaves before the keyboard state is moved in, so there is nothing to move back.
    if (dialog == nullptr && m_Listeners.IsEmpty()) {
        m_MouseUsed = false;
        return;
    }
    MoveKeyboardStateIn(state);
    const InputEvent& current = *state.currentEvent;
    // Worked out before any callback runs, since a callback may change the event that `current`
    // refers to.
    int tabDirection = 0;
    if (current.type == kInputEventKeyDown &&
        (current.character == kInputCharacterTab || current.character == kInputCharacterBackTab))
        tabDirection = (current.modifiers & kInputEventModifierShift) != 0 ? -1 : 1;

    bool used = false;
    CollectListeners(dialog, used);
    // Read after the direct listeners have run and then held, so that the layout pass and the
    // dispatch agree on it.
    const bool hasModal = HasModalWindow(state);
    m_SortedListeners.resize_uninitialized(0);
    if (!m_LayoutListeners.empty())
        RunLayoutPass(state, hasModal);
    if (frameInput)
        used = DispatchInput(state, hasModal, used);
    else
        DispatchRepaint(state, hasModal);

    // Tab moves the focus only if no listener used the key. A focused window cycles through its
    // own controls alone; otherwise the lists of all sorted listeners are passed together, lowest
    // depth first.
    if (tabDirection != 0 && !used && !m_SortedListeners.empty()) {
        if (GUIWindow* focused = GUIWindows::GetFocusedWindow(state)) {
            GUIControlIDList* list = &focused->m_IDList;
            state.CycleKeyboardFocus(&list, 1, tabDirection > 0);
        } else {
            m_LayoutListeners.resize_uninitialized(0);
            dynamic_array<GUIControlIDList*> lists(kMemTempAlloc);
            lists.reserve(m_SortedListeners.size());
            for (const GUIListenerRecord& record : m_SortedListeners)
                lists.push_back(&record.listener->GetGUIControlIDList());
            state.CycleKeyboardFocus(lists.data(), int(lists.size()), tabDirection > 0);
        }
    }
    MoveKeyboardStateOut(state);
    m_MouseUsed = state.mouseUsed != 0;
}

void InitGUIManager()
{
    if (s_Manager == nullptr)
        s_Manager = new GUIManager();
    InitGUIState();
}

void CleanupGUIManager()
{
    // The GUI state goes first, while the manager still exists.
    CleanupGUIState();
    delete s_Manager;
    s_Manager = nullptr;
}

GUIManager* GetGUIManagerPtr()
{
    return s_Manager;
}

// Valid only between InitGUIManager and CleanupGUIManager; GetGUIManagerPtr can be tested for null
// instead.
GUIManager& GetGUIManager()
{
    return *s_Manager;
}
