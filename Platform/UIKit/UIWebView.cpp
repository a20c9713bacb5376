// Web-view loads: a request starts a load the system's side ends; an HTML text replaces the page.
#include "Platform/UIKit/UIWebView.h"

// m_Loading marks an open load: loadRequest sets it, and CompleteLoad or FailLoad clears it before
// calling the delegate, so a second ending is ignored.
void UIWebView::loadRequest(const URLRequest& request)
{
    m_RequestURL = request.URL().absoluteString();
    m_HTML.clear();
    m_Loading = true;
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidStartLoad(this);
    // Checked after the start was reported, so a delegate hears a start and then a failure for an
    // invalid URL.
    if (!request.URL().IsValid())
        FailLoad("unsupported URL");
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_Loading = false;
    m_RequestURL.clear();
    m_HTML = html;
}

void UIWebView::CompleteLoad()
{
    if (!m_Loading)
        return;
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidFinishLoad(this);
}

void UIWebView::FailLoad(const std::string& localizedDescription)
{
    if (!m_Loading)
        return;
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidFailLoadWithError(this, localizedDescription);
}
