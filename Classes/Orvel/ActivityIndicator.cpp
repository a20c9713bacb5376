// One indicator at a time, centred in the view it was shown in.
#include "Classes/Orvel/ActivityIndicator.h"

#include "Platform/UIKit/UIScreen.h"

namespace {
ActivityIndicator* s_Indicator = nullptr;
}

ActivityIndicator* ActivityIndicator::Instance()
{
    return s_Indicator;
}

void ActivityIndicator::show(UIView* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->addSubview(this);
    startAnimating();
    // Centres it at once, without waiting for a layout pass; m_Parent must already be set.
    layoutSubviews();
}

void ActivityIndicator::layoutSubviews()
{
    if (m_Parent == nullptr)
        return;
    CGPoint center;
    center.x = m_Parent->bounds().size.width / 2.0f;
    center.y = m_Parent->bounds().size.height / 2.0f;
    setCenter(center);
}

void ShowActivityIndicator(UIView* parent, int style)
{
    // A second call leaves the first indicator in its parent with its style; hide it first to
    // change either.
    if (s_Indicator != nullptr || style < 0)
        return;
    s_Indicator = new ActivityIndicator(style);
    s_Indicator->setContentScaleFactor(UIScreen::mainScreen()->scale());
    s_Indicator->show(parent);
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    // Leaves the parent's view list before it is deleted, so that the parent keeps no pointer to
    // it. Clearing s_Indicator allows the next show.
    s_Indicator->stopAnimating();
    s_Indicator->removeFromSuperview();
    delete s_Indicator;
    s_Indicator = nullptr;
}
