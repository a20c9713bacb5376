// A view drawn with GL: its layer is the drawable of a display's system colour buffer and
// follows the view's bounds and content scale.
#pragma once

#include "Platform/QuartzCore/CAEAGLLayer.h"
#include "Platform/UIKit/UIView.h"

class GLView : public UIView {
public:
    explicit GLView(const CGRect& frame);

    CAEAGLLayer* layer() { return &m_Layer; }
    void setContentScaleFactor(float scale) override;

protected:
    void boundsDidChange() override;

private:
    CAEAGLLayer m_Layer;
};
