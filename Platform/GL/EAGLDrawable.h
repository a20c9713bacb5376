// What a GL context needs of a layer to give a renderbuffer its storage and present it: the
// layer's size in pixels and its drawable properties.
#pragma once

enum EAGLColorFormat { kEAGLColorFormatRGBA8 = 0, kEAGLColorFormatRGB565 = 1 };

struct EAGLDrawableProperties {
    bool retainedBacking = false;
    EAGLColorFormat colorFormat = kEAGLColorFormatRGBA8;
};

class EAGLDrawable {
public:
    virtual ~EAGLDrawable() {}
    virtual unsigned GetDrawableWidth() const = 0;
    virtual unsigned GetDrawableHeight() const = 0;
    virtual EAGLDrawableProperties GetDrawableProperties() const = 0;
    /// Called after a renderbuffer backed by this drawable was presented.
    virtual void DidPresentRenderbuffer() {}
};
