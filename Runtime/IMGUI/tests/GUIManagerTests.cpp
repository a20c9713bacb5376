// The GUI manager's dispatch with native listeners and the GUI windows: the order listeners and
// windows see events and draw, focus, the queued events, the user-authorization dialog; window
// depth, layout drops, modal refusals, dragging; no heap use once a dispatch has warmed up.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// One log takes the entries of the listeners and of the window callback alike, so their order in
// it is the order of the dispatch across both. SetUp empties it, and tests clear it again between
// dispatches to look at one on its own.
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

// Event types without a case here log as "Other", a mouse move among them, so an event that should
// not have been dispatched still leaves a visible entry.
const char* TypeName(int type)
{
    switch (type) {
        case kInputEventMouseDown: return "MouseDown";
        case kInputEventMouseUp: return "MouseUp";
        case kInputEventKeyDown: return "KeyDown";
        case kInputEventRepaint: return "Repaint";
        case kInputEventLayout: return "Layout";
        case kInputEventUsed: return "Used";
        case kInputEventIgnore: return "Ignore";
        default: return "Other";
    }
}

// Plays the part of a script with a GUI callback: DoGUI opens the clip and the GUI state, runs the
// test's body and closes both in reverse order. The listeners are locals of the tests, which own
// them while the manager calls them.
class TestListener : public GUIListener {
public:
    TestListener(const char* name, int depth, bool layout = true) : name(name), depth(depth), layout(layout) {}
    bool UsesGUILayout() const override { return layout; }
    bool DoGUI(int, int) override
    {
        GUIState& state = GetGUIState();
        GUIClip::BeginScriptGUI(*state.currentEvent);
        // The list belongs to the listener, so the control ids handed out in one event are found
        // again in the next.
        state.BeginScriptGUI(ids);
        // Has to follow BeginScriptGUI, which puts the depth back to 1; set earlier, the
        // listener's own depth would be lost.
        state.depth = depth;
        // Logged before the body runs, so the entry shows the type that arrived even when the body
        // then uses the event.
        CallLog().push_back(name + ":" + TypeName(state.currentEvent->type));
        if (onGUI)
            onGUI(state);
        state.EndScriptGUI();
        GUIClip::EndScriptGUI(*state.currentEvent);
        // Read after the body, since it is the body that may turn the event into a used one.
        return state.currentEvent->type == kInputEventUsed;
    }
    GUIControlIDList& GetGUIControlIDList() override { return ids; }

    std::string name;
    int depth;
    bool layout;
    GUIControlIDList ids;
    // Runs in Layout passes as well as for the event itself, so a body that cares about one type
    // has to test for it. Left empty, the listener only logs.
    std::function<void(GUIState&)> onGUI;
};

/// Window callbacks log "window<ID>:<type>" and run the test's body for the window.
std::function<void(GUIWindow&, GUIState&)>& WindowBody()
{
    static std::function<void(GUIWindow&, GUIState&)> body;
    return body;
}

// What the authorization service answers with; null means no dialog is pending. SetUp resets it,
// so a pointer to one test's local dialog does not reach the next test.
GUIListener*& Dialog()
{
    static GUIListener* dialog = nullptr;
    return dialog;
}

class GUIManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CallLog().clear();
        WindowBody() = nullptr;
        Dialog() = nullptr;
        // The hot control and the counter of permanent ids live here, outside the manager, and
        // would otherwise carry over from the test before.
        GetGUIPersistentState() = GUIPersistentState();
        GUIServices services;
        services.callWindowFunction = [](GUIWindow& window, GUIState& state) {
            // Logged ahead of the window's body, as in TestListener, so a body that uses the event
            // does not change the entry.
            CallLog().push_back("window" + std::to_string(window.m_ID) + ":" + TypeName(state.currentEvent->type));
            if (WindowBody())
                WindowBody()(window, state);
        };
        // Asks Dialog() at the time of the call, so a test can set the dialog after SetUp has
        // installed the services.
        services.authorizationDialog = [] { return Dialog(); };
        SetGUIServices(services);
        InitGUIManager();
        // Events left in the queue would otherwise be sent along with a test's own by
        // SendQueuedEvents.
        GetInputEventQueue().Clear();
    }
    void TearDown() override
    {
        GetInputEventQueue().Clear();
        CleanupGUIManager();
        // Default services replace the ones that write to this file's log, so they are no longer
        // installed when other tests run.
        SetGUIServices(GUIServices());
        GetGUIPersistentState() = GUIPersistentState();
        WindowBody() = nullptr;
    }

    // The default position (500, 500) lies outside the windows declared in these tests, so a press
    // without an explicit position hits none of them.
    static InputEvent Event(int type, Vector2f position = Vector2f(500, 500))
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = position;
        return event;
    }
    // Picks the entries that end in `type` and keeps their order: "Layout" finds "depth1:Layout"
    // and "window3:Layout". The match is on the ending alone, so "Down" would return both
    // MouseDown and KeyDown entries; pass a full type name.
    static std::vector<std::string> CallsOf(const char* type)
    {
        std::vector<std::string> calls;
        for (const std::string& call : CallLog())
            if (call.size() > std::string(type).size() && call.compare(call.size() - std::string(type).size(), std::string::npos, type) == 0)
                calls.push_back(call);
        return calls;
    }
    /// A listener that declares window `id` at `rect` (with a callback) in every pass.
    static void DeclareWindow(TestListener& listener, int id, Rectf rect, bool modal = false)
    {
        // The captures are copies because the body runs during later dispatches, after this
        // function's parameters are gone.
        listener.onGUI = [id, rect, modal](GUIState& state) {
            GUIWindowReferences references;
            references.function = 1;
            GUIWindows::DoWindow(state, id, rect, references, GUIContent(), false, modal);
        };
    }
    GUIManager& Manager() { return GetGUIManager(); }
};

} // namespace

// Nobody uses the press, so it travels through all three receivers and shows the complete order.
// Window 3 is declared by the depth-1 script yet is called separately from it, between the two
// scripts. The second argument is true for input and false for repaints throughout these tests,
// and the order turns round with it: depth 0, window, depth 1 for the press, and depth 1, window,
// depth 0 for the repaint, which leaves the lowest depth drawn on top.
TEST_F(GUIManagerTest, InputGoesToTheLowestDepthFirstAndRepaintDrawsItLastWithTheWindowsBetween)
{
    TestListener back("depth1", 1), front("depth0", 0);
    DeclareWindow(back, 3, Rectf(0, 0, 100, 100));
    Manager().AddGUIListener(back);
    Manager().AddGUIListener(front);

    // The press at (10, 10) falls inside window 3, which covers (0, 0) to (100, 100).
    Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(10, 10)), true);
    EXPECT_EQ((std::vector<std::string>{"depth1:Layout", "depth0:Layout", "window3:Layout"}), CallsOf("Layout"));
    EXPECT_EQ((std::vector<std::string>{"depth0:MouseDown", "window3:MouseDown", "depth1:MouseDown"}),
              CallsOf("MouseDown"))
        << "the windows come in just before the depth-1 script";

    CallLog().clear();
    Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    EXPECT_EQ((std::vector<std::string>{"depth1:Repaint", "window3:Repaint", "depth0:Repaint"}), CallsOf("Repaint"));
}

// The direct listener has depth 5 and was added last, yet it runs first: a listener that does not
// use layout is not placed by its depth. It gets no Layout event and is missing from the sorted
// list, which therefore holds one entry instead of two.
TEST_F(GUIManagerTest, ADirectListenerRunsOnceFirstAndTakesNoPartInLayoutOrSorting)
{
    TestListener layout("layout", 1), direct("direct", 5, false);
    Manager().AddGUIListener(layout);
    Manager().AddGUIListener(direct);
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    EXPECT_EQ((std::vector<std::string>{"direct:KeyDown", "layout:Layout", "layout:KeyDown"}), CallLog());
    EXPECT_EQ(1u, Manager().GetSortedListeners().size());
}

TEST_F(GUIManagerTest, QueuedMouseMovesAreNotDispatchedButTheLastBecomesTheRepaintTemplate)
{
    TestListener listener("script", 1);
    Manager().AddGUIListener(listener);
    GetInputEventQueue().Push(Event(kInputEventMouseDown, Vector2f(1, 1)));
    GetInputEventQueue().Push(Event(kInputEventMouseMove, Vector2f(7, 8)));
    Manager().SendQueuedEvents();
    // A dispatched move would have added "script:Other" to this list. The Layout entry belongs to
    // the press.
    EXPECT_EQ((std::vector<std::string>{"script:Layout", "script:MouseDown"}), CallLog());
    EXPECT_EQ(kInputEventMouseMove, Manager().GetLastEvent().type);
    EXPECT_EQ(Vector2f(7, 8), Manager().GetLastEvent().mousePosition);
    // Set only now, so the queued events above ran without it. The check for Repaint keeps other
    // passes over the same body from adding a number.
    listener.onGUI = [](GUIState& state) {
        if (state.currentEvent->type == kInputEventRepaint)
            CallLog().push_back(std::to_string(int(state.currentEvent->mousePosition.x)));
    };
    CallLog().clear();
    Manager().Repaint();
    // The listener logs "script:Repaint" before its body runs, so the number from the body is the
    // last entry.
    EXPECT_EQ("7", CallLog().back()) << "the repaint sees the last pointer position";
}

// The body uses only presses of button 1, so the two presses differ in nothing but whether they
// get used. The focus of 5 set during the key event survives the used press and falls to 0 after
// the unused one.
TEST_F(GUIManagerTest, AnUnusedMouseDownClearsTheKeyboardFocusAndAUsedOneKeepsIt)
{
    TestListener listener("script", 1);
    listener.onGUI = [](GUIState& state) {
        if (state.currentEvent->type == kInputEventKeyDown)
            state.keyboardControl = 5;
        if (state.currentEvent->type == kInputEventMouseDown && state.currentEvent->button == 1)
            state.currentEvent->Use();
    };
    Manager().AddGUIListener(listener);
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    // The value the body wrote into the GUI state is read back from the manager's keyboard state,
    // which keeps it from one dispatch to the next.
    EXPECT_EQ(5, Manager().GetKeyboardState().keyboardControl);
    InputEvent used = Event(kInputEventMouseDown);
    used.button = 1;
    Manager().DoGUIEvent(used, true);
    EXPECT_EQ(5, Manager().GetKeyboardState().keyboardControl);
    EXPECT_TRUE(Manager().GetMouseUsed()) << "a used press holds the mouse";
    Manager().DoGUIEvent(Event(kInputEventMouseDown), true);
    EXPECT_EQ(0, Manager().GetKeyboardState().keyboardControl);
    Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    EXPECT_FALSE(Manager().GetMouseUsed()) << "a repaint resets it";
}

// The dialog is never added to the manager; it comes from the service alone. While it is there the
// registered script gets nothing, not even the Layout event.
TEST_F(GUIManagerTest, APendingAuthorizationDialogIsTheOnlyListener)
{
    TestListener script("script", 1), dialog("dialog", 1);
    Manager().AddGUIListener(script);
    Dialog() = &dialog;
    Manager().DoGUIEvent(Event(kInputEventMouseDown), true);
    EXPECT_EQ((std::vector<std::string>{"dialog:Layout", "dialog:MouseDown"}), CallLog());
}

TEST_F(GUIManagerTest, WithoutListenersADispatchOnlyClearsTheMouseFlag)
{
    Manager().DoGUIEvent(Event(kInputEventMouseDown), true);
    EXPECT_TRUE(CallLog().empty());
    EXPECT_FALSE(Manager().GetMouseUsed());
    EXPECT_EQ(0.0f, Manager().GetCursorFlashOffset());
}

// The index in m_Windows is the order from front to back, with the front window at 0. The test
// creates window 1 and then window 2 in separate dispatches, clicks window 1, and finally stops
// declaring window 2.
TEST_F(GUIManagerTest, NewWindowsSortInFrontAndAClickBringsOneToTheFront)
{
    TestListener listener("script", 1);
    // Captured by reference, so changing it here changes what the script declares in the next
    // dispatch.
    bool declareSecond = false;
    listener.onGUI = [&](GUIState& state) {
        GUIWindowReferences references;
        references.function = 1;
        GUIWindows::DoWindow(state, 1, Rectf(0, 0, 50, 50), references, GUIContent(), false, false);
        if (declareSecond)
            GUIWindows::DoWindow(state, 2, Rectf(100, 0, 50, 50), references, GUIContent(), false, false);
    };
    Manager().AddGUIListener(listener);
    Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    declareSecond = true;
    Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    const GUIWindowState* windows = Manager().GetKeyboardState().windows;
    ASSERT_NE(nullptr, windows);
    ASSERT_EQ(2u, windows->m_Windows.size());
    EXPECT_EQ(2, windows->m_Windows[0]->m_ID) << "the new window is in front";

    // (10, 10) is inside window 1, which spans 0 to 50, and left of window 2, which starts at x =
    // 100. Window 1 moves to index 0 and takes the focus, and the depths are numbered anew from
    // the front: 0 for window 1 and 1 for window 2.
    Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(10, 10)), true);
    EXPECT_EQ(1, windows->m_Windows[0]->m_ID);
    EXPECT_EQ(0, windows->m_Windows[0]->m_Depth);
    EXPECT_EQ(1, windows->m_Windows[1]->m_Depth);
    EXPECT_EQ(1, windows->m_FocusedWindow);

    declareSecond = false;
    // A window lives only as long as the script keeps declaring it: the Layout pass of this
    // dispatch sees window 1 alone, so window 2 is dropped from the list.
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    ASSERT_EQ(1u, windows->m_Windows.size()) << "a window the layout pass did not see is gone";
    EXPECT_EQ(1, windows->m_Windows[0]->m_ID);
}

// Calls DoWindow straight on the state, without a dispatch. The two refusals differ: a new window
// 5 is not created at all, while window 6, which already exists, stays a normal window. Window 4
// remains the modal one in both cases.
TEST_F(GUIManagerTest, ASecondNewModalWindowIsRefusedWithTheGivenRect)
{
    InitGUIState();
    GUIState& state = GetGUIState();
    GUIWindowReferences none;
    GUIWindows::DoWindow(state, 4, Rectf(0, 0, 10, 10), none, GUIContent(), true, true);
    // Created after the first modal window, so the counts cover only the calls that are refused.
    LogCapture log;
    // Four different values, so a swapped or replaced component in the returned rect would show.
    const Rectf given(5, 6, 7, 8);
    EXPECT_EQ(given, GUIWindows::DoWindow(state, 5, given, none, GUIContent(), true, true));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("You cannot show two modal windows at once", log.GetMessages()[0]);
    EXPECT_EQ(nullptr, state.windows->FindWindow(5));

    GUIWindows::DoWindow(state, 6, Rectf(0, 0, 10, 10), none, GUIContent(), false, false);
    log.Clear();
    GUIWindows::DoWindow(state, 6, Rectf(0, 0, 10, 10), none, GUIContent(), false, true);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Attempting to show modal windows at once; the newer windows will not be modal", log.GetMessages()[0]);
    EXPECT_EQ(4, state.windows->m_ModalWindow->m_ID);
}

TEST_F(GUIManagerTest, DraggingOutsideAWindowCallbackIsRefused)
{
    LogCapture log;
    GUIWindows::DragWindow(GetGUIState(), Rectf(0, 0, 10, 10));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Dragwindow can only be called within a window callback", log.GetMessages()[0]);
}

// The script scales by 2, so screen distances have to be halved before they are added to the
// window's rect. The press at (30, 30) is (15, 15) under the matrix and (5, 5) inside the window.
// Dragging to (50, 40) is 20 by 10 on screen, 10 by 5 for the window, which takes the rect from
// (10, 10) to (20, 15) with its size unchanged.
TEST_F(GUIManagerTest, ADragUnderAScaledMatrixMovesTheWindowInItsOwnCoordinates)
{
    TestListener listener("script", 1);
    Matrix4x4f scaled;
    scaled.SetScale(Vector3f(2, 2, 1));
    // As a script does it: the returned rect is the one declared next time.
    Rectf reported(10, 10, 40, 30);
    listener.onGUI = [&](GUIState& state) {
        GUIClip::SetMatrix(scaled);
        GUIWindowReferences references;
        references.function = 1;
        reported = GUIWindows::DoWindow(state, 1, reported, references, GUIContent(), false, false);
    };
    // The handle is as large as the window and given in the window's own coordinates, so a press
    // anywhere in it starts a drag.
    WindowBody() = [](GUIWindow&, GUIState& state) { GUIWindows::DragWindow(state, Rectf(0, 0, 40, 30)); };
    Manager().AddGUIListener(listener);
    // The window covers (20, 20) to (100, 80) on screen.
    Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(30, 30)), true);
    // The press makes the drag the hot control, and the release below gives it up again.
    EXPECT_NE(0, GetGUIPersistentState().hotControl);
    InputEvent drag = Event(kInputEventMouseDrag, Vector2f(50, 40));
    Manager().DoGUIEvent(drag, true);
    Manager().DoGUIEvent(Event(kInputEventMouseUp, Vector2f(50, 40)), true);
    EXPECT_EQ(0, GetGUIPersistentState().hotControl);
    // One more dispatch after the release: the script declares the rect it was given, and the
    // window has to stay there.
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    EXPECT_EQ(Rectf(20, 15, 40, 30), reported) << "20 screen pixels right and 10 down are 10 and 5 of its own";
}

TEST_F(GUIManagerTest, AWarmDispatchTakesNothingFromTheGeneralHeap)
{
    TestListener first("first", 1), second("second", 0);
    DeclareWindow(first, 1, Rectf(0, 0, 100, 100));
    Manager().AddGUIListener(first);
    Manager().AddGUIListener(second);
    // Three rounds let the lists and buffers that are kept between dispatches reach their full
    // size before anything is counted.
    for (int i = 0; i < 3; ++i) {
        Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(10, 10)), true);
        Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    }
    CallLog().clear();
    // Done before the count is read, so that growth of the log's own vector does not fall into the
    // measured part.
    CallLog().reserve(64);
    BaseAllocator* heap = GetMemoryManager().GetAllocator(kMemDefault);
    ASSERT_NE(nullptr, heap);
    const size_t before = heap->GetNumberOfAllocations();
    Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(10, 10)), true);
    Manager().DoGUIEvent(Event(kInputEventRepaint), false);
    EXPECT_EQ(before, heap->GetNumberOfAllocations());
}

// MoveWindow leaves the new rect for the next DoWindow to return, and only for that one. The
// script must keep the returned rect: declaring (0, 0, 10, 10) again after the move to (5, 5)
// gives the declared rect back on the second call.
TEST_F(GUIManagerTest, AMovedWindowReportsItsNewRectOnceAndUnknownWindowsChangeNothing)
{
    InitGUIState();
    GUIState& state = GetGUIState();
    EXPECT_EQ(Rectf(0, 0, 0, 0), GUIWindows::GetWindowRect(state, 1)) << "no windows yet";
    GUIWindowReferences none;
    const Rectf declared(0, 0, 10, 10);
    GUIWindows::DoWindow(state, 1, declared, none, GUIContent(), false, false);
    GUIWindows::DoWindow(state, 9, declared, none, GUIContent(), false, true);
    GUIWindows::MoveWindow(state, 1, Rectf(5, 5, 10, 10));
    EXPECT_EQ(Rectf(5, 5, 10, 10), GUIWindows::DoWindow(state, 1, declared, none, GUIContent(), false, false));
    EXPECT_EQ(declared, GUIWindows::DoWindow(state, 1, declared, none, GUIContent(), false, false)) << "once";
    EXPECT_EQ(Rectf(0, 0, 0, 0), GUIWindows::GetWindowRect(state, 2));

    // Compared after two requests that must not count: window 9 is the modal one and window 2 does
    // not exist.
    const int depth = state.windows->FindWindow(1)->m_Depth;
    GUIWindows::BringWindowToFront(state, 9);
    GUIWindows::BringWindowToFront(state, 2);
    EXPECT_EQ(depth, state.windows->FindWindow(1)->m_Depth) << "the modal window and unknown IDs change nothing";
    GUIWindows::FocusWindow(state, 1);
    EXPECT_EQ(-1, state.windows->m_FocusedWindow) << "a modal window keeps the focus from others";
    GUIWindows::FocusWindow(state, 9);
    EXPECT_EQ(9, state.windows->m_FocusedWindow);
}

// A lower depth is nearer the front, and the comparison is strict, so a moved window may not share
// a depth with another. The moves take windows from the middle and from either end: after the
// third the order is 3, 2, 1, sending 2 back gives 3, 1, 2, and sending 1 back gives 3, 2, 1.
TEST_F(GUIManagerTest, AWindowBroughtToTheFrontOrBackLiesBeyondEveryOther)
{
    InitGUIState();
    GUIState& state = GetGUIState();
    GUIWindowReferences none;
    for (int id : {1, 2, 3})
        GUIWindows::DoWindow(state, id, Rectf(0, 0, 10, 10), none, GUIContent(), false, false);
    const struct {
        int id;
        bool front;
    } moves[] = {{2, true}, {3, false}, {3, true}, {2, false}, {1, false}};
    for (const auto& move : moves)
    {
        // Cleared before each move, so the check below proves that this very move asked for a new
        // order.
        state.windows->m_OrderChanged = false;
        if (move.front)
            GUIWindows::BringWindowToFront(state, move.id);
        else
            GUIWindows::BringWindowToBack(state, move.id);
        EXPECT_TRUE(state.windows->m_OrderChanged) << move.id;
        const int depth = state.windows->FindWindow(move.id)->m_Depth;
        for (int other : {1, 2, 3})
            if (other != move.id)
            {
                if (move.front)
                    EXPECT_LT(depth, state.windows->FindWindow(other)->m_Depth) << move.id << " before " << other;
                else
                    EXPECT_GT(depth, state.windows->FindWindow(other)->m_Depth) << move.id << " behind " << other;
            }
    }
}

// Window 4 covers (0, 0) to (50, 50) and the press lands at (300, 300), far outside. The window
// still gets it first, and the script that declared the window then finds the event turned into
// Ignore.
TEST_F(GUIManagerTest, WithAModalWindowAPressGoesToItAndIsIgnoredBehindIt)
{
    TestListener listener("script", 1);
    int typeSeenAfterWindows = -1;
    listener.onGUI = [&](GUIState& state) {
        GUIWindowReferences references;
        references.function = 1;
        GUIWindows::DoWindow(state, 4, Rectf(0, 0, 50, 50), references, GUIContent(), true, true);
        // Layout passes are left out, so the value kept is what became of the event itself.
        if (state.currentEvent->type != kInputEventLayout)
            typeSeenAfterWindows = state.currentEvent->type;
    };
    Manager().AddGUIListener(listener);
    // Lets the window come into being as modal before the press; the log is then cleared of this
    // dispatch.
    Manager().DoGUIEvent(Event(kInputEventKeyDown), true);
    CallLog().clear();
    Manager().DoGUIEvent(Event(kInputEventMouseDown, Vector2f(300, 300)), true);
    EXPECT_EQ("window4:MouseDown", CallsOf("MouseDown").front()) << "the modal window first, wherever the press";
    EXPECT_EQ(kInputEventIgnore, typeSeenAfterWindows);
}
