// Views as plain objects: a rectangle in points, a content scale, a place in the hierarchy.
// A view does not own its subviews; whoever creates a view deletes it. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/NSObject.h"

#include <vector>

class UIWindow;

enum UIViewAutoresizing {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
};

class UIView : public NSObject {
public:
    explicit UIView(const CGRect& frame);
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    CGRect frame() const { return m_Frame; }
    void setFrame(const CGRect& frame);
    /// The view's own coordinates: origin (0, 0) and the frame's size.
    CGRect bounds() const { return m_Bounds; }
    void setBounds(const CGRect& bounds);

    float contentScaleFactor() const { return m_ContentScaleFactor; }
    virtual void setContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }

    unsigned autoresizingMask() const { return m_AutoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_AutoresizingMask = mask; }
    bool isMultipleTouchEnabled() const { return m_MultipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool isExclusiveTouch() const { return m_ExclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    bool isHidden() const { return m_Hidden; }
    void setHidden(bool hidden) { m_Hidden = hidden; }

    void addSubview(UIView* view);
    void removeFromSuperview();
    void bringSubviewToFront(UIView* view);
    UIView* superview() const { return m_Superview; }
    const std::vector<UIView*>& subviews() const { return m_Subviews; }
    /// The window at the root of the view's hierarchy, or null.
    virtual UIWindow* window() const;

    virtual void layoutSubviews() {}

protected:
    /// Called when the bounds size changes, before layout.
    virtual void boundsDidChange() {}

private:
    CGRect m_Frame;
    CGRect m_Bounds;
    float m_ContentScaleFactor = 1.0f;
    unsigned m_AutoresizingMask = UIViewAutoresizingNone;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_Hidden = false;
    UIView* m_Superview = nullptr;
    std::vector<UIView*> m_Subviews;
};
