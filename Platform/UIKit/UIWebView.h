// A web view as a plain view: it records what it was asked to show (a request's URL or an HTML
// text) and tells its delegate how loading goes. Nothing renders pages on this machine; the
// system's side (tests, a scripted run) ends a load with CompleteLoad or FailLoad. Main thread.
#pragma once

#include "Platform/Foundation/URLRequest.h"
#include "Platform/UIKit/UIView.h"

#include <string>

class UIWebView;

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() {}
    virtual void webViewDidStartLoad(UIWebView* webView) {}
    virtual void webViewDidFinishLoad(UIWebView* webView) {}
    virtual void webViewDidFailLoadWithError(UIWebView* webView, const std::string& localizedDescription) {}
};

class UIWebView : public UIView {
public:
    explicit UIWebView(const CGRect& frame) : UIView(frame) {}

    UIWebViewDelegate* delegate() const { return m_Delegate; }
    /// Not owned.
    void setDelegate(UIWebViewDelegate* delegate) { m_Delegate = delegate; }
    bool scalesPageToFit() const { return m_ScalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }

    /// Starts loading the request's URL; a request without a valid URL fails at once.
    void loadRequest(const URLRequest& request);
    /// Shows the HTML text (no page is loaded from the network, so no delegate call).
    void loadHTMLString(const std::string& html, const std::string& baseURL);

    bool isLoading() const { return m_Loading; }
    /// The URL of the last request; empty after an HTML text was loaded.
    const std::string& requestURL() const { return m_RequestURL; }
    /// The HTML text shown, or empty when a request was loaded last.
    const std::string& HTMLString() const { return m_HTML; }

    // The system's side of a load.
    void CompleteLoad();
    void FailLoad(const std::string& localizedDescription);

private:
    UIWebViewDelegate* m_Delegate = nullptr;
    bool m_ScalesPageToFit = false;
    bool m_Loading = false;
    std::string m_RequestURL;
    std::string m_HTML;
};
