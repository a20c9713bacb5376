// The list owns the visible alerts; an answered alert lives until its delegate returns.
#include "Platform/UIKit/UIAlertView.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
std::vector<std::unique_ptr<UIAlertView>>& VisibleAlerts()
{
    // Built on the first call, so no static elsewhere can find it unconstructed. The back of the
    // vector is the frontmost alert.
    static std::vector<std::unique_ptr<UIAlertView>> s_Alerts;
    return s_Alerts;
}
}

UIAlertView::UIAlertView(const std::string& title, const std::string& message, UIAlertViewDelegate* delegate,
                         const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : m_Title(title), m_Message(message), m_Delegate(delegate), m_HasCancelButton(!cancelButtonTitle.empty())
{
    // Pushing the cancel title first gives it the index 0 that cancelButtonIndex returns. "Cancel"
    // with "Yes" and "No" gives 0, 1 and 2; without a cancel title "Yes" becomes 0.
    if (m_HasCancelButton)
        m_ButtonTitles.push_back(cancelButtonTitle);
    m_ButtonTitles.insert(m_ButtonTitles.end(), otherButtonTitles.begin(), otherButtonTitles.end());
}

std::string UIAlertView::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_ButtonTitles[static_cast<size_t>(index)] : std::string();
}

void UIAlertView::Show(std::unique_ptr<UIAlertView> alert)
{
    if (alert != nullptr)
        VisibleAlerts().push_back(std::move(alert));
}

std::vector<const UIAlertView*> UIAlertView::GetVisibleAlerts()
{
    std::vector<const UIAlertView*> alerts;
    for (const std::unique_ptr<UIAlertView>& alert : VisibleAlerts())
        alerts.push_back(alert.get());
    return alerts;
}

bool UIAlertView::PressButtonOfFrontAlert(int buttonIndex)
{
    std::vector<std::unique_ptr<UIAlertView>>& alerts = VisibleAlerts();
    if (alerts.empty()) {
        ErrorString("No alert is shown to answer");
        return false;
    }
    if (buttonIndex < 0 || buttonIndex >= alerts.back()->numberOfButtons()) {
        ErrorString(("The alert has no button " + std::to_string(buttonIndex)).c_str());
        return false;
    }
    // Ownership moves to this local and the list shrinks before the delegate is called. A delegate
    // may therefore show another alert, or answer the next one, without touching this one, and the
    // reference it receives stays valid until it returns. Calling it first would let pop_back
    // remove an alert the delegate had just shown.
    std::unique_ptr<UIAlertView> alert = std::move(alerts.back());
    alerts.pop_back();
    if (alert->m_Delegate != nullptr)
        alert->m_Delegate->alertViewDidDismissWithButtonIndex(*alert, buttonIndex);
    return true;
}

void UIAlertView::RemoveAllAlerts()
{
    VisibleAlerts().clear();
}
