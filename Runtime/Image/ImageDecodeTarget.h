// Where a decoder puts its pixels: once the file's header is read the decoder asks the target
// for an image of the file's size in the decoder's output format and writes the rows straight
// into it, so a texture can hand out its own pixel memory and no full-size copy is made.
#pragma once

#include "Runtime/Image/PixelImage.h"

class ImageDecodeTarget {
public:
    /// An image of exactly width x height pixels of the format in `out`; false refuses the size
    /// (the decode then fails).
    virtual bool PrepareImage(int width, int height, int format, PixelImage& out) = 0;

protected:
    ~ImageDecodeTarget() = default;
};

/// A target that decodes into a buffer of its own, refusing images above a size limit.
class ImageBufferDecodeTarget : public ImageDecodeTarget {
public:
    explicit ImageBufferDecodeTarget(int maxSize = kDefaultMaxSize) : m_MaxSize(maxSize) {}
    bool PrepareImage(int width, int height, int format, PixelImage& out) override;
    const ImageBuffer& GetImage() const { return m_Image; }

    enum { kDefaultMaxSize = 10000 };

private:
    int m_MaxSize;
    ImageBuffer m_Image;
};
