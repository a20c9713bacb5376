// The clip stack: nested rectangles, pointer conversion, the GUI matrix, balance reports and the
// projection a repaint loads into the device.
#include "Runtime/IMGUI/tests/GUIStateTestSupport.h"

#include "Runtime/GfxDevice/GLViewport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <cmath>

namespace {
const Vector2f kNoScroll(0.0f, 0.0f);

class GUIClipTest : public GUIStateTest {
protected:
    /// Starts a script GUI call for an event at `position` moved by `delta`.
    void Begin(int type, Vector2f position = Vector2f(), Vector2f delta = Vector2f())
    {
        // The event has to be complete before BeginScriptGUI receives it, as the tests check
        // pointer state that depends on its position.
        Event().type = type;
        Event().mousePosition = position;
        Event().delta = delta;
        GUIClip::BeginScriptGUI(Event());
    }
    void Push(const Rectf& rect, Vector2f scroll = kNoScroll) { GUIClip::Push(rect, scroll, Vector2f(), false); }
    // Needs a clip on the stack; back() of an empty container is undefined.
    const GUIClipEntry& Top() { return State().clip.entries.back(); }
};

// Matches a part of a message, so text logged before or after the expected words does no harm.
bool LogHas(const LogCapture& log, const std::string& message)
{
    for (const std::string& m : log.GetMessages())
        if (m.find(message) != std::string::npos)
            return true;
    return false;
}
}

TEST_F(GUIClipTest, InsideTheRootClipAndUnclipAreTheIdentity)
{
    Begin(kInputEventMouseDown, Vector2f(150.0f, 60.0f));
    EXPECT_EQ(1u, State().clip.entries.size());
    // The negative y shows that conversion does not clamp a point to the clip.
    EXPECT_EQ(Vector2f(37.0f, -5.0f), GUIClip::Clip(Vector2f(37.0f, -5.0f)));
    EXPECT_EQ(Vector2f(37.0f, -5.0f), GUIClip::Unclip(Vector2f(37.0f, -5.0f)));
    EXPECT_EQ(Vector2f(150.0f, 60.0f), Event().mousePosition);
    EXPECT_NE(0, State().clip.mouseInsideClip);
}

TEST_F(GUIClipTest, AGroupShiftsLocalCoordinatesAndAChildCutOnTheLeftKeepsItsContentInPlace)
{
    Begin(kInputEventRepaint);
    Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    EXPECT_EQ(Rectf(100.0f, 50.0f, 200.0f, 100.0f), Top().absoluteRect);
    // The group's origin is added to the local point: 100 + 10 and 50 + 10.
    EXPECT_EQ(Vector2f(110.0f, 60.0f), GUIClip::Unclip(Vector2f(10.0f, 10.0f)));

    Push(Rectf(-20.0f, 0.0f, 100.0f, 100.0f));
    // Unclipped, the child would span 80 to 180 in absolute x. The parent starts at 100, so 20
    // pixels are cut off and 80 remain. The scroll offset of -20 makes up for the moved edge:
    // local x = 0 still lands on 100 - 20 = 80, and the visible part begins at local x = 20.
    EXPECT_EQ(100.0f, Top().absoluteRect.x);
    EXPECT_EQ(80.0f, Top().absoluteRect.width);
    EXPECT_EQ(-20.0f, Top().scrollOffset.x);
    EXPECT_EQ(80.0f, GUIClip::Unclip(Vector2f(0.0f, 0.0f)).x);
    EXPECT_EQ(Rectf(20.0f, 0.0f, 80.0f, 100.0f), State().clip.visibleRect);

    // Entirely right of its parent: nothing of it is visible.
    Push(Rectf(500.0f, 0.0f, 50.0f, 50.0f));
    // Local x = 500 is 580 in absolute terms, past the right edge at 180. The width stops at 0
    // instead of turning negative.
    EXPECT_EQ(0.0f, Top().absoluteRect.width);
}

TEST_F(GUIClipTest, ThePointerIsConvertedAndTestedAgainstTheTopClipAndRestoredOnPop)
{
    Begin(kInputEventMouseDrag, Vector2f(150.0f, 60.0f), Vector2f(5.0f, -2.0f));
    Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    EXPECT_NE(0, State().clip.mouseInsideClip);
    // The clip's origin is subtracted: 150 - 100 and 60 - 50. The delta is a difference of two
    // positions, so a shift of the origin leaves it as it was.
    EXPECT_EQ(Vector2f(50.0f, 10.0f), Event().mousePosition);
    EXPECT_EQ(Vector2f(5.0f, -2.0f), Event().delta);
    GUIClip::Pop();
    Push(Rectf(100.0f, 50.0f, 20.0f, 20.0f));
    // The clip now spans only 100 to 120 in x, and the pointer at 150 is outside. The flag follows
    // the top clip, so the pop below turns it on again.
    EXPECT_EQ(0, State().clip.mouseInsideClip);
    GUIClip::Pop();
    EXPECT_EQ(Vector2f(150.0f, 60.0f), Event().mousePosition);
    EXPECT_NE(0, State().clip.mouseInsideClip);
}

TEST_F(GUIClipTest, AWheelDeltaIsNeverConverted)
{
    Begin(kInputEventScrollWheel, Vector2f(150.0f, 60.0f), Vector2f(0.0f, 3.0f));
    Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f), Vector2f(7.0f, 9.0f));
    // For this event the delta holds the wheel amount, not a movement in GUI coordinates, so it
    // must read (0, 3) inside the scrolled clip as well as after the pop.
    EXPECT_EQ(Vector2f(0.0f, 3.0f), Event().delta);
    GUIClip::Pop();
    EXPECT_EQ(Vector2f(0.0f, 3.0f), Event().delta);
}

TEST_F(GUIClipTest, ASingularMatrixIsRefusedAndTheOldOneStays)
{
    Begin(kInputEventMouseDown, Vector2f(40.0f, 40.0f));
    Matrix4x4f doubled;
    doubled.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    GUIClip::SetMatrix(doubled);
    // The pointer goes through the inverse of the matrix, 40 / 2 = 20, and Unclip applies the
    // matrix itself to get back to 40. This is why a matrix without an inverse cannot be accepted.
    EXPECT_EQ(Vector2f(20.0f, 20.0f), Event().mousePosition);
    EXPECT_EQ(Vector2f(40.0f, 40.0f), GUIClip::Unclip(Vector2f(20.0f, 20.0f)));

    LogCapture log;
    Matrix4x4f flat;
    // A zero scale on z alone makes the determinant 0, although x and y could still be converted.
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    GUIClip::SetMatrix(flat);
    EXPECT_TRUE(LogHas(log, "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                            "you scale by 0 on Z-axis?"));
    EXPECT_TRUE(CompareApproximately(doubled, GUIClip::GetMatrix(), 1e-6f));
    // The conversion is checked besides the stored matrix, because a refused matrix must not leave
    // a changed inverse behind either.
    EXPECT_EQ(Vector2f(20.0f, 20.0f), GUIClip::Clip(Vector2f(40.0f, 40.0f)));
}

TEST_F(GUIClipTest, PoppingTheRootAndPushingOnAnEmptyStackAreRefused)
{
    LogCapture log;
    Begin(kInputEventMouseDown);
    // Only the root is on the stack here, and it has to outlast a surplus pop.
    GUIClip::Pop();
    EXPECT_TRUE(LogHas(log, "Invalid GUIClip stack popping"));
    EXPECT_EQ(1u, State().clip.entries.size());

    // Ending from an exception leaves no entry at all, not even the root, which gives the push
    // below its empty stack.
    GUIClip::EndScriptGUIFromException();
    Push(Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_TRUE(LogHas(log, "GUIClip pushing empty stack not allowed."));
    EXPECT_TRUE(State().clip.entries.empty());
    // Without a clip the result is the zero vector, not the unchanged input.
    EXPECT_EQ(Vector2f(0.0f, 0.0f), GUIClip::Unclip(Vector2f(5.0f, 5.0f)));
}

TEST_F(GUIClipTest, UnbalancedPushesAndPopsAreReportedAtTheEndUnlessTheEventWasUsed)
{
    const char* const kTooManyPushes =
        "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)";
    const char* const kTooManyPops =
        "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)";
    {
        LogCapture log;
        Begin(kInputEventMouseDown, Vector2f(150.0f, 60.0f), Vector2f(4.0f, 4.0f));
        // The root, two pushes and one pop leave two entries at the end of the call. The end
        // reports the surplus and leaves one entry, yet the event must get back its original
        // position and delta, although one group was not popped.
        Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
        Push(Rectf(10.0f, 5.0f, 20.0f, 20.0f));
        GUIClip::Pop();
        GUIClip::EndScriptGUI(Event());
        EXPECT_TRUE(LogHas(log, kTooManyPushes));
        EXPECT_EQ(1u, State().clip.entries.size());
        EXPECT_EQ(Vector2f(150.0f, 60.0f), Event().mousePosition);
        EXPECT_EQ(Vector2f(4.0f, 4.0f), Event().delta);
    }
    {
        LogCapture log;
        Begin(kInputEventMouseDown);
        Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
        // Use() sets the type to Used, and that silences the report even though the push above is
        // still open.
        Event().Use();
        GUIClip::EndScriptGUI(Event());
        EXPECT_EQ(0u, log.Count());
    }
    {
        LogCapture log;
        Begin(kInputEventMouseDown);
        // This removes the root too, so the regular end that follows finds fewer entries than it
        // needs and reports the opposite imbalance.
        GUIClip::EndScriptGUIFromException();
        GUIClip::EndScriptGUI(Event());
        EXPECT_TRUE(LogHas(log, kTooManyPops));
    }
    {
        LogCapture log;
        Begin(kInputEventMouseDown);
        GUIClip::EndScriptGUI(Event());
        EXPECT_EQ(0u, log.Count());
        // In a balanced call the end takes the root off as well.
        EXPECT_TRUE(State().clip.entries.empty());
    }
}

namespace {
// Width and height differ, so swapped axes would show up in the expected values.
const int kTargetWidth = 640;
const int kTargetHeight = 960;

class GUIClipRepaintTest : public GUIClipTest {
protected:
    void SetUp() override
    {
        GUIClipTest::SetUp();
        device = new RecordingGfxDevice();
        SetGfxDevice(device);
        GUIServices services;
        services.targetSize = [](int* width, int* height) {
            *width = kTargetWidth;
            *height = kTargetHeight;
        };
        SetGUIServices(services);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GUIClipTest::TearDown();
    }
    /// Where the device's projection puts a local point, in target pixels (y down).
    Vector2f Projected(const Vector2f& local)
    {
        const Matrix4x4f& p = device->GetProjectionMatrix();
        float x = p.Get(0, 0) * local.x + p.Get(0, 1) * local.y + p.Get(0, 3);
        float y = p.Get(1, 0) * local.x + p.Get(1, 1) * local.y + p.Get(1, 3);
        float w = p.Get(3, 0) * local.x + p.Get(3, 1) * local.y + p.Get(3, 3);
        return Vector2f((x / w + 1.0f) * 0.5f * kTargetWidth, (1.0f - y / w) * 0.5f * kTargetHeight);
    }
    // Allows a thousandth of a pixel for float rounding in the matrix products.
    void ExpectNear(const Vector2f& expected, const Vector2f& actual)
    {
        EXPECT_NEAR(expected.x, actual.x, 1e-3f);
        EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    }
    RecordingGfxDevice* device = nullptr;
};
}

TEST_F(GUIClipRepaintTest, ARepaintLoadsTheViewportAndTheProjectionOfTheTopClip)
{
    Begin(kInputEventRepaint);
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(0, viewport[0]);
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(kTargetWidth, viewport[2]);
    EXPECT_EQ(kTargetHeight, viewport[3]);
    // Two opposite corners together fix both the scale and the offset on each axis.
    ExpectNear(Vector2f(0.0f, 0.0f), Projected(Vector2f(0.0f, 0.0f)));
    ExpectNear(Vector2f(640.0f, 960.0f), Projected(Vector2f(640.0f, 960.0f)));

    Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    // By hand: s = (200 / 640, 100 / 960); M = translate(100 sx, 50 sy) scale(sx, sy); the ortho of
    // (0, 200, 100, 0) maps M's image of the clip onto the part of the target the clip covers.
    const float sx = 200.0f / 640.0f, sy = 100.0f / 960.0f;
    Matrix4x4f expected, toTarget;
    expected.SetOrtho(0.0f, 200.0f, 100.0f, 0.0f, -1.0f, 100.0f);
    toTarget.SetTranslate(Vector3f(100.0f * sx, 50.0f * sy, 0.0f));
    toTarget.Scale(Vector3f(sx, sy, 1.0f));
    expected *= toTarget;
    EXPECT_TRUE(CompareApproximately(expected, device->GetProjectionMatrix(), 1e-6f));
    ExpectNear(Vector2f(100.0f, 50.0f), Projected(Vector2f(0.0f, 0.0f)));
    // Traced for x: M gives (200 + 100) * 0.3125 = 93.75, the ortho over 0 to 200 gives -0.0625,
    // and in pixels that is 0.9375 * 0.5 * 640 = 300. For y, 150 * 100 / 960 = 15.625 becomes
    // 0.6875, which is pixel 150.
    ExpectNear(Vector2f(300.0f, 150.0f), Projected(Vector2f(200.0f, 100.0f)));
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(CompareApproximately(identity, device->GetViewMatrix(), 1e-6f));

    // A scrolled child: content at local (0, 0) sits 30 pixels left of the child's edge.
    Push(Rectf(10.0f, 10.0f, 50.0f, 50.0f), Vector2f(-30.0f, 0.0f));
    // The child's edge is at 100 + 10 = 110, and the scroll moves its content to 110 - 30 = 80; y
    // is 50 + 10.
    ExpectNear(Vector2f(80.0f, 60.0f), Projected(Vector2f(0.0f, 0.0f)));
    GUIClip::Pop();
    // The pop has to load the parent's projection again, or later drawing in the group would use
    // the child's.
    ExpectNear(Vector2f(100.0f, 50.0f), Projected(Vector2f(0.0f, 0.0f)));
}

TEST_F(GUIClipRepaintTest, OtherEventsLeaveTheDeviceAlone)
{
    int before[4];
    device->GetViewport(before);
    // The same push changes the device on a repaint; on a mouse press the viewport size must stay
    // as recorded above.
    Begin(kInputEventMouseDown);
    Push(Rectf(100.0f, 50.0f, 200.0f, 100.0f));
    int after[4];
    device->GetViewport(after);
    EXPECT_EQ(before[2], after[2]);
    EXPECT_EQ(before[3], after[3]);
}

TEST(GLViewportTest, TheRectangleIsRoundedToWholePixels)
{
    RecordingGfxDevice* device = new RecordingGfxDevice();
    SetGfxDevice(device);
    // Halves round upwards, also below zero: 20.5 becomes 21 and -1.5 becomes -1. A negative width
    // such as -3 becomes 0.
    const struct {
        Rectf rect;
        int expected[4];
    } cases[] = {
        {Rectf(0.0f, 0.0f, 640.0f, 960.0f), {0, 0, 640, 960}},
        {Rectf(10.4f, 20.5f, 100.5f, 30.4f), {10, 21, 101, 30}},
        {Rectf(-1.5f, -0.4f, -3.0f, 0.2f), {-1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SetGLViewport(c.rect);
        int viewport[4];
        device->GetViewport(viewport);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected[i], viewport[i]) << c.rect.x << " component " << i;
    }
    SetGfxDevice(nullptr);
}

TEST(RectfTest, ClampingKeepsTheOverlapOrNothing)
{
    // In x, 10 to 50 is cut at 30, which leaves a width of 20; in y, -5 to 5 is cut at 0, which
    // leaves 5.
    EXPECT_EQ(Rectf(10.0f, 0.0f, 20.0f, 5.0f), ClampRectToRect(Rectf(10.0f, -5.0f, 40.0f, 10.0f), Rectf(0, 0, 30, 30)));
    // No overlap on either axis: both sizes are 0, x stays at 50 beyond the bounds, and y is
    // raised to 0.
    EXPECT_EQ(Rectf(50.0f, 0.0f, 0.0f, 0.0f), ClampRectToRect(Rectf(50.0f, -20.0f, 5.0f, 5.0f), Rectf(0, 0, 30, 30)));
}
