// The screen manager base: pending resolution requests, screen size rounding, allowed and
// requested orientations, the cursor switches, the lower-resolution blit texture and the
// platform factory.
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
/// Records what the base asks of the platform.
class RecordingScreen : public ScreenManager {
public:
    // Notes the request as text, with the flag as 0 or 1, and takes over the full-screen state, so
    // that IsFullScreen answers as if the platform had switched.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override
    {
        calls.push_back("Set(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
                        std::to_string(fullScreen) + ", " + std::to_string(refreshRate) + ")");
        m_FullScreen = fullScreen;
        return true;
    }
    bool GetShowCursor() const override { return false; }
    void SetShowCursor(bool show) override { calls.push_back("ShowCursor(" + std::to_string(show) + ")"); }
    void SetLockCursorToWindow(bool lock) override { calls.push_back("LockCursor(" + std::to_string(lock) + ")"); }
    void SetFullScreenFlag(bool fullScreen) { m_FullScreen = fullScreen; }

    std::vector<std::string> calls;
    int orientationChanges = 0;

protected:
    // Counts how often the base reports a change to the allowed orientations.
    void AllowedOrientationsChanged() override { ++orientationChanges; }
};

class ScreenManagerBaseTest : public TextureFixture {};

TEST_F(ScreenManagerBaseTest, PendingRequestsApplyOnce)
{
    RecordingScreen screen;
    EXPECT_FALSE(screen.ApplyPendingRequests());
    // Sizes go to the nearest whole number and are not cut off: 639.6 becomes 640 and 480.4
    // becomes 480.
    screen.SetScreenSize(639.6f, 480.4f);
    EXPECT_EQ(640, screen.GetWidth());
    EXPECT_EQ(480, screen.GetHeight());

    screen.RequestResolution(320, 240, true, 30);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    EXPECT_EQ(std::vector<std::string>{"Set(320, 240, 1, 30)"}, screen.calls);
    // Applying uses the request up, so the second call finds nothing pending and returns false.
    EXPECT_FALSE(screen.ApplyPendingRequests());
}

TEST_F(ScreenManagerBaseTest, AFullScreenOnlyRequestAppliesWhenTheStateDiffers)
{
    // The requested full-screen state is not public, so a local subclass sets it without also
    // asking for a size.
    struct FullScreenOnly : RecordingScreen {
        void Request(int fullScreen) { m_RequestedFullScreen = fullScreen; }
    } screen;
    screen.SetScreenSize(800, 600);
    // The screen starts windowed, so 0 asks for the state it is already in. The platform is not
    // called, yet the request is consumed.
    screen.Request(0);
    EXPECT_TRUE(screen.ApplyPendingRequests()) << "an unchanged state still counts as applied";
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(screen.ApplyPendingRequests()) << "the request is cleared";

    screen.Request(1);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    // A request without a size takes the current 800 x 600, and the refresh rate is passed as 0.
    EXPECT_EQ(std::vector<std::string>{"Set(800, 600, 1, 0)"}, screen.calls);
    EXPECT_TRUE(screen.IsFullScreen());
}

TEST_F(ScreenManagerBaseTest, AllowedOrientationsFollowThePlayerSettings)
{
    struct Case {
        AutorotationSettings settings;
        int bits;
    };
    // The bits do not follow the order of the flags: the third flag gives 8 and the fourth gives
    // 4. All four together make 1 + 2 + 8 + 4 = 15.
    const Case cases[] = {
        {{true, false, false, false}, 1},
        {{false, true, false, false}, 2},
        {{false, false, true, false}, 8},
        {{false, false, false, true}, 4},
        {{true, true, true, true}, 15},
    };
    for (const Case& c : cases) {
        RecordingScreen screen;
        screen.EnableOrientationsFromPlayerSettings(c.settings);
        EXPECT_EQ(c.bits, screen.GetAllowedOrientations());
        // The hook runs once for each of the four flags, whether it is switched on or off, so the
        // count is the same in every case.
        EXPECT_EQ(4, screen.orientationChanges);
    }

    RecordingScreen screen;
    // The argument is a bit mask, so one call can switch several orientations. Taking 2 out of 15
    // leaves 13.
    screen.SetAllowedOrientation(15, true);
    screen.SetAllowedOrientation(2, false);
    EXPECT_EQ(13, screen.GetAllowedOrientations());
}

TEST_F(ScreenManagerBaseTest, OrientationIndicesRequestTheirOrientations)
{
    const int expected[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    for (int index = 0; index < 4; ++index) {
        // A new manager for each index, so a request left by the previous index cannot make a
        // check pass.
        ScreenManager screen;
        screen.SetRequestedOrientationFromIndex(index);
        EXPECT_EQ(expected[index], screen.GetRequestedOrientation()) << index;
    }
    ScreenManager screen;
    // Indices past either end are ignored: the request stays at 0, and the screen orientation
    // still reads as portrait.
    screen.SetRequestedOrientationFromIndex(4);
    screen.SetRequestedOrientationFromIndex(-1);
    EXPECT_EQ(0, screen.GetRequestedOrientation());
    EXPECT_EQ(kPortrait, screen.GetScreenOrientation());
}

TEST_F(ScreenManagerBaseTest, CursorSwitchesReachThePlatform)
{
    RecordingScreen screen;
    screen.SetCursorLock(true);
    EXPECT_TRUE(screen.GetCursorLock());
    screen.SetCursorAllowed(true);
    screen.SetCursorAllowed(false);
    EXPECT_FALSE(screen.GetCursorAllowed());
    // Three switches lead to just two platform calls, showing before locking and both with 0. The
    // lock asked for at the start is remembered but never arrives as LockCursor(1).
    EXPECT_EQ((std::vector<std::string>{"ShowCursor(0)", "LockCursor(0)"}), screen.calls);
}

TEST_F(ScreenManagerBaseTest, TheBlitTextureIsMadeOnceAndHidden)
{
    ScreenManager screen;
    LowerResBlitTexture* texture = screen.GetLowerResBlitTexture();
    ASSERT_NE(nullptr, texture);
    // The manager made this texture, not Make, so it is added to the fixture's object list by
    // hand.
    m_Objects.push_back(texture);
    // The texture is made by the first request; later ones have to return the same object.
    EXPECT_EQ(texture, screen.GetLowerResBlitTexture());
    EXPECT_EQ(int(kHideAndDontSaveHideFlags), texture->GetHideFlags());
    EXPECT_EQ(int(kTextureClassID), texture->GetClassID());
    EXPECT_EQ(kTexDim2D, texture->GetDimension());
    EXPECT_FALSE(texture->HasMipMap());
    texture->SetSize(480, 320);
    EXPECT_EQ(480, texture->GetDataWidth());
}

TEST_F(ScreenManagerBaseTest, TheSingletonComesFromThePlatformFactory)
{
    // Drops any existing instance first. The factory must be in place before InitializeClass,
    // which is where it is used.
    ScreenManager::CleanupClass();
    SetScreenManagerFactory([]() -> ScreenManager* { return ORVEL_NEW(RecordingScreen, kMemManager)(); });
    ScreenManager::InitializeClass();
    EXPECT_NE(nullptr, dynamic_cast<RecordingScreen*>(GetScreenManagerPtr()));
    EXPECT_EQ(GetScreenManagerPtr(), &GetScreenManager());
    ScreenManager::CleanupClass();
    // The pointer accessor only reports and may return null, while the reference accessor must
    // produce an instance. With no factory that is not a RecordingScreen, and the last cleanup
    // keeps it from reaching other tests.
    SetScreenManagerFactory(nullptr);
    EXPECT_EQ(nullptr, GetScreenManagerPtr());
    EXPECT_EQ(nullptr, dynamic_cast<RecordingScreen*>(&GetScreenManager()));
    ScreenManager::CleanupClass();
}
}
