// Pixel size of the layer: its size in points, rounded, times the contents scale.
#include "Platform/QuartzCore/CAEAGLLayer.h"

#include <cmath>

namespace {
unsigned ToPixels(float points, float scale)
{
    float pixels = std::round(points) * scale;
    return pixels > 0.0f ? static_cast<unsigned>(pixels) : 0u;
}
}

unsigned CAEAGLLayer::GetDrawableWidth() const
{
    return ToPixels(m_Bounds.size.width, m_ContentsScale);
}

unsigned CAEAGLLayer::GetDrawableHeight() const
{
    return ToPixels(m_Bounds.size.height, m_ContentsScale);
}
