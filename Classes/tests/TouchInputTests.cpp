// Touch slots per frame, the emulated mouse derived from them, and touch scripts driving the
// engine view.
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/TouchScript.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {
// A 320 x 480 point view on a 640 x 960 pixel screen.
class TouchSlotTest : public ::testing::Test {
protected:
    // The slots, the mouse emulation and the screen manager are globals, so each test starts by
    // putting them back to their initial state. The rendering size is twice the view in both
    // directions, so view point (100, 100) becomes pixel (200, 760) once y is flipped.
    void SetUp() override
    {
        GetScreenManagerIPhone() = ScreenManagerIPhone();
        GetScreenManagerIPhone().SetRenderingSize(640, 960);
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        SetShellInputTarget(&input);
        SetShellInputEventQueue(&events);
    }
    void TearDown() override
    {
        // The globals hold plain pointers to this fixture's members. They are detached here,
        // before the members are destroyed, so that no later test reaches a dead recorder.
        SetShellInputTarget(nullptr);
        SetShellInputEventQueue(nullptr);
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        GetScreenManagerIPhone() = ScreenManagerIPhone();
    }
    // The fixture owns the touch and hands out a raw pointer. That pointer stays valid while the
    // vector grows, because only the unique_ptr moves and not the UITouch. Slots identify a finger
    // by this address.
    UITouch* Touch(float x, float y, double time = 0.0, UIView* in = nullptr)
    {
        touches.emplace_back(new UITouch(in != nullptr ? in : &view, CGPoint{x, y}, time));
        return touches.back().get();
    }
    // Delivers one event in which only this touch changed. A began touch already has its place and
    // time from Touch(), so x, y and time are not applied to it. The set in all must name each
    // finger still down: one that holds a slot but is missing there is cancelled as stale.
    void Send(UITouch* touch, UITouchPhase phase, float x, float y, double time, const UITouchSet& all)
    {
        if (phase != UITouchPhaseBegan)
            touch->Update(phase, CGPoint{x, y}, time);
        HandleTouches(UITouchSet{touch}, all);
    }
    /// Ends the frame and returns the touches the next engine frame sees.
    std::vector<OrvelTouchValue> Frame()
    {
        // Cleared before the frame ends, because ending it is what pushes the emulated mouse
        // events. After Frame() returns, events therefore holds this frame's events and nothing
        // older.
        events.Clear();
        EndTouchFrame();
        std::vector<OrvelTouchValue> seen(GetFrameTouchCount());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(GetFrameTouch(static_cast<int>(i), seen[i]));
        return seen;
    }

    UIView view{CGRectMake(0.0f, 0.0f, 320.0f, 480.0f)};
    std::vector<std::unique_ptr<UITouch>> touches;
    RecordingShellInputTarget input;
    RecordingShellInputEventQueue events;
};
}

// Both events arrive before the first frame ends. The slot reports the began and holds the end
// back for the next frame, so a frame never misses a short tap. The third frame is empty because
// the slot is free again.
TEST_F(TouchSlotTest, ATapBetweenTwoFramesIsBeganInOneAndEndedInTheNext)
{
    UITouch* tap = Touch(160.0f, 240.0f, 1.0);
    Send(tap, UITouchPhaseBegan, 160.0f, 240.0f, 1.0, {tap});
    Send(tap, UITouchPhaseEnded, 160.0f, 240.0f, 1.05, {tap});

    std::vector<OrvelTouchValue> first = Frame();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(0, first[0].phase);
    // 160 points at two pixels a point give 320, and (480 - 240) * 2 gives 480.
    EXPECT_FLOAT_EQ(320.0f, first[0].position[0]);
    EXPECT_FLOAT_EQ(480.0f, first[0].position[1]);
    std::vector<OrvelTouchValue> second = Frame();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(3, second[0].phase);
    EXPECT_EQ(first[0].fingerId, second[0].fingerId);
    EXPECT_EQ(0.0f, second[0].positionDelta[0]);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(TouchSlotTest, AHeldFingerIsStationaryWithZeroDeltaEveryFrameAndAMoveAccumulates)
{
    UITouch* finger = Touch(100.0f, 100.0f);
    Send(finger, UITouchPhaseBegan, 100.0f, 100.0f, 0.0, {finger});
    EXPECT_EQ(0, Frame()[0].phase);
    // No event arrives during these frames. The slot has to leave phase 0 by itself and report
    // phase 2 with no delta.
    for (int i = 0; i < 3; ++i) {
        std::vector<OrvelTouchValue> seen = Frame();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(2, seen[0].phase);
        EXPECT_EQ(0.0f, seen[0].positionDelta[0]);
        EXPECT_EQ(0.0f, seen[0].positionDelta[1]);
    }
    // Both moves fall into one frame and are added up: x goes from 100 to 120 points, which is 40
    // pixels, and y from 100 to 90, which is 20 pixels upwards. The time delta spans both moves as
    // well, 0.2 - 0.0.
    Send(finger, UITouchPhaseMoved, 110.0f, 100.0f, 0.1, {finger});
    Send(finger, UITouchPhaseMoved, 120.0f, 90.0f, 0.2, {finger});
    std::vector<OrvelTouchValue> moved = Frame();
    EXPECT_EQ(1, moved[0].phase);
    EXPECT_FLOAT_EQ(40.0f, moved[0].positionDelta[0]);
    EXPECT_FLOAT_EQ(20.0f, moved[0].positionDelta[1]);  // y grows upwards
    EXPECT_NEAR(0.2f, moved[0].timeDelta, 1e-6f);
    // The raw position stays in view points with y growing downwards, unlike position, which is
    // scaled and flipped.
    EXPECT_FLOAT_EQ(120.0f, moved[0].rawPosition[0]);
    EXPECT_FLOAT_EQ(90.0f, moved[0].rawPosition[1]);
}

TEST_F(TouchSlotTest, EngineCoordinatesHaveTheirOriginBottomLeft)
{
    // The values start at -1 so that an expected 0 can only come from the call having written it.
    float x = -1.0f, y = -1.0f;
    ConvertTouchLocation(0.0f, 0.0f, &view, x, y);
    EXPECT_FLOAT_EQ(0.0f, x);
    EXPECT_FLOAT_EQ(960.0f, y);
    ConvertTouchLocation(320.0f, 480.0f, &view, x, y);
    EXPECT_FLOAT_EQ(640.0f, x);
    EXPECT_FLOAT_EQ(0.0f, y);
    // A view without an area gives no scale to convert with, and the result is (0, 0) and not a
    // division by zero. The x of 640 left by the call before shows that the outputs are
    // overwritten.
    UIView empty(CGRectMake(0.0f, 0.0f, 0.0f, 0.0f));
    ConvertTouchLocation(10.0f, 10.0f, &empty, x, y);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
}

// Slots are handed out in order, so fingers 0 to 15 get ids 0 to 15 and the last one gets none. It
// is not forgotten, though: its next event after a slot has become free gives it that slot.
TEST_F(TouchSlotTest, TheSeventeenthFingerIsNeverReportedAndTakesAFreedSlotLater)
{
    UITouchSet all;
    for (int i = 0; i < 17; ++i)
        all.push_back(Touch(10.0f * i, 10.0f));
    HandleTouches(all, all);
    std::vector<OrvelTouchValue> seen = Frame();
    ASSERT_EQ(16u, seen.size());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i, seen[i].fingerId);
    EXPECT_EQ(16, GetActiveTouchCount());

    UITouch* lifted = all[3];
    Send(lifted, UITouchPhaseEnded, 30.0f, 10.0f, 0.1, all);
    // This frame reports the end of finger 3 and frees its slot. The extra finger could not take
    // slot 3 before that.
    Frame();
    // The lifted finger leaves the set of touches that are down. The last element is still the
    // finger that found no slot.
    all.erase(all.begin() + 3);
    UITouch* extra = all.back();
    extra->Update(UITouchPhaseMoved, CGPoint{170.0f, 20.0f}, 0.2);
    HandleTouches(UITouchSet{extra}, all);
    EXPECT_EQ(extra, GetTouchSlot(3).touch);
    // The late finger enters with phase 1, the phase of the event that brought it in, so a slot
    // can start without a began.
    EXPECT_EQ(1, GetTouchSlot(3).value.phase);
    EXPECT_EQ(16, GetActiveTouchCount());
}

TEST_F(TouchSlotTest, IgnoredViewsNeverReachASlotAndRedirectedOnesAreLocatedInTheirOwnViewWithoutAnEngineView)
{
    UIView banner(CGRectMake(0.0f, 430.0f, 320.0f, 50.0f));
    SetViewTouchMode(&banner, 0);
    UITouch* onBanner = Touch(5.0f, 5.0f, 0.0, &banner);
    HandleTouches({onBanner}, {onBanner});
    EXPECT_TRUE(Frame().empty());

    // Only the mode differs from the first half: a new touch at the same point of the same view
    // now gets a slot.
    SetViewTouchMode(&banner, 7);
    UITouch* again = Touch(5.0f, 5.0f, 0.0, &banner);
    HandleTouches({again}, {again});
    EXPECT_EQ(1u, Frame().size());
    // The mode was registered under the address of a local view, so it is dropped before that view
    // goes out of scope.
    ForgetViewTouchMode(&banner);
}

// The second event lists only the other finger as down, which is how the lost one is found out.
// Its slot turns to phase 4 while the event is handled, without waiting for the frame's end, and
// it no longer counts as active.
TEST_F(TouchSlotTest, ATouchWhoseEndNeverCameIsCancelledAsStale)
{
    UITouch* lost = Touch(10.0f, 10.0f);
    Send(lost, UITouchPhaseBegan, 10.0f, 10.0f, 0.0, {lost});
    Frame();
    UITouch* other = Touch(50.0f, 50.0f);
    ConsoleCapture log;
    Send(other, UITouchPhaseBegan, 50.0f, 50.0f, 0.1, {other});
    EXPECT_TRUE(log.Contains("Stale touch detected!")) << log.Get();
    EXPECT_EQ(4, GetTouchSlot(0).value.phase);
    EXPECT_EQ(1, GetActiveTouchCount());
    // The next event leaves the lost finger out too, but a slot already cancelled is not reported
    // again.
    log.Clear();
    Send(other, UITouchPhaseMoved, 60.0f, 50.0f, 0.2, {other});
    EXPECT_EQ("", log.Get());
}

// In the event types seen here, 0 is a press, 1 a release, 2 a move without a button and 3 a move
// with one held. Key 323 follows the press and the release.
TEST_F(TouchSlotTest, OneFingerDownAndUpGivesButtonZeroEventsAndAReleaseFarAway)
{
    UITouch* finger = Touch(160.0f, 240.0f);
    Send(finger, UITouchPhaseBegan, 160.0f, 240.0f, 0.0, {finger});
    Frame();
    EXPECT_TRUE(input.IsKeyDown(323));
    ASSERT_EQ(2u, events.events.size());
    EXPECT_EQ(2, events.events[0].type);  // moved from (0, 0)
    EXPECT_EQ(0, events.events[1].type);
    EXPECT_EQ(0, events.events[1].button);
    EXPECT_FLOAT_EQ(320.0f, events.events[1].position[0]);
    EXPECT_FLOAT_EQ(960.0f - 480.0f, events.events[1].position[1]);
    EXPECT_FLOAT_EQ(1.0f, events.events[1].pressure);

    Send(finger, UITouchPhaseMoved, 170.0f, 240.0f, 0.1, {finger});
    Frame();
    ASSERT_EQ(1u, events.events.size());
    EXPECT_EQ(3, events.events[0].type);
    EXPECT_EQ(0, events.events[0].button);
    EXPECT_FLOAT_EQ(20.0f, events.events[0].delta[0]);

    Send(finger, UITouchPhaseEnded, 170.0f, 240.0f, 0.2, {finger});
    Frame();
    EXPECT_FALSE(input.IsKeyDown(323));
    // The release comes twice: first where the finger was, 170 * 2 = 340, then at the largest
    // float value with no pressure, which leaves the emulated pointer far from anything on the
    // screen.
    ASSERT_EQ(2u, events.events.size());  // no delta: no move
    EXPECT_EQ(1, events.events[0].type);
    EXPECT_FLOAT_EQ(340.0f, events.events[0].position[0]);
    EXPECT_EQ(1, events.events[1].type);
    EXPECT_EQ(3.4028235e38f, events.events[1].position[0]);
    EXPECT_EQ(3.4028235e38f, events.events[1].position[1]);
    EXPECT_EQ(0.0f, events.events[1].pressure);
}

// Two fingers that move together give a single drag, and it carries button 1. Its delta is 20,
// what each finger moved (10 points at two pixels a point), and not the sum of 40.
TEST_F(TouchSlotTest, TwoMovingFingersDragWithButtonOne)
{
    UITouch* a = Touch(100.0f, 100.0f);
    UITouch* b = Touch(200.0f, 100.0f);
    HandleTouches({a, b}, {a, b});
    Frame();
    EXPECT_TRUE(input.IsKeyDown(323));
    EXPECT_TRUE(input.IsKeyDown(324));
    a->Update(UITouchPhaseMoved, CGPoint{110.0f, 100.0f}, 0.1);
    b->Update(UITouchPhaseMoved, CGPoint{210.0f, 100.0f}, 0.1);
    HandleTouches({a, b}, {a, b});
    Frame();
    ASSERT_EQ(1u, events.events.size());
    EXPECT_EQ(3, events.events[0].type);
    EXPECT_EQ(1, events.events[0].button);
    EXPECT_FLOAT_EQ(20.0f, events.events[0].delta[0]);
}

TEST_F(TouchSlotTest, WithoutTouchesDrivingTheMouseNoKeyStateChangesButEventsArePushed)
{
    // The flag only governs key state. The press still reaches the event queue, as its last event.
    input.touchesDriveMouse = false;
    UITouch* finger = Touch(10.0f, 10.0f);
    Send(finger, UITouchPhaseBegan, 10.0f, 10.0f, 0.0, {finger});
    Frame();
    EXPECT_TRUE(input.downKeys.empty());
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(0, events.events.back().type);
}

TEST_F(TouchSlotTest, ADoubleTapReportsClickCountTwo)
{
    UITouch* second = Touch(10.0f, 10.0f);
    // The tap count is set before the touch is sent, since the press event takes its click count
    // from it.
    second->SetTapCount(2);
    Send(second, UITouchPhaseBegan, 10.0f, 10.0f, 0.0, {second});
    Frame();
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(2, events.events.back().clickCount);
}

class TouchScriptTest : public ShellTouchTest {
protected:
    /// Runs the script for `frames` frames; one line per frame of what the frame saw.
    std::string Run(const std::string& script, int frames)
    {
        // A new source has no finger down and no tap history, so runs through this overload do not
        // influence each other. The other overload keeps the caller's source and its history.
        TouchSource source;
        return Run(source, script, frames);
    }
    std::string Run(TouchSource& source, const std::string& script, int frames)
    {
        source.SetEntries(ParseTouchScript(script, "test"));
        std::string seen;
        for (int f = 0; f < frames; ++f) {
            // Frames count from 1 and the time from 0, so frame n is delivered at (n - 1) / 10
            // seconds. An entry timed 0.35s is not yet due in frame 4 at 0.3 and goes out in frame
            // 5 at 0.4.
            source.DeliverFrame(controller->orvelView(), unsigned(f + 1), 0.1 * f);
            seen += FrameSeen();
        }
        return seen;
    }
    /// What the frame that ends now saw.
    std::string FrameSeen()
    {
        // The frame has to end before its touches can be read. Each touch is written as
        // id:phase@x,y/taps, so "0:3@100,860/1 " is touch 0 ending at (100, 860) on its first tap,
        // and a frame without touches is a bare "|".
        EndTouchFrame();
        std::string seen;
        for (int i = 0; i < GetFrameTouchCount(); ++i) {
            OrvelTouchValue touch;
            GetFrameTouch(i, touch);
            seen += FormatString("%d:%d@%g,%g/%d ", touch.fingerId, touch.phase, touch.position[0], touch.position[1],
                                 touch.tapCount);
        }
        return seen + "|";
    }
};

TEST_F(TouchScriptTest, AResetCancelsTheFingersDownAndForgetsTheirTaps)
{
    TouchSource source;
    EXPECT_EQ("0:0@100,860/1 |0:3@100,860/1 |0:0@104,858/2 |",
              Run(source, "1 0 began 50 50\n2 0 ended 50 50\n3 0 began 52 51\n", 3));
    source.Reset(controller->orvelView(), 0.25);
    EXPECT_EQ("0:4@104,858/2 |", FrameSeen());
    // The same source is used again on purpose: a new one would have no earlier taps to forget.
    EXPECT_EQ("0:0@104,858/1 |", Run(source, "1 0 began 52 51\n", 1)) << "a first tap again";
}

TEST_F(TouchScriptTest, AScriptDrivesTheEngineViewTheSameWayOnEveryRun)
{
    const std::string script =
        "# tap, then a drag with a second finger\n"
        "1 0 began 160 240\n"
        "1 0 ended 160 240\n"
        "3 1 began 0 0\n"
        "0.35s 1 moved 160 480  # by time: frame 5\n"
        "6 1 ended 160 480\n"
        "7 0 began 161 241\n"
        "7 0 ended 161 241\n";
    // The end written for frame 1 shows up in frame 2. Script finger 1 is reported as id 0,
    // because ids name slots and slot 0 is free again by then. The touch in frame 7 is one point
    // away from the first but 0.6 seconds later, and it counts as a first tap.
    std::string first = Run(script, 9);
    EXPECT_EQ("0:0@320,480/1 |0:3@320,480/1 |0:0@0,960/1 |0:2@0,960/1 |0:1@320,0/1 |0:3@320,0/1 |0:0@322,478/1 |"
              "0:3@322,478/1 ||",
              first);
    // The slots outlive the source, so they are cleared to give the second run the same start as
    // the first.
    ResetTouchSlots();
    EXPECT_EQ(first, Run(script, 9));
}

TEST_F(TouchScriptTest, AQuickSecondTapNearTheFirstCountsTwoTaps)
{
    // The second touch begins 0.1 seconds after the first ended and 2 by 1 points away from it,
    // close enough in time and place to count as tap two.
    std::string seen = Run("1 0 began 50 50\n2 0 ended 50 50\n3 0 began 52 51\n4 0 ended 52 51\n", 4);
    EXPECT_NE(std::string::npos, seen.find("0:0@104,858/2"));
}

TEST_F(TouchScriptTest, MalformedLinesAndImpossibleFingersAreReportedAndSkipped)
{
    ConsoleCapture log;
    std::vector<TouchScriptEntry> entries =
        ParseTouchScript("x 0 began 1 2\n1 0 jump 1 2\n1 0 began 1\n1 accel 0 0 1\n2 -1 began 1 2\n1 0 began nan 2\n", "bad");
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(TouchScriptEntry::kAcceleration, entries[0].kind);
    for (int line : {1, 2, 3, 5, 6})
        EXPECT_TRUE(log.Contains(FormatString("Touch script bad, line %d: malformed entry, skipped", line))) << log.Get();
    log.Clear();
    // These lines parse. Only delivery knows that the finger is not down, so the message comes
    // from there, and both frames stay empty.
    EXPECT_EQ("||", Run("1 0 moved 1 2\n2 0 ended 1 2\n", 2));
    EXPECT_TRUE(log.Contains("Touch script line 1: finger 0 is not down, entry skipped")) << log.Get();

    TouchSource source;
    EXPECT_FALSE(source.LoadFile("/nonexistent/touches.txt"));
}

namespace {
struct RecordingAlertDelegate : UIAlertViewDelegate {
    void alertViewDidDismissWithButtonIndex(UIAlertView&, int buttonIndex) override { pressed.push_back(buttonIndex); }
    std::vector<int> pressed;
};
}

TEST_F(TouchScriptTest, AnAlertEntryPressesAButtonOfTheFrontAlertInItsFrame)
{
    ConsoleCapture log;
    RecordingAlertDelegate delegate;
    // The alert is given a plain pointer to the delegate, which has to live until the alert is
    // dismissed in frame 2.
    UIAlertView::Show(std::unique_ptr<UIAlertView>(new UIAlertView("Rate", "Like it?", &delegate, "No", {"Yes"})));
    std::vector<TouchScriptEntry> entries = ParseTouchScript("2 alert 1\n3 alert 0\n1 alert x\n1 alert 1 2\n", "alerts");
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(TouchScriptEntry::kAlertButton, entries[0].kind);
    TouchSource source;
    source.SetEntries(entries);
    source.DeliverFrame(controller->orvelView(), 1, 0.0);
    EXPECT_TRUE(delegate.pressed.empty());
    source.DeliverFrame(controller->orvelView(), 2, 0.1);
    EXPECT_EQ(std::vector<int>({1}), delegate.pressed);
    EXPECT_TRUE(UIAlertView::GetVisibleAlerts().empty());
    // The entry for frame 3 finds the alert already gone. That is logged and presses nothing.
    source.DeliverFrame(controller->orvelView(), 3, 0.2);
    EXPECT_TRUE(log.Contains("No alert is shown to answer")) << log.Get();
    EXPECT_TRUE(log.Contains("Touch script alerts, line 3: malformed entry, skipped")) << log.Get();
}

TEST_F(TouchScriptTest, AFolderAnEndlessFileAndAnOversizedScriptAreRefusedAtOnce)
{
    char folder[] = "/tmp/orvel-touchscript-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string oversized = std::string(folder) + "/long.txt";
    {
        // The inner scope closes the stream, so the whole file is written before it is loaded. The
        // loop stops only once the size has passed the limit, which makes the file too long by at
        // least one byte.
        std::ofstream file(oversized, std::ios::binary);
        const std::string line = "1 0 began 1 2\n1 0 ended 1 2\n";
        for (size_t written = 0; written <= kMaxTouchScriptBytes; written += line.size())
            file << line;
    }
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder, FormatString("Touch script %s is a folder, not a file", folder)},
        {"/dev/zero", FormatString("Touch script /dev/zero is longer than %zu bytes, the most a script may hold; it is "
                                   "not used",
                                   kMaxTouchScriptBytes)},
        {oversized, FormatString("Touch script %s is longer than %zu bytes, the most a script may hold; it is not used",
                                 oversized.c_str(), kMaxTouchScriptBytes)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        ConsoleCapture log;
        TouchSource source;
        // One entry that is never delivered marks the earlier script: IsFinished() stays false for
        // as long as it is there.
        source.SetEntries(ParseTouchScript("1 0 began 1 2\n", "kept"));
        // The refusal reads at most the bound, never the whole input: /dev/zero has no end.
        EXPECT_FALSE(source.LoadFile(testCase.path.c_str()));
        EXPECT_TRUE(log.Contains(testCase.error)) << log.Get();
        // The script it had is kept.
        EXPECT_FALSE(source.IsFinished());
    }
    // rmdir only removes an empty folder, so the file goes first.
    std::remove(oversized.c_str());
    rmdir(folder);
}

TEST_F(TouchScriptTest, FingersBeyondTheTouchSlotsAreRefusedAndTheOthersStillDeliver)
{
    ConsoleCapture log;
    std::string script;
    // The bound is inclusive, so one finger more than there are slots goes down in frame 1. Finger
    // f stands on line f + 1, which puts the refused one on line kMaxTouchSlots + 1. The last
    // script line and the expected message spell out 16 and must change together with the
    // constant.
    for (int finger = 0; finger <= kMaxTouchSlots; ++finger)
        script += FormatString("1 %d began %d 10\n", finger, 10 * finger);
    script += "2 0 ended 0 10\n3 16 began 5 5\n";
    const std::string seen = Run(script, 3);
    EXPECT_TRUE(log.Contains(FormatString("Touch script line %d: finger 16 cannot go down while 16 fingers are down, as "
                                          "many as the device's touch slots; entry skipped",
                                          kMaxTouchSlots + 1)))
        << log.Get();
    // One refusal only: by frame 3 finger 0 has ended and finger 16 can go down.
    EXPECT_EQ(1, log.Count("cannot go down")) << log.Get();
    // Frame 1: the 16 that fit began; frame 2: one ended; frame 3: finger 16 took its slot.
    std::vector<std::string> frames;
    std::istringstream in(seen);
    for (std::string frame; std::getline(in, frame, '|');)
        frames.push_back(frame);
    ASSERT_EQ(3u, frames.size()) << seen;
    int began = 0;
    // A phase of 0 is the only thing written between a colon and an @, so this counts the touches
    // that began.
    for (size_t at = frames[0].find(":0@"); at != std::string::npos; at = frames[0].find(":0@", at + 1))
        ++began;
    EXPECT_EQ(kMaxTouchSlots, began) << seen;
    EXPECT_NE(std::string::npos, frames[1].find("0:3@0,940/1 ")) << seen;
    EXPECT_NE(std::string::npos, frames[2].find("0:0@10,950/1 ")) << seen;
}

TEST_F(TouchScriptTest, ManyFingersAndEntriesInOneFrameAreAllDelivered)
{
    // Every finger begins, moves and ends in the first frame: each change is its own event of
    // up to 16 touches. The frame's cost by the number of fingers is the touch script benchmark's.
    const int kFingers = 2000;
    std::string script;
    for (int finger = 0; finger < kFingers; ++finger)
        script += FormatString("1 %d began 1 1\n1 %d moved 2 2\n1 %d ended 2 2\n", finger, finger, finger);
    std::vector<TouchScriptEntry> entries = ParseTouchScript(script, "many");
    ASSERT_EQ(static_cast<size_t>(3 * kFingers), entries.size());
    TouchSource source;
    source.SetEntries(entries);
    source.DeliverFrame(controller->orvelView(), 1, 0.0);
    EndTouchFrame();
    source.DeliverFrame(controller->orvelView(), 2, 0.1);
    // True only when the source has worked through all 6000 entries.
    EXPECT_TRUE(source.IsFinished());
}
