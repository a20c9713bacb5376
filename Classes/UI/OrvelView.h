// The engine's view: a GL view whose size and orientation are reported to the screen manager
// and whose surface is rebuilt when the wanted rendering state differs from the surface's.
// Main thread only.
#pragma once

#include "Classes/Orvel/GLView.h"

class OrvelView : public GLView {
public:
    OrvelView(const CGRect& frame, float scale);
    /// The main screen's bounds and scale.
    static OrvelView* initFromMainScreen();

    /// Stores the size in points and reports it in pixels to the screen manager.
    void onUpdateSurfaceSize(CGSize size);
    void layoutSubviews() override;

    void willRotateTo(int orientation);
    void didRotate();
    int contentOrientation() const { return m_CurOrientation; }

    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();

private:
    CGSize m_SurfaceSize;
    int m_CurOrientation = 1;
    bool m_RecreateView = false;
};

/// The current quality level's anti-aliasing, 0 without quality settings, clamped to 0..4.
int GetMSAASampleCount();
