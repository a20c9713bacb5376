// The engine's view: a GL view whose size and orientation are reported to the screen manager
// and whose surface is rebuilt when the wanted rendering state differs from the surface's.
// Main thread only.
#pragma once

#include "Classes/Orvel/GLView.h"
#include "Platform/UIKit/UITouch.h"

extern const char* const kOrvelViewWillRotate;
extern const char* const kOrvelViewDidRotate;

class OrvelView : public GLView {
public:
    /// Multiple and exclusive touch, the content scale, an accessibility element that takes
    /// touches directly (system 5.0 on), and the frame's size reported to the screen manager.
    OrvelView(const CGRect& frame, float scale);
    /// Scale 1.
    static OrvelView* initWithFrame(const CGRect& frame);
    /// The main screen's bounds and scale.
    static OrvelView* initFromMainScreen();

    /// Stores the size in points and reports it in pixels to the screen manager.
    void onUpdateSurfaceSize(CGSize size);
    void layoutSubviews() override;

    /// Takes the orientation, tells the render delegate, posts "kOrvelViewWillRotate".
    void willRotateTo(int orientation);
    /// Rebuilds the surface and runs a frame when the layout changed; posts "kOrvelViewDidRotate".
    void didRotate();
    int contentOrientation() const { return m_CurOrientation; }

    /// Rebuilds the surface when the wanted size, the view's size, the buffer formats or the
    /// sample count differ from the main display's surface, or the layout changed.
    void recreateGLESSurfaceIfNeeded();
    /// Nothing before graphics start (the layout flag is cleared all the same).
    void recreateGLESSurface();
    bool needsRecreateView() const { return m_RecreateView; }

    /// Touch handlers: the changed touches and every touch of the event go to the touch slots.
    void touchesBegan(const UITouchSet& touches, const UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, const UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, const UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, const UIEvent* event) override;
    CGSize surfaceSize() const { return m_SurfaceSize; }

private:
    CGSize m_SurfaceSize;
    int m_CurOrientation = 1;
    bool m_RecreateView = false;
};

/// The current quality level's anti-aliasing, 0 without quality settings, clamped to 0..4.
int GetMSAASampleCount();
