// Render delegates: the array delegate's forwarding and its refusal of other objects, the
// life-cycle listener's observers for exactly the methods it implements, and the calls the
// shell makes through the application controller's slot.
#include "Classes/Orvel/GlesHelper.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Writes one "name:event" entry per call into a log owned by the test, so the order of calls
// across several delegates can be compared as one list. The log must outlive the delegate.
class RecordingDelegate : public RenderPluginDelegate {
public:
    RecordingDelegate(std::vector<std::string>& log, const std::string& name) : m_Log(log), m_Name(name) {}
    // Names the notifications to observe. The overrides below are reached only for the flags set
    // here, so a new life-cycle override needs its flag too.
    unsigned GetLifeCycleSelectors() const override { return kDidBecomeActiveSelector | kWillTerminateSelector; }
    void didBecomeActive(const NSNotification&) override { m_Log.push_back(m_Name + ":didBecomeActive"); }
    void willTerminate(const NSNotification&) override { m_Log.push_back(m_Name + ":willTerminate"); }
    void mainDisplayInited(OrvelRenderingSurface* surface) override
    {
        // The base call stores the surface and registers the life-cycle observers. An override
        // that left it out would get no notifications, and mainDisplaySurface() would not return
        // the surface.
        RenderPluginDelegate::mainDisplayInited(surface);
        m_Log.push_back(m_Name + ":inited");
    }
    void onOrientationChange(int orientation) override
    {
        m_Log.push_back(m_Name + ":orientation " + std::to_string(orientation));
    }
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        // Changes the caller's structure through the pointer, which lets the test see that the
        // array passes on the same parameters and not a copy.
        params->msaaSampleCount = 2;
        m_Log.push_back(m_Name + ":before");
    }
    void onFrameResolved() override { m_Log.push_back(m_Name + ":resolved"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// An NSObject that is no render delegate, for the array to refuse.
class NotADelegate : public NSObject {
};

TEST(RenderPluginDelegateTest, ArrayForwardsToEveryRenderDelegateAndReportsOtherObjects)
{
    std::vector<std::string> log;
    RenderPluginArrayDelegate array;
    // The foreign object stands between the two delegates, so entries from "b" prove that refusing
    // it does not stop the forwarding.
    array.setDelegateArray({std::make_shared<RecordingDelegate>(log, "a"), std::make_shared<NotADelegate>(),
                            std::make_shared<RecordingDelegate>(log, "b")});
    OrvelRenderingSurface surface;
    RenderingSurfaceParams params;

    ConsoleCapture capture;
    array.mainDisplayInited(&surface);
    array.onOrientationChange(3);
    array.onBeforeMainDisplaySurfaceRecreate(&params);
    array.onAfterMainDisplaySurfaceRecreate();
    array.onFrameResolved();
    // Each call reaches "a" and then "b" before the next call starts. Five calls leave eight
    // entries, because RecordingDelegate does not override onAfterMainDisplaySurfaceRecreate.
    EXPECT_EQ((std::vector<std::string>{"a:inited", "b:inited", "a:orientation 3", "b:orientation 3", "a:before",
                                        "b:before", "a:resolved", "b:resolved"}),
              log);
    EXPECT_EQ(2, params.msaaSampleCount) << "delegates may change the parameters";
    EXPECT_EQ(&surface, array.mainDisplaySurface());
    EXPECT_TRUE(capture.Contains("only render delegates can be added to RenderPluginArrayDelegate"));
    for (const auto& element : array.delegateArray()) {
        if (auto* delegate = dynamic_cast<RenderPluginDelegate*>(element.get())) {
            EXPECT_EQ(&surface, delegate->mainDisplaySurface());
        }
    }
}

TEST(RenderPluginDelegateTest, InitedDelegateObservesOnlyTheLifeCycleMethodsItImplements)
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // The notification centre is shared by the process and may already have observers, so the
    // checks compare with these starting counts instead of fixed numbers.
    size_t active = center.GetObserverCount(UIApplicationDidBecomeActiveNotification);
    size_t resign = center.GetObserverCount(UIApplicationWillResignActiveNotification);
    std::vector<std::string> log;
    {
        // The block ends the delegate's life before the last check, which expects the count to be
        // back at its starting value. The log is declared outside so it can still be read.
        RecordingDelegate delegate(log, "d");
        OrvelRenderingSurface surface;
        delegate.mainDisplayInited(&surface);
        EXPECT_EQ(active + 1, center.GetObserverCount(UIApplicationDidBecomeActiveNotification));
        EXPECT_EQ(resign, center.GetObserverCount(UIApplicationWillResignActiveNotification));
        center.postNotification(UIApplicationDidBecomeActiveNotification, nullptr);
        // No flag was set for this notification, so posting it adds nothing to the log between the
        // two other entries.
        center.postNotification(UIApplicationWillResignActiveNotification, nullptr);
        center.postNotification(UIApplicationWillTerminateNotification, nullptr);
    }
    EXPECT_EQ((std::vector<std::string>{"d:inited", "d:didBecomeActive", "d:willTerminate"}), log);
    EXPECT_EQ(active, center.GetObserverCount(UIApplicationDidBecomeActiveNotification))
        << "a destroyed listener observes nothing";
}

TEST(RenderPluginDelegateTest, ShellCallsReachTheControllersDelegateOnlyWhenOneIsSet)
{
    UIApplication* application = UIApplication::CreateSharedApplication(PlatformOptions());
    OrvelAppController controller;
    // CallRenderDelegate is given no controller, so the shared application must exist and have
    // this one as its delegate before the calls below.
    application->setDelegate(&controller);
    std::vector<std::string> log;
    RecordingDelegate delegate(log, "d");

    // No render delegate is set yet, so this call does nothing: orientation 2 is missing from the
    // expected log, while 4, sent after setRenderDelegate, is there.
    CallRenderDelegate(&RenderPluginDelegate::onOrientationChange, 2);
    controller.setRenderDelegate(&delegate);
    CallRenderDelegate(&RenderPluginDelegate::onOrientationChange, 4);
    CallRenderDelegate(&RenderPluginDelegate::onAfterMainDisplaySurfaceRecreate);
    EXPECT_EQ((std::vector<std::string>{"d:orientation 4"}), log);
    // The application is detached from the controller, a local of this test, and then destroyed,
    // so that later tests do not find a shared application left over.
    application->setDelegate(nullptr);
    UIApplication::DestroySharedApplication();
}
}
