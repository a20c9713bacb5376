/*
 * Refuses empty or oversized images, otherwise sizes the target's own buffer and hands it out for
 * the decoder to fill.
 */
#include "Runtime/Image/ImageDecodeTarget.h"

bool ImageBufferDecodeTarget::PrepareImage(int width, int height, int format, PixelImage& out)
{
    if (width <= 0 || height <= 0 || width > m_MaxSize || height > m_MaxSize)
        return false;
    m_Image.SetDimensions(width, height, format, true);
    if (m_Image.IsEmpty())
        return false;
    out = m_Image;
    return true;
}
