// The layer of a GL view: the drawable whose pixels a context's renderbuffer takes its
// storage from (bounds times contents scale) and that presenting shows.
#pragma once

#include "Platform/GL/EAGLDrawable.h"
#include "Platform/UIKit/CGGeometry.h"

class CAEAGLLayer : public EAGLDrawable {
public:
    CGRect bounds() const { return m_Bounds; }
    void setBounds(const CGRect& bounds) { m_Bounds = bounds; }
    float contentsScale() const { return m_ContentsScale; }
    void setContentsScale(float scale) { m_ContentsScale = scale; }
    bool isOpaque() const { return m_Opaque; }
    void setOpaque(bool opaque) { m_Opaque = opaque; }
    EAGLDrawableProperties drawableProperties() const { return m_Properties; }
    void setDrawableProperties(const EAGLDrawableProperties& properties) { m_Properties = properties; }

    unsigned GetDrawableWidth() const override;
    unsigned GetDrawableHeight() const override;
    EAGLDrawableProperties GetDrawableProperties() const override { return m_Properties; }
    void DidPresentRenderbuffer() override { ++m_PresentCount; }
    unsigned GetPresentCount() const { return m_PresentCount; }

private:
    CGRect m_Bounds;
    float m_ContentsScale = 1.0f;
    bool m_Opaque = false;
    EAGLDrawableProperties m_Properties;
    unsigned m_PresentCount = 0;
};
