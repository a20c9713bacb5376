// Screens: the device's own (the main screen, sized by the device profile) and any external
// one a test connects. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/NSObject.h"

#include <vector>

class UIScreen : public NSObject {
public:
    UIScreen(const CGRect& bounds, float scale);

    static UIScreen* mainScreen();
    /// Every connected screen, the main one first.
    static const std::vector<UIScreen*>& screens();

    CGRect bounds() const { return m_Bounds; }
    float scale() const { return m_Scale; }
    void SetBounds(const CGRect& bounds) { m_Bounds = bounds; }
    void SetScale(float scale) { m_Scale = scale; }

    /// Re-reads the main screen's size and scale from the current device profile.
    static void ApplyDeviceProfile();

private:
    CGRect m_Bounds;
    float m_Scale;
};
