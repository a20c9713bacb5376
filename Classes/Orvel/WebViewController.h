// An in-application web page with a Close button over the engine's window. Nothing in this
// player creates one; it is ready for native code that wants to show a page. Main thread.
#pragma once

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

#include <string>

class UIButton;

/// "<html><center><font size=+5 color='red'>An error occurred:<br>%@</font></center></html>".
extern const char* const kWebViewErrorPageFormat;

class WebViewController : public UIViewController, public UIWebViewDelegate {
public:
    /// `init`: the web view (0, 16, 320, 432) and the Close button (0, 448, 320, 32).
    WebViewController();
    /// `dealloc`: removes both views from their superview and deletes them.
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    /// Puts the web view and the button on the key window, shows the status bar and loads the URL.
    void load(const std::string& url);
    /// Close: takes both views off the window, hides the status bar and resumes the engine.
    void action();

    void webViewDidStartLoad(UIWebView* webView) override {}
    void webViewDidFinishLoad(UIWebView* webView) override {}
    /// Shows the error page with the description, HTML-escaped.
    void webViewDidFailLoadWithError(UIWebView* webView, const std::string& localizedDescription) override;

    UIWebView* webView() const { return m_webView; }
    UIButton* closeButton() const { return m_closeButton; }

private:
    UIWebView* m_webView;
    UIButton* m_closeButton;
};

/// The text with '&', '<', '>', '"' and '\'' written as character references.
std::string EscapeHTMLText(const std::string& text);
