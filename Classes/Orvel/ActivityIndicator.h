// The spinning activity indicator shown over the splash screen while the game starts, when
// the property list asks for it. At most one exists. Main thread only.
#pragma once

#include "Platform/UIKit/UIActivityIndicatorView.h"

class ActivityIndicator : public UIActivityIndicatorView {
public:
    explicit ActivityIndicator(int style) : UIActivityIndicatorView(style) {}
    /// The indicator, or null when none is shown.
    static ActivityIndicator* Instance();

    /// Keeps the parent (not retained), joins it and starts animating.
    void show(UIView* parent);
    /// Centred in the parent.
    void layoutSubviews() override;

private:
    UIView* m_Parent = nullptr;
};

/// Nothing when an indicator is shown or the style is negative.
void ShowActivityIndicator(UIView* parent, int style);
void HideActivityIndicator();
