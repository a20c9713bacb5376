// The input manager: the key-name table, key state within a frame, the virtual axes' key,
// mouse and joystick rules, the combined joystick row, and the shell's input target.
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/InputManagerShellTarget.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives an input manager with hand-fed key, mouse and joystick state and checks what it reports.
// A frame in these tests goes in a fixed order: state is set, ProcessInput turns it into axis
// values, and EndFrame closes the frame by dropping key edges and mouse movement. The fixture
// makes a new manager for each of its tests, so no state passes between them. The key-name test
// needs only the name table, while the shell target test writes through the installed target and
// reads the results from the shared manager.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests find keys by name, so the table has to be filled before the first lookup.
        InitializeKeyNames();
        input = new InputManager(kMemBaseObject);
    }
    void TearDown() override { delete input; }

    // Returns a reference into the manager's own list, so a test can plant a value or alter a dead
    // zone directly. The indices follow the default table: 0 is the keyboard Horizontal axis and 9
    // the joystick one.
    InputAxis& Axis(int index) { return input->GetAxes()[size_t(index)]; }
    // The keyboard "Horizontal" axis after `frames` frames of `dt` with the keys as given.
    void HoldFrames(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
        {
            // ProcessInput has to come before EndFrame, which would otherwise forget a key tapped
            // within the frame before any axis had seen it.
            input->ProcessInput(dt);
            input->EndFrame();
        }
    }
    InputManager* input = nullptr;
};

} // namespace

TEST(KeyNames, The478NamesRoundTripAndFollowTheTable)
{
    InitializeKeyNames();
    EXPECT_EQ(478, GetKeyNameCount());
    std::set<std::string> names;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        std::string name = KeyCodeToName(code);
        if (name.empty())
            continue;
        // The second member is false for a name already in the set. Two codes sharing a name could
        // not both survive the lookup back from name to code.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(code, KeyNameToCode(name)) << name;
    }
    EXPECT_EQ(478u, names.size());
    // Joystick codes run in blocks of 20 from 330, the first block being for no particular
    // joystick: joystick 3 button 5 is 330 + 3 * 20 + 5 = 395, and joystick 11 button 19 is 330 +
    // 220 + 19 = 569.
    struct Case {
        int code;
        const char* name;
    } cases[] = {{8, "backspace"},        {33, "!"},          {48, "0"},          {91, "["},
                 {97, "a"},               {122, "z"},         {127, "delete"},    {160, "world 0"},
                 {255, "world 95"},       {256, "[0]"},       {270, "[+]"},       {273, "up"},
                 {281, "page down"},      {296, "f15"},       {306, "left ctrl"}, {322, "undo"},
                 {323, "mouse 0"},        {329, "mouse 6"},   {330, "joystick button 0"},
                 {349, "joystick button 19"}, {395, "joystick 3 button 5"}, {569, "joystick 11 button 19"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.name, KeyCodeToName(c.code));
        EXPECT_EQ(c.code, KeyNameToCode(c.name));
    }
    for (int code : {0, 37, 128, 297, 299})
        EXPECT_EQ("", KeyCodeToName(code)) << code;
    // Lookup is case-sensitive, and 0 is the answer for an unknown name, which works because code
    // 0 has no name of its own.
    for (const char* unknown : {"", "Space", "LEFT CTRL", "joystick 12 button 0", "mouse 7"})
        EXPECT_EQ(0, KeyNameToCode(unknown)) << unknown;
}

TEST_F(InputManagerTest, ADownAndUpWithinOneFrameCountsForThatFrame)
{
    const int space = KeyNameToCode("space");
    input->SetKeyState(space, true);
    input->SetKeyState(space, false);
    EXPECT_TRUE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKeyUp(space));
    // The key is already up again, yet it reads as held until EndFrame, so a tap shorter than a
    // frame still moves an axis.
    EXPECT_TRUE(input->GetKey(space));
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(1.0f, input->GetAxis("Jump"));
    input->EndFrame();
    EXPECT_FALSE(input->GetKeyDown(space));
    EXPECT_FALSE(input->GetKeyUp(space));
    EXPECT_FALSE(input->GetKey(space));
    // Repeating a state changes nothing.
    input->SetKeyState(space, true);
    input->EndFrame();
    input->SetKeyState(space, true);
    // The key was already down in the previous frame, so a repeated press makes no new down edge.
    EXPECT_FALSE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKey(space));
}

TEST_F(InputManagerTest, KeyAxesRiseHoldAndFallBackUnderGravity)
{
    const int right = KeyNameToCode("right"), left = KeyNameToCode("left");
    input->SetKeyState(right, true);
    // Two seconds at 3 per second would give 6; the value is capped at 1.
    HoldFrames(20, 0.1f);
    EXPECT_FLOAT_EQ(1.0f, Axis(0).value);
    // Both directions held: the value stays.
    input->SetKeyState(left, true);
    HoldFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(1.0f, Axis(0).value);
    // Released: gravity 3 brings it to 0 within a third of a second, never past it.
    input->SetKeyState(right, false);
    input->SetKeyState(left, false);
    // 1 - 3 * 0.2 leaves 0.4. The second such frame would reach -0.2 and stops at 0 instead.
    HoldFrames(1, 0.2f);
    EXPECT_NEAR(0.4f, Axis(0).value, 1e-6);
    HoldFrames(1, 0.2f);
    EXPECT_FLOAT_EQ(0.0f, Axis(0).value);
}

TEST_F(InputManagerTest, SnapJumpsToZeroBeforeRising)
{
    // The value is on the side opposite to the key pressed next, which is the case snap handles.
    Axis(0).value = -0.5f;
    input->SetKeyState(KeyNameToCode("d"), true);
    HoldFrames(1, 0.1f);
    // The frame that snaps adds no movement; the rise of 3 * 0.1 = 0.3 starts with the next one.
    EXPECT_FLOAT_EQ(0.0f, Axis(0).value);
    HoldFrames(1, 0.1f);
    EXPECT_NEAR(0.3f, Axis(0).value, 1e-6);
}

TEST_F(InputManagerTest, JoystickAxesApplyTheDeadZoneAndInversion)
{
    // Past the dead zone the rest of the range is stretched back to 0..1: (0.595 - 0.19) / (1 -
    // 0.19) = 0.5. A raw value exactly at the edge gives 0, and larger inputs are clamped to 1
    // either way.
    struct Case {
        float raw, expected;
    } cases[] = {{0.19f, 0.0f}, {0.1f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {1.5f, 1.0f}, {-3.0f, -1.0f}};
    for (const Case& c : cases)
    {
        input->SetJoystickPosition(1, 0, c.raw);
        input->ProcessInput(0.1f);
        EXPECT_NEAR(c.expected, Axis(9).value, 1e-5) << c.raw;
    }
    input->SetJoystickPosition(1, 1, 1.0f);
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(-1.0f, Axis(10).value);
    // A second update with the same input must not flip the sign back: inversion applies to the
    // raw position, not to the previous result.
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(-1.0f, Axis(10).value);
    // A dead zone covering the whole range reads 0 rather than dividing by zero.
    Axis(9).dead = 1.0f;
    input->SetJoystickPosition(1, 0, 0.5f);
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(0.0f, Axis(9).value);
}

TEST_F(InputManagerTest, GetAxisAnswersTheValueFurthestFromZero)
{
    Axis(0).value = 0.3f;
    Axis(9).type = 99; // left alone by the update
    Axis(9).value = -0.8f;
    // Axes sharing a name are neither summed nor averaged: -0.8 wins over 0.3 and keeps its sign.
    EXPECT_FLOAT_EQ(-0.8f, input->GetAxis("Horizontal"));
    Axis(9).value = 0.3f;
    Axis(0).value = -0.3f;
    // At equal magnitude the axis earlier in the list wins.
    EXPECT_FLOAT_EQ(-0.3f, input->GetAxis("Horizontal"));
    EXPECT_FLOAT_EQ(0.0f, input->GetAxis("Nothing"));
    EXPECT_FLOAT_EQ(0.0f, input->GetAxis("horizontal"));
}

TEST_F(InputManagerTest, TheCombinedRowTakesTheLargestMagnitudeLowerJoystickOnTies)
{
    input->SetJoystickPosition(1, 0, 0.4f);
    input->SetJoystickPosition(2, 0, -0.7f);
    input->SetJoystickPosition(3, 2, 0.5f);
    input->SetJoystickPosition(4, 2, -0.5f);
    // This write and the next two are out of range and must be dropped. Had any 1.0 for axis 0
    // been kept, it would have beaten -0.7 in the combined row, which is joystick 0.
    input->SetJoystickPosition(12, 0, 1.0f);
    input->SetJoystickPosition(1, 20, 1.0f);
    input->SetJoystickPosition(-1, 0, 1.0f);
    input->ProcessInput(0.0f);
    EXPECT_FLOAT_EQ(-0.7f, input->GetJoystickPosition(0, 0));
    EXPECT_FLOAT_EQ(0.5f, input->GetJoystickPosition(0, 2));
    EXPECT_FLOAT_EQ(0.0f, input->GetJoystickPosition(12, 0));
    EXPECT_FLOAT_EQ(0.0f, input->GetJoystickPosition(1, 20));
}

TEST_F(InputManagerTest, MouseAxesScaleTheFramesMovementAndEndFrameForgetsIt)
{
    input->SetMouseDelta(10.0f, -20.0f, 3.0f);
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(1.0f, input->GetAxis("Mouse X"));
    // Mouse axes are not clamped to -1..1 as key and joystick axes are.
    EXPECT_FLOAT_EQ(-2.0f, input->GetAxis("Mouse Y"));
    EXPECT_FLOAT_EQ(0.3f, input->GetAxis("Mouse ScrollWheel"));
    input->EndFrame();
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(0.0f, input->GetAxis("Mouse X"));
}

TEST_F(InputManagerTest, ResetInputClearsKeysAxesAndJoysticksButKeepsTheMouse)
{
    input->SetKeyState(KeyNameToCode("a"), true);
    input->SetJoystickPosition(1, 0, 0.9f);
    input->SetMousePosition(5.0f, 6.0f);
    // Gives Horizontal a value other than 0 first, so that the check for 0 below proves it was
    // cleared.
    input->ProcessInput(0.1f);
    // The clearing is reached through CheckConsistency here, not by calling ResetInput directly.
    input->CheckConsistency();
    EXPECT_FALSE(input->GetKey(KeyNameToCode("a")));
    EXPECT_FLOAT_EQ(0.0f, input->GetJoystickPosition(1, 0));
    EXPECT_FLOAT_EQ(0.0f, input->GetAxis("Horizontal"));
    EXPECT_FLOAT_EQ(5.0f, input->GetMousePosition().x);
}

TEST_F(InputManagerTest, TheDefaultAxesFollowTheTable)
{
    // An ASSERT, because the checks below index up to 14 and would read past the end of a shorter
    // list.
    ASSERT_EQ(15u, input->GetAxes().size());
    EXPECT_EQ(KeyNameToCode("left ctrl"), Axis(2).positiveButton);
    EXPECT_EQ(KeyNameToCode("mouse 0"), Axis(2).altPositiveButton);
    EXPECT_FLOAT_EQ(1000.0f, Axis(2).gravity);
    EXPECT_TRUE(Axis(1).snap);
    EXPECT_EQ(KeyNameToCode("s"), Axis(1).altNegativeButton);
    EXPECT_EQ(InputAxis::kMouseMovement, Axis(8).type);
    EXPECT_EQ(2, Axis(8).axis);
    EXPECT_TRUE(Axis(10).invert);
    EXPECT_FLOAT_EQ(0.19f, Axis(10).dead);
    EXPECT_EQ(KeyNameToCode("joystick button 3"), Axis(14).positiveButton);
    EXPECT_EQ("Jump", Axis(14).m_Name);
}

TEST(InputManagerShellTargetTest, TheShellsWritesReachTheInputManager)
{
    InitializeKeyNames();
    InstallInputManagerAsShellTarget(true);
    ShellInputTarget& target = GetShellInputTarget();
    EXPECT_EQ(395, target.StringToKey("joystick 3 button 5"));
    EXPECT_EQ(0, target.StringToKey("no key"));
    target.SetKeyState(kMouseButtonKeyCode0, true);
    target.SetMousePosition(3.0f, 4.0f);
    target.SetJoystickPosition(2, 1, 0.5f);
    EXPECT_TRUE(GetInputManager().GetKey(323));
    EXPECT_FLOAT_EQ(4.0f, GetInputManager().GetMousePosition().y);
    EXPECT_FLOAT_EQ(0.5f, GetInputManager().GetJoystickPosition(2, 1));
    EXPECT_TRUE(target.GetTouchesDriveMouse());
    // This manager is shared rather than owned by a fixture, so what was pressed here is cleared
    // for later tests. The checks above are EXPECTs, which carry on after a failure, so this
    // cleanup still runs.
    GetInputManager().ResetInput();
    InstallInputManagerAsShellTarget(false);
}
