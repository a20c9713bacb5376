// Buttons: titles by state and the actions of control events, sent in the order they were added.
#include "Platform/UIKit/UIButton.h"

UIButton* UIButton::buttonWithType(int buttonType)
{
    return new UIButton(buttonType);
}

std::string UIButton::titleForState(int state) const
{
    auto found = m_Titles.find(state);
    if (found == m_Titles.end())
        found = m_Titles.find(UIControlStateNormal);
    return found != m_Titles.end() ? found->second : std::string();
}

void UIButton::addTarget(const std::function<void()>& action, unsigned controlEvents)
{
    m_Actions.emplace_back(controlEvents, action);
}

void UIButton::sendActionsForControlEvents(unsigned controlEvents)
{
    std::vector<std::pair<unsigned, std::function<void()>>> actions = m_Actions;
    for (const auto& action : actions) {
        if ((action.first & controlEvents) != 0)
            action.second();
    }
}
