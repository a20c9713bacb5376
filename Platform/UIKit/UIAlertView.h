// System alerts: a title, a message and buttons (the cancel button first, index 0, then the
// other buttons). Nothing is drawn: a shown alert waits in the system's list of visible alerts
// until the user answers it, which a test or an entry of the input script does by pressing a
// button of the frontmost alert. The alert then leaves the list and tells its delegate. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() {}
    virtual void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, int buttonIndex) = 0;
};

class UIAlertView {
public:
    /// An empty cancel title makes an alert without a cancel button.
    UIAlertView(const std::string& title, const std::string& message, UIAlertViewDelegate* delegate,
                const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

    const std::string& title() const { return m_Title; }
    const std::string& message() const { return m_Message; }
    UIAlertViewDelegate* delegate() const { return m_Delegate; }
    /// -1 when there is no cancel button.
    int cancelButtonIndex() const { return m_HasCancelButton ? 0 : -1; }
    int numberOfButtons() const { return static_cast<int>(m_ButtonTitles.size()); }
    /// Empty for an index outside the buttons.
    std::string buttonTitleAtIndex(int index) const;

    /// The system takes the alert and shows it in front of the others.
    static void Show(std::unique_ptr<UIAlertView> alert);
    /// The visible alerts, frontmost last.
    static std::vector<const UIAlertView*> GetVisibleAlerts();
    /// The user presses a button of the frontmost alert: it is dismissed and its delegate told.
    /// False, with nothing changed, when no alert is visible or the alert has no such button.
    static bool PressButtonOfFrontAlert(int buttonIndex);
    /// Tests: every alert gone, no delegate told.
    static void RemoveAllAlerts();

private:
    std::string m_Title;
    std::string m_Message;
    UIAlertViewDelegate* m_Delegate;
    bool m_HasCancelButton;
    std::vector<std::string> m_ButtonTitles;
};
