// The on-screen keyboard over the stand-in's system keyboard: opening, typing, Done, Cancel
// and return, showing again while active, the managed keyboard's calls, frame changes,
// input placement by screen density and the hide-input rule.
#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/tests/ShellViewTestSupport.h"

#include <string>

namespace {
class KeyboardTest : public ShellViewTest {
protected:
    void SetUp() override { Start("iphone4"); }
    void Start(const char* profile)
    {
        StartApplication(Profile(profile));
        controller->LaunchViews();
        ResetDeviceInfoCachesForTests();
    }
    void TearDown() override
    {
        KeyboardDelegate::Destroy();
        ResetDeviceInfoCachesForTests();
        ShellViewTest::TearDown();
    }
    /// The main run loop's next turn, where the deferred view work runs.
    static void NextTurn() { NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, false); }
    static KeyboardDelegate& Keyboard() { return *KeyboardDelegate::Instance(); }
};

TEST_F(KeyboardTest, CancelReturnsTheOpeningTextAndDoneTheTypedOne)
{
    KeyboardShow(0, true, false, false, false, "Paris", "City");
    EXPECT_TRUE(Keyboard().active());
    EXPECT_FALSE(KeyboardIsDone());
    NextTurn();
    ASSERT_EQ(Keyboard().GetTextField(), UIKeyboard::GetFirstResponder()) << "the field takes the keyboard";
    EXPECT_EQ("City", Keyboard().GetTextField()->placeholder());
    UIKeyboard::TypeText(" Texas");
    EXPECT_EQ("Paris Texas", KeyboardGetText());

    Keyboard().GetToolbar()->FindSystemItem(UIBarButtonSystemItemCancel)->Tap();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(Keyboard().canceled());
    EXPECT_FALSE(Keyboard().active());
    EXPECT_EQ("Paris", KeyboardGetText()) << "cancel gives back the opening text";
    EXPECT_EQ(nullptr, UIKeyboard::GetFirstResponder());

    KeyboardShow(0, true, true, false, false, "a", "");
    NextTurn();
    UIKeyboard::TypeText("b");
    Keyboard().GetToolbar()->FindSystemItem(UIBarButtonSystemItemDone)->Tap();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_EQ("ab", KeyboardGetText());
    EXPECT_EQ(nullptr, Keyboard().GetTextView()->superview()) << "the multiline view is taken away";

    KeyboardShow(0, true, false, true, false, "", "");
    NextTurn();
    UIKeyboard::TypeText("secret");
    UIKeyboard::PressReturn();
    EXPECT_TRUE(KeyboardIsDone()) << "return ends one-line editing";
    EXPECT_TRUE(Keyboard().GetTextField()->isSecureTextEntry());
}

TEST_F(KeyboardTest, ShowingWhileActiveHidesFirstAndAHideBeforeTheNextTurnStays)
{
    KeyboardShow(0, true, false, false, false, "one", "");
    NextTurn();
    KeyboardShow(3, false, false, false, true, "two", "");
    EXPECT_FALSE(KeyboardIsDone()) << "the new request starts undone";
    EXPECT_EQ(nullptr, UIKeyboard::GetFirstResponder()) << "the first keyboard went down";
    NextTurn();
    EXPECT_EQ("two", KeyboardGetText());
    EXPECT_EQ(3, Keyboard().GetTextField()->keyboardType());
    EXPECT_EQ(1, Keyboard().GetTextField()->autocorrectionType()) << "autocorrection off";
    EXPECT_EQ(1, Keyboard().GetTextField()->keyboardAppearance()) << "alert appearance";

    KeyboardHide();
    KeyboardShow(0, true, false, false, false, "three", "");
    HideOnScreenKeyboard();
    NextTurn();
    EXPECT_EQ(nullptr, UIKeyboard::GetFirstResponder()) << "hidden before its views came up";
    EXPECT_TRUE(KeyboardIsDone());
}

TEST_F(KeyboardTest, ManagedKeyboardCallsAndMissingNativeObject)
{
    TouchScreenKeyboardArguments arguments = {2, 1, 0, 0, 0};
    OnScreenKeyboard* keyboard = TouchScreenKeyboard_InternalConstructorHelper(arguments, "start", "hint");
    NextTurn();
    EXPECT_EQ("start", TouchScreenKeyboard_GetText(keyboard));
    TouchScreenKeyboard_SetText(keyboard, "set");
    EXPECT_EQ("set", TouchScreenKeyboard_GetText(keyboard));
    TouchScreenKeyboard_SetActive(keyboard, false);
    EXPECT_TRUE(TouchScreenKeyboard_GetDone(keyboard));
    TouchScreenKeyboard_SetActive(keyboard, true);
    NextTurn();
    EXPECT_EQ("", TouchScreenKeyboard_GetText(keyboard)) << "reopened with an empty text";
    EXPECT_EQ(2, Keyboard().GetTextField()->keyboardType()) << "and the options given at creation";
    EXPECT_EQ("hint", Keyboard().GetTextField()->placeholder());
    EXPECT_FALSE(TouchScreenKeyboard_GetDone(keyboard));

    TouchScreenKeyboard_Destroy(keyboard);
    EXPECT_EQ(nullptr, keyboard);
    EXPECT_TRUE(Keyboard().active()) << "destroying does not hide";
    EXPECT_EQ("", TouchScreenKeyboard_GetText(keyboard));
    EXPECT_FALSE(TouchScreenKeyboard_GetDone(keyboard));
    TouchScreenKeyboard_SetText(keyboard, "ignored");
    TouchScreenKeyboard_SetActive(keyboard, false);
    EXPECT_FALSE(KeyboardIsDone());
}

TEST_F(KeyboardTest, FrameBelowTheViewMakesInactiveWithoutEndingEditing)
{
    KeyboardShow(0, true, false, false, false, "x", "");
    NextTurn();
    EXPECT_TRUE(Keyboard().active());
    UIKeyboard::MoveOffScreen();
    EXPECT_FALSE(Keyboard().active());
    EXPECT_FALSE(KeyboardIsDone());
}

TEST_F(KeyboardTest, InputPlacementFollowsTheKeyboardAndTheScreenDensity)
{
    KeyboardShow(0, true, true, false, false, "", "");
    NextTurn();
    CGRect keyboard = UIKeyboard::GetFrame();
    EXPECT_FLOAT_EQ(480 - 216, keyboard.origin.y);
    EXPECT_FLOAT_EQ(75, Keyboard().GetTextView()->frame().size.height) << "326 dpi";
    EXPECT_FLOAT_EQ(keyboard.origin.y - 48 - 75, Keyboard().GetTextView()->frame().origin.y);
    EXPECT_FLOAT_EQ(keyboard.origin.y - 48, Keyboard().GetToolbar()->frame().origin.y);
    CGRect area = Keyboard().queryArea();
    EXPECT_FLOAT_EQ(keyboard.origin.y - 48, area.origin.y) << "the toolbar is part of the area";
    EXPECT_FLOAT_EQ(216 + 48, area.size.height);

    KeyboardShow(0, true, false, false, false, "", "");
    NextTurn();
    EXPECT_FLOAT_EQ(320 - 154, Keyboard().GetTextField()->frame().size.width);
    EXPECT_FLOAT_EQ(keyboard.origin.y - 48 - 20, Keyboard().GetToolbar()->frame().origin.y) << "minus the status bar";

    KeyboardHide();
    EXPECT_FLOAT_EQ(0, Keyboard().queryArea().size.height);
}

// An orientation the engine asks for turns an open keyboard with the view: its bar and text view
// are hidden during the turn, and the keyboard comes up again laid out for the new width.
TEST_F(KeyboardTest, AForcedOrientationLaysAnOpenKeyboardOutAnew)
{
    KeyboardShow(0, true, true, false, false, "text", "");
    NextTurn();
    ASSERT_FLOAT_EQ(320, Keyboard().GetToolbar()->frame().size.width);
    controller->orientOrvel(3);
    EXPECT_TRUE(Keyboard().active());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(Keyboard().GetToolbar()->isHidden());
    EXPECT_FALSE(Keyboard().GetTextView()->isHidden());
    EXPECT_EQ(Keyboard().GetTextView(), UIKeyboard::GetFirstResponder());
    EXPECT_FLOAT_EQ(480, UIKeyboard::GetFrame().size.width);
    EXPECT_FLOAT_EQ(480, Keyboard().GetToolbar()->frame().size.width) << "placed for the landscape keyboard";
    EXPECT_EQ("text", KeyboardGetText());
}

TEST_F(KeyboardTest, LowDensityScreenGetsTheTallerTextView)
{
    TearDown();
    Start("ipad2");
    KeyboardShow(0, true, true, false, false, "", "");
    NextTurn();
    EXPECT_FLOAT_EQ(100, Keyboard().GetTextView()->frame().size.height);
    EXPECT_FLOAT_EQ(1024 - 264, UIKeyboard::GetFrame().origin.y);
}

TEST_F(KeyboardTest, HideInputRuleForOneLineRequests)
{
    struct Case {
        int keyboardType;
        bool multiline;
        bool hidden;
    };
    const Case cases[] = {{0, false, true}, {3, false, true}, {7, false, true}, {4, false, false}, {0, true, false}};
    gShellState.keyboardHideInput = true;
    for (const Case& c : cases) {
        KeyboardShow(c.keyboardType, true, c.multiline, false, false, "", "");
        NextTurn();
        EXPECT_EQ(c.hidden, Keyboard().IsInputHidden()) << "type " << c.keyboardType;
        EXPECT_EQ(c.hidden, Keyboard().GetToolbar()->isHidden());
        EXPECT_EQ(c.hidden && !c.multiline ? UIReturnKeyDone : UIReturnKeyDefault, Keyboard().GetTextField()->returnKeyType());
    }
}
}
