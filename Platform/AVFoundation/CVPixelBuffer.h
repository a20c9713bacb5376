// Decoded and captured frames: a pixel buffer of 32-bit BGRA pixels whose base address is
// readable while locked, and a sample buffer holding one frame with its presentation time.
// Shared ownership stands for the framework's retain and release. One thread at a time uses a
// buffer: its producer fills it before handing it on.
#pragma once

#include "Platform/AVFoundation/CMTime.h"

#include <cstdint>
#include <memory>
#include <vector>

const uint32_t kCVPixelFormatType_32BGRA = 0x42475241; // 'BGRA'

class CVPixelBuffer {
public:
    CVPixelBuffer(int width, int height);
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    uint32_t pixelFormat() const { return kCVPixelFormatType_32BGRA; }
    size_t bytesPerRow() const { return static_cast<size_t>(m_Width) * 4; }

    void lockBaseAddress() { ++m_LockCount; }
    void unlockBaseAddress();
    /// Null unless locked.
    const uint8_t* baseAddress() const { return m_LockCount > 0 ? m_Pixels.data() : nullptr; }
    /// The producer's side: the pixels to fill.
    uint8_t* MutablePixels() { return m_Pixels.data(); }

private:
    int m_Width;
    int m_Height;
    int m_LockCount = 0;
    std::vector<uint8_t> m_Pixels;
};
typedef std::shared_ptr<CVPixelBuffer> CVPixelBufferRef;

struct CMSampleBuffer {
    CVPixelBufferRef imageBuffer;
    CMTime presentationTimeStamp;
};
typedef std::shared_ptr<CMSampleBuffer> CMSampleBufferRef;
