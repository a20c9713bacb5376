// The web view controller. Close always sets the pause state to running, whatever it was.
#include "Classes/Orvel/WebViewController.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Player/Player.h"

// Keeps one web view and one Close button for the controller's whole life: load puts them on the
// key window, and action takes them off without deleting them, so a later load can show them
// again. A failed load comes back through the delegate callback, which swaps the page for this
// template with the escaped description in place of %s.
const char* const kWebViewErrorPageFormat =
    "<html><center><font size=+5 color='red'>An error occurred:<br>%s</font></center></html>";

namespace {
void SetStatusBarHidden(bool hidden)
{
    if (UIApplication* application = UIApplication::sharedApplication())
        application->setStatusBarHidden(hidden);
}
}

std::string EscapeHTMLText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the input, so the '&' of a reference just written is not escaped again:
    // "a<b&c" becomes "a&lt;b&amp;c".
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

WebViewController::WebViewController()
{
    m_webView = new UIWebView(CGRectMake(0, 16, 320, 432));
    m_webView->setBackgroundColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_webView->setScalesPageToFit(true);
    m_webView->setDelegate(this);

    // The frames stack without overlap: the web view covers y 16 to 448 and the button 448 to 480.
    m_closeButton = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    m_closeButton->setFrame(CGRectMake(0, 448, 320, 32));
    m_closeButton->setTitle("Close", UIControlStateNormal);
    m_closeButton->setBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_closeButton->addTarget([this] { action(); }, UIControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    m_webView->removeFromSuperview();
    m_closeButton->removeFromSuperview();
    delete m_webView;
    delete m_closeButton;
}

void WebViewController::load(const std::string& url)
{
    // Without a key window nothing is attached, yet the status bar and the request are still
    // handled.
    if (UIWindow* window = UIWindow::keyWindow()) {
        window->addSubview(m_webView);
        window->addSubview(m_closeButton);
    }
    SetStatusBarHidden(false);
    NSURL parsed;
    NSURL::Parse(url, parsed);
    URLRequest request;
    request.setURL(parsed);
    m_webView->loadRequest(request);
}

void WebViewController::action()
{
    m_webView->removeFromSuperview();
    m_closeButton->removeFromSuperview();
    SetStatusBarHidden(true);
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::webViewDidFailLoadWithError(UIWebView* webView, const std::string& localizedDescription)
{
    // The description goes in as an argument, not as part of the format, so a percent sign in it
    // stays literal.
    m_webView->loadHTMLString(FormatString(kWebViewErrorPageFormat, EscapeHTMLText(localizedDescription).c_str()),
                              std::string());
}
