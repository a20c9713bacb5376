// A button as a plain view: its type, its title per control state, its background colour and
// the actions sent for control events. The system's side taps it with sendActionsForControlEvents.
// Main thread only.
#pragma once

#include "Platform/UIKit/UIView.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum UIButtonType { UIButtonTypeCustom = 0, UIButtonTypeRoundedRect = 1 };
enum UIControlState { UIControlStateNormal = 0 };
enum UIControlEvents { UIControlEventTouchUpInside = 1 << 6 };

class UIButton : public UIView {
public:
    /// A new button of the type with an empty frame; the caller owns it.
    static UIButton* buttonWithType(int buttonType);

    int buttonType() const { return m_Type; }
    void setTitle(const std::string& title, int state) { m_Titles[state] = title; }
    /// The title for the state, else the normal state's.
    std::string titleForState(int state) const;

    void addTarget(const std::function<void()>& action, unsigned controlEvents);
    void sendActionsForControlEvents(unsigned controlEvents);

private:
    explicit UIButton(int buttonType) : UIView(CGRect()), m_Type(buttonType) {}

    int m_Type;
    std::map<int, std::string> m_Titles;
    std::vector<std::pair<unsigned, std::function<void()>>> m_Actions;
};
