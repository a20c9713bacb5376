// Control ids across events, keyboard focus by list and by Tab, control names, tooltips and the
// event filters of the GUI state.
#include "Runtime/IMGUI/tests/GUIStateTestSupport.h"

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Text/UTF16String.h"

#include <vector>

namespace {
// Several controls may ask with the same hint; the order of the requests tells them apart.
const int kHintA = 100;
const int kHintB = 200;

// At namespace scope, so the service can count without capturing anything. It outlives a test and
// has to be set to 0 before use.
int s_MasterEventCalls = 0;
}

// SetEvent and SetNativeEvent treat the current record differently. SetEvent keeps the pointer and
// overwrites what it points to, so code holding the record sees the new type and command name.
// SetNativeEvent makes the state point to the caller's record instead.
TEST_F(GUIStateTest, SetEventMakesTheMasterEventCurrentAndCopiesIntoTheCurrentRecord)
{
    GUIServices services;
    services.makeMasterEventCurrent = [] { ++s_MasterEventCalls; };
    SetGUIServices(services);
    s_MasterEventCalls = 0;
    InputEvent* record = State().currentEvent;
    InputEvent down;
    down.type = kInputEventMouseDown;
    down.SetCommandName("name");
    State().SetEvent(down);
    EXPECT_EQ(1, s_MasterEventCalls);
    EXPECT_EQ(record, State().currentEvent);
    EXPECT_EQ(kInputEventMouseDown, record->type);
    EXPECT_STREQ("name", record->GetCommandName());

    InputEvent scriptRecord;
    State().SetNativeEvent(&scriptRecord);
    EXPECT_EQ(&scriptRecord, State().currentEvent);
    // Puts the state's own record back before scriptRecord goes out of scope; the state would
    // otherwise point to a dead local during TearDown.
    State().SetNativeEvent(record);
}

// With no script GUI begun there is no list to look ids up in, so each request takes the next
// number of the permanent counter. The first two calls share a hint and a focus type and still get
// 1 and 2.
TEST_F(GUIStateTest, OutsideScriptGUIIdsArePermanentAndCount)
{
    EXPECT_EQ(1, State().GetControlID(kHintA, kGUIFocusKeyboard));
    EXPECT_EQ(2, State().GetControlID(kHintA, kGUIFocusKeyboard, Rectf(0, 0, 1, 1)));
    EXPECT_EQ(3, State().GetControlID(kHintB, kGUIFocusNative));
}

// The first pass fills the list with A, B, A as ids 1, 2, 3, and later passes find those entries
// by hint and by order. When B is not asked for, the second A request passes over its entry and
// still gets 3, and B's entry stays in the list, so the size remains 3.
TEST_F(GUIStateTest, IdsFollowTheirHintsFromOneEventToTheNext)
{
    GUIControlIDList list;
    SetEventType(kInputEventLayout);
    State().BeginScriptGUI(list);
    int a1 = State().GetControlID(kHintA, kGUIFocusNative);
    int b = State().GetControlID(kHintB, kGUIFocusNative);
    int a2 = State().GetControlID(kHintA, kGUIFocusNative);
    State().EndScriptGUI();
    EXPECT_EQ(std::vector<int>({1, 2, 3}), std::vector<int>({a1, b, a2}));

    SetEventType(kInputEventRepaint);
    State().BeginScriptGUI(list);
    EXPECT_EQ(a1, State().GetControlID(kHintA, kGUIFocusNative));
    EXPECT_EQ(b, State().GetControlID(kHintB, kGUIFocusNative));
    EXPECT_EQ(a2, State().GetControlID(kHintA, kGUIFocusNative));
    State().EndScriptGUI();

    // The B control is skipped: the second A request still finds the second A entry.
    State().BeginScriptGUI(list);
    EXPECT_EQ(a1, State().GetControlID(kHintA, kGUIFocusNative));
    EXPECT_EQ(a2, State().GetControlID(kHintA, kGUIFocusNative));
    State().EndScriptGUI();
    EXPECT_EQ(3u, list.entries.size());
    // Each BeginScriptGUI has been matched by an EndScriptGUI, which brings the nesting count back
    // to where it began.
    EXPECT_EQ(0, State().scriptGUIDepth);
}

// The first pass gives A, B, C the ids 1, 2, 3. The new hint matches no entry, so it gets id 4,
// and that failed search must not use up the entries it went past, or B and C would no longer be
// found. In the second pass the new entry is found like the others.
TEST_F(GUIStateTest, AControlInsertedBeforeOthersLeavesTheirIdsAlone)
{
    GUIControlIDList list;
    const int kHintC = kHintB + 1;
    const int kHintNew = kHintB + 2;
    State().BeginScriptGUI(list);
    const std::vector<int> first = {State().GetControlID(kHintA, kGUIFocusNative),
                                    State().GetControlID(kHintB, kGUIFocusNative),
                                    State().GetControlID(kHintC, kGUIFocusNative)};
    State().EndScriptGUI();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        State().BeginScriptGUI(list);
        EXPECT_EQ(first[0], State().GetControlID(kHintA, kGUIFocusNative));
        const int inserted = State().GetControlID(kHintNew, kGUIFocusNative);
        EXPECT_EQ(first[1], State().GetControlID(kHintB, kGUIFocusNative));
        EXPECT_EQ(first[2], State().GetControlID(kHintC, kGUIFocusNative));
        State().EndScriptGUI();
        EXPECT_EQ(4, inserted) << "a fresh id the first time, the same one after";
    }
    // Three original entries and one for the insertion; the second pass adds nothing.
    EXPECT_EQ(4u, list.entries.size());
}

// A used event hands out -1 and leaves the list alone, so the control cannot react to it. The name
// is still recorded, with -1 for both the control and the window, and is no longer pending;
// otherwise it would stick to the next control that asks for an id.
TEST_F(GUIStateTest, AUsedEventGetsNoIdButStillTakesThePendingName)
{
    GUIControlIDList list;
    SetEventType(kInputEventUsed);
    State().BeginScriptGUI(list);
    State().SetNextControlName("field");
    EXPECT_EQ(-1, State().GetControlID(kHintA, kGUIFocusKeyboard, Rectf(1, 2, 3, 4)));
    EXPECT_TRUE(list.entries.empty());
    ASSERT_NE(nullptr, State().namedControls);
    EXPECT_EQ(-1, State().namedControls->at("field").id);
    EXPECT_EQ(-1, State().namedControls->at("field").windowID);
    EXPECT_EQ(nullptr, State().nextControlName);
    State().EndScriptGUI();
}

// The rectangle is kept only when both conditions hold: a keyboard control and an event other than
// Layout. In the other cases the entry is created all the same, with -1 in each component of its
// rect.
TEST_F(GUIStateTest, TheRectangleIsStoredForFocusableControlsOutsideLayout)
{
    GUIControlIDList list;
    const Rectf rect(1, 2, 3, 4);
    const Rectf unset(-1, -1, -1, -1);
    const struct {
        int eventType;
        int focusType;
        bool stored;
    } cases[] = {
        {kInputEventRepaint, kGUIFocusKeyboard, true},
        {kInputEventLayout, kGUIFocusKeyboard, false},
        {kInputEventRepaint, kGUIFocusNative, false},
        {kInputEventRepaint, kGUIFocusPassive, false},
    };
    for (const auto& c : cases) {
        // Both case values in one number, to tell a failing row from the others.
        SCOPED_TRACE(c.eventType * 10 + c.focusType);
        // Without this the second case would find the first case's entry, and with it a rect that
        // is already stored.
        list.entries.clear();
        SetEventType(c.eventType);
        State().BeginScriptGUI(list);
        State().GetControlID(kHintA, c.focusType, rect);
        State().EndScriptGUI();
        ASSERT_EQ(1u, list.entries.size());
        EXPECT_EQ(c.stored ? rect : unset, list.entries[0].rect);
    }
}

// The state is first given values that differ from the defaults, so the checks after
// BeginScriptGUI show a real reset. EndScriptGUI then drops what belongs to one script's pass: the
// pending name, both tooltips and the current list.
TEST_F(GUIStateTest, BeginScriptGUIResetsColoursFlagsAndDepthAndEndClearsNamesAndTooltips)
{
    GUIControlIDList list;
    State().depth = 5;
    State().enabled = 0;
    State().changed = 1;
    State().color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(1, State().BeginScriptGUI(list));
    EXPECT_EQ(1, State().depth);
    EXPECT_EQ(1, State().enabled);
    EXPECT_EQ(0, State().changed);
    EXPECT_EQ(1.0f, State().color.r);
    EXPECT_EQ(&list, State().currentIDList);
    State().SetNextControlName("pending");
    State().SetMouseTooltip(UTF16String("over"));
    State().SetKeyboardTooltip(UTF16String("focus"));
    State().SetMouseTooltip(UTF16String("over again"));
    // The second mouse tooltip replaces the first: "over again" has 10 characters, "over" has 4.
    EXPECT_EQ(10, State().mouseTooltip->GetLength());
    State().EndScriptGUI();
    EXPECT_EQ(nullptr, State().nextControlName);
    EXPECT_EQ(nullptr, State().mouseTooltip);
    EXPECT_EQ(nullptr, State().keyboardTooltip);
    EXPECT_EQ(nullptr, State().currentIDList);
}

namespace {
// One KeyDown pass over focusable controls; returns the ids handed out.
std::vector<int> KeyDownPass(GUIState& state, GUIControlIDList& list, int count)
{
    // The list records its focusable controls only during a KeyDown event, so the type has to be
    // set before the requests.
    state.currentEvent->type = kInputEventKeyDown;
    state.BeginScriptGUI(list);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(state.GetControlID(kHintA, kGUIFocusKeyboard));
    state.EndScriptGUI();
    return ids;
}
}

// The counter is set to 10 so that the ids are known in advance and the focus can be put on 11
// before the pass. The pass then notes 10 as the first and previous control and 12 as the next and
// last one, and Tab moves along these records: forward to 12, backward to 10.
TEST_F(GUIStateTest, KeyDownRecordsTheFocusableNeighboursAndTabMovesAlongThem)
{
    GetGUIPersistentState().nextPermanentControlID = 10;
    GUIControlIDList list;
    State().keyboardControl = 11;
    ASSERT_EQ(std::vector<int>({10, 11, 12}), KeyDownPass(State(), list, 3));
    EXPECT_EQ(10, list.firstKeyboardControl);
    EXPECT_EQ(10, list.previousKeyboardControl);
    EXPECT_EQ(12, list.nextKeyboardControl);
    EXPECT_EQ(12, list.lastKeyboardControl);
    EXPECT_TRUE(list.hasKeyboardFocus);

    GUIControlIDList* lists[] = {&list};
    State().CycleKeyboardFocus(lists, 1, true);
    EXPECT_EQ(12, State().keyboardControl);
    // The forward step has moved the focus to 12; the list's records still describe 11, so the
    // focus is put back to match them before going the other way.
    State().keyboardControl = 11;
    State().CycleKeyboardFocus(lists, 1, false);
    EXPECT_EQ(10, State().keyboardControl);
}

// The control gets id 1, the same as the focus, so it would be recorded if the event or the
// enabled flag did not rule it out. A value of -1 means no control was recorded.
TEST_F(GUIStateTest, FocusBookkeepingSkipsDisabledGUIAndOtherEvents)
{
    GUIControlIDList list;
    State().keyboardControl = 1;
    SetEventType(kInputEventRepaint);
    State().BeginScriptGUI(list);
    State().GetControlID(kHintA, kGUIFocusKeyboard);
    State().EndScriptGUI();
    EXPECT_EQ(-1, list.firstKeyboardControl);

    SetEventType(kInputEventKeyDown);
    State().BeginScriptGUI(list);
    // Has to come after BeginScriptGUI, which sets enabled back to 1.
    State().enabled = 0;
    State().GetControlID(kHintA, kGUIFocusKeyboard);
    State().EndScriptGUI();
    EXPECT_FALSE(list.hasKeyboardFocus);
    EXPECT_EQ(-1, list.lastKeyboardControl);
}

// The lists hold the ids 1 and 2, none, and 3 and 4. Stepping past either end goes on at the other
// end of the whole array, and the empty list in between is passed over.
TEST_F(GUIStateTest, TabWrapsAcrossListsAndFindsNothingWithoutFocusableControls)
{
    GUIControlIDList first, empty, last;
    // Set before the passes, because each list works out whether it holds the focus while its
    // controls ask for their ids.
    State().keyboardControl = 4;
    KeyDownPass(State(), first, 2);  // 1, 2
    KeyDownPass(State(), empty, 0);
    KeyDownPass(State(), last, 2);   // 3, 4: focused is the last of the last list
    ASSERT_TRUE(last.hasKeyboardFocus);
    GUIControlIDList* lists[] = {&first, &empty, &last};
    State().CycleKeyboardFocus(lists, 3, true);
    EXPECT_EQ(1, State().keyboardControl);

    // Backwards from the first control of the first list wraps to the last one of the last list.
    State().keyboardControl = 1;
    // Run again for the new focus; the records of the earlier passes still name 4 as the focused
    // control. The ids stay the same, since the lists do.
    KeyDownPass(State(), first, 2);
    KeyDownPass(State(), last, 2);
    State().CycleKeyboardFocus(lists, 3, false);
    EXPECT_EQ(4, State().keyboardControl);

    // No list holds the focus: forward takes the first focusable id, backward the last one.
    State().keyboardControl = 99;
    KeyDownPass(State(), first, 2);
    KeyDownPass(State(), last, 2);
    State().CycleKeyboardFocus(lists, 3, true);
    EXPECT_EQ(1, State().keyboardControl);
    // No KeyDown pass has run since the forward step, so the lists have not recorded its result.
    State().CycleKeyboardFocus(lists, 3, false);
    EXPECT_EQ(4, State().keyboardControl);

    GUIControlIDList* none[] = {&empty};
    State().CycleKeyboardFocus(none, 1, true);
    // With nothing to move to, the focus is cleared and does not stay on 4.
    EXPECT_EQ(0, State().keyboardControl);
}

// One control gets the name "zeta" in the first pass and "alpha" in the second, and both names
// stay valid for it. Focusing "zeta" therefore reports "alpha", the first of the two in
// alphabetical order. A name that is not known takes the focus away.
TEST_F(GUIStateTest, NamedControlsAreFocusedByNameAndTheFirstNameInOrderIsReported)
{
    GUIControlIDList list;
    SetEventType(kInputEventRepaint);
    State().BeginScriptGUI(list);
    State().SetNextControlName("zeta");
    int id = State().GetControlID(kHintA, kGUIFocusKeyboard);
    State().SetNextControlName("passive");
    State().GetControlID(kHintB, kGUIFocusPassive);
    // A passive control does not take the pending name. It stays pending until EndScriptGUI drops
    // it, so "passive" never reaches the table of names.
    EXPECT_NE(nullptr, State().nextControlName);
    State().EndScriptGUI();
    State().BeginScriptGUI(list);
    State().SetNextControlName("alpha");
    EXPECT_EQ(id, State().GetControlID(kHintA, kGUIFocusKeyboard));
    State().EndScriptGUI();
    EXPECT_EQ(0u, State().namedControls->count("passive"));

    EXPECT_EQ("", State().GetNameOfFocusedControl());
    State().FocusControl("zeta");
    EXPECT_EQ(id, State().keyboardControl);
    EXPECT_EQ("alpha", State().GetNameOfFocusedControl());
    State().FocusControl("unknown");
    EXPECT_EQ(0, State().keyboardControl);
}

// A named control remembers the window that was current when it asked for its id, 7 inside the
// window and -1 outside. FocusControl then moves both focuses together: the keyboard focus goes to
// the control and the window focus to the remembered window, or to none.
TEST_F(GUIStateTest, AControlNamedInAWindowFocusesThatWindowAndAnUnknownNameUnfocusesWindows)
{
    GUIWindowState windows;
    GUIWindow window(7);
    State().windows = &windows;
    GUIControlIDList list;
    SetEventType(kInputEventRepaint);
    State().BeginScriptGUI(list);
    // Stands for running inside the window's callback, without a dispatch; it is set back to null
    // before the control outside asks for its id.
    windows.m_CurrentWindow = &window;
    State().SetNextControlName("inWindow");
    int inWindow = State().GetControlID(kHintA, kGUIFocusKeyboard);
    windows.m_CurrentWindow = nullptr;
    State().SetNextControlName("outside");
    int outside = State().GetControlID(kHintB, kGUIFocusKeyboard);
    State().EndScriptGUI();
    EXPECT_EQ(7, State().namedControls->at("inWindow").windowID);
    EXPECT_EQ(-1, State().namedControls->at("outside").windowID);

    State().FocusControl("inWindow");
    EXPECT_EQ(inWindow, State().keyboardControl);
    EXPECT_EQ(7, windows.m_FocusedWindow);
    State().FocusControl("outside");
    EXPECT_EQ(outside, State().keyboardControl);
    EXPECT_EQ(-1, windows.m_FocusedWindow);
    // Gives window 7 the focus again, so that the unknown name has a window focus to clear.
    State().FocusControl("inWindow");
    State().FocusControl("nothing");
    EXPECT_EQ(0, State().keyboardControl);
    EXPECT_EQ(-1, windows.m_FocusedWindow);
    EXPECT_EQ("", State().GetNameOfFocusedControl());
    // The window state is a local of this test, so the pointer is taken out before TearDown cleans
    // up the GUI state.
    State().windows = nullptr;
}

// The two filters are tried one at a time. A disabled GUI lets only Repaint, Layout and Used
// through. With the pointer outside the clip, only the types 0, 1, 9 and 10 turn into Ignore and
// the rest keep their type. With neither filter at work each type comes back as it was.
TEST_F(GUIStateTest, EventTypesAreFilteredByEnabledAndTheClip)
{
    const int allTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
    InputEvent event;
    State().enabled = 0;
    for (int type : allTypes) {
        event.type = type;
        bool passes = type == kInputEventRepaint || type == kInputEventLayout || type == kInputEventUsed;
        EXPECT_EQ(passes ? type : kInputEventIgnore, State().GetEventType(event)) << type;
    }
    // Enabled again, so that from here on the clip alone decides.
    State().enabled = 1;
    State().clip.mouseInsideClip = 0;
    for (int type : allTypes) {
        event.type = type;
        bool pressOrRelease = type == 0 || type == 1 || type == 9 || type == 10;
        EXPECT_EQ(pressOrRelease ? kInputEventIgnore : type, State().GetEventType(event)) << type;
    }
    // All bits set stands for inside the clip and 0 for outside.
    State().clip.mouseInsideClip = ~0;
    for (int type : allTypes) {
        event.type = type;
        EXPECT_EQ(type, State().GetEventType(event)) << type;
    }
}

// Control 7 is hot, 9 has the keyboard focus and 8 has neither. For a key press outside the clip,
// 7 and 9 receive it and 8 gets Ignore, though 8 does receive it inside. A drag outside the clip
// reaches 7 but not 9, as the keyboard focus does not help there. Disabling the GUI stops key and
// mouse presses even for the hot control, while Repaint and kInputEventPointerA still come
// through.
TEST_F(GUIStateTest, AHotControlAndTheKeyboardControlStillReceiveEventsOutsideTheClip)
{
    GetGUIPersistentState().hotControl = 7;
    State().keyboardControl = 9;
    InputEvent event;
    const struct {
        int type;
        int control;
        bool inside;
        int enabled;
        int expected;
    } cases[] = {
        {kInputEventKeyDown, 7, false, 1, kInputEventKeyDown},
        {kInputEventKeyDown, 9, false, 1, kInputEventKeyDown},
        {kInputEventKeyDown, 8, false, 1, kInputEventIgnore},
        {kInputEventKeyDown, 8, true, 1, kInputEventKeyDown},
        {kInputEventKeyDown, 7, true, 0, kInputEventIgnore},
        {kInputEventScrollWheel, 9, false, 1, kInputEventScrollWheel},
        {kInputEventMouseDrag, 7, false, 1, kInputEventMouseDrag},
        {kInputEventMouseDrag, 9, false, 1, kInputEventIgnore},
        {kInputEventMouseUp, 8, true, 1, kInputEventMouseUp},
        {kInputEventMouseDown, 7, false, 0, kInputEventIgnore},
        {kInputEventRepaint, 8, false, 0, kInputEventRepaint},
        {kInputEventPointerA, 8, false, 0, kInputEventPointerA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " for " << c.control << (c.inside ? " inside" : " outside"));
        event.type = c.type;
        State().clip.mouseInsideClip = c.inside ? ~0 : 0;
        State().enabled = c.enabled;
        EXPECT_EQ(c.expected, State().GetEventTypeForControl(event, c.control));
    }

    // Without a hot control the answer for keys changes: control 8 now receives a key press
    // outside the clip, where the table above expects Ignore while 7 is hot.
    GetGUIPersistentState().hotControl = 0;
    State().enabled = 1;
    State().clip.mouseInsideClip = 0;
    event.type = kInputEventKeyDown;
    EXPECT_EQ(kInputEventKeyDown, State().GetEventTypeForControl(event, 8));
    event.type = kInputEventMouseDown;
    // Control 7 is no longer hot, so a press outside the clip is not meant for it.
    EXPECT_EQ(kInputEventIgnore, State().GetEventTypeForControl(event, 7));
}
