// The built-in button, toggle and label: the shared press, release and space handling and the
// label's tooltip.
#include "Runtime/IMGUI/tests/GUIStyleTestSupport.h"

#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/GUIControls.h"

namespace {

// Covers x from 10 to 60 and y from 10 to 30, so kOutside misses it on both axes.
const Rectf kControl(10, 10, 50, 20);
const Vector2f kInside(20, 20);
const Vector2f kOutside(100, 100);

class GUIControlsTest : public GUIStyleTest {
protected:
    /// One event for one control call inside a script GUI call; the event's type afterwards out.
    template <class Control>
    bool Run(int type, Vector2f position, Control control, int* typeAfter = nullptr)
    {
        InputEvent& event = *State().currentEvent;
        event.type = type;
        event.mousePosition = position;
        // With every bit set the clip does not exclude the pointer, which leaves the hit test to
        // the control's rectangle.
        State().clip.mouseInsideClip = ~0;
        // A press and its release come in separate calls. Using the same ID list for both lets the
        // button be recognised as the one that was pressed.
        State().BeginScriptGUI(m_IDs);
        const bool result = control();
        State().EndScriptGUI();
        if (typeAfter != nullptr)
            *typeAfter = event.type;
        return result;
    }
    bool Button(int type, Vector2f position, int* typeAfter = nullptr)
    {
        return Run(type, position, [&] { return GUI::DoButton(State(), kControl, m_Content, m_Style); }, typeAfter);
    }
    // Returns the toggle's new value, not whether it was clicked. The fixed ID 7 lets tests
    // compare or set the hot and keyboard control directly.
    bool Toggle(int type, Vector2f position, bool value, int* typeAfter = nullptr)
    {
        return Run(type, position, [&] { return GUI::DoToggle(State(), kControl, 7, value, m_Content, m_Style); },
                   typeAfter);
    }
    GUIControlIDList m_IDs;
    GUIContent m_Content = Content("ok");
    GUIStyle m_Style;
};

} // namespace

TEST_F(GUIControlsTest, APressInsideAndAReleaseOutsideUseBothEventsButDoNotClick)
{
    int type = 0;
    EXPECT_FALSE(Button(kInputEventMouseDown, kInside, &type));
    EXPECT_EQ(kInputEventUsed, type);
    EXPECT_NE(0, GetGUIPersistentState().hotControl);
    // The button is still the hot control, so it uses the release and gives up the hot state even
    // out here; only a release inside would count as a click.
    EXPECT_FALSE(Button(kInputEventMouseUp, kOutside, &type));
    EXPECT_EQ(kInputEventUsed, type);
    EXPECT_EQ(0, GetGUIPersistentState().hotControl);
    EXPECT_EQ(0, State().changed);
}

TEST_F(GUIControlsTest, APressOutsideAndAReleaseInsideLeaveBothEventsAlone)
{
    int type = 0;
    EXPECT_FALSE(Button(kInputEventMouseDown, kOutside, &type));
    EXPECT_EQ(kInputEventMouseDown, type);
    // The press missed the button and did not make it hot, so a release over it is not its own and
    // stays available to others.
    EXPECT_FALSE(Button(kInputEventMouseUp, kInside, &type));
    EXPECT_EQ(kInputEventMouseUp, type);
    EXPECT_EQ(0, State().changed);
}

TEST_F(GUIControlsTest, AClickInsideReportsTheButtonAndNegatesTheToggle)
{
    Button(kInputEventMouseDown, kInside);
    EXPECT_TRUE(Button(kInputEventMouseUp, kInside));
    // Cleared after the button's click, so that the 1 expected below can only come from the
    // toggle.
    State().changed = 0;
    EXPECT_TRUE(Toggle(kInputEventMouseDown, kInside, true)) << "a press keeps the value";
    EXPECT_EQ(7, GetGUIPersistentState().hotControl);
    EXPECT_FALSE(Toggle(kInputEventMouseUp, kInside, true));
    EXPECT_EQ(1, State().changed);
    int type = 0;
    // Set by hand in place of a press. The drag is then used although the pointer is outside, and
    // the value stays true.
    GetGUIPersistentState().hotControl = 7;
    EXPECT_TRUE(Toggle(kInputEventMouseDrag, kOutside, true, &type));
    EXPECT_EQ(kInputEventUsed, type) << "a drag of the hot control is used";
}

TEST_F(GUIControlsTest, SpaceFlipsTheToggleOnlyWithKeyboardFocus)
{
    State().currentEvent->character = kInputCharacterSpace;
    int type = 0;
    // The pointer is outside in both calls, so the keyboard focus set between them is all that can
    // make the difference.
    EXPECT_TRUE(Toggle(kInputEventKeyDown, kOutside, true, &type) == true);
    EXPECT_EQ(kInputEventKeyDown, type) << "no focus: nothing";
    State().keyboardControl = 7;
    EXPECT_FALSE(Toggle(kInputEventKeyDown, kOutside, true, &type));
    EXPECT_EQ(kInputEventUsed, type);
    EXPECT_EQ(1, State().changed);
}

TEST_F(GUIControlsTest, RepaintDrawsTheButtonAndTheToggleInItsState)
{
    m_Style.m_States[GUIStyle::kNormal].m_Background = MakeTexture(4, 4).GetInstanceID();
    Texture2D& on = MakeTexture(4, 4);
    m_Style.m_States[GUIStyle::kOnNormal].m_Background = on.GetInstanceID();
    Button(kInputEventRepaint, kOutside);
    ASSERT_FALSE(GUIDrawLog().empty());
    EXPECT_EQ(Rectf(10, 10, 50, 20), GUIDrawLog().front().rect);
    // Emptied so that front() below is the toggle's first draw and not the button's.
    GUIDrawLog().clear();
    Toggle(kInputEventRepaint, kOutside, true);
    ASSERT_FALSE(GUIDrawLog().empty());
    // A toggle that is on has to take the kOnNormal background; the address tells the two equally
    // sized textures apart.
    EXPECT_EQ(&on, GUIDrawLog().front().texture);
}

TEST_F(GUIControlsTest, ALabelSetsItsTooltipOnlyOnRepaintWithThePointerOverIt)
{
    m_Content.tooltip = UTF16String("tip");
    auto label = [&] {
        GUI::DoLabel(State(), kControl, m_Content, m_Style);
        // Run needs a bool from each control, and a label has none to give.
        return true;
    };
    Run(kInputEventMouseDown, kInside, label);
    EXPECT_EQ(nullptr, State().mouseTooltip);
    // Run is bypassed here so that the tooltip can be checked between two labels of one GUI call,
    // before EndScriptGUI.
    State().BeginScriptGUI(m_IDs);
    State().currentEvent->type = kInputEventRepaint;
    State().currentEvent->mousePosition = kOutside;
    GUI::DoLabel(State(), kControl, m_Content, m_Style);
    EXPECT_EQ(nullptr, State().mouseTooltip);
    State().currentEvent->mousePosition = kInside;
    GUI::DoLabel(State(), kControl, m_Content, m_Style);
    ASSERT_NE(nullptr, State().mouseTooltip);
    // Counts the three UTF-16 units of "tip".
    EXPECT_EQ(3, State().mouseTooltip->GetLength());
    State().EndScriptGUI();
}
