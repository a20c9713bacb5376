/*
 * Allocates zeroed pixels, treating negative sides as 0, and keeps surplus unlocks from taking the
 * lock count below zero.
 */
#include "Platform/AVFoundation/CVPixelBuffer.h"

CVPixelBuffer::CVPixelBuffer(int width, int height)
    : m_Width(width > 0 ? width : 0), m_Height(height > 0 ? height : 0),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4, 0)
{
}

void CVPixelBuffer::unlockBaseAddress()
{
    if (m_LockCount > 0)
        --m_LockCount;
}
