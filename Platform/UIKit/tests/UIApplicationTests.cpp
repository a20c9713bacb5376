// The application object's side of the life cycle: delegate calls and notifications in the
// platform's order, the frame limit and the scheduled system events.
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/PlatformOptions.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// The delegate and the notification observers write to the same list, so one comparison proves
// both the order of the life cycle steps and that the delegate hears of each before the observers
// do. The fixture creates the shared application from a set of options and destroys it afterwards.
// Tests then call the life cycle methods directly or let the main loop run scheduled events. The
// remaining tests cover how those options are parsed from the command line.
class RecordingDelegate : public UIApplicationDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& calls) : m_Calls(calls) {}
    bool applicationDidFinishLaunchingWithOptions(UIApplication*, const UIApplicationLaunchOptions&) override
    {
        m_Calls.push_back("didFinishLaunching");
        return true;
    }
    void applicationDidBecomeActive(UIApplication*) override { m_Calls.push_back("didBecomeActive"); }
    void applicationWillResignActive(UIApplication*) override { m_Calls.push_back("willResignActive"); }
    void applicationDidEnterBackground(UIApplication*) override { m_Calls.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(UIApplication*) override { m_Calls.push_back("willEnterForeground"); }
    void applicationWillTerminate(UIApplication*) override { m_Calls.push_back("willTerminate"); }

private:
    // Refers to the fixture's list, which must outlive the delegate.
    std::vector<std::string>& m_Calls;
};

class UIApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { NSRunLoop::mainRunLoop()->Reset(); }
    void TearDown() override
    {
        UIApplication::DestroySharedApplication();
        NSRunLoop::mainRunLoop()->Reset();
    }
    // Creates the application and attaches both recorders before anything is launched, so that the
    // launch itself is recorded. Each call needs a StopObserving() before the test ends, because
    // the observers hold a pointer to the fixture.
    UIApplication* Start(const PlatformOptions& options)
    {
        UIApplication* application = UIApplication::CreateSharedApplication(options);
        application->setDelegate(&delegate);
        for (const char* name : {UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
                                 UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
                                 UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification}) {
            // Drops the 13 letters of "UIApplication", so the launch notification is listed as
            // "posted DidFinishLaunchingNotification".
            std::string shortName = std::string(name).substr(13);
            // The short name is captured by value since it is gone after this pass of the loop.
            // The fixture's address serves as the observer's identity.
            NSNotificationCenter::defaultCenter().addObserver(
                this, [this, shortName](const NSNotification&) { calls.push_back("posted " + shortName); }, name,
                nullptr);
        }
        return application;
    }
    // All the observers were added under the same identity, so one call removes them together.
    void StopObserving() { NSNotificationCenter::defaultCenter().removeObserver(this); }

    // Declared before the delegate, which takes a reference to it on construction.
    std::vector<std::string> calls;
    RecordingDelegate delegate{calls};
};

TEST_F(UIApplicationTest, LifeCycleCallsTheDelegateThenPostsAndKeepsThePlatformsOrder)
{
    UIApplication* application = Start(PlatformOptions());
    application->Launch(UIApplicationLaunchOptions());
    application->BecomeActive();
    // Becoming active while already active adds nothing to the list, and neither does the second
    // Terminate() below.
    application->BecomeActive();
    // Going to the background from the active state resigns first, and coming back ends by
    // becoming active again. That is why two calls here account for eight entries.
    application->EnterBackground();
    application->EnterForeground();
    application->Terminate();
    application->Terminate();
    StopObserving();
    // Termination follows directly on the active state, with no resign entry before it.
    EXPECT_EQ((std::vector<std::string>{"didFinishLaunching", "posted DidFinishLaunchingNotification",
                                        "didBecomeActive", "posted DidBecomeActiveNotification", "willResignActive",
                                        "posted WillResignActiveNotification", "didEnterBackground",
                                        "posted DidEnterBackgroundNotification", "willEnterForeground",
                                        "posted WillEnterForegroundNotification", "didBecomeActive",
                                        "posted DidBecomeActiveNotification", "willTerminate",
                                        "posted WillTerminateNotification"}),
              calls);
}

TEST_F(UIApplicationTest, ScheduledEventsRunAfterTheirRefreshAndTheFrameLimitEndsTheRun)
{
    PlatformOptions options;
    options.frames = 3;
    // The number is the refresh after which the event runs: resign after the first, active after
    // the second.
    options.lifeCycle = {{1, kLifeCycleResign}, {2, kLifeCycleActive}};
    UIApplication* application = Start(options);
    application->Launch(UIApplicationLaunchOptions());
    application->BecomeActive();
    // From here only the delegate and the timer write to the list, and the launch entries are
    // cleared away.
    StopObserving();
    calls.clear();

    NSRunLoop* loop = NSRunLoop::mainRunLoop();
    // The timer plays the display. It logs its tick before noting the refresh, so an event
    // scheduled for that refresh appears after the tick.
    loop->AddTimer([&]() { calls.push_back("tick"); application->NoteDisplayRefresh(); }, 0.0, 1.0 / 60,
                   NSRunLoopCommonModes);
    // The loop returns by itself once the third refresh reaches the limit of 3. Nothing else in
    // the test asks for termination.
    application->RunMainLoop();
    EXPECT_TRUE(application->IsTerminationRequested());
    EXPECT_EQ(3u, application->GetDisplayRefreshCount());
    // Reaching the limit only requests termination; the delegate's willTerminate is not part of
    // this run.
    EXPECT_EQ((std::vector<std::string>{"tick", "willResignActive", "tick", "didBecomeActive", "tick"}), calls);
}

TEST_F(UIApplicationTest, DeviceProfileSetsTheScreenAndTheSystemVersion)
{
    PlatformOptions options;
    options.device = "iPad2";
    Start(options);
    StopObserving();
    EXPECT_EQ("6.1", UIDevice::currentDevice().systemVersion());
    EXPECT_EQ("iPad", UIDevice::currentDevice().model());
    // The size is in points, which at a scale of 1 equals pixels.
    EXPECT_FLOAT_EQ(768.0f, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_FLOAT_EQ(1.0f, UIScreen::mainScreen()->scale());

    // Starting again in the same test replaces the device settings of the first start.
    options.device = "no such phone";
    Start(options);
    StopObserving();
    EXPECT_EQ("iPhone6,1", UIDevice::currentDevice().machine()) << "an unknown profile falls back to the default";
}

TEST(PlatformOptionsTest, ReadsItsSwitchesAndIgnoresMalformedValues)
{
    // Entries of the -lifecycle list are judged one by one: "bogus@4" has no known event and
    // "active@x" no frame number, so both drop out, while the resign and background entries around
    // them stay in order.
    const char* argv[] = {"player", "-batchmode", "-frames", "12", "-device", "iphone4", "-realtime",
                          "-maxGles", "2", "-lifecycle", "resign@3,bogus@4,active@x,background@5", "-window"};
    PlatformOptions options = ParsePlatformOptions(12, argv);
    EXPECT_EQ(12u, options.frames);
    EXPECT_EQ("iphone4", options.device);
    EXPECT_TRUE(options.realTime);
    EXPECT_TRUE(options.window);
    EXPECT_EQ(2, options.maxGles);
    ASSERT_EQ(2u, options.lifeCycle.size());
    EXPECT_EQ(3u, options.lifeCycle[0].frame);
    EXPECT_EQ(kLifeCycleResign, options.lifeCycle[0].event);
    EXPECT_EQ(kLifeCycleBackground, options.lifeCycle[1].event);

    // The number after the @ in the screen size is the scale, here 2.
    const char* screens[] = {"player", "-externalScreen", "1920x1080@2", "-lifecycle",
                             "screenconnect@1,landscapeleft@2,screendisconnect@3"};
    PlatformOptions external = ParsePlatformOptions(5, screens);
    EXPECT_FLOAT_EQ(1920.0f, external.externalScreenWidth);
    EXPECT_FLOAT_EQ(1080.0f, external.externalScreenHeight);
    EXPECT_FLOAT_EQ(2.0f, external.externalScreenScale);
    ASSERT_EQ(3u, external.lifeCycle.size());
    EXPECT_EQ(kLifeCycleScreenConnect, external.lifeCycle[0].event);
    EXPECT_EQ(kLifeCycleRotateLandscapeLeft, external.lifeCycle[1].event);
    EXPECT_EQ(kLifeCycleScreenDisconnect, external.lifeCycle[2].event);
    // A size is taken whole or not at all: "1920x" lacks its height, so the width also stays at
    // 1280. A zero width, an empty or zero scale and trailing letters are refused as well.
    for (const char* size : {"1920", "1920x", "0x720", "1280x720@", "1280x720@0", "axb", "1280x720junk"}) {
        const char* malformed[] = {"player", "-externalScreen", size};
        PlatformOptions kept = ParsePlatformOptions(3, malformed);
        EXPECT_FLOAT_EQ(1280.0f, kept.externalScreenWidth) << size;
        EXPECT_FLOAT_EQ(720.0f, kept.externalScreenHeight) << size;
    }

    // A negative frame count and an unsupported -maxGles leave the defaults of 0 and -1. The
    // closing -device has no value after it, and the parser must not read beyond the argument
    // count.
    const char* bad[] = {"player", "-frames", "-5", "-maxGles", "7", "-device"};
    PlatformOptions defaults = ParsePlatformOptions(6, bad);
    EXPECT_EQ(0u, defaults.frames);
    EXPECT_EQ(-1, defaults.maxGles);
    EXPECT_TRUE(defaults.device.empty());
}

// Values the player cannot honour are left at their defaults and reported, one problem each, to a
// caller that gathers them (the player's start refuses them); the values it takes raise none.
TEST(PlatformOptionsTest, GathersTheValuesItCannotTake)
{
    // Four switches, each with a value that cannot be used, give four problems in the order of the
    // arguments.
    const char* bad[] = {"player", "-maxGles", "1", "-device", "iphone7", "-frames", "x", "-lifecycle", "nap@3"};
    std::vector<std::string> problems;
    PlatformOptions options = ParsePlatformOptions(9, bad, problems);
    EXPECT_EQ(-1, options.maxGles);
    EXPECT_TRUE(options.device.empty());
    EXPECT_TRUE(options.lifeCycle.empty());
    ASSERT_EQ(4u, problems.size());
    // Finding the text at position 0 means that the message begins with it; what follows is left
    // open.
    EXPECT_EQ(0u, problems[0].find("-maxGles 1: ")) << problems[0];
    EXPECT_EQ(0u, problems[1].find("-device iphone7: no such device")) << problems[1];
    EXPECT_EQ("-frames: missing or malformed value", problems[2]);
    EXPECT_EQ(0u, problems[3].find("-lifecycle: \"nap@3\"")) << problems[3];

    // 0, 2 and 3 are accepted where 1 was refused above. "IPad2" shows that letter case does not
    // matter in device names.
    for (const char* api : {"0", "2", "3"}) {
        const char* good[] = {"player", "-maxGles", api, "-device", "IPad2"};
        problems.clear();
        EXPECT_EQ(std::atoi(api), ParsePlatformOptions(5, good, problems).maxGles);
        EXPECT_TRUE(problems.empty()) << api;
    }
    // Set by the call as a second result. It is still true from the first check when "-window" is
    // asked about, so that check also proves it is written as false.
    bool takesValue = false;
    EXPECT_TRUE(IsPlatformSwitch("-externalScreen", takesValue) && takesValue);
    EXPECT_TRUE(IsPlatformSwitch("-window", takesValue) && !takesValue);
    // Unlike device names, switches must match in letter case and have a single dash.
    EXPECT_FALSE(IsPlatformSwitch("-Window", takesValue));
    EXPECT_FALSE(IsPlatformSwitch("--frames", takesValue));
}
}
