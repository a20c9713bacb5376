// The indicator's size follows its style.
#include "Platform/UIKit/UIActivityIndicatorView.h"

namespace {
// Gives the base view a square frame worked out from the style argument, since m_Style is set only
// afterwards.
float SideForStyle(int style)
{
    return style == UIActivityIndicatorViewStyleWhiteLarge ? 37.0f : 20.0f;
}
}

UIActivityIndicatorView::UIActivityIndicatorView(int style)
    : UIView(CGRectMake(0.0f, 0.0f, SideForStyle(style), SideForStyle(style))), m_Style(style)
{
}
