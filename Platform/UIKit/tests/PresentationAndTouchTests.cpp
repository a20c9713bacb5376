// Controllers presented over a window and taken away again (the appearance callbacks, and the
// presenter keeping the controller alive until its view has gone), and touches from the
// window: the hit view, recognizers before views, the responder chain and the pinch.
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Controllers and views append what happens to them to this one list, and the presentation and
// hit-test cases compare it with the expected order; the pinch case keeps its own record of states
// and scales. The fixture puts a root controller's view in a 320x480 window, and the tests drive
// it by presenting controllers or by sending touches through the window. Animated changes finish
// only when the main run loop turns, so those checks come in pairs, before and after Turn().
std::vector<std::string> s_TouchCalls;

class TouchRecordingController : public UIViewController {
public:
    // setView() is handed a bare pointer while m_View holds the ownership, so the view lives as
    // long as its controller.
    explicit TouchRecordingController(const char* name) : m_Name(name), m_View(new UIView(CGRect()))
    {
        setView(m_View.get());
    }
    // Logging the destructor shows when the last shared reference to a controller is dropped,
    // which is how the tests observe its lifetime.
    ~TouchRecordingController() override { s_TouchCalls.push_back(m_Name + " gone"); }
    void viewDidAppear(bool animated) override { s_TouchCalls.push_back(m_Name + " appeared"); }
    void viewDidDisappear(bool animated) override { s_TouchCalls.push_back(m_Name + " disappeared"); }
    void touchesBegan(const UITouchSet& touches, const UIEvent*) override
    {
        s_TouchCalls.push_back(m_Name + " began " + std::to_string(touches.size()));
    }

private:
    std::string m_Name;
    std::unique_ptr<UIView> m_View;
};

class TouchRecordingView : public UIView {
public:
    TouchRecordingView(const char* name, const CGRect& frame) : UIView(frame), m_Name(name) {}
    // Only the end of a touch is handled here. The begin is left to UIView, which lets it travel
    // up the responder chain to the root controller.
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override
    {
        s_TouchCalls.push_back(m_Name + " ended");
    }

private:
    std::string m_Name;
};

class PresentationTest : public ::testing::Test {
protected:
    // The list is static and the root controller of the previous test writes "root gone" to it
    // when its fixture is destroyed, after TearDown. It has to be emptied here for a test to start
    // from nothing.
    void SetUp() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        s_TouchCalls.clear();
        window.reset(new UIWindow(CGRectMake(0.0f, 0.0f, 320.0f, 480.0f)));
        window->addSubview(root.view());
        // The root view is created with a default rectangle, so it is given the window's bounds to
        // cover the whole window.
        root.view()->setFrame(window->bounds());
        window->setRootViewController(&root);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        root.view()->removeFromSuperview();
    }
    // One pass of the main loop in the default mode, enough for a pending animated presentation or
    // dismissal to complete.
    static void Turn() { NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, false); }

    TouchRecordingController root{"root"};
    // Declared after root and so destroyed before it; TearDown has already taken the root view out
    // of the window by then.
    std::unique_ptr<UIWindow> window;
};

TEST_F(PresentationTest, AnAnimatedChangeCompletesOnTheNextTurnAndThePresenterKeepsTheController)
{
    std::shared_ptr<TouchRecordingController> movie = std::make_shared<TouchRecordingController>("movie");
    ASSERT_TRUE(root.presentViewController(movie, true));
    EXPECT_EQ(movie.get(), root.presentedViewController());
    EXPECT_EQ(&root, movie->presentingViewController());
    ASSERT_EQ(movie->view(), window->subviews().back()) << "in front, over the root view";
    EXPECT_FLOAT_EQ(480.0f, movie->view()->frame().size.height) << "full window";
    // The hierarchy and both controller links change inside the call, but the appearance callback
    // waits for the loop.
    EXPECT_TRUE(s_TouchCalls.empty());
    Turn();
    EXPECT_EQ((std::vector<std::string>{"movie appeared"}), s_TouchCalls);

    EXPECT_FALSE(root.presentViewController(std::make_shared<TouchRecordingController>("second"), false))
        << "one presented controller at a time";
    // The refused controller was a temporary, and its destructor logs "second gone". Clearing
    // keeps that out of the dismissal sequence.
    s_TouchCalls.clear();

    // Dismissal is asked of the presented controller itself here, and further down of the
    // presenter; both end the presentation.
    movie->dismissViewControllerAnimated(true);
    EXPECT_EQ(nullptr, root.presentedViewController());
    EXPECT_EQ(nullptr, movie->view()->superview()) << "the view leaves at once";
    // With the test's own reference gone, only the pending dismissal can still hold the
    // controller.
    movie.reset();
    EXPECT_TRUE(s_TouchCalls.empty()) << "kept alive until its view has disappeared";
    Turn();
    EXPECT_EQ((std::vector<std::string>{"movie disappeared", "movie gone"}), s_TouchCalls);

    s_TouchCalls.clear();
    // Passing a temporary leaves the presenter as the only owner. Without animation the callbacks
    // run inside the calls, so no Turn() is needed and the controller is gone when the dismissal
    // returns.
    ASSERT_TRUE(root.presentViewController(std::make_shared<TouchRecordingController>("plain"), false));
    EXPECT_EQ((std::vector<std::string>{"plain appeared"}), s_TouchCalls);
    root.dismissViewControllerAnimated(false);
    EXPECT_EQ((std::vector<std::string>{"plain appeared", "plain disappeared", "plain gone"}), s_TouchCalls);
}

TEST_F(PresentationTest, TouchesGoToTheHitViewAfterItsRecognizersAndUpTheResponderChain)
{
    TouchRecordingView back("back", CGRectMake(0.0f, 0.0f, 320.0f, 480.0f));
    TouchRecordingView front("front", CGRectMake(100.0f, 100.0f, 50.0f, 50.0f));
    root.view()->addSubview(&back);
    root.view()->addSubview(&front);
    // The recognizer sits on the root view and not on the view that is hit, to show that a touch
    // also collects recognizers from superviews.
    UIPinchGestureRecognizer pinch([&](UIGestureRecognizer&) {});
    root.view()->addGestureRecognizer(&pinch);

    std::unique_ptr<UITouch> touch = window->BeginTouch(CGPointMake(110.0f, 120.0f), 0.0);
    ASSERT_NE(nullptr, touch);
    EXPECT_EQ(&front, touch->view()) << "the later sibling is in front";
    // A null view means the touch's own view: 110 in the window less the front view's origin at
    // 100 gives 10.
    EXPECT_FLOAT_EQ(10.0f, touch->locationInView(nullptr).x);
    EXPECT_EQ((std::vector<UIGestureRecognizer*>{&pinch}), touch->gestureRecognizers()) << "a superview's";
    window->sendEvent({touch.get()}, {touch.get()});
    EXPECT_EQ((std::vector<std::string>{"root began 1"}), s_TouchCalls) << "the views pass the begin to the controller";
    // The touch ends at (10, 20), outside the front view and over the back one, yet the front view
    // gets the end: a touch stays with the view it began in.
    touch->Update(UITouchPhaseEnded, CGPointMake(10.0f, 20.0f), 0.1);
    window->sendEvent({touch.get()}, {touch.get()});
    EXPECT_EQ("front ended", s_TouchCalls.back());

    front.setHidden(true);
    EXPECT_EQ(&back, window->BeginTouch(CGPointMake(110.0f, 120.0f), 0.2)->view()) << "hidden views are not hit";
    EXPECT_EQ(nullptr, window->BeginTouch(CGPointMake(400.0f, 10.0f), 0.3)) << "outside the window";
    // The recognizer is a local that dies before the root view, so it is detached first.
    root.view()->removeGestureRecognizer(&pinch);
}

TEST_F(PresentationTest, APinchRecognisesSpreadingFingersAndADisabledOneSeesNothing)
{
    std::vector<std::pair<UIGestureRecognizerState, float>> actions;
    UIPinchGestureRecognizer pinch([&](UIGestureRecognizer& recognizer) {
        actions.emplace_back(recognizer.state(), static_cast<UIPinchGestureRecognizer&>(recognizer).scale());
    });
    root.view()->addGestureRecognizer(&pinch);
    std::unique_ptr<UITouch> a = window->BeginTouch(CGPointMake(100.0f, 200.0f), 0.0);
    std::unique_ptr<UITouch> b = window->BeginTouch(CGPointMake(200.0f, 200.0f), 0.0);
    window->sendEvent({a.get(), b.get()}, {a.get(), b.get()});
    // Both fingers are updated before the single event goes out, so the recognizer compares their
    // new positions together.
    const auto move = [&](float left, float right) {
        a->Update(UITouchPhaseMoved, CGPointMake(left, 200.0f), 0.1);
        b->Update(UITouchPhaseMoved, CGPointMake(right, 200.0f), 0.1);
        window->sendEvent({a.get(), b.get()}, {a.get(), b.get()});
    };
    // The fingers start 100 points apart and are now 104 apart, too small a change to begin a
    // pinch.
    move(98.0f, 202.0f);
    EXPECT_TRUE(actions.empty()) << "within the slop";
    // Now 200 points apart against 100 at the start, hence a scale of 2.
    move(50.0f, 250.0f);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(UIGestureRecognizerStateBegan, actions[0].first);
    EXPECT_FLOAT_EQ(2.0f, actions.back().second);

    pinch.setEnabled(false);
    EXPECT_EQ(UIGestureRecognizerStateCancelled, actions.back().first) << "disabling cancels the recognition";
    const size_t count = actions.size();
    // This spread to 300 points would be a further change for an enabled recognizer; here the
    // count stays and the state is back at possible.
    move(0.0f, 300.0f);
    EXPECT_EQ(count, actions.size()) << "a disabled recognizer sees no touches";
    EXPECT_EQ(UIGestureRecognizerStatePossible, pinch.state());
    root.view()->removeGestureRecognizer(&pinch);
}
}
