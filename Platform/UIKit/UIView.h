// Views as plain objects: a rectangle in points, a transform, a content scale, a background
// colour, a place in the hierarchy, the gesture recognizers attached to it and its touch
// handlers. A view does not own its subviews or recognizers; whoever creates one deletes it.
// Nothing animates on this machine; the animations switch is only kept. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/UIResponder.h"

#include <vector>

class UIGestureRecognizer;
class UIViewController;
class UIWindow;

/// Accessibility trait of a view that takes touches directly (no accessibility gestures).
const unsigned long long UIAccessibilityTraitAllowsDirectInteraction = 1ull << 13;

enum UIViewAutoresizing {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
};

class UIView : public UIResponder {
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
    /// The frame's centre in the superview's coordinates; setting it moves the frame.
    CGPoint center() const;
    void setCenter(const CGPoint& center);

    /// Applied around the view's centre; changing it leaves the bounds alone.
    CGAffineTransform transform() const { return m_Transform; }
    void setTransform(const CGAffineTransform& transform) { m_Transform = transform; }

    float contentScaleFactor() const { return m_ContentScaleFactor; }
    virtual void setContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }

    unsigned autoresizingMask() const { return m_AutoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_AutoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_AutoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { m_AutoresizesSubviews = autoresizes; }
    bool isMultipleTouchEnabled() const { return m_MultipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool isExclusiveTouch() const { return m_ExclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
    bool isHidden() const { return m_Hidden; }
    void setHidden(bool hidden) { m_Hidden = hidden; }
    bool isAccessibilityElement() const { return m_AccessibilityElement; }
    void setIsAccessibilityElement(bool element) { m_AccessibilityElement = element; }
    unsigned long long accessibilityTraits() const { return m_AccessibilityTraits; }
    void setAccessibilityTraits(unsigned long long traits) { m_AccessibilityTraits = traits; }
    /// Red, green, blue, alpha in 0..1 (clear is all zeros).
    void setBackgroundColor(float red, float green, float blue, float alpha);
    const float* backgroundColor() const { return m_BackgroundColor; }

    static bool areAnimationsEnabled() { return s_AnimationsEnabled; }
    static void setAnimationsEnabled(bool enabled) { s_AnimationsEnabled = enabled; }

    void addSubview(UIView* view);
    void removeFromSuperview();
    void bringSubviewToFront(UIView* view);
    UIView* superview() const { return m_Superview; }
    const std::vector<UIView*>& subviews() const { return m_Subviews; }
    /// The window at the root of the view's hierarchy, or null.
    virtual UIWindow* window() const;

    virtual void layoutSubviews() {}

    /// The deepest visible view under `point` (this view's coordinates) whose frame holds it,
    /// later subviews first; this view when no subview does; null outside the bounds or hidden.
    UIView* hitTest(CGPoint point);

    /// The recognizer's view becomes this view (it leaves any other); not owned.
    void addGestureRecognizer(UIGestureRecognizer* recognizer);
    void removeGestureRecognizer(UIGestureRecognizer* recognizer);
    const std::vector<UIGestureRecognizer*>& gestureRecognizers() const { return m_GestureRecognizers; }

    /// The controller whose view this is, or null; set by the controller.
    UIViewController* viewController() const { return m_ViewController; }
    void SetViewController(UIViewController* controller) { m_ViewController = controller; }

    /// Touches a view does not handle go to the controller whose view it is, else to its superview.
    UIResponder* nextResponder() const override;

protected:
    /// Called when the bounds size changes, before layout.
    virtual void boundsDidChange() {}

private:
    CGRect m_Frame;
    CGRect m_Bounds;
    CGAffineTransform m_Transform;
    float m_ContentScaleFactor = 1.0f;
    unsigned m_AutoresizingMask = UIViewAutoresizingNone;
    bool m_AutoresizesSubviews = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_Hidden = false;
    bool m_AccessibilityElement = false;
    unsigned long long m_AccessibilityTraits = 0;
    float m_BackgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    UIView* m_Superview = nullptr;
    std::vector<UIView*> m_Subviews;
    std::vector<UIGestureRecognizer*> m_GestureRecognizers;
    UIViewController* m_ViewController = nullptr;
    static inline bool s_AnimationsEnabled = true;
};
