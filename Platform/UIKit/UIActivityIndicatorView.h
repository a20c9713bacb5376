// The spinning activity indicator: a small view of one of three styles that animates while
// started.
#pragma once

#include "Platform/UIKit/UIView.h"

enum UIActivityIndicatorViewStyle {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
};

class UIActivityIndicatorView : public UIView {
public:
    /// Large style 37 points square, the others 20.
    explicit UIActivityIndicatorView(int style);

    int activityIndicatorViewStyle() const { return m_Style; }
    void startAnimating() { m_Animating = true; }
    void stopAnimating() { m_Animating = false; }
    bool isAnimating() const { return m_Animating; }

private:
    int m_Style;
    bool m_Animating = false;
};
