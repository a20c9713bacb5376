// URL opening from scripts and the web view controller: recorded URLs, the escaped error page,
// the views on the key window and Close resuming the engine.
#include "Classes/Orvel/OpenURL.h"
#include "Classes/Orvel/WebViewController.h"
#include "Platform/UIKit/SystemURLOpener.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(OpenURL, RecordsParsedURLsVerbatimAndIgnoresTextThatIsNoURL)
{
    ClearURLsOpenedBySystemForTests();
    OpenURL("https://example.org/page?q=a;b&c=$(id)#x");
    OpenURL("orvel://store/item`id`");
    OpenURL("not a url; rm -rf x");
    OpenURL("");
    OpenURL(nullptr);
    EXPECT_EQ(std::vector<std::string>({"https://example.org/page?q=a;b&c=$(id)#x", "orvel://store/item`id`"}),
              GetURLsOpenedBySystem());
    ClearURLsOpenedBySystemForTests();
}

class WebViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Application = UIApplication::CreateSharedApplication(PlatformOptions());
        m_Window = new UIWindow(CGRectMake(0, 0, 320, 480));
        m_Window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        delete m_Window;
        UIApplication::DestroySharedApplication();
        SetPlayerPause(kPlayerRunning);
    }
    bool OnWindow(UIView* view) const
    {
        const std::vector<UIView*>& subviews = m_Window->subviews();
        return std::find(subviews.begin(), subviews.end(), view) != subviews.end();
    }

    UIApplication* m_Application = nullptr;
    UIWindow* m_Window = nullptr;
};

TEST_F(WebViewControllerTest, InitBuildsTheWebViewAndTheCloseButton)
{
    WebViewController controller;
    UIWebView* webView = controller.webView();
    EXPECT_EQ(16.0f, webView->frame().origin.y);
    EXPECT_EQ(432.0f, webView->frame().size.height);
    EXPECT_TRUE(webView->scalesPageToFit());
    EXPECT_EQ(1.0f, webView->backgroundColor()[0]);
    EXPECT_EQ(&controller, webView->delegate());
    UIButton* button = controller.closeButton();
    EXPECT_EQ(UIButtonTypeRoundedRect, button->buttonType());
    EXPECT_EQ("Close", button->titleForState(UIControlStateNormal));
    EXPECT_EQ(448.0f, button->frame().origin.y);
    EXPECT_EQ(32.0f, button->frame().size.height);
    EXPECT_EQ(0.0f, button->backgroundColor()[3]);
}

TEST_F(WebViewControllerTest, LoadShowsThePageAFailureShowsTheEscapedErrorAndCloseResumes)
{
    m_Application->setStatusBarHidden(true);
    SetPlayerPause(kPlayerPaused);
    WebViewController controller;
    controller.load("https://example.org/help?topic=1");
    EXPECT_TRUE(OnWindow(controller.webView()));
    EXPECT_TRUE(OnWindow(controller.closeButton()));
    EXPECT_FALSE(m_Application->isStatusBarHidden());
    EXPECT_EQ("https://example.org/help?topic=1", controller.webView()->requestURL());
    EXPECT_TRUE(controller.webView()->isLoading());

    controller.webView()->FailLoad("<script>alert('x')</script> & \"more\"");
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;</font></center></html>",
              controller.webView()->HTMLString());

    controller.closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(OnWindow(controller.webView()));
    EXPECT_FALSE(OnWindow(controller.closeButton()));
    EXPECT_TRUE(m_Application->isStatusBarHidden());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

TEST_F(WebViewControllerTest, AnUnparsedURLFailsAtOnceAndDestroyingTakesTheViewsOffTheWindow)
{
    {
        WebViewController controller;
        controller.load("not a url");
        EXPECT_FALSE(controller.webView()->isLoading());
        EXPECT_NE(std::string::npos, controller.webView()->HTMLString().find("unsupported URL"));
        EXPECT_EQ(2u, m_Window->subviews().size());
    }
    EXPECT_TRUE(m_Window->subviews().empty());
}
