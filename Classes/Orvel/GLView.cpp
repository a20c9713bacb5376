// The layer takes the view's bounds and scale.
#include "Classes/Orvel/GLView.h"

GLView::GLView(const CGRect& frame) : UIView(frame)
{
    m_Layer.setBounds(bounds());
    m_Layer.setContentsScale(contentScaleFactor());
}

void GLView::setContentScaleFactor(float scale)
{
    UIView::setContentScaleFactor(scale);
    m_Layer.setContentsScale(scale);
}

void GLView::boundsDidChange()
{
    m_Layer.setBounds(bounds());
}
